// A page whose wheel design cannot be read, on the real start-up with a fresh HALCYRA_HOME: the
// design's reader says what is wrong with the file, the page says "Draw Error" and ends there as at
// any object that cannot be drawn. What was drawn before the wheel survives and is shown (on a new
// page as on a page drawn again), the objects after it are not drawn, and the view never keeps the
// picture of an earlier drawing. Printing such a page prints what could be drawn.
//
// Printed graphs: the texts of the Chart Balances and Declinations tabulations printed at a
// printer's 1200 dots to the inch stand at their point size, not at a 96-dpi page's pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/tabulation.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/message_backend.h"
#include "tests/text_places.h"

namespace hy {
namespace {

class FullLookFaultDrawingStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartView();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    StartInstalled();
    window_->show();
    test::CastThroughChartNew(*window_, {"Design Gone", "1 Jan 2000", "12:00", "GMT"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    return *window_;
  }
  // The one-chart wheel design damaged as the user's `bad.wh1` was: a whole record whose first field
  // (the version) is 3.
  static void DamageSingleWheelDesign() {
    std::string bytes(kWheelDesignSize, '\0');
    bytes[0] = 3;
    std::ofstream file(FolderPath(kFolderWheelsDials) + "uni2.wh1", std::ios::binary | std::ios::trunc);
    file << bytes;
  }
  std::vector<std::string> TitlesShown() const {
    std::vector<std::string> titles;
    for (const MessageRequest& m : boxes_->shown) titles.push_back(m.title);
    return titles;
  }
  // The place (1-based) of the page's first wheel among the objects of the format the slot was
  // drawn in; 0 when it has none.
  static int FirstWheelOf(const DisplayedPageSlot& slot) {
    std::shared_ptr<PageClass> page = ReadPageFile(slot.PageObjectList.PageFile, -1, false);
    if (!page) return 0;
    std::shared_ptr<PageFormat> format = page->GetFormat(slot.PageObjectList.FormatIndex);
    if (!format) return 0;
    for (int i = 1; i <= format->NumObjects(); ++i) {
      const PageObjectClass* type = format->Object(i) ? format->Object(i)->POClass() : nullptr;
      if (type && type->ObjectType() == 1) return i;
    }
    return 0;
  }
  // Pixels of the picture that differ from its background (its top left corner).
  static int InkIn(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink += image.pixel(x, y) != background;
    return ink;
  }
  // What the page drew before its wheel: one record for each object before it, and ink inside the
  // records that have a place.
  static void ExpectDrawnUpToTheWheel(ChartView& view) {
    const int entry = view.ShownEntry();
    ASSERT_GT(entry, 0) << "the chart view shows no page";
    const DisplayedPageSlot* slot = DisplayedPage(entry);
    ASSERT_NE(slot, nullptr);
    const int wheel = FirstWheelOf(*slot);
    ASSERT_GT(wheel, 1) << "the page has no object before its wheel";
    EXPECT_EQ(static_cast<int>(slot->PageObjectList.Records.size()), wheel - 1)
        << "the objects after the wheel were drawn, or those before it were not";
    EXPECT_EQ(slot->PageWheelCount, 0);
    const QImage& image = view.EntryImage(entry);
    ASSERT_FALSE(image.isNull()) << "the picture of the page is not shown";
    EXPECT_GT(InkIn(image, image.rect()), 100) << "nothing of the objects before the wheel is shown";
  }
};

TEST_F(FullLookFaultDrawingStartTest, ANewPageWhoseWheelDesignCannotBeReadShowsWhatWasDrawnBeforeTheWheel) {
  MainWindow& w = Start();
  DamageSingleWheelDesign();
  w.Action("ViewChart")->trigger();  // Ctrl+C
  const std::vector<std::string> titles = TitlesShown();
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[0], "Error");
  EXPECT_EQ(boxes_->shown[0].prompt.rfind("Invalid Wheel File Version: ", 0), 0u) << boxes_->shown[0].prompt;
  EXPECT_EQ(titles[1], "Draw Error");
  ASSERT_TRUE(ChartViewExists());
  EXPECT_TRUE(ChartViewWindow().isVisible());
  ExpectDrawnUpToTheWheel(ChartViewWindow());
}

TEST_F(FullLookFaultDrawingStartTest, APageDrawnAgainWithADamagedDesignDoesNotKeepItsOldPicture) {
  MainWindow& w = Start();
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  const int entry = view.ShownEntry();
  ASSERT_GT(entry, 0);
  const QImage whole = view.EntryImage(entry);
  ASSERT_FALSE(whole.isNull());
  ASSERT_EQ(DisplayedPage(entry)->PageWheelCount, 1);
  boxes_->shown.clear();

  DamageSingleWheelDesign();
  view.DoReDraw();
  const std::vector<std::string> titles = TitlesShown();
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], "Draw Error");
  // The wheel of the earlier drawing is gone from the picture; the objects before it are there.
  EXPECT_NE(view.EntryImage(entry), whole) << "the view still shows the page as drawn before";
  ExpectDrawnUpToTheWheel(view);

  // Printed, the page ends at the wheel too and the print is made of what was drawn.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = home() + "design_gone.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));
  boxes_->shown.clear();
  EXPECT_TRUE(view.PrintPage(printer)) << "the print was reported as failed";
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  ASSERT_GE(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown.back().title, "Draw Error");
}

// The texts of a printed tabulation's graphs, at the size they are printed.
TEST_F(FullLookFaultDrawingStartTest, PrintedGraphTextsStandAtTheirPointSizeOnA1200DpiPrinter) {
  Start();
  constexpr int kDpi = 1200;
  struct Case {
    const char* tabulation;
    int object_type;  // the graph's placement in the tabulation
  };
  const Case cases[] = {{"Chart Balances", 25}, {"Declinations", 74}, {"Modulus Sort", 34}};
  if (PageReportList().empty()) BuildPageReportList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tabulation);
    int entry = 0;
    for (std::size_t i = 0; i < PageReportList().size(); ++i)
      if (PageReportList()[i].ShortName == c.tabulation) entry = static_cast<int>(i) + 1;
    ASSERT_GT(entry, 0);
    // An A4 sheet at the printer's resolution.
    test::TextPlaces sheet(QSize(9921, 14031), kDpi);
    std::vector<QRect> rects;
    ASSERT_TRUE(DrawTabulation(entry, kOutputPrinter, &sheet, &rects));
    const std::vector<PageReportPlacement>& placed = PageReportList()[static_cast<std::size_t>(entry - 1)].Placements;
    std::size_t graph = placed.size();
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (placed[i].ObjectType == c.object_type) graph = i;
    ASSERT_LT(graph, rects.size());
    int texts = 0;
    for (const test::TextPlaces::Text& t : sheet.Texts) {
      if (!rects[graph].contains(t.Centre.toPoint())) continue;
      ++texts;
      const double points = t.Points(kDpi);
      EXPECT_GE(points, 7.0) << t.Words.toStdString() << " printed " << points << " pt high";
      EXPECT_LE(points, 14.0) << t.Words.toStdString() << " printed " << points << " pt high";
    }
    EXPECT_GT(texts, 0) << "no text printed in the graph";
  }
}

}  // namespace
}  // namespace hy
