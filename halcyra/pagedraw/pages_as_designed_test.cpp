// What a design, a colour scheme and the chart options ask of a drawn page reaches it: constellation
// rings, cusp shapes and ticks, intercepted signs, aspect glyphs and ticks, the scheme's background,
// monochrome output, the aspect filter of the settings.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_highlight.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/cusp_shapes.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {
namespace {

void Keep(const QImage& image, const std::string& name) {
  if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR")) image.save(QString::fromStdString(std::string(dir) + "/" + name));
}

bool IsWhite(const QColor& c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; }

class PagesAsDesignedTest : public test::PageDrawTest {
 protected:
  // Draws the design for the chart in slot 1 on a white square image.
  QImage DrawDesign(const WheelDesignRecord& design, int size = 800) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    WheelDrawRequest request;
    request.Design = &design;
    request.Slots[1] = 1;
    request.CentreX = request.CentreY = size / 2.0;
    request.Radius = size * 0.45;
    ClearDrawnWheels();
    DrawWheel(painter, request);
    painter.end();
    return image;
  }
  // Share of non-white pixels on the circle of radius r around the centre of a square image.
  static double RingInk(const QImage& image, double r) {
    const double c = image.width() / 2.0;
    int ink = 0;
    const int n = 1440;
    for (int k = 0; k < n; ++k) {
      const double a = k * 2 * M_PI / n;
      const QColor px = image.pixelColor(static_cast<int>(c + r * std::cos(a)), static_cast<int>(c + r * std::sin(a)));
      if (!IsWhite(px)) ++ink;
    }
    return static_cast<double>(ink) / n;
  }
};

TEST_F(PagesAsDesignedTest, ConstellationZodiacRingIsDrawnWithItsSectors) {
  CastTwoCharts();
  // As the start-up fills the table.
  ProgramTables().ConstellationStarts = {28.39722,  53.12805,  89.85194,  117.70083, 137.75194,
                                         173.56583, 217.52694, 240.43361, 247.35556, 265.95583,
                                         299.36278, 327.19528, 351.65694};
  WheelDesignRecord design = ReadObjectDesign("unifill", 1, false);
  ASSERT_EQ(LastWheelDesignRead().File, "unifill");
  ZodiacBlock& z = design.Zodiac(1, 1);
  ASSERT_GT(z.InnerCircle, 0);
  ASSERT_NE(z.FillSigns, 0);
  const double mid = 0.45 * 800 *
                     (design.Radius[static_cast<std::size_t>(z.InnerCircle - 1)] +
                      design.Radius[static_cast<std::size_t>(z.OuterCircle - 1)]) / 2;
  const double tropical = RingInk(DrawDesign(design), mid);
  z.ZodiacType = 3;
  const QImage image = DrawDesign(design);
  Keep(image, "constellations.png");
  // The band is filled in its sectors' colours as the tropical one is, less the gap of the
  // thirteenth constellation that belongs to no sign.
  EXPECT_GT(tropical, 0.8);
  EXPECT_GT(RingInk(image, mid), 0.8 * tropical);
}


// A filled innermost circle inside the aspect circle is painted again over the aspect lines: the
// centre stays clear. An invisible circle paints no disc.
TEST_F(PagesAsDesignedTest, FilledCentreDiscCoversTheAspectLinesInsideIt) {
  CastTwoCharts();
  WheelDesignRecord design = ReadObjectDesign("uni2", 1, false);
  const int n = design.NumCircles;
  ASSERT_LT(n, kMaxDesignCircles);
  ASSERT_NE(design.AspectLines.FromCircle, 0);
  const auto inner = static_cast<std::size_t>(n);
  design.NumCircles = static_cast<std::int16_t>(n + 1);
  design.Radius[inner] = design.Radius[static_cast<std::size_t>(design.AspectLines.FromCircle - 1)] * 0.6f;
  design.Visible[inner] = -1;
  design.LineStyle[inner] = 0;
  design.LineWidth[inner] = 1;
  design.FillCircle[inner] = -1;
  design.FillColor[inner] = 0xE0F0FF;  // red 255, green 240, blue 224
  const QColor fill(255, 240, 224);
  QImage image = DrawDesign(design);
  Keep(image, "centre_disc.png");
  ASSERT_GE(DrawnWheels().back().AspectLines.size(), 3u);
  const double r = 800 * 0.45 * design.Radius[inner] * 0.9;
  auto count_in_disc = [&image, r, fill](bool filled) {
    int count = 0;
    for (int y = static_cast<int>(400 - r); y <= static_cast<int>(400 + r); ++y)
      for (int x = static_cast<int>(400 - r); x <= static_cast<int>(400 + r); ++x)
        if ((x - 400) * (x - 400) + (y - 400) * (y - 400) <= r * r && (image.pixelColor(x, y) == fill) == filled) ++count;
    return count;
  };
  EXPECT_EQ(count_in_disc(false), 0);  // nothing but the fill inside the disc

  design.Visible[inner] = 0;
  image = DrawDesign(design);
  EXPECT_EQ(count_in_disc(true), 0);  // no pixel of the fill
}

// A chart whose first house-lines block is empty draws no house lines, even with its second block
// filled; a white angular line is left out but the Ascendant's arrow head is still drawn.
TEST_F(PagesAsDesignedTest, HouseLinesNeedTheFirstBlockAndArrowHeadsStayWithoutTheirLine) {
  CastTwoCharts();
  WheelDesignRecord design = ReadObjectDesign("uni2", 1, false);
  HouseLineBlock& first = design.HouseLines[WheelDesignRecord::RingIndex(1, 1)];
  HouseLineBlock& second = design.HouseLines[WheelDesignRecord::RingIndex(1, 2)];
  ASSERT_GT(first.InnerCircle, 0);
  ASSERT_NE(first.ArrowOn1st, 0);
  const HouseLineBlock kept = first;
  second = first;
  first.InnerCircle = first.OuterCircle = 0;
  DrawDesign(design);
  EXPECT_TRUE(DrawnWheels().back().HouseLines.empty());

  first = kept;
  second.InnerCircle = second.OuterCircle = 0;
  first.AngularLineColor = 0xFFFFFF;
  QImage image = DrawDesign(design);
  Keep(image, "white_angles.png");
  // The arrow head's outline, and no angular line.
  const std::vector<QLineF>& lines = DrawnWheels().back().HouseLines;
  EXPECT_EQ(lines.size(), 4u);
  for (const QLineF& l : lines) EXPECT_LT(l.length(), 800 * 0.45 * kept.ArrowLength * 1.5);
}

TEST_F(PagesAsDesignedTest, AspectLinesCarryTheirGlyphsConjunctionsOnRequestAndTicksAlways) {
  CastTwoCharts();
  WheelDesignRecord design = ReadObjectDesign("uni2", 1, false);
  design.AspectLines.FromTickRatio = 0.03f;
  QImage image = DrawDesign(design);
  Keep(image, "aspect_glyphs.png");
  std::vector<DrawnAspectLine> lines = DrawnWheels().back().AspectLines;
  ASSERT_GE(lines.size(), 3u);
  const int conjunction = AspectTables().Active.At(1)->ID;
  std::size_t with_glyph = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DrawnAspectLine& l = lines[i];
    SCOPED_TRACE(std::to_string(l.FromPoint) + "-" + std::to_string(l.ToPoint));
    EXPECT_NE(l.AspectId, conjunction);  // "Draw Conjunction" is off
    if (l.GlyphBox.isEmpty()) continue;
    ++with_glyph;
    // The glyph stands in the line's gap, in the middle of the line, is drawn, and covers no other.
    EXPECT_LT(QLineF(l.GlyphBox.center(), (l.From + l.To) / 2).length(), 3.0);
    EXPECT_GT(test::InkShare(image, static_cast<int>(l.GlyphBox.left()), static_cast<int>(l.GlyphBox.top()),
                             static_cast<int>(l.GlyphBox.width()) + 1, static_cast<int>(l.GlyphBox.height()) + 1),
              0.05);
    for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(lines[k].GlyphBox.intersects(l.GlyphBox));
  }
  EXPECT_GE(with_glyph * 2, lines.size());

  // "Draw Conjunction": the conjunctions get lines, without a glyph.
  AspectHighlightOptions().DrawConjunction = true;
  DrawDesign(design);
  AspectHighlightOptions().DrawConjunction = false;
  bool any_conjunction = false;
  for (const DrawnAspectLine& l : DrawnWheels().back().AspectLines) {
    if (l.AspectId != conjunction) continue;
    any_conjunction = true;
    EXPECT_TRUE(l.GlyphBox.isEmpty());
  }
  EXPECT_TRUE(any_conjunction);  // Saturn, Uranus and Neptune stand together in 1990

  // Aspect lines off: no line, but the position ticks stay.
  const double r_from = 0.45 * 800 * design.Radius[static_cast<std::size_t>(design.AspectLines.FromCircle - 1)];
  const double tick_middle = r_from - 0.015 * 0.45 * 800;
  DisplayOptions().SetParam(3, false);
  image = DrawDesign(design);
  DisplayOptions().SetParam(3, true);
  EXPECT_TRUE(DrawnWheels().back().AspectLines.empty());
  int ticks_seen = 0;
  const ChartSlot& s = ChartTable(1);
  const WheelProjector projector(QPointF(400, 400), 360, s.Cusps[1]);
  for (const PlacedGlyph& g : DrawnWheels().back().Glyphs) {
    const QPointF at = projector.At(g.Longitude, tick_middle);
    if (!IsWhite(image.pixelColor(static_cast<int>(std::lrint(at.x())), static_cast<int>(std::lrint(at.y()))))) ++ticks_seen;
  }
  EXPECT_GE(ticks_seen, static_cast<int>(DrawnWheels().back().Glyphs.size()) - 2);
}

TEST_F(PagesAsDesignedTest, ExtraRingPointsTakePartInTheAspectLines) {
  for (const char* name : {"brady.fst", "allparts.arp"}) {
    QFile::copy(QString::fromStdString(test::SourceDataDir() + "/defaults/Points & Colors/" + name),
                QString::fromStdString(FolderPath(kFolderPointsColors) + name));
  }
  InstallExtraPointFileServices();
  CastTwoCharts();
  const WheelDesignRecord design = ReadObjectDesign("unixtra", 1, false);
  ASSERT_GT(design.ExtraRingPoints[0].InnerCircle, 0);
  DrawDesign(design);
  int with_extra = 0;
  for (const DrawnAspectLine& l : DrawnWheels().back().AspectLines) {
    if (l.FromEntry > 0 || l.ToEntry > 0) ++with_extra;
  }
  EXPECT_GT(with_extra, 0);
}

TEST_F(PagesAsDesignedTest, TheSettingsAspectFilterHidesItsAspectsFromTheWheel) {
  CastTwoCharts();
  const WheelDesignRecord design = ReadObjectDesign("uni2", 1, false);
  DrawDesign(design);
  const std::vector<DrawnAspectLine> all = DrawnWheels().back().AspectLines;
  const AspectSet& set = AspectTables().Active;
  int opposition = 0;
  for (int i = 1; i <= set.Count(); ++i)
    if (std::abs(set.At(i)->Angle - 180.0) < 1e-9) opposition = i;
  ASSERT_GT(opposition, 0);
  const int opposition_id = set.At(opposition)->ID;
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [&](const DrawnAspectLine& l) { return l.AspectId == opposition_id; }));

  // As the highlighting dialog stores "By individual aspect" (Opposition) and a settings read applies it.
  MainSettings().FilterAlgorithm = 5;
  MainSettings().FilterAspect = opposition;
  ApplySettings();
  DrawDesign(design);
  std::vector<DrawnAspectLine> shown = DrawnWheels().back().AspectLines;
  ASSERT_FALSE(shown.empty());
  for (const DrawnAspectLine& l : shown) EXPECT_EQ(l.AspectId, opposition_id);

  // "By absolute maximum orb" 3 degrees: no line of a wider orb.
  MainSettings().FilterAlgorithm = 3;
  MainSettings().FilterMaxOrb = 3.0;
  LoadAspectFilterFromSettings();
  DrawDesign(design);
  shown = DrawnWheels().back().AspectLines;
  EXPECT_LT(shown.size(), all.size());
  AspectTestOptions options;
  options.IncludeDisabled = false;
  for (const DrawnAspectLine& l : shown) {
    const AspectResult r = FindAspectWithSet(set, 1, 1, l.FromPoint, l.ToPoint, options);
    EXPECT_LT(std::abs(r.Orb), 3.0f) << l.FromPoint << "-" << l.ToPoint;
  }
}

// Pixels whose colour is not a grey: the largest component more than `tolerance` above the smallest.
int ColouredPixels(const QImage& image, const QRect& box, int tolerance = 40) {
  int n = 0;
  const QRect area = box.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > tolerance) ++n;
    }
  }
  return n;
}

int SchemeIndex(int kind, const std::string& name) {
  const std::array<ColourScheme, 4>& schemes = ColourSchemes();
  (void)kind;
  for (int i = 0; i < 4; ++i)
    if (schemes[static_cast<std::size_t>(i)].Name == name) return i;
  return -1;
}

TEST_F(PagesAsDesignedTest, DarkScreenSchemePaintsThePageBackgroundAndKeepsThePointsReadable) {
  CastTwoCharts();
  const int dark = SchemeIndex(0, "Dark Background");
  ASSERT_GE(dark, 0);
  ApplyColourScheme(ColourSchemes()[static_cast<std::size_t>(dark)], 0);
  const std::uint32_t back = ColourSchemes()[static_cast<std::size_t>(dark)].BackColor;
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputScreen, {-1}));
  Keep(image, "dark_scheme.png");
  ApplyColourScheme(ColourSchemes()[0], 0);
  for (QPoint corner : {QPoint(1, 1), QPoint(798, 1), QPoint(1, 598), QPoint(798, 598)})
    EXPECT_EQ(image.pixelColor(corner), ToQColor(back)) << corner.x() << "," << corner.y();
  // Every point glyph shows bright ink on the dark page.
  const DrawnWheelRecord& w = DrawnWheels().back();
  ASSERT_GE(w.Glyphs.size(), 10u);
  for (const PlacedGlyph& g : w.Glyphs) {
    int brightest = 0;
    const QRect box = g.Box.toAlignedRect().intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) brightest = std::max(brightest, image.pixelColor(x, y).value());
    EXPECT_GT(brightest, 150) << "point " << g.Point;
  }
}

TEST_F(PagesAsDesignedTest, MonochromeFilesAndBlackOnlyPrintingHaveNoColouredPixel) {
  CastTwoCharts();
  QImage image(800, 600, QImage::Format_RGB32);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  ASSERT_GT(ColouredPixels(image, image.rect()), 500);  // the colour page has colour

  MainSettings().MFMonochrome = true;
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
  MainSettings().MFMonochrome = false;
  Keep(image, "monochrome_file.png");
  EXPECT_EQ(ColouredPixels(image, image.rect()), 0);
  EXPECT_GT(test::InkShare(image, 0, 0, 800, 600), 0.01);

  PrintColourDepth() = 2.0f;  // "Black Only"
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputPrinter, {-1}));
  PrintColourDepth() = 0.0f;
  Keep(image, "black_only_print.png");
  EXPECT_EQ(ColouredPixels(image, image.rect()), 0);
  // Light glyph colours are printed black, not light grey.
  for (const PlacedGlyph& g : DrawnWheels().back().Glyphs) {
    int darkest = 255;
    const QRect box = g.Box.toAlignedRect().intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) darkest = std::min(darkest, image.pixelColor(x, y).value());
    EXPECT_LT(darkest, 80) << "point " << g.Point;
  }
}

// The page margins of the settings frame a printed page: nothing is drawn in them.
TEST_F(PagesAsDesignedTest, PrintedPageStaysInsideThePageMarginsOfTheSettings) {
  CastTwoCharts();
  MainSettingsRecord& m = MainSettings();
  const MainSettingsRecord kept = m;
  auto ink_columns = [](const QImage& image, int from, int to) {
    return test::InkShare(image, from, 0, to - from, image.height());
  };
  auto ink_rows = [](const QImage& image, int from, int to) {
    return test::InkShare(image, 0, from, image.width(), to - from);
  };
  QImage image(600, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputPrinter, {-1}));
  ASSERT_GT(ink_columns(image, 0, 60), 0.0);  // the default margins of 0.01 leave the edges to the page
  ASSERT_GT(ink_columns(image, 480, 600), 0.0);

  m.LMargin = 0.1;
  m.RMargin = 0.2;
  m.TMargin = 0.05;
  m.BMargin = 0.05;
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputPrinter, {-1}));
  Keep(image, "print_margins.png");
  EXPECT_EQ(ink_columns(image, 0, 60), 0.0);
  EXPECT_EQ(ink_columns(image, 480, 600), 0.0);
  EXPECT_EQ(ink_rows(image, 0, 40), 0.0);
  EXPECT_EQ(ink_rows(image, 760, 800), 0.0);
  EXPECT_GT(ink_columns(image, 60, 480), 0.01);
  // The screen keeps its whole picture.
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputScreen, {-1}));
  m = kept;
  EXPECT_GT(ink_columns(image, 0, 60), 0.0);
}

// A chart page is printed in the orientation of its page format, whatever the last print job left.
TEST_F(PagesAsDesignedTest, PrintedPageTakesTheOrientationOfItsFormat) {
  CastTwoCharts();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(home() + "page.pdf"));
  printer.setPageOrientation(QPageLayout::Landscape);  // as a graphic ephemeris leaves it
  ASSERT_TRUE(Render("uni.pag", &printer, kOutputPrinter, {-1}));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PagesAsDesignedTest, PrintingUsesThePrinterSchemeAndTheScreenKeepsItsOwn) {
  CastTwoCharts();
  const int dark = SchemeIndex(0, "Dark Background");
  ASSERT_GE(dark, 0);
  ApplyColourScheme(ColourSchemes()[static_cast<std::size_t>(dark)], 0);
  ASSERT_EQ(ColourSchemes()[1].PointsFile, "black");  // the printer scheme "Std"
  const ColourTablesRecord screen = ColourTables();
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputPrinter, {-1}));
  Keep(image, "printer_scheme.png");
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  // The point and sign glyphs print in the printer scheme's black.
  const DrawnWheelRecord& w = DrawnWheels().back();
  ASSERT_GE(w.Glyphs.size(), 10u);
  for (const PlacedGlyph& g : w.Glyphs) EXPECT_EQ(ColouredPixels(image, g.Box.toAlignedRect()), 0) << "point " << g.Point;
  // The screen's colours are back.
  EXPECT_EQ(ColourTables().PointColours, screen.PointColours);
  EXPECT_EQ(ColourTables().SignColours, screen.SignColours);
  ApplyColourScheme(ColourSchemes()[0], 0);
}

// The house cusp list is one text in the page's contrast colour: its sign glyphs are not coloured
// like the zodiac band's, and its twelve lines stand a little closer than the font's height.
TEST_F(PagesAsDesignedTest, HouseCuspListIsWrittenInTheContrastColourWithCloseLines) {
  CastTwoCharts();
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(Render("uni.pag", &image, kOutputScreen, {-1}));
  Keep(image, "cusp_list.png");
  const QRect list(590, 20, 70, 110);  // the top right corner of the page: the list alone
  ASSERT_GT(test::InkShare(image, list.left(), list.top(), list.width(), list.height()), 0.01);
  EXPECT_EQ(ColouredPixels(image, list), 0);
  // The ink of the twelve lines spans eleven line steps and one line.
  int first = -1, last = -1;
  for (int y = list.top(); y <= list.bottom(); ++y) {
    if (test::InkShare(image, list.left(), y, list.width(), 1) == 0.0) continue;
    if (first < 0) first = y;
    last = y;
  }
  ASSERT_GE(first, 0);
  const double points = 9.0;  // fifteen points displayed
  QFont font(WheelTextFamily());
  font.setPixelSize(std::max(1, static_cast<int>(std::lrint(PagePointsToPixels(points)))));
  const double height = QFontMetricsF(font).height();
  EXPECT_LT(last - first, 11 * std::lrint(height / 1.1) + height);
}

TEST_F(PagesAsDesignedTest, CrystalCuspsTicksAndInterceptedSignsAreDrawn) {
  CastChart(1, 21, "London 2000", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  const ChartSlot& s = ChartTable(1);
  auto sign_of = [](double lon) { return static_cast<int>(std::floor(Norm360(lon) / 30.0)) + 1; };
  // Taurus (2) lies wholly inside a house, Scorpio (8) opposite it.
  int intercepted_house = 0;
  for (int h = 1; h <= 6; ++h)
    if ((sign_of(s.Cusps[static_cast<std::size_t>(h + 1)]) - sign_of(s.Cusps[static_cast<std::size_t>(h)]) + 12) % 12 == 2 &&
        sign_of(s.Cusps[static_cast<std::size_t>(h)]) == 1)
      intercepted_house = h;
  ASSERT_GT(intercepted_house, 0);

  WheelDesignRecord design = ReadObjectDesign("uni2", 1, false);
  CuspBlock& b = design.CuspAnnotation[0];
  ASSERT_GT(b.InnerCircle, 0);
  const QImage plain = DrawDesign(design);
  b.CuspStyle = 2;
  b.ShowInterceptions = -1;
  b.InnerTickLength = b.OuterTickLength = 0.03f;
  const QImage crystal = DrawDesign(design);
  Keep(crystal, "crystal_cusps.png");

  const double R = 0.45 * 800;
  const double r_in = R * design.Radius[static_cast<std::size_t>(b.InnerCircle - 1)];
  const double r_out = R * design.Radius[static_cast<std::size_t>(b.OuterCircle - 1)];
  const double ra = r_in + 0.2 * (r_out - r_in), rb = r_in + 0.8 * (r_out - r_in);
  const WheelProjector wheel(QPointF(400, 400), R, s.Cusps[1]);
  auto ink_near = [](const QImage& image, QPointF at, int half) {
    return test::InkShare(image, static_cast<int>(at.x()) - half, static_cast<int>(at.y()) - half, 2 * half + 1, 2 * half + 1);
  };
  // The bands that join each crystal to the one before it, in the middle of the house.
  int bands_plain = 0, bands_crystal = 0;
  for (int c = 1; c <= 12; ++c) {
    const double now = s.Cusps[static_cast<std::size_t>(c)];
    const double before = s.Cusps[static_cast<std::size_t>(c == 1 ? 12 : c - 1)];
    const QPointF middle = (wheel.At(now - 3 * rb / ra, ra) + wheel.At(before + 3 * rb / ra, ra)) / 2;
    if (ink_near(plain, middle, 1) > 0) ++bands_plain;
    if (ink_near(crystal, middle, 1) > 0) ++bands_crystal;
  }
  EXPECT_GE(bands_crystal, 10);
  EXPECT_LE(bands_plain, 2);
  // The crystal's tip on the outer circle side, 3 degrees beside the cusp at 0.8 of the ring.
  int tips = 0;
  for (int c = 1; c <= 12; ++c) {
    const double a = s.Cusps[static_cast<std::size_t>(c)];
    if (ink_near(crystal, wheel.At(a + 3, rb), 1) > 0 && ink_near(crystal, wheel.At(a - 3, rb), 1) > 0) ++tips;
  }
  EXPECT_GE(tips, 10);
  // Taurus in the middle of its sign and Scorpio opposite, in the glyph place of the ring.
  const double glyph_r = r_in + 0.5 * (r_out - r_in);
  EXPECT_GT(ink_near(crystal, wheel.At(45.0, glyph_r), 4), 0.05);
  EXPECT_GT(ink_near(crystal, wheel.At(225.0, glyph_r), 4), 0.05);
  b.ShowInterceptions = 0;
  const QImage without = DrawDesign(design);
  EXPECT_LT(ink_near(without, wheel.At(45.0, glyph_r), 4), ink_near(crystal, wheel.At(45.0, glyph_r), 4));
}

// The narrow cusp rings of the shipped filled and two-ring designs, given crystal or teardrop cusps:
// no cusp's sign, degrees and minutes run into each other or into a neighbouring cusp's texts.
TEST_F(PagesAsDesignedTest, CuspTextsOfNarrowRingsStandApart) {
  CastChart(1, 21, "London 2000", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  for (const char* file : {"unifill", "uni2"}) {
    for (int style : {2, 3}) {
      for (int size : {800, 2400}) {
        WheelDesignRecord design = ReadObjectDesign(file, 1, false);
        ASSERT_GT(design.CuspAnnotation[0].InnerCircle, 0) << file;
        design.CuspAnnotation[0].CuspStyle = static_cast<std::int16_t>(style);
        const QImage image = DrawDesign(design, size);
        Keep(image, std::string("cusp_texts_") + file + "_" + std::to_string(style) + "_" + std::to_string(size) + ".png");
        ASSERT_EQ(DrawnWheels().size(), 1u);
        const std::vector<QRectF>& boxes = DrawnWheels().back().CuspTextBoxes;
        ASSERT_GE(boxes.size(), 36u) << file;
        for (std::size_t i = 0; i < boxes.size(); ++i)
          for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(boxes[j].adjusted(0.5, 0.5, -0.5, -0.5)))
                << file << " style " << style << " at " << size << ": texts at (" << boxes[i].center().x() << ","
                << boxes[i].center().y() << ") and (" << boxes[j].center().x() << "," << boxes[j].center().y() << ")";
      }
    }
  }
}

// Where a ring has room, the texts keep the style's places across it; where it has not, they go
// side by side along it, in reading order, clear of each other.
TEST_F(PagesAsDesignedTest, CuspTextsKeepTheStylePlacesWhereTheyFit) {
  const WheelProjector wheel(QPointF(500, 500), 400, 0);
  CuspBlock b;
  b.CuspStyle = 2;
  b.GlyphsVisible = -1;
  b.DegreesVisible = b.MinutesVisible = -1;
  const CuspTextPlaces places = CuspTextPlacesOf(b);
  const CuspTextBoxes boxes{QSizeF(14, 14), QSizeF(22, 10), QSizeF(22, 10)};
  // A wide ring: sign in the middle, degrees outside, minutes inside.
  const CuspTextCentres wide = PlaceCuspTexts(wheel, places, 90.0, 200, 300, boxes, false, 2);
  EXPECT_NEAR(QLineF(wheel.centre(), wide.Sign).length(), 250, 1e-6);
  EXPECT_NEAR(QLineF(wheel.centre(), wide.Degrees).length(), 275, 1e-6);
  EXPECT_NEAR(QLineF(wheel.centre(), wide.Minutes).length(), 225, 1e-6);
  // A ring of 20 pixels, at the bottom, the left, the top of the wheel and between.
  for (double angle : {90.0, 0.0, 270.0, 45.0}) {
    const CuspTextCentres narrow = PlaceCuspTexts(wheel, places, angle, 240, 260, boxes, false, 2);
    auto box = [](QPointF c, QSizeF s) { return QRectF(c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height()); };
    const QRectF sign = box(narrow.Sign, boxes.Sign), deg = box(narrow.Degrees, boxes.Degrees),
                 min = box(narrow.Minutes, boxes.Minutes);
    EXPECT_FALSE(sign.intersects(deg)) << angle;
    EXPECT_FALSE(sign.intersects(min)) << angle;
    EXPECT_FALSE(deg.intersects(min)) << angle;
    for (QPointF p : {narrow.Sign, narrow.Degrees, narrow.Minutes})
      EXPECT_NEAR(QLineF(wheel.centre(), p).length(), 250, 1e-6) << angle;
    // At the top and the bottom alike the degrees stand left of the sign (read left to right).
    if (angle == 90.0 || angle == 270.0) {
      EXPECT_LT(narrow.Degrees.x(), narrow.Sign.x()) << angle;
      EXPECT_GT(narrow.Minutes.x(), narrow.Sign.x()) << angle;
    }
  }
}

// The first chart drawn on a dial design of 800x800 pixels, its pointer at `pointer`.
QImage DrawDial(const WheelDesignRecord& design, double pointer) {
  QImage image(800, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  WheelDrawRequest request;
  request.Design = &design;
  request.Slots[1] = 1;
  request.CentreX = request.CentreY = 400;
  request.Radius = 360;
  request.PointerPosition = pointer;
  ClearDrawnWheels();
  DrawWheel(painter, request);
  return image;
}

// A dial's hub lists the pointer's degree, the points on it and the midpoints it meets from just
// below the dial panel (centred half the hub's radius above the centre), one row under another on
// the centre line, none under the panel and none cut by the hub's disk, whichever way the pointer
// stands and however many midpoints a wide orb finds.
TEST_F(PagesAsDesignedTest, PointerListHangsBelowTheDialPanelInsideTheHub) {
  CastChart(1, 21, "London 2000", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  ChartViewWheelType() = 1;  // dials
  const WheelDesignRecord design = ReadObjectDesign("dial45", 1, true);
  ChartViewWheelType() = 0;
  ASSERT_LT(design.DialDegrees, 360.0f);
  const double D = design.DialDegrees;
  const int saved_panel = DialPanelHeight();
  const double saved_orb = MainSettings().DialOrb;
  DialPanelHeight() = 30;
  const ChartSlot& s = ChartTable(1);
  struct Case {
    double pointer, orb;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 8; ++k) cases.push_back({D * k / 8.0 + 1.3, 1.5});
  cases.push_back({std::fmod(s.Longitude[1], D), 1.5});
  cases.push_back({std::fmod(78.0, D), 3.0});  // a wide orb: more midpoints than the hub holds
  cases.push_back({std::fmod(s.Longitude[1], D), 3.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer " << c.pointer << " orb " << c.orb);
    MainSettings().DialOrb = c.orb;
    const QImage image = DrawDial(design, c.pointer);
    ASSERT_EQ(DrawnWheels().size(), 1u);
    const DrawnWheelRecord& w = DrawnWheels().back();
    ASSERT_FALSE(w.PointerLine.isNull());
    ASSERT_GE(w.PointerTextBoxes.size(), 1u);
    const QPointF centre = w.PointerLine.center();
    const double r0 = QLineF(centre, w.PointerLine.p2()).length();
    const double panel_bottom = centre.y() - r0 / 0.97 / 2 + 30 / 2.0;
    // The first box is the pointer's position, centred on the centre line just below the panel.
    const QRectF first = w.PointerTextBoxes.front();
    EXPECT_NEAR(first.center().x(), centre.x(), 1.0);
    EXPECT_GE(first.top(), panel_bottom);
    EXPECT_LE(first.top(), panel_bottom + 20);
    double last_middle = first.center().y();
    for (const QRectF& box : w.PointerTextBoxes) {
      // Glyphs of one row differ a little in height; rows run downwards.
      EXPECT_GE(box.center().y(), last_middle - 3) << "rows run downwards";
      last_middle = std::max(last_middle, box.center().y());
      for (QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        EXPECT_LE(QLineF(centre, corner).length(), r0 + 0.5)
            << "text at (" << box.center().x() << "," << box.center().y() << ") leaves the hub";
    }
    Keep(image, "hub_" + std::to_string(static_cast<int>(c.pointer * 10)) + "_" + std::to_string(static_cast<int>(c.orb)) + ".png");
  }
  MainSettings().DialOrb = saved_orb;
  DialPanelHeight() = saved_panel;
}

// A pair whose midpoint is on the pointer is listed beside a red stem; when the two make a close
// aspect (within a degree, not the conjunction) a dotted line in the aspect's colour runs from one
// through the centre to the other, and the aspect's glyph stands in the pair's row.
TEST_F(PagesAsDesignedTest, DialPointerDrawsTheCloseAspectOfAPairOnIt) {
  CastChart(1, 21, "London 2000", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  ChartViewWheelType() = 1;  // dials
  const WheelDesignRecord design = ReadObjectDesign("dial45", 1, true);
  ChartViewWheelType() = 0;
  const double D = design.DialDegrees;
  const double scale = 360.0 / D;
  ChartSlot& s = ChartTable(1);
  s.Longitude[ChartPoint::kSun] = 100.0;
  // The coloured, not red, pixels on the way from the Sun's place on the dial to the centre.
  auto aspect_pixels = [&](double moon, std::size_t& boxes) {
    s.Longitude[ChartPoint::kMoon] = moon;
    const double sun_m = std::fmod(100.0, D), moon_m = std::fmod(moon, D);
    const double pointer = std::fmod((sun_m + moon_m) / 2, D);
    const QImage image = DrawDial(design, pointer);
    const DrawnWheelRecord& w = DrawnWheels().back();
    boxes = w.PointerTextBoxes.size();
    const QPointF c = w.PointerLine.center();
    const QPointF tip = w.PointerLine.p2() - c;
    const double phi = std::atan2(tip.y(), -tip.x()) + scale * (sun_m - pointer) * M_PI / 180.0;
    const double r0 = std::hypot(tip.x(), tip.y());
    int coloured = 0;
    for (double f = 0.3; f <= 0.7; f += 0.005) {
      const QColor px = image.pixelColor(QPointF(c.x() - f * r0 * std::cos(phi), c.y() + f * r0 * std::sin(phi)).toPoint());
      const bool red = px.red() > 200 && px.green() < 60 && px.blue() < 60;
      if (px.saturation() > 60 && !red) ++coloured;
    }
    Keep(image, "pointer_pair_" + std::to_string(static_cast<int>(moon * 10)) + ".png");
    return coloured;
  };
  std::size_t close_boxes = 0, wide_boxes = 0;
  EXPECT_GT(aspect_pixels(160.3, close_boxes), 5) << "the sextile 0.3 from exact is drawn through the centre";
  EXPECT_EQ(aspect_pixels(162.0, wide_boxes), 0) << "the sextile 2 from exact is not";
  EXPECT_GE(close_boxes, 4u);  // the position, the two glyphs and the aspect's
}

TEST_F(PagesAsDesignedTest, DeviceColoursFollowTheBackgroundAndTheColourOutput) {
  struct Case {
    bool colour;
    std::uint32_t back, in, device, fill;
  };
  const std::uint32_t red = ColourRgb(255, 0, 0), dark_red = ColourRgb(100, 0, 0), orange = ColourRgb(255, 200, 0);
  const Case cases[] = {
      {true, 0xFFFFFF, 0x000000, 0x000000, 0x000000},         // black on white
      {true, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},         // white is the background
      {true, 0xFFFFFF, red, red, red},
      {true, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF},         // black on black turns white
      {true, 0x000000, dark_red, ColourRgb(155, 0, 0), ColourRgb(156, 255, 255)},
      {true, 0x000000, orange, orange, ColourRgb(1, 56, 255)},
      {true, 0x000000, 0xFFFFFF, 0x000000, 0x010101},
      {true, 0x808080, 0x000000, 0xFFFFFF, 0xFFFFFF},         // 128 grey is dark
      {true, 0x818181, 0x000000, 0x000000, 0x000000},         // 129 is light
      {false, 0xFFFFFF, ColourRgb(255, 255, 0), 0x000000, 0xFFFFFF},  // monochrome: black, white fills
      {false, 0xFFFFFF, 0x808080, 0x000000, 0xFFFFFF},
      {true, 0xFFFFFF, 0x808080 | 0x5000000u, 0x808080, 0x808080},  // only the low 24 bits count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.back) + " " + std::to_string(c.in));
    PageOutput().ColourOutput = c.colour;
    PageOutput().OutputBackColour = c.back;
    EXPECT_EQ(DeviceColor(c.in), c.device);
    EXPECT_EQ(MonoPrintColor(c.in), c.fill);
  }
  ResetPageOutput();
}

}  // namespace
}  // namespace hy
