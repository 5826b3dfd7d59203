// The chart picker of the dynamic selection shows a chart's whole description: with a rating and a
// source the last line (" Rating: ...") stands inside the picture, not cut off below it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/program/startup.h"
#include "halcyra/wheel/chart_description_text.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Casts one chart through the main window, gives it a rating and a source, opens the dynamic entry
// dialog on it and checks that the description fits the picture label. The fit is measured on a
// separate text layout built from the label's width, and the label's own accessible text is then
// checked for the rating. The dialog is deleted before the window, and the program state is reset
// before and after each run.
class SecondLookChartDetailsStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    window_.reset();
    SetAtlasModalRunner({});
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(SecondLookChartDetailsStartTest, RatingLineOfTheChosenChartIsInsideItsPicture) {
  std::string stop;
  InstallDynamicWindows();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Rated Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int slot = CurrentChart();
  // Set before the dialog opens, so that the description it shows can already include both.
  ChartTable(slot).Record.Rating = "AA";
  ChartTable(slot).Record.Source = "Birth certificate";

  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  auto* picture = dialog->findChild<QLabel*>("Window1");
  ASSERT_NE(picture, nullptr);
  // Pending layout events must run first, or the label's size read below could be out of date.
  QApplication::processEvents();

  // Where the picture's lines end, laid out as the picture lays them out.
  const int width = picture->contentsRect().width();
  TextPicture lines(nullptr, 6, 4, width - 12, 10000);
  DescribeChartForList(lines, slot, kAlignLeft, true, false, kBlockTop);
  lines.CurrentY += lines.TextHeight("X") * 0.4;
  ChartDetailsCaption(lines, slot, kAlignLeft, 0);
  ASSERT_FALSE(lines.Lines().empty());
  EXPECT_EQ(lines.Lines().back().Text, " Rating: AA, Birth certificate");
  // The bottom keeps the same 4 as the layout's top: in a picture 200 high the text may end at 196
  // at most.
  EXPECT_LE(lines.CurrentY, picture->contentsRect().height() - 4)
      << "the last line ends at " << lines.CurrentY << " of a picture " << picture->contentsRect().height() << " high";
  EXPECT_NE(picture->accessibleDescription().indexOf("Rating: AA, Birth certificate"), -1);
}

}  // namespace
}  // namespace hy
