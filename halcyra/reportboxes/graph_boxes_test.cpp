// The graphs drawn straight on the page: the quadrants and hemispheres and the declination strip of
// the London chart, checked against swetest's positions, and the edges of the divisions on a chart
// set by hand.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/graph_boxes.h"
#include "halcyra/reportboxes/square_chart.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/reports/reports_test_fixture.h"

namespace hy::test {
namespace {

class GraphBoxesTest : public ReportTest {
 protected:
  static void Show(std::initializer_list<int> points) {
    PointSelection& sel = PointSelections().DisplayedPoints;
    sel = PointSelection{};
    for (int p : points) sel.Set(p, 1, true);
  }
};

// swetest -b1.1.2000 -ut12:00 -house-0.1166667,51.5,P: Asc 24.03, MC 279.50; Sun 280.37 and Mars,
// Uranus, Neptune east above; Moon 223.32, Mercury, Venus, Pluto west above; Jupiter 25.25 and Saturn
// 40.40 east below; nothing west below. The angles are selected too and never count.
TEST_F(GraphBoxesTest, QuadrantsOfLondonCountThePlanetsAndNeverTheAngles) {
  const int slot = CastLondon();
  Show({1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23, 24, 25});
  QuadrantCounts c = CountQuadrants(slot, false);
  EXPECT_EQ(c.Cell[1][0], 4);  // east, above
  EXPECT_EQ(c.Cell[0][0], 4);  // west, above
  EXPECT_EQ(c.Cell[1][1], 2);  // east, below
  EXPECT_EQ(c.Cell[0][1], 0);  // west, below

  // Weights (no weights file here, so the table stands as set): Sun 3, Moon 0 (not shown), Mercury
  // to Mars 2, the rest 1; the Ascendant weighs 3 and still does not count.
  auto& weights = RulershipTables().PointWeights;
  const auto kept = weights;
  weights.fill(1);
  weights[0] = 0;
  weights[2] = 3;
  for (int p : {5, 6, 7}) weights[static_cast<std::size_t>(p - 1)] = 2;
  weights[21] = 3;
  c = CountQuadrants(slot, true);
  EXPECT_EQ(c.Cell[1][0], 3 + 2 + 1 + 1);
  EXPECT_EQ(c.Cell[0][0], 0 + 2 + 2 + 1);
  EXPECT_EQ(c.Cell[1][1], 1 + 1);
  weights = kept;
  EXPECT_EQ(c.Cell[0][1], 0);
}

// A point on the Ascendant is below the horizon, one on the Descendant above it; the Descendant and
// the IC count like planets.
TEST_F(GraphBoxesTest, PointsOnTheAnglesFallOnTheirDocumentedSides) {
  const int slot = CastLondon();
  ChartSlot& chart = ChartTable(slot);
  chart.Longitude[22] = 30.0;   // Ascendant
  chart.Longitude[23] = 300.0;  // Midheaven
  chart.Longitude[3] = 30.0;    // Sun on the Ascendant: below, east
  chart.Longitude[1] = 210.0;   // Moon on the Descendant: above, west
  chart.Longitude[39] = 210.0;  // the Descendant itself
  chart.Longitude[40] = 120.0;  // the IC: below, and 180 from the MC, so west
  Show({1, 3, 39, 40, 22, 23});
  const QuadrantCounts c = CountQuadrants(slot, false);
  EXPECT_EQ(c.Cell[1][1], 1);
  EXPECT_EQ(c.Cell[0][0], 2);
  EXPECT_EQ(c.Cell[0][1], 1);
  EXPECT_EQ(c.Cell[1][0], 0);
}

// Three outlined circles: quadrants, the east/west cut only, the above/below cut only; the page
// under the circles stays visible.
TEST_F(GraphBoxesTest, QuadrantsGraphDrawsThreeOutlinedCirclesWithTheirCuts) {
  const int slot = CastLondon();
  Show({1, 3, 5, 6, 7, 8, 9, 10, 11, 12});
  QImage image(600, 200, QImage::Format_RGB32);
  image.fill(QColor(200, 230, 255));
  PageObject object;
  object.SetFontSize(10);
  {
    QPainter painter(&image);
    DrawQuadrantsGraph(painter, 1, slot, object, QRect(0, 0, 600, 200));
  }
  const int yc = 100, r = 90;
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
  for (int i = 0; i < 3; ++i) {
    const int xc = 100 + 200 * i;
    EXPECT_TRUE(dark(xc - r, yc) || dark(xc - r + 1, yc)) << i;            // the outline
    EXPECT_EQ(image.pixel(xc - r / 2 - 15, yc - r / 2 - 15), QColor(200, 230, 255).rgb()) << i;  // hollow
    EXPECT_EQ(dark(xc - r + 8, yc), i != 1) << i;   // horizontal diameter, not on the middle circle
    EXPECT_EQ(dark(xc, yc - r + 8), i != 2) << i;   // vertical diameter, not on the last circle
  }
  // Numbers are written: the upper left quadrant of the first circle (4 east above) holds ink.
  int ink = 0;
  for (int y = yc - 36 - 10; y < yc - 36 + 10; ++y)
    for (int x = 100 - 36 - 8; x < 100 - 36 + 8; ++x) ink += dark(x, y);
  EXPECT_GT(ink, 5);
}

// swetest -b1.1.2000 -ut12:00 -fPAD: north Jupiter 8°35'40", Saturn 12°36'53"; south Moon 10°54'02",
// Pluto 11°23'40", Mars 13°10'57", Uranus 17°01'13", Venus 18°26'56", Neptune 19°12'48", Sun
// 23°01'57", Mercury 24°25'08". The Earth, opposite the shown Sun, is left out.
TEST_F(GraphBoxesTest, DeclinationStripSidesFollowSwetest) {
  const int slot = CastLondon();
  Show({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12});
  const std::vector<StripPoint> north = StripPoints(slot, false, 1, 30);
  ASSERT_EQ(north.size(), 2u);
  EXPECT_EQ(north[0].Point, 8);
  EXPECT_NEAR(north[0].Magnitude, 8 + 35 / 60.0 + 39.3 / 3600, 0.01);
  EXPECT_EQ(north[1].Point, 9);
  EXPECT_NEAR(north[1].Magnitude, 12 + 36 / 60.0 + 53.2 / 3600, 0.01);
  const std::vector<StripPoint> south = StripPoints(slot, false, -1, 30);
  const int order[] = {1, 12, 7, 10, 6, 11, 3, 5};
  const double dec[] = {10.9006, 11.3943, 13.1825, 17.0203, 18.4489, 19.2132, 23.0324, 24.4189};
  ASSERT_EQ(south.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(south[k].Point, order[k]) << k;
    EXPECT_NEAR(south[k].Magnitude, dec[k], 0.01) << k;
  }
  // A range of 20 puts the Sun and Mercury just above the top of the scale.
  const std::vector<StripPoint> cut = StripPoints(slot, false, -1, 20);
  EXPECT_FLOAT_EQ(cut[7].Magnitude, 20 * 1.005f);
  EXPECT_NEAR(cut[5].Magnitude, 19.2132, 0.01);
  // Ecliptic latitudes: the Moon 5.17 north, Saturn 2.44 south (swetest -fPb).
  const std::vector<StripPoint> plus = StripPoints(slot, true, 1, 10);
  bool moon = false;
  for (const StripPoint& p : plus) moon |= p.Point == 1 && std::fabs(p.Magnitude - 5.1707) < 0.01;
  EXPECT_TRUE(moon);
}

TEST_F(GraphBoxesTest, StripLabelsArePushedApartWithinTheScale) {
  // Three equal values climb by one step each; the connector levels stay.
  std::vector<float> l = SpreadStripLabels({15, 15, 15}, 30, 0.05f);
  EXPECT_NEAR(l[0], 15, 1e-4);
  EXPECT_NEAR(l[1], 16.5, 1e-4);
  EXPECT_NEAR(l[2], 18, 1e-4);
  // A tiny value stands half a step above the base line.
  l = SpreadStripLabels({0.1f}, 30, 0.05f);
  EXPECT_NEAR(l[0], 0.75, 1e-4);
  // Crowded at the top: pushed down, the highest half a step under the top.
  l = SpreadStripLabels({29.9f, 29.9f}, 30, 0.05f);
  EXPECT_NEAR(l[1], 29.25, 1e-3);
  EXPECT_NEAR(l[0], 27.75, 1e-3);
}

// The declination strip as the tabulations draw it (narrow and tall, 9 point text, range 30), at the
// sizes the report window gives it on a small and a large screen: the title stays inside the strip's
// frame and no north glyph stands on a scale number.
TEST_F(GraphBoxesTest, DeclinationStripKeepsItsTitleInsideAndItsGlyphsOffTheNumbers) {
  const int slot = CastLondon();
  namespace cp = ChartPoint;
  Show({cp::kMoon, cp::kSun, cp::kMercury, cp::kVenus, cp::kMars, cp::kJupiter, cp::kSaturn, cp::kUranus, cp::kNeptune,
        cp::kPluto, cp::kChiron, cp::kNorthNode, cp::kAscendant, cp::kMidheaven});
  PageObject object;
  object.SetFontSize(9);
  object.SetModulus(30);
  const double kept_modulus = MainSettings().RepModulus;
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  for (const QSize size : {QSize(48, 300), QSize(64, 420), QSize(78, 555), QSize(120, 900)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    QImage image(size.width() + 40, size.height() + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect rect(QPoint(20, 20), size);
    StripTextBoxes boxes;
    {
      QPainter painter(&image);
      DrawLatDeclGraph(painter, 1, slot, object, rect, 68, &boxes);
    }
    if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/s91_declination_strip_" + QString::fromStdString(name) + ".png");
    EXPECT_TRUE(rect.contains(boxes.Title)) << name << ": the title runs past the frame";
    // Nothing is drawn outside the frame (the glyphs of London stay within the scale).
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        outside += !rect.contains(x, y) && qGray(image.pixel(x, y)) < 250;
    EXPECT_EQ(outside, 0) << name;
    ASSERT_FALSE(boxes.LeftGlyphs.empty()) << name;
    ASSERT_FALSE(boxes.ScaleLabels.empty()) << name;
    for (const QRect& glyph : boxes.LeftGlyphs) {
      EXPECT_FALSE(glyph.isEmpty()) << name;
      for (const QRect& number : boxes.ScaleLabels)
        EXPECT_FALSE(glyph.intersects(number)) << name << ": a north glyph at (" << glyph.x() << ", " << glyph.y()
                                               << ") stands on a scale number at (" << number.x() << ", "
                                               << number.y() << ")";
    }
    for (const QRect& number : boxes.ScaleLabels) EXPECT_FALSE(boxes.Title.intersects(number)) << name;
  }
  MainSettings().RepModulus = kept_modulus;
}

// London's longitudes (swetest -fPl) folded onto 90: Mercury 1.89, Sun 10.37, Jupiter 25.25, Neptune
// 33.19, Saturn 40.40, Moon 43.32, Uranus 44.81, Mars 57.96, Venus 61.57, Pluto 71.45; the Earth,
// opposite the Sun, shares its spot and is left out, but not on a modulus of 72 (180/72 = 2.5).
TEST_F(GraphBoxesTest, ModulusStripFoldsTheZodiacAndDropsOppositesOnlyOnDivisorsOf180) {
  const int slot = CastLondon();
  ChartTable(slot).Longitude[2] = 100.3689;  // the Earth
  Show({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12});
  const std::vector<StripPoint> on90 = ModulusPoints(slot, 90);
  const int order[] = {5, 3, 8, 11, 9, 1, 10, 7, 6, 12};
  const double folded[] = {1.8893, 10.3689, 25.2531, 33.1930, 40.3957, 43.3238, 44.8092, 57.9633, 61.5658, 71.4548};
  ASSERT_EQ(on90.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(on90[k].Point, order[k]) << k;
    EXPECT_NEAR(on90[k].Magnitude, folded[k], 0.01) << k;
  }
  const std::vector<StripPoint> on72 = ModulusPoints(slot, 72);
  ASSERT_EQ(on72.size(), 11u);
  bool earth = false;
  for (const StripPoint& p : on72) earth |= p.Point == 2 && std::fabs(p.Magnitude - 28.3689) < 0.01;
  EXPECT_TRUE(earth);
  // A lone point at 0 has its glyph a 80th of the scale right of the 0 tick.
  EXPECT_NEAR(SpreadStripLabels({0.0f}, 90, 0.025f)[0], 0.0125 * 90, 1e-4);
}

// The modulus strip on an image: the scale line runs across, the glyph connectors rise above it,
// and the reports take the strip's modulus.
TEST_F(GraphBoxesTest, ModulusStripDrawsItsScaleAndSetsTheReportModulus) {
  const int slot = CastLondon();
  Show({1, 3, 5, 6, 7, 8, 9, 10, 11, 12});
  QImage image(800, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  PageObject object;
  object.SetFontSize(10);
  object.SetModulus(45);
  const double kept_modulus = MainSettings().RepModulus;
  {
    QPainter painter(&image);
    DrawModulusGraph(painter, 1, slot, object, QRect(0, 0, 800, 120));
  }
  EXPECT_DOUBLE_EQ(MainSettings().RepModulus, 45.0);
  MainSettings().RepModulus = kept_modulus;
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 170; };
  int axis = 0;
  for (int x = 24; x <= 776; ++x) axis += dark(x, 60);
  EXPECT_GT(axis, 740);
  // Mercury at 271.89 folds to 1.89 of 45: its connector rises from x = 24 + 752 * 1.89 / 45.
  const int x_merc = 24 + static_cast<int>(std::lround(752 * 1.8893 / 45));
  bool rises = false;
  for (int dx = -1; dx <= 1; ++dx) rises |= qGray(image.pixel(x_merc + dx, 57)) < 250;
  EXPECT_TRUE(rises);
}

// The square charts of London 2000 (Aries rising): the south Indian form keeps the signs in place;
// the north Indian form puts the rising sign in the top diamond and the rest counter-clockwise; the
// traditional forms file by house, and the sign forms leave the chart's houses as they were.
TEST_F(GraphBoxesTest, SquareChartsFileThePointsBySignOrHouse) {
  const int slot = CastLondon();
  Show({1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23});
  PageOutput().DrawWidth = 1200;
  const std::array<int, 13> north = SquareChartBoxSigns(52, 1);
  EXPECT_EQ(north[10], 1);
  EXPECT_EQ(north[11], 2);
  EXPECT_EQ(north[1], 4);
  EXPECT_EQ(north[9], 12);
  EXPECT_EQ(SquareChartBoxSigns(51, 1)[7], 7);
  for (int type : {49, 50, 51, 52}) {
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DrawSquareChart(painter, 1, slot, QRect(10, 10, 580, 580), type);
    }
    const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/s7-gr_square_chart_" + QString::number(type) + ".png");
    const ChartSlot& chart = ChartTable(slot);
    // Placidus houses stay the chart's houses after a sign form is drawn.
    {
      // Placidus from the swetest cusps: Sun (280.37) just past the MC (279.50) in house 10, Jupiter
      // (25.25) past the Ascendant (24.03) in house 1, the Moon (223.32) in house 7 (cusp 8 is 241.3).
      EXPECT_EQ(chart.House[3], 10) << type;
      EXPECT_EQ(chart.House[8], 1) << type;
      EXPECT_EQ(chart.House[1], 7) << type;
    }
    // The outer square is drawn, and the inner one except for the north Indian form.
    EXPECT_LT(qGray(image.pixel(300, 9)), 170) << type;
    const int inner_top = type == 50 ? 10 + static_cast<int>(std::lround(580 * (1 - 0.333) / 2)) : 155;
    bool inner = false;
    for (int dy = -1; dy <= 1; ++dy) inner |= qGray(image.pixel(type == 51 ? 230 : 300, inner_top + dy)) < 170;
    EXPECT_EQ(inner, type != 52) << type;
  }
  ResetPageOutput();
}

// On the dark screen scheme's page the square charts' numbers, signs and points read light on dark,
// and the centre square is not left in its light paper fill.
TEST_F(GraphBoxesTest, SquareChartsReadOnADarkPage) {
  const int slot = CastLondon();
  Show({1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23});
  PageOutput().DrawWidth = 1200;
  const std::uint32_t back = 0x261C18;  // the dark scheme's background
  PageOutput().OutputBackColour = back;
  const QColor page(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  for (int type : {49, 50, 51, 52}) {
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(page);
    {
      QPainter painter(&image);
      DrawSquareChart(painter, kOutputScreen, slot, QRect(10, 10, 580, 580), type);
    }
    const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/square_chart_dark_" + QString::number(type) + ".png");
    // Ink darker than the page (black text on it) and light ink (what reads on it).
    int darker = 0, light = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 600; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.value() + 16 < page.value() && c.lightness() < 20) ++darker;
        if (c.value() > 160) ++light;
      }
    }
    EXPECT_LT(darker, 40) << "type " << type;
    EXPECT_GT(light, 1500) << "type " << type;
    EXPECT_LT(image.pixelColor(300, 340).value(), 128) << "type " << type;  // the centre, off its lines
  }
  ResetPageOutput();
}

}  // namespace
}  // namespace hy::test
