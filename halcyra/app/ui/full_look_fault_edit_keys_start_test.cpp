// The keys of the Chart > Edit items pressed in the main window after a fresh start, with a chart
// cast and current: each runs its own item (Ctrl+Ins copies and edits, Ctrl+N opens the chart's
// events, Ctrl+Z toggles the chart's zodiac), and none of them starts a new chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "tests/activate_window.h"

namespace hy {
namespace {

class FullLookFaultEditKeysStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookFaultEditKeysStartTest, EachEditKeyRunsItsOwnItem) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  w.show();
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.SelectSingleChart(1);
  struct Case {
    Qt::Key key;
    const char* opens;  // the window the key opens; empty: none, the chart's zodiac changes
  };
  const Case cases[] = {{Qt::Key_Insert, "ChartEntry"}, {Qt::Key_N, "EventEntry"}, {Qt::Key_Z, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(Qt::CTRL | c.key).toString().toStdString());
    std::string opened;
    QString name;
    SetAtlasModalRunner([&](QDialog& dialog) {
      opened = dialog.objectName().toStdString();
      if (auto* field = dialog.findChild<QLineEdit*>("ChartName")) name = field->text().trimmed();
      dialog.reject();
      return static_cast<int>(QDialog::Rejected);
    });
    const int zodiac_before = ChartTable(CurrentChart()).Record.Zodiac;
    test::Activate(w);
    QTest::keyClick(&w, c.key, Qt::ControlModifier);
    QApplication::processEvents();
    SetAtlasModalRunner({});
    EXPECT_EQ(opened, c.opens);
    // The chart entry opened as a copy of the chart, not empty for a new one.
    if (opened == "ChartEntry") EXPECT_EQ(name, "Keys");
    const bool zodiac_changed = ChartTable(CurrentChart()).Record.Zodiac != zodiac_before;
    EXPECT_EQ(zodiac_changed, *c.opens == '\0');
    EXPECT_EQ(w.GetChartCount(), 1);
  }
}

}  // namespace
}  // namespace hy
