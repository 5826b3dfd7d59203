// Writes the colour files and the default wheel and dial designs that the program ships, into the
// "Points & Colors" and "Wheels & Dials" folders below the folder given on the command line
// (data/defaults/ of the source tree). Run by hand after a change; the output is kept in the tree.
#include <QColor>
#include <QDir>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_design.h"

namespace {

using hy::ColourRgb;
using hy::WheelDesignRecord;

std::string g_colours;
std::string g_designs;
int g_failures = 0;

void Colours(const std::string& name, const std::vector<std::uint32_t>& colours) {
  if (!hy::WriteColourFile(g_colours + name, colours)) ++g_failures;
}

// Sign colours by element: fire, earth, air, water in turn from Aries.
std::vector<std::uint32_t> ByElement(std::uint32_t fire, std::uint32_t earth, std::uint32_t air, std::uint32_t water,
                                     int count, std::uint32_t extra) {
  std::vector<std::uint32_t> out;
  const std::uint32_t element[4] = {fire, earth, air, water};
  for (int s = 0; s < 12; ++s) out.push_back(element[s % 4]);
  while (static_cast<int>(out.size()) < count) out.push_back(extra);
  return out;
}

std::vector<std::uint32_t> Same(std::uint32_t colour, int count) { return std::vector<std::uint32_t>(count, colour); }

// Point colours 1..100 (entry 0 of the file is point 1).
std::vector<std::uint32_t> PointColours(bool dark_background) {
  const std::uint32_t ink = dark_background ? ColourRgb(225, 225, 225) : ColourRgb(40, 40, 40);
  std::vector<std::uint32_t> out(100, ink);
  auto set = [&out](int point, std::uint32_t light, std::uint32_t dark, bool is_dark) {
    out[static_cast<std::size_t>(point - 1)] = is_dark ? dark : light;
  };
  const bool d = dark_background;
  set(1, ColourRgb(70, 90, 140), ColourRgb(190, 205, 240), d);    // Moon
  set(2, ColourRgb(40, 110, 60), ColourRgb(120, 200, 140), d);    // Earth
  set(3, ColourRgb(200, 110, 0), ColourRgb(255, 190, 60), d);     // Sun
  set(5, ColourRgb(120, 95, 20), ColourRgb(225, 200, 110), d);    // Mercury
  set(6, ColourRgb(30, 130, 70), ColourRgb(110, 215, 150), d);    // Venus
  set(7, ColourRgb(190, 30, 30), ColourRgb(255, 110, 100), d);    // Mars
  set(8, ColourRgb(80, 50, 160), ColourRgb(175, 150, 255), d);    // Jupiter
  set(9, ColourRgb(90, 70, 50), ColourRgb(200, 180, 150), d);     // Saturn
  set(10, ColourRgb(0, 120, 140), ColourRgb(90, 210, 225), d);    // Uranus
  set(11, ColourRgb(30, 80, 170), ColourRgb(120, 165, 255), d);   // Neptune
  set(12, ColourRgb(120, 20, 70), ColourRgb(235, 120, 175), d);   // Pluto
  set(13, ColourRgb(100, 80, 40), ColourRgb(205, 185, 130), d);   // Chiron
  for (int p = 14; p <= 19; ++p) set(p, ColourRgb(110, 60, 110), ColourRgb(210, 160, 210), d);  // asteroids
  set(20, ColourRgb(60, 60, 60), ColourRgb(200, 200, 200), d);    // North Node
  set(21, ColourRgb(60, 60, 60), ColourRgb(200, 200, 200), d);    // South Node
  for (int p = 27; p <= 35; ++p) set(p, ColourRgb(90, 90, 120), ColourRgb(180, 180, 215), d);  // Uranian points
  set(36, ColourRgb(60, 40, 90), ColourRgb(190, 170, 230), d);    // Black Moon
  return out;
}

// Aspect colours 1..26 of the standard set: hard red, soft blue, the rest green or grey.
std::vector<std::uint32_t> AspectColours(bool dark_background) {
  const std::uint32_t hard = dark_background ? ColourRgb(255, 100, 95) : ColourRgb(200, 35, 35);
  const std::uint32_t soft = dark_background ? ColourRgb(110, 165, 255) : ColourRgb(30, 80, 200);
  const std::uint32_t green = dark_background ? ColourRgb(110, 205, 130) : ColourRgb(30, 130, 60);
  const std::uint32_t minor = dark_background ? ColourRgb(175, 175, 175) : ColourRgb(120, 120, 120);
  const std::uint32_t neutral = dark_background ? ColourRgb(210, 210, 210) : ColourRgb(90, 90, 90);
  std::vector<std::uint32_t> out(26, minor);
  out[0] = neutral;                                  // conjunction
  for (int a : {2, 4, 6, 7}) out[static_cast<std::size_t>(a - 1)] = hard;
  for (int a : {3, 5, 8}) out[static_cast<std::size_t>(a - 1)] = soft;
  out[8] = green;                                    // quincunx
  for (int a = 10; a <= 13; ++a) out[static_cast<std::size_t>(a - 1)] = green;  // quintile family
  out[24] = out[25] = neutral;                       // parallels
  return out;
}

void NakshatraColours(const std::string& name, std::uint32_t (*colour)(int), bool fill) {
  hy::NakshatraManager mgr;
  for (int n = 1; n <= 27; ++n) mgr.SetColor(n, colour(n), fill);
  bool failed = false;
  mgr.SaveColorFile(g_colours + name, fill, failed);
  if (failed) ++g_failures;
}

// A hue wheel around the 27 nakshatras.
std::uint32_t HueColour(int n, int saturation, int value) {
  const QColor c = QColor::fromHsv(((n - 1) * 360 / 27) % 360, saturation, value);
  return ColourRgb(c.red(), c.green(), c.blue());
}

// ---- Designs ----

WheelDesignRecord Blank(const char* description, int circles, int charts, const std::vector<float>& radii) {
  WheelDesignRecord d = hy::NewWheelDesign();
  d.Description = description;
  d.NumCircles = static_cast<std::int16_t>(circles);
  d.NumCharts = static_cast<std::int16_t>(charts);
  for (int i = 0; i < 20; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.Radius[k] = i < static_cast<int>(radii.size()) ? radii[k] : 0.0f;
    d.Visible[k] = i < circles ? -1 : 0;
    d.LineColor[k] = static_cast<std::int32_t>(ColourRgb(70, 70, 70));
  }
  // Start with every ring absent; each design names the ones it uses.
  for (auto& b : d.HouseLines) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.CuspAnnotation) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.HouseNumbers) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.ZodiacDial) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.ExtraRingPoints) b.InnerCircle = b.OuterCircle = 0;
  for (auto& b : d.Planets) b.InnerCircle = b.OuterCircle = 0;
  d.AspectLines.FromCircle = d.AspectLines.ToCircle = 0;
  return d;
}

// The zodiac band: sign glyphs in their element colours, a line at each sign boundary.
void ZodiacBand(WheelDesignRecord& d, int inner, int outer, float font, bool rotated = false, bool fill = false) {
  hy::ZodiacBlock& z = d.Zodiac(1, 1);
  z = hy::ZodiacBlock{};
  z.InnerCircle = static_cast<std::int16_t>(inner);
  z.OuterCircle = static_cast<std::int16_t>(outer);
  z.GlyphType = rotated ? 3 : 2;
  z.FillSigns = fill ? -1 : 0;
  z.GlyphsPosition = 0.5f;
  z.GlyphsFontSize = font;
  z.GlyphsBold = 0;
  z.DivisionInterval = 30;
  z.DivisionTickRatio = 1.0f;
  z.TickColor = static_cast<std::int32_t>(ColourRgb(90, 90, 90));
  z.LargeTickRatio = 0;
  z.SmallTickRatio = 0;
}

// The degree ring: a tick every degree, longer every 5, longest every 10.
void DegreeRing(WheelDesignRecord& d, int inner, int outer) {
  hy::ZodiacBlock& z = d.Zodiac(1, 2);
  z = hy::ZodiacBlock{};
  z.InnerCircle = static_cast<std::int16_t>(inner);
  z.OuterCircle = static_cast<std::int16_t>(outer);
  z.GlyphType = 1;
  z.DivisionInterval = 10;
  z.DivisionTickRatio = 0.62f;
  z.TickOnInner = -1;
  z.TickColor = static_cast<std::int32_t>(ColourRgb(90, 90, 90));
  z.LargeTickInterval = 5;
  z.LargeTickRatio = 0.42f;
  z.SmallTickInterval = 1;
  z.SmallTickRatio = 0.24f;
}

void PlanetRing(WheelDesignRecord& d, int chart, int inner, int outer, float glyph_font, bool compact) {
  hy::PlanetRingBlock& p = d.Planets[static_cast<std::size_t>(chart - 1)];
  p = hy::PlanetRingBlock{};
  p.InnerCircle = static_cast<std::int16_t>(inner);
  p.OuterCircle = static_cast<std::int16_t>(outer);
  p.GlyphsFontSize = glyph_font;
  if (compact) {
    // Narrow outer rings: glyph and degrees only, side by side along the radius.
    p.GlyphPosition = 0.68f; p.DegreesPosition = 0.25f; p.SignPosition = 0; p.MinutesPosition = 0;
    p.RetroPosition = 0; p.DegreesFontSize = 7.5f; p.MinutesFontSize = 5.25f; p.SignsFontSize = 6.75f;
  } else {
    p.GlyphPosition = 0.84f; p.DegreesPosition = 0.63f; p.SignPosition = 0.46f; p.MinutesPosition = 0.3f;
    p.RetroPosition = 0.14f; p.DegreesFontSize = 8.25f; p.MinutesFontSize = 6.75f; p.SignsFontSize = 8.25f;
  }
  p.GlyphsBold = 0;
  p.InnerTickLength = 0;
  p.TickWidth = 1;
  // A glyph moved aside from a crowd keeps its pointer: the tick leaves the circle at the exact
  // degree and bends to the glyph, long enough for its slant to read as a pointer.
  p.OuterTickLength = 0.12f;
  p.InnerTickSegmented = -1;
  p.OuterTickSegmented = -1;
}

void HouseLines(WheelDesignRecord& d, int chart, int ring, int inner, int outer, bool dashed) {
  hy::HouseLineBlock& h = d.HouseLines[WheelDesignRecord::RingIndex(chart, ring)];
  h = hy::HouseLineBlock{};
  h.InnerCircle = static_cast<std::int16_t>(inner);
  h.OuterCircle = static_cast<std::int16_t>(outer);
  h.AngularLineWidth = 2;
  h.OtherLineWidth = 1;
  h.OtherLineStyle = dashed ? 2 : 0;
  h.AngularLineColor = static_cast<std::int32_t>(ColourRgb(40, 40, 40));
  h.OtherLineColor = static_cast<std::int32_t>(ColourRgb(110, 110, 110));
  h.ArrowOn1st = -1;
  h.ArrowWidth = 0.025f;
  h.ArrowLength = 0.05f;
}

void Cusps(WheelDesignRecord& d, int inner, int outer) {
  hy::CuspBlock& c = d.CuspAnnotation[0];
  c = hy::CuspBlock{};
  c.InnerCircle = static_cast<std::int16_t>(inner);
  c.OuterCircle = static_cast<std::int16_t>(outer);
  c.GlyphsFontSize = 9;
  c.GlyphsBold = 0;
  c.DegreesFontSize = 8.25f;
  c.MinutesFontSize = 6.75f;
}

void HouseNumbers(WheelDesignRecord& d, int inner, int outer) {
  hy::HouseNumberBlock& h = d.HouseNumbers[0];
  h = hy::HouseNumberBlock{};
  h.InnerCircle = static_cast<std::int16_t>(inner);
  h.OuterCircle = static_cast<std::int16_t>(outer);
  h.NumbersFontSize = 8.25f;
}

void Aspects(WheelDesignRecord& d, int circle, int to_chart) {
  d.AspectLines = hy::AspectLineBlock{};
  d.AspectLines.FromCircle = d.AspectLines.ToCircle = static_cast<std::int16_t>(circle);
  d.AspectLines.FromChart = 1;
  d.AspectLines.ToChart = static_cast<std::int16_t>(to_chart);
  d.AspectLines.FromTickRatio = 0.015f;
  d.AspectLines.ToTickRatio = to_chart > 1 ? 0.015f : 0.0f;
  d.AspectLines.FromTickWidth = 1;
  d.AspectLines.ToTickWidth = 1;
}

void Write(const std::string& name, WheelDesignRecord d) {
  if (!hy::ValidateWheelDesign(d)) std::fprintf(stderr, "%s: the checks changed a field\n", name.c_str());
  if (!hy::WriteWheelDesignFile(g_designs + name, d)) ++g_failures;
}

// A wheel of n charts: chart 1 inside the zodiac band, charts 2..n in rings outside it.
WheelDesignRecord Wheel(const char* description, int charts) {
  // Outer rim, one ring per outer chart, degree ring, zodiac band, chart 1, house numbers.
  static const std::vector<std::vector<float>> kRadii = {
      {1.00f, 0.90f, 0.845f, 0.72f, 0.40f, 0.33f},
      {1.00f, 0.87f, 0.815f, 0.695f, 0.38f, 0.315f},
      {1.00f, 0.90f, 0.80f, 0.75f, 0.64f, 0.36f, 0.30f},
      {1.00f, 0.925f, 0.85f, 0.775f, 0.73f, 0.625f, 0.35f, 0.29f},
      {1.00f, 0.935f, 0.87f, 0.805f, 0.74f, 0.70f, 0.60f, 0.34f, 0.28f}};
  const auto& radii = kRadii[static_cast<std::size_t>(charts - 1)];
  const int n = static_cast<int>(radii.size());
  WheelDesignRecord d = Blank(description, n, charts, radii);
  const int degree_outer = charts == 1 ? 2 : charts;  // the circle above the degree ring
  const int band_outer = degree_outer + 1;
  const int band_inner = band_outer + 1;
  const int chart1_inner = band_inner + 1;
  const int numbers_inner = chart1_inner + 1;
  if (charts == 1) {
    // The outermost ring holds the cusp degrees outside the rim.
    d.Visible[0] = 0;
    Cusps(d, 2, 1);
  }
  d.LineWidth[static_cast<std::size_t>(degree_outer - 1)] = 2;
  DegreeRing(d, band_outer, degree_outer);
  const float band_font = charts == 1 ? 16.5f : (charts == 2 ? 14.25f : (charts == 3 ? 12.75f : 11.25f));
  ZodiacBand(d, band_inner, band_outer, band_font);
  PlanetRing(d, 1, chart1_inner, band_inner, charts >= 4 ? 11.25f : 12.75f, false);
  for (int c = 2; c <= charts; ++c) {
    // Chart 2 just outside the degree ring, later charts further out.
    const int outer = charts - c + 1;
    PlanetRing(d, c, outer + 1, outer, charts >= 4 ? 9.0f : 11.25f, true);
    HouseLines(d, c, 1, outer + 1, outer, true);
  }
  HouseLines(d, 1, 1, numbers_inner, band_inner, false);
  HouseNumbers(d, numbers_inner, chart1_inner);
  Aspects(d, numbers_inner, charts >= 2 ? 2 : 1);
  d.HouseAnchorChart = 1;
  return d;
}

// A dial of `degrees` with n charts: the scale outside, charts in rings inside it.
WheelDesignRecord Dial(const char* description, int charts, float degrees, int number_interval) {
  std::vector<float> radii = {1.00f, 0.90f, 0.83f};
  const float inner_limit = charts == 1 ? 0.50f : 0.30f;
  const float step = (0.83f - inner_limit) / charts;
  for (int c = 1; c <= charts; ++c) radii.push_back(0.83f - step * c);
  const int n = static_cast<int>(radii.size());
  WheelDesignRecord d = Blank(description, n, charts, radii);
  d.DialDegrees = degrees;
  d.LineWidth[1] = 2;
  // Ring 1: the numbers of the scale.
  hy::ZodiacBlock& numbers = d.Zodiac(1, 1);
  numbers = hy::ZodiacBlock{};
  numbers.InnerCircle = 2;
  numbers.OuterCircle = 1;
  numbers.GlyphType = 4;
  numbers.GlyphsPosition = 0.45f;
  numbers.GlyphsFontSize = 9;
  numbers.GlyphsBold = 0;
  numbers.DivisionInterval = static_cast<std::int16_t>(number_interval);
  numbers.DivisionTickRatio = 0;
  numbers.LargeTickRatio = 0;
  numbers.SmallTickRatio = 0;
  // Ring 2: the scale itself, hanging inwards from the numbers.
  hy::ZodiacBlock& scale = d.Zodiac(1, 2);
  scale = hy::ZodiacBlock{};
  scale.InnerCircle = 3;
  scale.OuterCircle = 2;
  scale.GlyphType = 1;
  scale.DivisionInterval = static_cast<std::int16_t>(number_interval);
  scale.DivisionTickRatio = 0.85f;
  scale.TickOnInner = 0;
  scale.TickColor = static_cast<std::int32_t>(ColourRgb(60, 60, 60));
  scale.LargeTickInterval = 1;
  scale.LargeTickRatio = 0.5f;
  scale.SmallTickInterval = 1;
  scale.SmallTickRatio = 0.5f;
  scale.TinyTickFraction = 2;
  scale.TinyTickRatio = 0.28f;
  for (int c = 1; c <= charts; ++c) PlanetRing(d, c, 3 + c, 2 + c, charts >= 4 ? 9.0f : 11.25f, charts >= 3);
  // The dial's 0 at the top.
  d.FixedAnchor = -1;
  d.AnchorDegrees = 90;
  return d;
}

// The style of the square charts of a chart page (traditional and Indian forms): two squares (the
// outer square takes circle 1's style through the planets' outer circle, the inner square the last
// circle's), thin grey dividing lines, a bold line for the Ascendant mark, the cusps written on the
// dividing lines, and one point a line with glyph, degrees, sign, minutes and retrograde mark.
WheelDesignRecord Square() {
  WheelDesignRecord d = Blank("Square charts: traditional and Indian forms", 2, 1, {1.00f, 0.50f});
  d.LineWidth[0] = 2;
  d.LineColor[0] = static_cast<std::int32_t>(ColourRgb(60, 60, 60));
  d.LineWidth[1] = 1;
  d.LineColor[1] = static_cast<std::int32_t>(ColourRgb(90, 90, 90));
  d.FillCircle[1] = -1;
  d.FillColor[1] = static_cast<std::int32_t>(ColourRgb(248, 246, 240));
  hy::PlanetRingBlock& p = d.Planets[0];
  p = hy::PlanetRingBlock{};
  p.InnerCircle = 2;
  p.OuterCircle = 1;
  p.GlyphPosition = 0.12f; p.DegreesPosition = 0.38f; p.SignPosition = 0.58f; p.MinutesPosition = 0.78f;
  p.RetroPosition = 0.94f;
  p.GlyphsFontSize = 15; p.GlyphsBold = -1; p.GlyphsItalic = 0;
  p.DegreesFontSize = 11.25f; p.DegreesBold = 0; p.MinutesFontSize = 9; p.SignsFontSize = 12;
  HouseLines(d, 1, 1, 2, 1, false);
  d.HouseLines[0].AngularLineColor = static_cast<std::int32_t>(ColourRgb(160, 40, 40));
  Cusps(d, 2, 1);
  d.CuspAnnotation[0].GlyphsFontSize = 11.25f;
  d.CuspAnnotation[0].DegreesFontSize = 9;
  d.CuspAnnotation[0].MinutesFontSize = 7.5f;
  HouseNumbers(d, 2, 1);
  d.HouseNumbers[0].NumbersFontSize = 10.5f;
  d.HouseNumbers[0].NumbersBold = -1;
  d.HouseAnchorChart = 1;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hy_make_wheel_data <data/defaults folder>\n");
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  g_colours = root + "Points & Colors/";
  g_designs = root + "Wheels & Dials/";
  QDir().mkpath(QString::fromStdString(g_colours));
  QDir().mkpath(QString::fromStdString(g_designs));

  // Signs: element colours for light and dark backgrounds, pastel and deep fills, black for print.
  const std::uint32_t grey = ColourRgb(90, 90, 90);
  Colours("elements.csg", ByElement(ColourRgb(196, 40, 32), ColourRgb(46, 125, 50), ColourRgb(176, 122, 0),
                                    ColourRgb(21, 90, 180), 14, grey));
  Colours("elemfill.csg", ByElement(ColourRgb(251, 226, 220), ColourRgb(226, 240, 220), ColourRgb(250, 240, 208),
                                    ColourRgb(220, 232, 248), 14, ColourRgb(240, 240, 240)));
  Colours("brightel.csg", ByElement(ColourRgb(255, 128, 112), ColourRgb(128, 214, 128), ColourRgb(240, 200, 90),
                                    ColourRgb(120, 172, 255), 14, ColourRgb(200, 200, 200)));
  Colours("darkfill.csg", ByElement(ColourRgb(74, 34, 34), ColourRgb(30, 62, 38), ColourRgb(72, 60, 24),
                                    ColourRgb(28, 44, 78), 14, ColourRgb(40, 40, 40)));
  Colours("black.csg", Same(0, 14));
  Colours("greyfill.csg", Same(ColourRgb(235, 235, 235), 14));
  // Points and aspects.
  Colours("tradit.cpt", PointColours(false));
  Colours("brightpt.cpt", PointColours(true));
  Colours("black.cpt", Same(0, 100));
  Colours("standard.cas", AspectColours(false));
  Colours("brightasp.cas", AspectColours(true));
  Colours("black.cas", Same(0, 26));
  // Nakshatras.
  NakshatraColours("Nakshatra.cnk", [](int n) { return HueColour(n, 200, 150); }, false);
  NakshatraColours("Rainbow.cnk", [](int n) { return HueColour(n, 45, 250); }, true);
  NakshatraColours("NakBright.cnk", [](int n) { return HueColour(n, 110, 255); }, false);
  NakshatraColours("NakDark.cnk", [](int n) { return HueColour(n, 150, 70); }, true);
  NakshatraColours("NakBlack.cnk", [](int) { return std::uint32_t{0}; }, false);
  NakshatraColours("NakGrey.cnk", [](int) { return ColourRgb(235, 235, 235); }, true);

  // Wheels for one to five charts.
  Write("uni2.wh1", Wheel("Single wheel: degree ring, zodiac band, planets, houses", 1));
  Write("bi2.wh2", Wheel("Bi-wheel: chart 2 outside the zodiac band", 2));
  Write("tri2.wh3", Wheel("Tri-wheel: charts 2 and 3 outside the zodiac band", 3));
  Write("quad1.wh4", Wheel("Quadri-wheel: charts 2 to 4 outside the zodiac band", 4));
  Write("quin1.wh5", Wheel("Quinqui-wheel: charts 2 to 5 outside the zodiac band", 5));
  // A single wheel with filled sign sectors and glyphs turned along the radius.
  WheelDesignRecord filled = Wheel("Single wheel with filled sign sectors", 1);
  ZodiacBand(filled, 4, 3, 14.25f, true, true);
  Write("unifill.wh1", filled);
  // A single wheel with an extra ring of points (an extra-ring points file) inside the planets.
  WheelDesignRecord extra = Wheel("Single wheel with an extra ring of points", 1);
  {
    const std::vector<float> radii = {1.00f, 0.90f, 0.845f, 0.72f, 0.48f, 0.345f, 0.285f};
    extra.NumCircles = 7;
    for (std::size_t k = 0; k < radii.size(); ++k) {
      extra.Radius[k] = radii[k];
      extra.Visible[k] = k == 0 ? 0 : -1;
      extra.LineColor[k] = static_cast<std::int32_t>(ColourRgb(70, 70, 70));
    }
    PlanetRing(extra, 1, 5, 4, 12.75f, false);
    hy::PlanetRingBlock& ring = extra.ExtraRingPoints[0];
    ring = extra.Planets[0];
    ring.InnerCircle = 6;
    ring.OuterCircle = 5;
    ring.GlyphsFontSize = 11.25f;
    ring.GlyphPosition = 0.66f; ring.DegreesPosition = 0.25f; ring.SignPosition = 0; ring.MinutesPosition = 0;
    ring.RetroPosition = 0; ring.DegreesFontSize = 7.5f;
    HouseLines(extra, 1, 1, 7, 4, false);
    HouseNumbers(extra, 7, 6);
    Aspects(extra, 7, 1);
  }
  Write("unixtra.wh1", extra);
  // A single wheel with the 27 nakshatras in the zodiac band.
  WheelDesignRecord nakshatra = Wheel("Single wheel with the 27 nakshatras", 1);
  ZodiacBand(nakshatra, 4, 3, 9.0f, true, true);
  nakshatra.Zodiac(1, 1).GlyphType = 15;
  nakshatra.Zodiac(1, 1).DivisionInterval = 13;
  Write("nak1.wh1", nakshatra);
  // The design the square charts of a chart page read.
  Write("square.wh1", Square());
  // Dials: 90 degrees for one to five charts, numbered every 5 degrees; a 45-degree dial.
  Write("dial90b.di1", Dial("90-degree dial, one chart", 1, 90, 5));
  Write("dial90.di2", Dial("90-degree dial, two charts", 2, 90, 5));
  Write("dial90.di3", Dial("90-degree dial, three charts", 3, 90, 5));
  Write("dial90.di4", Dial("90-degree dial, four charts", 4, 90, 5));
  Write("dial90.di5", Dial("90-degree dial, five charts", 5, 90, 5));
  Write("dial45.di1", Dial("45-degree dial, one chart", 1, 45, 5));
  if (g_failures > 0) std::fprintf(stderr, "%d files could not be written\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
