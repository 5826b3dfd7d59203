// The wheel page object drawn from the shipped pages for real charts: glyphs at their longitudes,
// none overlapping, aspect lines only between aspecting points; bi-wheels, dials and grids for two
// charts; the outputs (image, SVG, PDF) all drawing the same wheel.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/pagedraw/aspect_grid.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pagedraw/wheel_preview.h"
#include "halcyra/pages/captions.h"
#include "halcyra/pages/device_layout.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"
#include "tests/text_places.h"

namespace hy {
namespace {

double AngleGap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// Writes the picture for a look by eye when HY_PAGEDRAW_PNG_DIR names a folder.
void Keep(const QImage& image, const std::string& name) {
  if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR")) image.save(QString::fromStdString(std::string(dir) + "/" + name));
}

class WheelObjectTest : public test::PageDrawTest {
 protected:
  // The single wheel record left by the last render.
  const DrawnWheelRecord& OnlyWheel() {
    EXPECT_EQ(DrawnWheels().size(), 1u);
    return DrawnWheels().back();
  }
  // Every check of a drawn single wheel against the chart in slot 1.
  void CheckUniWheel(const DrawnWheelRecord& w, const std::string& where) {
    SCOPED_TRACE(where);
    const ChartSlot& s = ChartTable(1);
    ASSERT_GE(w.Glyphs.size(), 10u);
    const WheelProjector projector(w.Centre, w.Radius, s.Cusps[1]);
    for (const PlacedGlyph& g : w.Glyphs) {
      SCOPED_TRACE("point " + std::to_string(g.Point));
      // The glyph stands at its reported angle, and that angle is near the chart's longitude.
      EXPECT_NEAR(g.Longitude, s.Longitude[static_cast<std::size_t>(g.Point)], 1e-9);
      EXPECT_LT(AngleGap(projector.AngleOf(g.Centre), g.DisplayAngle), 0.05);
      // Crowded glyphs are spread and kept off the house lines; the pointer shows the exact degree.
      EXPECT_LT(AngleGap(g.DisplayAngle, g.Longitude), 25.0);
    }
    for (std::size_t i = 0; i < w.Glyphs.size(); ++i)
      for (std::size_t j = i + 1; j < w.Glyphs.size(); ++j)
        EXPECT_FALSE(w.Glyphs[i].Box.intersects(w.Glyphs[j].Box))
            << "glyphs of points " << w.Glyphs[i].Point << " and " << w.Glyphs[j].Point << " overlap";
    // Aspect lines join aspecting points at their exact longitudes.
    ASSERT_GE(w.AspectLines.size(), 3u);
    AspectTestOptions options;
    for (const DrawnAspectLine& l : w.AspectLines) {
      const AspectResult r = FindAspectWithSet(AspectTables().Active, 1, 1, l.FromPoint, l.ToPoint, options);
      EXPECT_GT(r.Code, 0) << l.FromPoint << "-" << l.ToPoint;
      EXPECT_LT(AngleGap(projector.AngleOf(l.From), s.Longitude[static_cast<std::size_t>(l.FromPoint)]), 0.05);
      EXPECT_LT(AngleGap(projector.AngleOf(l.To), s.Longitude[static_cast<std::size_t>(l.ToPoint)]), 0.05);
    }
  }
};

TEST_F(WheelObjectTest, UniPageDrawsTheChartToImageSvgAndPdf) {
  CastTwoCharts();
  for (int size : {800, 2400}) {
    QImage image(size, size * 3 / 4, QImage::Format_RGB32);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
    CheckUniWheel(OnlyWheel(), "image " + std::to_string(size));
    // The wheel's ring of points is drawn: the glyphs have ink.
    const PlacedGlyph& g = OnlyWheel().Glyphs.front();
    EXPECT_GT(test::InkShare(image, static_cast<int>(g.Box.left()), static_cast<int>(g.Box.top()),
                             static_cast<int>(g.Box.width()) + 1, static_cast<int>(g.Box.height()) + 1),
              0.05);
    Keep(image, "uni_" + std::to_string(size) + ".png");
  }
  const std::string svg = home() + "uni.svg";
  {
    QSvgGenerator generator;
    generator.setFileName(QString::fromStdString(svg));
    generator.setSize(QSize(1000, 750));
    generator.setViewBox(QRect(0, 0, 1000, 750));
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &generator, kOutputFile, {-1}));
  }
  CheckUniWheel(OnlyWheel(), "svg");
  QFile svg_file(QString::fromStdString(svg));
  ASSERT_TRUE(svg_file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg_file.readAll().contains("<svg"));

  const std::string pdf = home() + "uni.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(300);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &writer, kOutputPrinter, {-1}));
  }
  CheckUniWheel(OnlyWheel(), "pdf");
  if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR")) {
    QFile::remove(QString(dir) + "/uni.pdf");
    QFile::copy(QString::fromStdString(pdf), QString(dir) + "/uni.pdf");
    QFile::remove(QString(dir) + "/uni.svg");
    QFile::copy(QString::fromStdString(svg), QString(dir) + "/uni.svg");
  }
  QFile pdf_file(QString::fromStdString(pdf));
  ASSERT_TRUE(pdf_file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf_file.read(4) == "%PDF");
}

TEST_F(WheelObjectTest, EqualHouseDisplayPlacesPointsByTheirShareOfTheHouse) {
  CastTwoCharts();
  DisplayOptions().SetParam(1, false);  // houses drawn equal
  QImage image(1000, 750, QImage::Format_RGB32);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  DisplayOptions().SetParam(1, true);
  Keep(image, "uni_equal_houses.png");
  const DrawnWheelRecord& w = OnlyWheel();
  const ChartSlot& s = ChartTable(1);
  const WheelProjector projector(w.Centre, w.Radius, s.Cusps[1]);
  double cusps[13];
  for (int h = 1; h <= 12; ++h) cusps[h] = s.Cusps[static_cast<std::size_t>(h)];
  for (const DrawnAspectLine& l : w.AspectLines) {
    const double lon = s.Longitude[static_cast<std::size_t>(l.FromPoint)];
    const double equal = Norm360(EqualHousePositionOf(HouseOfLongitude(lon, cusps), lon, cusps));
    EXPECT_LT(AngleGap(projector.AngleOf(l.From), equal), 0.05) << l.FromPoint;
  }
  for (const PlacedGlyph& g : w.Glyphs) {
    const double equal = Norm360(EqualHousePositionOf(HouseOfLongitude(g.Longitude, cusps), g.Longitude, cusps));
    EXPECT_LT(AngleGap(g.DisplayAngle, equal), 25.0) << g.Point;  // spread, and kept off the lines
  }
}

TEST_F(WheelObjectTest, AspectFilterThinsTheWheelsLines) {
  CastTwoCharts();
  QImage image(800, 600, QImage::Format_RGB32);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  const std::size_t all = OnlyWheel().AspectLines.size();
  AspectFilter().Algorithm = 5;  // one aspect only: the square
  AspectFilter().Aspect = 4;
  ClearDrawnWheels();
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  const std::vector<DrawnAspectLine> squares = OnlyWheel().AspectLines;
  ResetAspectFilter();
  EXPECT_LT(squares.size(), all);
  for (const DrawnAspectLine& l : squares) EXPECT_EQ(l.AspectId, AspectTables().Active.At(4)->ID);
}

TEST_F(WheelObjectTest, ClickedGlyphIsNamedByTheHitTest) {
  CastTwoCharts();
  QImage image(1000, 750, QImage::Format_RGB32);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputScreen, {-1}, 1));
  const DrawnWheelRecord& w = OnlyWheel();
  EXPECT_EQ(w.PageSlot, 1);
  for (const PlacedGlyph& g : w.Glyphs) {
    const PlacedGlyph* hit = HitTestWheelGlyph(1, g.Centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Point, g.Point);
    EXPECT_EQ(hit->ChartSlot, 1);
  }
  EXPECT_EQ(HitTestWheelGlyph(1, w.Centre), nullptr);  // the aspect circle has no glyph
  EXPECT_EQ(HitTestWheelGlyph(2, w.Glyphs.front().Centre), nullptr);
  // The renderer kept the wheel's geometry for the chart view.
  EXPECT_EQ(DisplayedPage(1)->PageWheelCount, 1);
  EXPECT_EQ(DisplayedPage(1)->PageWheels[0].Radius, static_cast<int>(w.Radius));
}

TEST_F(WheelObjectTest, BiTriDialAndGridsRenderForTwoCharts) {
  CastTwoCharts();
  QImage image(1200, 900, QImage::Format_RGB32);
  ASSERT_TRUE(Render("bi.pag", &image, kOutputFile, {-1, -2}));
  Keep(image, "bi_1200.png");
  {
    const DrawnWheelRecord& w = OnlyWheel();
    int inner = 0, outer = 0;
    for (const PlacedGlyph& g : w.Glyphs) (g.ChartPlace == 1 ? inner : outer)++;
    EXPECT_GE(inner, 10);
    EXPECT_GE(outer, 10);
    for (const PlacedGlyph& g : w.Glyphs) {
      if (g.ChartPlace == 2) {
        EXPECT_EQ(g.ChartSlot, 2);
        EXPECT_NEAR(g.Longitude, ChartTable(2).Longitude[static_cast<std::size_t>(g.Point)], 1e-9);
      }
    }
    // The outer chart's glyphs lie outside the inner chart's.
    double inner_max = 0, outer_min = 1e9;
    for (const PlacedGlyph& g : w.Glyphs) {
      const double r = std::hypot(g.Centre.x() - w.Centre.x(), g.Centre.y() - w.Centre.y());
      if (g.ChartPlace == 1) inner_max = std::max(inner_max, r);
      else outer_min = std::min(outer_min, r);
    }
    EXPECT_GT(outer_min, inner_max);
    // Inter-chart aspect lines: chart 1's points to chart 2's.
    ASSERT_FALSE(w.AspectLines.empty());
    for (const DrawnAspectLine& l : w.AspectLines) {
      EXPECT_EQ(l.FromPlace, 1);
      EXPECT_EQ(l.ToPlace, 2);
    }
  }
  ClearDrawnWheels();
  ASSERT_TRUE(Render("tri.pag", &image, kOutputFile, {-1, -2, -1}));
  Keep(image, "tri_1200.png");
  for (int place = 1; place <= 3; ++place) {
    int n = 0;
    for (const PlacedGlyph& g : OnlyWheel().Glyphs) n += g.ChartPlace == place;
    EXPECT_GE(n, 10) << "chart " << place;
  }

  for (const char* page : {"quad.pag", "quin.pag"}) {
    ClearDrawnWheels();
    ASSERT_TRUE(Render(page, &image, kOutputFile, {-1, -2, -1, -2, -1})) << page;
    Keep(image, std::string(page) + "_1200.png");
    const DrawnWheelRecord& w = OnlyWheel();
    for (std::size_t i = 0; i < w.Glyphs.size(); ++i)
      for (std::size_t j = i + 1; j < w.Glyphs.size(); ++j)
        EXPECT_FALSE(w.Glyphs[i].Box.intersects(w.Glyphs[j].Box)) << page << " " << w.Glyphs[i].Point;
  }

  // The chart view's dial choice turns the dial page into a 90-degree dial with its pointer.
  ChartViewWheelType() = 1;
  ClearDrawnWheels();
  ASSERT_TRUE(Render("dial.pag", &image, kOutputFile, {-1}));
  Keep(image, "dial_1200.png");
  {
    const DrawnWheelRecord& w = OnlyWheel();
    EXPECT_TRUE(w.Dial);
    EXPECT_TRUE(w.AspectLines.empty());
    // A dial of 90: each glyph near 4 x (longitude mod 90), 0 at the top.
    const WheelProjector projector(w.Centre, w.Radius, 90.0);
    for (const PlacedGlyph& g : w.Glyphs) {
      EXPECT_LT(AngleGap(projector.AngleOf(g.Centre), g.DisplayAngle), 0.05);
      EXPECT_LT(AngleGap(g.DisplayAngle, std::fmod(g.Longitude, 90.0) * 4.0), 40.0) << g.Point;
    }
    for (std::size_t i = 0; i < w.Glyphs.size(); ++i)
      for (std::size_t j = i + 1; j < w.Glyphs.size(); ++j)
        EXPECT_FALSE(w.Glyphs[i].Box.intersects(w.Glyphs[j].Box)) << w.Glyphs[i].Point << "/" << w.Glyphs[j].Point;
  }
  // Two charts on a dial: the two-chart dial design, a ring for each chart.
  ClearDrawnWheels();
  ASSERT_TRUE(Render("bi.pag", &image, kOutputFile, {-1, -2}));
  Keep(image, "bidial_1200.png");
  {
    const DrawnWheelRecord& w = OnlyWheel();
    EXPECT_TRUE(w.Dial);
    int inner = 0, outer = 0;
    for (const PlacedGlyph& g : w.Glyphs) (g.ChartPlace == 1 ? inner : outer)++;
    EXPECT_GE(inner, 10);
    EXPECT_GE(outer, 10);
    for (std::size_t i = 0; i < w.Glyphs.size(); ++i)
      for (std::size_t j = i + 1; j < w.Glyphs.size(); ++j)
        EXPECT_FALSE(w.Glyphs[i].Box.intersects(w.Glyphs[j].Box)) << w.Glyphs[i].Point << "/" << w.Glyphs[j].Point;
  }
  ChartViewWheelType() = 0;

  // Grids: the synastry grid of two charts and the half grid of one; cells hold aspects.
  ASSERT_TRUE(Render("syngrid.pag", &image, kOutputScreen, {-1, -2}, 2));
  Keep(image, "syngrid_1200.png");
  ASSERT_EQ(DisplayedPage(2)->PageGridCount, 1);
  const GridRecord& grid = DisplayedPage(2)->PageGrids[0];
  EXPECT_GT(grid.Width, 100);
  EXPECT_GT(test::InkShare(image, grid.Left, grid.Top, grid.Width, grid.Height), 0.02);
  ASSERT_TRUE(Render("grid.pag", &image, kOutputFile, {-1}));
  Keep(image, "grid_1200.png");

  QImage plain(600, 600, QImage::Format_RGB32);
  plain.fill(Qt::white);
  QPainter painter(&plain);
  GridDrawRequest request;
  request.Slot1 = 1;
  request.Slot2 = 2;
  request.CentreX = request.CentreY = request.HalfSize = 300;
  const GridDrawResult two = DrawAspectGrid(painter, request);
  EXPECT_GT(two.Aspects, 5);
  EXPECT_EQ(two.Columns, two.Rows);
  request.Slot2 = 1;
  request.HalfGrid = true;
  const GridDrawResult half = DrawAspectGrid(painter, request);
  EXPECT_EQ(half.Columns, half.Rows + 1);
  EXPECT_GT(half.Aspects, 3);
  // An aspect set with a twelve-degree orb gets the smaller orb texts, which hold the extra digit.
  {
    const AspectSet kept = AspectTables().Active;
    for (AspectDefinition& a : AspectTables().Active.Aspects) {
      if (a.Enabled) {
        a.Orbs.fill(12.0);
        break;
      }
    }
    const GridDrawResult wide_orbs = DrawAspectGrid(painter, request);
    AspectTables().Active = kept;
    EXPECT_LT(wide_orbs.OrbTextPixels, half.OrbTextPixels);
    EXPECT_NEAR(wide_orbs.OrbTextPixels, half.OrbTextPixels * 0.375 / 0.45, 1.0);
  }
  // With angles shown the half grid grows sideways and still finds the same aspects.
  MainSettings().ShowAnglesInGrid = true;
  QImage wide(1000, 600, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QPainter wide_painter(&wide);
  request.CentreX = 500;
  request.MaxHalfWidth = 500;
  const GridDrawResult angles = DrawAspectGrid(wide_painter, request);
  wide_painter.end();
  MainSettings().ShowAnglesInGrid = false;
  EXPECT_EQ(angles.Aspects, half.Aspects);
  EXPECT_GT(angles.Width, half.Width);
  Keep(wide, "half_grid_angles.png");
}

// On the printer the print-progress window names each stage of a wheel and of a grid as it is drawn;
// the screen shows none of them.
// The charts' details stand one below the other on a bi-wheel page: whatever the picture's size
// (the chart view's at 1280x800 and at 800x600, a printed page), each chart's lines stay inside their
// box and never reach the next chart's "Outer chart".
TEST_F(WheelObjectTest, EachChartsDetailsStayInsideTheirBox) {
  CastTwoCharts();
  struct Case {
    int width, height, layout;  // layout 0: the screen's format, 2: the printed page's
  };
  for (const Case& c : {Case{1044, 779, 0}, Case{564, 570, 0}, Case{794, 1123, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string sizes;
    bool redraw = false, failed = true;
    PageRenderOptions options;
    options.target = ScreenTargetForPicture(c.width, c.height);
    RenderChartPage(kOutputScreen, &image, 1, FolderPath(kFolderProgram) + "bi.pag", sizes, 0, {-1, -2}, redraw, true,
                    failed, c.layout, options);
    ASSERT_FALSE(failed);
    Keep(image, "bi_details_" + std::to_string(c.width) + ".png");
    // The details objects' boxes in the format drawn, on the area the drawing used.
    auto page = ReadPageFile(FolderPath(kFolderProgram) + "bi.pag", -1, false);
    ASSERT_TRUE(page);
    const PageOutputState& out = PageOutput();
    std::vector<QRect> boxes;
    for (int f = 1; f <= page->NumFormats(); ++f) {
      auto format = page->GetFormat(f);
      if (!format || format->ForPrinter() != (c.layout == 2)) continue;
      for (int i = 1; i <= format->NumObjects(); ++i) {
        auto o = format->Object(i);
        if (!o || o->ObjectClassID() != 9) continue;
        const RectClass r = o->GetRect(out.DrawLeft, out.DrawTop, out.DrawWidth, out.DrawHeight);
        boxes.push_back(QRect(r.Left(), r.Top(), r.Width(), r.Height()));
      }
      break;
    }
    ASSERT_EQ(boxes.size(), 2u);
    for (const QRect& box : boxes) {
      EXPECT_GT(test::InkShare(image, box.left(), box.top(), box.width(), box.height()), 0.002);
      // Nothing of the box's text below it, down to the next object of its column.
      const QRect& other = &box == &boxes[0] ? boxes[1] : boxes[0];
      const int below = other.top() > box.bottom() ? other.top() : std::min(image.height(), box.bottom() + 40);
      EXPECT_EQ(test::InkShare(image, box.left(), box.bottom() + 2, box.width(), below - box.bottom() - 3), 0.0)
          << "box " << box.top() << ".." << box.bottom();
    }
  }
}

TEST_F(WheelObjectTest, PrintingNamesTheDrawingStagesInTheProgressWindow) {
  CastTwoCharts();
  std::vector<std::string> shown;
  SetPrintStatusSink([&shown](const std::string& text) { shown.push_back(text); });
  QImage image(1200, 900, QImage::Format_RGB32);
  ASSERT_TRUE(Render("bi.pag", &image, kOutputPrinter, {-1, -2}));
  const std::vector<std::string> wheel = {"Drawing wheel frame...", "Drawing houses...", "Drawing planets...",
                                          "Drawing houses...", "Drawing planets...", "Drawing aspect lines..."};
  std::vector<std::string> drawing;
  for (const std::string& t : shown)
    if (t.rfind("Drawing ", 0) == 0) drawing.push_back(t);
  EXPECT_EQ(drawing, wheel);
  shown.clear();
  ASSERT_TRUE(Render("grid.pag", &image, kOutputPrinter, {-1}));
  drawing.clear();
  for (const std::string& t : shown)
    if (t.rfind("Drawing ", 0) == 0) drawing.push_back(t);
  EXPECT_EQ(drawing, (std::vector<std::string>{"Drawing grid frame...", "Drawing aspects..."}));
  shown.clear();
  ASSERT_TRUE(Render("grid.pag", &image, kOutputScreen, {-1}));
  ASSERT_TRUE(Render("bi.pag", &image, kOutputScreen, {-1, -2}));
  for (const std::string& t : shown) EXPECT_NE(t.rfind("Drawing ", 0), 0u) << t;
  SetPrintStatusSink({});
}

TEST_F(WheelObjectTest, SuperimposedOuterChartIsTurnedOntoTheBasePoint) {
  CastTwoCharts();
  const auto own = ChartTable(2).Longitude;
  const auto own_cusps = ChartTable(2).Cusps;
  const double asc1 = ChartTable(1).Longitude[22], asc2 = ChartTable(2).Longitude[22];
  const double sun1 = ChartTable(1).Longitude[3], sun2 = ChartTable(2).Longitude[3];
  struct Case {
    int mode, base, own;
    double expected;
  };
  const Case cases[] = {
      {2, 22, 22, Norm360(asc1 - asc2)},  // Ascendant onto Ascendant, exactly
      {2, 3, 22, Norm360(sun1 - asc2)},   // the outer Ascendant onto the inner Sun
      {1, 3, 3, 30.0 * ((static_cast<int>(sun1 / 30) - static_cast<int>(sun2 / 30) + 12) % 12)},  // by sign
      {0, 22, 22, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " point " + std::to_string(c.own));
    Superimposition() = {c.mode, c.base, c.own};
    EXPECT_NEAR(WheelSuperimposeAngle(2, 1), c.expected, 1e-9);
    QImage image(1200, 900, QImage::Format_RGB32);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("bi.pag", &image, kOutputFile, {-1, -2}));
    if (c.mode == 2 && c.base == 22) Keep(image, "bi_superimposed_1200.png");
    const DrawnWheelRecord& w = OnlyWheel();
    EXPECT_NEAR(w.TurnedBy[2], c.expected, 1e-9);
    EXPECT_EQ(w.TurnedBy[1], 0.0);
    int outer = 0;
    for (const PlacedGlyph& g : w.Glyphs) {
      const double lon = g.ChartPlace == 2 ? Norm360(own[static_cast<std::size_t>(g.Point)] + c.expected)
                                           : ChartTable(1).Longitude[static_cast<std::size_t>(g.Point)];
      EXPECT_NEAR(g.Longitude, lon, 1e-6) << g.ChartPlace << "/" << g.Point;
      // Its texts keep the chart's own degrees.
      if (g.ChartPlace == 2)
        EXPECT_LT(AngleGap(g.TextLongitude, own[static_cast<std::size_t>(g.Point)]), 1e-6) << g.Point;
      if (g.ChartPlace == 2) ++outer;
      // The outer superimposition point stands on the inner base point.
      if (g.ChartPlace == 2 && g.Point == c.own && c.mode == 2)
        EXPECT_NEAR(g.Longitude, ChartTable(1).Longitude[static_cast<std::size_t>(c.base)], 1e-6);
    }
    EXPECT_GE(outer, 10);
    // Aspect lines to the outer chart end at its turned positions.
    const WheelProjector projector(w.Centre, w.Radius, ChartTable(1).Cusps[1]);
    for (const DrawnAspectLine& l : w.AspectLines) {
      EXPECT_LT(AngleGap(projector.AngleOf(l.To), Norm360(own[static_cast<std::size_t>(l.ToPoint)] + c.expected)), 0.05);
    }
    // The chart itself is given back unturned.
    EXPECT_EQ(ChartTable(2).Longitude, own);
    EXPECT_EQ(ChartTable(2).Cusps, own_cusps);
  }
  // "Display SuperImposed Positions": the same places, the texts of the turned positions.
  Superimposition() = {2, 22, 22};
  MainSettings().ShowImposed = -1;
  {
    QImage image(1200, 900, QImage::Format_RGB32);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("bi.pag", &image, kOutputFile, {-1, -2}));
    for (const PlacedGlyph& g : OnlyWheel().Glyphs) EXPECT_NEAR(g.TextLongitude, g.Longitude, 1e-9);
  }
  MainSettings().ShowImposed = 0;
  Superimposition() = {};
  // The synastry grid compares the turned second chart: it shows what a grid of the charts with the
  // second one already turned shows, and the second chart's slot is left as it was.
  auto grid_of = [this](QImage& image) {
    image.fill(Qt::white);
    EXPECT_TRUE(Render("syngrid.pag", &image, kOutputScreen, {-1, -2}, 2));
    const GridRecord& g = DisplayedPage(2)->PageGrids[0];
    return image.copy(g.Left, g.Top, g.Width, g.Height);
  };
  QImage page(1200, 900, QImage::Format_RGB32);
  const QImage plain_grid = grid_of(page);
  Superimposition() = {2, 22, 22};
  const QImage superimposed = grid_of(page);
  Keep(page, "syngrid_superimposed_1200.png");
  EXPECT_EQ(ChartTable(2).Longitude, own);
  for (int t = kFirstTempSlot; t <= kLastTempSlot; ++t) EXPECT_FALSE(ChartTableState().TempSlotFlags[t - kFirstTempSlot]);
  Superimposition() = {};
  RotateChartPositions(ChartTable(2), Norm360(asc1 - asc2), NumPoints());
  const QImage turned_by_hand = grid_of(page);
  ChartTable(2).Longitude = own;
  ChartTable(2).Cusps = own_cusps;
  EXPECT_TRUE(superimposed == turned_by_hand);
  EXPECT_FALSE(superimposed == plain_grid);
  // A page's superimposition caption names what the wheels show.
  PageObject caption;
  PageClass layout;
  Superimposition() = {2, 22, 22};
  EXPECT_EQ(CaptionText(65, caption, layout, ""), "Superimposed Asc by Position");
  Superimposition() = {};
  EXPECT_EQ(CaptionText(65, caption, layout, ""), "");
}

TEST_F(WheelObjectTest, TransitChartAroundANatalShowsOnlyTheTransitPoints) {
  CastTwoCharts();
  ChartTable(2).Record.EventType = EventType::kEvent;
  PointSelection& transiting = PointSelections().TransitingPoints;
  transiting = PointSelection{};
  for (int p : {1, 3, 7}) {
    transiting.Set(p, 1, true);
    transiting.Set(p, 2, true);
  }
  const PointSelection displayed = PointSelections().DisplayedPoints;
  QImage image(1200, 900, QImage::Format_RGB32);
  ASSERT_TRUE(Render("bi.pag", &image, kOutputFile, {-1, -2}));
  int inner = 0;
  std::vector<int> outer;
  for (const PlacedGlyph& g : OnlyWheel().Glyphs) {
    if (g.ChartPlace == 1) ++inner;
    else outer.push_back(g.Point);
  }
  EXPECT_GE(inner, 10);
  std::sort(outer.begin(), outer.end());
  EXPECT_EQ(outer, (std::vector<int>{1, 3, 7}));
  EXPECT_TRUE(PointSelections().DisplayedPoints == displayed);
  // The same chart as the wheel's own (anchor) chart keeps every point.
  ClearDrawnWheels();
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-2}));
  EXPECT_GE(OnlyWheel().Glyphs.size(), 10u);
}

TEST_F(WheelObjectTest, ExtraRingDrawsThePointsOfTheRingFile) {
  // The star and parts files the ring's entries name, as the user-files set-up copies them.
  for (const char* name : {"brady.fst", "allparts.arp"}) {
    QFile::copy(QString::fromStdString(test::SourceDataDir() + "/defaults/Points & Colors/" + name),
                QString::fromStdString(FolderPath(kFolderPointsColors) + name));
  }
  InstallExtraPointFileServices();
  CastTwoCharts();
  const WheelDesignRecord design = ReadObjectDesign("unixtra", 1, false);
  ASSERT_EQ(LastWheelDesignRead().File, "unixtra");
  ASSERT_GT(design.ExtraRingPoints[0].InnerCircle, 0);
  for (int size : {800, 2000}) {
    SCOPED_TRACE(size);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    WheelDrawRequest request;
    request.Design = &design;
    request.Slots[1] = 1;
    request.CentreX = request.CentreY = size / 2.0;
    request.Radius = size * 0.45;
    ClearDrawnWheels();
    DrawWheel(painter, request);  // the settings' extra-ring file, "standard"
    painter.end();
    Keep(image, "unixtra_" + std::to_string(size) + ".png");
    const DrawnWheelRecord& w = OnlyWheel();
    // The shipped ring: four stars, two parts, a midpoint, two planetary nodes, the prior full moon.
    // The points are numbered as the chart lists them: this day chart has no night part.
    ASSERT_EQ(w.ExtraRingNames.size(), 9u);
    EXPECT_EQ(w.ExtraRingNames[0], "Regulus");
    EXPECT_EQ(w.ExtraRingNames[4], "Part of Fortune (DAY)");
    EXPECT_EQ(w.ExtraRingNames[5], "Moon/Sun");
    ASSERT_GE(w.RingGlyphs.size(), 8u);
    const ChartSlot& s = ChartTable(1);
    const double inner = request.Radius * design.Radius[5], outer = request.Radius * design.Radius[4];
    for (const PlacedGlyph& g : w.RingGlyphs) {
      SCOPED_TRACE(w.ExtraRingNames[static_cast<std::size_t>(g.RingEntry - 1)]);
      const double r = std::hypot(g.Centre.x() - w.Centre.x(), g.Centre.y() - w.Centre.y());
      EXPECT_GT(r, inner);
      EXPECT_LT(r, outer);
      EXPECT_EQ(g.Point, 0);
      EXPECT_LT(AngleGap(g.DisplayAngle, g.Longitude), 20.0);
      for (const PlacedGlyph& o : w.RingGlyphs)
        if (&o != &g) EXPECT_FALSE(g.Box.intersects(o.Box));
      for (const PlacedGlyph& o : w.Glyphs) EXPECT_FALSE(g.Box.intersects(o.Box)) << "planet " << o.Point;
    }
    auto find = [&w](int entry) -> const PlacedGlyph* {
      for (const PlacedGlyph& g : w.RingGlyphs)
        if (g.RingEntry == entry) return &g;
      return nullptr;
    };
    // Regulus in 1990: 29 Leo 50 (J2000) less 10 years of precession.
    ASSERT_TRUE(find(1));
    EXPECT_NEAR(find(1)->Longitude, 149.83 - 10 * 50.29 / 3600, 0.05);
    // Spica: 23 Libra 50 at J2000.
    ASSERT_TRUE(find(2));
    EXPECT_NEAR(find(2)->Longitude, 203.84 - 10 * 50.29 / 3600, 0.05);
    // The day formula of the Part of Fortune: Ascendant + Moon - Sun.
    ASSERT_TRUE(find(5));
    EXPECT_LT(AngleGap(find(5)->Longitude, Norm360(s.Cusps[1] + s.Longitude[1] - s.Longitude[3])), 0.01);
    // The Sun/Moon midpoint.
    ASSERT_TRUE(find(6));
    const double mid = Norm360(s.Longitude[3] + Norm360(s.Longitude[1] - s.Longitude[3]) / 2);
    EXPECT_LT(std::min(AngleGap(find(6)->Longitude, mid), AngleGap(find(6)->Longitude, mid + 180)), 0.01);
  }
  // What the ring showed is kept for the chart, with each point's house, for the Interpretations
  // window; a slot cast again offers none.
  const std::vector<ExtraRingPoint> kept = ExtraRingPointsOf(1);
  ASSERT_EQ(kept.size(), OnlyWheel().RingGlyphs.size());
  EXPECT_EQ(kept[0].Name, "Regulus");
  for (const ExtraRingPoint& p : kept) EXPECT_EQ(p.House, HouseOfLongitude(p.Longitude, ChartTable(1).Cusps)) << p.Name;
  ChartTable(1).JulianDayET += 1;
  EXPECT_TRUE(ExtraRingPointsOf(1).empty());
  ChartTable(1).JulianDayET -= 1;
  EXPECT_FALSE(ExtraRingPointsOf(1).empty());
  // A ring file that cannot be read draws no ring and no error.
  WheelDrawRequest request;
  request.Design = &design;
  request.Slots[1] = 1;
  request.CentreX = request.CentreY = request.Radius = 300;
  request.ExtraRingFile = "no such file";
  QImage image(600, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  ClearDrawnWheels();
  DrawWheel(painter, request);
  EXPECT_TRUE(OnlyWheel().RingGlyphs.empty());
  EXPECT_GE(OnlyWheel().Glyphs.size(), 10u);
}

TEST_F(WheelObjectTest, PreviewsDrawEvenAnUnreadableDesign) {
  CastTwoCharts();
  const QImage bi = DrawPagePreviewForFile(400, 400, {1, 2}, "");
  EXPECT_GT(test::InkShare(bi, 0, 0, 400, 400), 0.03);
  // A design file whose record is cut short: the built-in design is drawn, nothing divides by 0.
  const std::string folder = FolderPath(kFolderWheelsDials);
  QFile broken(QString::fromStdString(folder + "broken.wh1"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(std::string(40, '\0').c_str(), 40);
  broken.close();
  const QImage shown = DrawPagePreviewForFile(300, 200, {1}, "broken");
  EXPECT_GT(test::InkShare(shown, 0, 0, 300, 200), 0.02);
  EXPECT_GE(DrawnWheels().back().Glyphs.size(), 10u);
}

TEST_F(WheelObjectTest, MissingOrDamagedDesignsDrawTheBuiltInDesign) {
  std::string problem;
  // A named design that is missing falls back to the default design without a problem.
  WheelDesignRecord d = ReadObjectDesign("nosuch", 1, true, &problem);
  EXPECT_TRUE(problem.empty());
  EXPECT_EQ(d.NumCharts, 1);
  EXPECT_EQ(LastWheelDesignRead().File, "nosuch");
  // A lost design comes back from the shipped ones.
  const std::string folder = FolderPath(kFolderWheelsDials);
  ReadObjectDesign("", 2, false, &problem);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(folder + "bi2.wh2")));
  d = ReadObjectDesign("", 2, false, &problem);
  EXPECT_TRUE(problem.empty());
  EXPECT_EQ(d.NumCharts, 2);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "bi2.wh2")));
  // With no shipped copy either: reported, the built-in design given, nothing created.
  FolderTable().paths[kFolderProgram] = home() + "no program/";
  ASSERT_TRUE(QFile::remove(QString::fromStdString(folder + "bi2.wh2")));
  d = ReadObjectDesign("", 2, false, &problem);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(d.NumCharts, 2);
  EXPECT_GT(d.DesignRadius, 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "bi2.wh2")));
  // A damaged file ends the page at its wheel: the reader says what is wrong with the file, the
  // page's "Draw Error" follows, and no wheel is drawn (a built-in one would not be the page's). The
  // page is not a failed one: what was drawn before the wheel is the page as it stands.
  FolderTable().paths[kFolderProgram] = test::SourceDataDir();
  QFile broken(QString::fromStdString(folder + "uni2.wh1"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("\x03\x00garbage", 9);
  broken.close();
  CastTwoCharts();
  messages().shown.clear();
  ClearDrawnWheels();
  QImage image(800, 600, QImage::Format_RGB32);
  EXPECT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  EXPECT_TRUE(DrawnWheels().empty());
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(messages().shown[0].prompt.rfind("Invalid Wheel File Version: ", 0), 0u) << messages().shown[0].prompt;
  EXPECT_EQ(messages().shown[1].title, "Draw Error");
  EXPECT_EQ(messages().shown[1].prompt,
            "Error whilst in " + FolderPath(kFolderProgram) + "uni.pag\r\n\r\n" + ErrorDescription(0));
  // Redrawn (a redraw, another page chosen and this one again), the page ends there each time, and
  // each reading of the file says what is wrong with it.
  auto count = [this](const std::string& start) {
    int n = 0;
    for (const MessageRequest& m : messages().shown) n += m.prompt.rfind(start, 0) == 0;
    return n;
  };
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  EXPECT_TRUE(DrawnWheels().empty());
  EXPECT_EQ(count("Invalid Wheel File Version: "), 3);
  EXPECT_EQ(count("Error whilst in "), 3);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("\x07\x00other garbage", 15);
  broken.close();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  EXPECT_EQ(count("Invalid Wheel File Version: "), 5);
  // A preview of the design cannot end a page: it shows the built-in design.
  const QImage preview = DrawPagePreviewForFile(200, 200, {1}, "");
  EXPECT_FALSE(DrawnWheels().empty());
  EXPECT_FALSE(preview.isNull());
}

// A crowded ring (seven planets in Aquarius) with ticks from either circle: a segmented tick leaves
// its circle at the point's exact degree, runs radially for a third, slants to the angle the glyph
// was spread to and ends radially there; a plain tick is one radial line at the exact degree. The
// shipped single wheel segments its tick, so that every moved glyph points to its exact degree.
TEST_F(WheelObjectTest, SegmentedTicksLeadFromTheExactDegreeToTheSpreadGlyph) {
  CastChart(1, 11, "Aquarius crowd", DateTimeRecord{1962, 2, 4, 5, 0, 0}, 51.5f, -0.12f);
  std::optional<WheelDesignRecord> shipped =
      ReadWheelDesignFile(test::SourceDataDir() + "/defaults/Wheels & Dials/uni2.wh1", false);
  ASSERT_TRUE(shipped);
  struct Case {
    const char* name;
    bool inner;
    bool segmented;
    bool as_shipped;
  };
  for (const Case c : {Case{"outer segmented", false, true, false}, Case{"outer plain", false, false, false},
                       Case{"inner segmented", true, true, false}, Case{"inner plain", true, false, false},
                       Case{"as shipped", false, true, true}}) {
    SCOPED_TRACE(c.name);
    WheelDesignRecord design = *shipped;
    PlanetRingBlock& ring = design.Planets[0];
    if (!c.as_shipped) {
      ring.InnerTickLength = c.inner ? 0.2f : 0.0f;
      ring.OuterTickLength = c.inner ? 0.0f : 0.2f;
      ring.InnerTickSegmented = c.inner && c.segmented ? -1 : 0;
      ring.OuterTickSegmented = !c.inner && c.segmented ? -1 : 0;
    }
    MakeFolderPath(FolderPath(kFolderWheelsDials));
    ASSERT_TRUE(WriteWheelDesignFile(FolderPath(kFolderWheelsDials) + "uni2.wh1", design));
    test::TextPlaces device(QSize(1000, 750));
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &device, kOutputFile, {-1}));
    const DrawnWheelRecord& w = OnlyWheel();
    const WheelProjector projector(w.Centre, w.Radius, ChartTable(1).Cusps[1]);
    const double r1 = w.Radius * design.Radius[static_cast<std::size_t>(ring.InnerCircle - 1)];
    const double r2 = w.Radius * design.Radius[static_cast<std::size_t>(ring.OuterCircle - 1)];
    const double base = c.inner ? r1 : r2;
    const double length = c.inner ? (r2 - r1) * ring.InnerTickLength : (r1 - r2) * ring.OuterTickLength;
    ASSERT_NE(length, 0.0);
    auto radius = [&](QPointF p) { return QLineF(w.Centre, p).length(); };
    auto at = [&](QPointF p, double angle, double r) {
      return AngleGap(projector.AngleOf(p), angle) < 0.05 && std::abs(radius(p) - r) < 0.5;
    };
    int spread = 0;
    for (const PlacedGlyph& g : w.Glyphs) {
      if (AngleGap(g.DisplayAngle, g.Longitude) < 1.5) continue;
      ++spread;
      SCOPED_TRACE("point " + std::to_string(g.Point));
      // The tick of this point starts on its circle at the exact degree (of two points in one
      // conjunction, the tick that ends nearer this glyph).
      const test::TextPlaces::Line* tick = nullptr;
      for (const test::TextPlaces::Line& l : device.Lines) {
        if (!at(l.Points.front(), g.Longitude, base)) continue;
        if (!tick || AngleGap(projector.AngleOf(l.Points.back()), g.DisplayAngle) <
                         AngleGap(projector.AngleOf(tick->Points.back()), g.DisplayAngle))
          tick = &l;
      }
      ASSERT_NE(tick, nullptr) << "no tick at the exact degree " << g.Longitude;
      if (c.segmented) {
        ASSERT_EQ(tick->Points.size(), 4);
        EXPECT_TRUE(at(tick->Points[1], g.Longitude, base + length / 3));
        EXPECT_TRUE(at(tick->Points[2], g.DisplayAngle, base + 2 * length / 3));
        EXPECT_TRUE(at(tick->Points[3], g.DisplayAngle, base + length));
      } else {
        ASSERT_EQ(tick->Points.size(), 2);
        EXPECT_TRUE(at(tick->Points[1], g.Longitude, base + length));
      }
    }
    EXPECT_GE(spread, 2) << "the crowded ring spread no glyphs";
  }
}

}  // namespace
}  // namespace hy
