// What the chart view draws, from a fresh start as a user meets it: a user-defined points object
// with no user-defined points draws nothing, its frame included; a planet ring's ticks are plain
// radial ticks unless the design segments them, and a segmented tick bends from the point's exact
// place to the angle its glyph was spread to (no other leader is drawn); a wheel design that cannot
// be read says so at each reading, not once for the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/message_backend.h"
#include "tests/text_places.h"

namespace hy {
namespace {

class FullLookADrawingStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartView();
    ProgramRunTest::TearDown();
  }
  // The program started and a chart cast: 4 Feb 1962, seven planets in Aquarius, whose glyphs the
  // ring must spread apart.
  MainWindow& Start() {
    StartInstalled();
    window_->show();
    test::CastThroughChartNew(*window_, {"Aquarius Crowd", "4 Feb 1962", "5:00", "GMT"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    return *window_;
  }
  static std::string SingleWheelDesign() { return FolderPath(kFolderWheelsDials) + "uni2.wh1"; }
  std::vector<std::string> TitlesShown() const {
    std::vector<std::string> titles;
    for (const MessageRequest& m : boxes_->shown) titles.push_back(m.title);
    return titles;
  }
};

TEST_F(FullLookADrawingStartTest, AUserDefinedPointsObjectWithoutUserDefinedPointsDrawsNothing) {
  Start();
  ASSERT_EQ(NumPoints(), 50) << "the fresh home has user-defined points";
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "extrapts.pag", {ChartTable(CurrentChart()).ChartId}));
  const int entry = view.ShownEntry();
  ASSERT_GT(entry, 0);
  const QImage& image = view.EntryImage(entry);
  ASSERT_FALSE(image.isNull());
  const QRgb background = image.pixel(0, 0);
  int user_points_objects = 0, inked_boxes = 0;
  for (const DrawnObject& r : DisplayedPage(entry)->PageObjectList.Records) {
    const PageObjectClass* type = r.ObjectClassID >= 0 ? PageObjectTypes().Class(r.ObjectClassID) : nullptr;
    if (!type || r.Right <= r.Left || r.Bottom <= r.Top) continue;
    const QRect box = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).intersected(image.rect());
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) ink += image.pixel(x, y) != background;
    if (type->ObjectType() == 83) {
      ++user_points_objects;
      EXPECT_EQ(ink, 0) << "the user-defined points object drew its heading or frame";
    } else if (type->ObjectType() != 1) {
      inked_boxes += ink > 0;  // the page's other boxes are drawn
    }
  }
  EXPECT_EQ(user_points_objects, 1);
  EXPECT_GT(inked_boxes, 0);
}

// The ring's ticks on the shipped single wheel with the outer tick segmented, then plain.
TEST_F(FullLookADrawingStartTest, ASegmentedTickBendsToTheSpreadGlyphAndAPlainOneStaysOnThePoint) {
  Start();
  std::optional<WheelDesignRecord> shipped = ReadWheelDesignFile(SingleWheelDesign(), false);
  ASSERT_TRUE(shipped);
  ASSERT_GT(shipped->Planets[0].OuterTickLength, 0.0f) << "the shipped wheel has no outer tick";
  for (const bool segmented : {true, false}) {
    SCOPED_TRACE(segmented ? "segmented" : "plain");
    WheelDesignRecord design = *shipped;
    design.Planets[0].OuterTickSegmented = segmented ? -1 : 0;
    design.Planets[0].InnerTickSegmented = 0;
    design.Planets[0].InnerTickLength = 0;
    ASSERT_TRUE(WriteWheelDesignFile(SingleWheelDesign(), design));

    // The page drawn as the chart view draws it, on a device that keeps its lines.
    window_->Action("ViewChart")->trigger();
    ChartView& view = ChartViewWindow();
    const ChartViewEntry* entry = ViewEntry(view.ShownEntry());
    ASSERT_NE(entry, nullptr);
    test::TextPlaces device(view.EntryImage(view.ShownEntry()).size());
    std::vector<int> ids(entry->ChartIds.begin(), entry->ChartIds.begin() + entry->NumCharts);
    std::string sizes;
    bool redraw = false, failed = true;
    ClearDrawnWheels(0);
    RenderChartPage(kOutputScreen, &device, 0, entry->PageFile, sizes, 0, ids, redraw, false, failed);
    ASSERT_FALSE(failed);
    const DrawnWheelRecord* wheel = nullptr;
    for (const DrawnWheelRecord& r : DrawnWheels())
      if (r.PageSlot == 0) wheel = &r;
    ASSERT_NE(wheel, nullptr);
    const double r1 = wheel->Radius * design.Radius[static_cast<std::size_t>(design.Planets[0].InnerCircle - 1)];
    const double r2 = wheel->Radius * design.Radius[static_cast<std::size_t>(design.Planets[0].OuterCircle - 1)];
    auto distance = [&](QPointF p) { return QLineF(wheel->Centre, p).length(); };
    // The page's angle of a point: longitudes run counterclockwise, the y axis down.
    auto ray = [&](QPointF p) { return std::atan2(-(p.y() - wheel->Centre.y()), p.x() - wheel->Centre.x()) * 180 / M_PI; };
    auto apart = [](double a, double b) {
      const double d = std::fmod(std::fabs(a - b), 360.0);
      return std::min(d, 360.0 - d);
    };
    auto in_ring = [&](QPointF p) { return distance(p) >= r1 - 1 && distance(p) <= r2 + 1; };

    int spread = 0;
    for (const PlacedGlyph& g : wheel->Glyphs) {
      if (g.ChartPlace != 1 || apart(g.DisplayAngle, g.Longitude) < 1.5) continue;
      ++spread;
      const double shown = ray(g.Centre);
      const double exact = shown + (g.Longitude - g.DisplayAngle);
      // The tick of this point: a drawing that starts on the outer circle at its exact place.
      // (Of two points at one place, the tick that ends nearer this glyph.)
      const test::TextPlaces::Line* tick = nullptr;
      for (const test::TextPlaces::Line& l : device.Lines) {
        if (std::fabs(distance(l.Points.front()) - r2) >= 1.5 || apart(ray(l.Points.front()), exact) >= 0.3) continue;
        if (!tick || apart(ray(l.Points.back()), shown) < apart(ray(tick->Points.back()), shown)) tick = &l;
      }
      ASSERT_NE(tick, nullptr) << "no tick at the exact place of point " << g.Point;
      if (segmented) {
        ASSERT_EQ(tick->Points.size(), 4) << "point " << g.Point;
        EXPECT_LT(apart(ray(tick->Points[1]), exact), 0.3) << "point " << g.Point;
        EXPECT_LT(apart(ray(tick->Points[2]), shown), 0.3) << "point " << g.Point;
        EXPECT_LT(apart(ray(tick->Points[3]), shown), 0.3) << "point " << g.Point;
        EXPECT_LT(distance(tick->Points[3]), r2 - 1) << "point " << g.Point;
      } else {
        ASSERT_EQ(tick->Points.size(), 2) << "point " << g.Point;
        EXPECT_LT(apart(ray(tick->Points[1]), exact), 0.3) << "point " << g.Point;
      }
    }
    ASSERT_GT(spread, 0) << "no glyph of the crowded chart was spread";
    // Nothing else runs across the ring between a point's place and its glyph: every line in the
    // ring is radial, but for the middle third of a segmented tick.
    for (const test::TextPlaces::Line& l : device.Lines) {
      for (int k = 1; k < l.Points.size(); ++k) {
        const QPointF a = l.Points[k - 1], b = l.Points[k];
        if (!in_ring(a) || !in_ring(b) || QLineF(a, b).length() < 1) continue;
        if (segmented && l.Points.size() == 4 && k == 2) continue;
        EXPECT_LT(apart(ray(a), ray(b)), 0.3) << "a line across the ring from " << ray(a) << " to " << ray(b);
      }
    }
  }
}

TEST_F(FullLookADrawingStartTest, AnUnreadableDesignIsToldAtEachReading) {
  MainWindow& w = Start();
  {
    std::string bytes(kWheelDesignSize, '\0');
    bytes[0] = 3;  // no version this program reads
    std::ofstream file(SingleWheelDesign(), std::ios::binary | std::ios::trunc);
    file << bytes;
  }
  const std::vector<std::string> each = {"Error", "Draw Error"};
  w.Action("ViewChart")->trigger();  // Ctrl+C
  EXPECT_EQ(TitlesShown(), each);
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown[0].prompt, "Invalid Wheel File Version: " + SingleWheelDesign());
  // ReDraw reads the file again, and says so again; so does Ctrl+C once more.
  boxes_->shown.clear();
  ChartViewWindow().DoReDraw();
  EXPECT_EQ(TitlesShown(), each);
  boxes_->shown.clear();
  w.Action("ViewChart")->trigger();
  EXPECT_EQ(TitlesShown(), each);
}

}  // namespace
}  // namespace hy
