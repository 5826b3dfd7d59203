// The square chart forms of a chart page (traditional square charts and the south and north Indian
// charts): boxes of houses or signs listing their points, styled by the "square" wheel design.
#include "halcyra/reportboxes/square_chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QColor Rgb(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Texts and lines in the output's colour rules, so that they read on a dark screen and in monochrome.
QColor Ink(std::uint32_t c) { return Rgb(OutputDeviceColor(c)); }
QColor Fill(std::uint32_t c) { return Rgb(OutputFillColor(c)); }

// Any number outside 1 to 5 gives a solid line, so an unknown style still draws something visible.
Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// The rectangle around one house or sign, whose drawn outline is often a triangle. The shape
// number picks where its texts go, through kBands for the points and LabelPlace for the label.
struct Box {
  int x1, y1, x2, y2, shape;
};

// The part of a box where its points are listed, as fractions of the box, and the number of lines
// that fit there at full size. Shape 1 tapers to the left, so its list keeps to the right 60 % of
// the width and the middle 40 % of the height.
struct Band {
  double left, right, top, bottom;
  int lines;
};
constexpr Band kBands[11] = {{0, 0, 0, 0, 1},         {0.4, 1.0, 0.3, 0.7, 6},   {0.0, 0.6, 0.3, 0.7, 6},
                             {0.33, 0.66, 0.25, 1.0, 5}, {0.33, 0.66, 0.0, 0.75, 5}, {0.25, 0.75, 0.2, 0.8, 6},
                             {0.05, 0.55, 0.0, 0.5, 6}, {0.5, 1.0, 0.5, 1.0, 6},   {0.05, 0.55, 0.5, 1.0, 6},
                             {0.5, 1.0, 0.0, 0.5, 6},   {0.2, 0.9, 0.1, 0.9, 4}};

// Fonts of the square chart: the glyph font at a design size in points, scaled like the page text.
struct SquareText {
  QPainter& painter;
  double scale;  // device pixels per point
  QFont Font(double points, bool bold, bool italic) const {
    QFont f;
    f.setFamilies(GlyphFontFamilies());
    f.setPixelSize(std::max(1, RoundEven(points * scale)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
  }
  // x is the text's horizontal centre, y its top.
  int Write(const QFont& font, const QColor& colour, const QString& text, int x, int y, bool centred_on_y) const {
    painter.setFont(font);
    painter.setPen(colour);
    const int h = QFontMetrics(font, painter.device()).height();
    const int top = centred_on_y ? y - RoundEven(h / 2.0) : y;
    painter.drawText(QRect(x - 4 * h, top, 8 * h, h), Qt::AlignHCenter | Qt::AlignTop, text);
    return h;
  }
};

QString TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return QString::fromLatin1(buf);
}

// Writes the sign, degree and minute of a house's cusp along the dividing line from (x1, y1) to
// (x2, y2). With the sign visible, all three are raised by g, a little over the glyph's height;
// otherwise g stays 0. A design with either circle number at 0 shows no cusp text.
void DrawCuspText(const SquareText& out, const WheelDesignRecord& d, int house, int x1, int y1, int x2, int y2,
                  const ChartSlot& chart) {
  const CuspBlock& c = d.CuspAnnotation[0];
  if (c.InnerCircle == 0 || c.OuterCircle == 0) return;
  std::int16_t sign = 1, degree = 0, minute = 0;
  SplitLongitude(chart.Cusps[static_cast<std::size_t>(house)], sign, degree, minute);
  int g = 0;
  double t_degree = 0.55, t_minute = 0.45;
  if (c.GlyphsVisible) {
    const QFont f = out.Font(c.GlyphsFontSize, c.GlyphsBold != 0, c.GlyphsItalic != 0);
    g = RoundEven(QFontMetrics(f, out.painter.device()).height() * 1.1 / 2.0) * 2;
    // The sign stands on the middle of the dividing line.
    out.Write(f, Ink(ColourTables().SignColours[static_cast<std::size_t>(std::clamp<int>(sign, 1, 12))]),
              GlyphText(Glyphs().Sign(sign)), RoundEven((x1 + x2) * 0.5), RoundEven((y1 + y2) * 0.5 - g), false);
    t_degree = 0.4;
    t_minute = 0.6;
  }
  auto along = [&](double t, const QFont& f, const QString& text) {
    // Some lines are given from right to left, and the fraction is turned round for them. From x1
    // = 300 to x2 = 200, 0.4 becomes 0.6 and lands at x = 240, which is 40 % from the left end.
    if (x1 > x2) t = 1 - t;  // measured from the left end of the line
    out.Write(f, Ink(0), text, RoundEven(x1 + (x2 - x1) * t), RoundEven(y1 + (y2 - y1) * t - g), false);
  };
  if (c.DegreesVisible)
    along(t_degree, out.Font(c.DegreesFontSize, c.DegreesBold != 0, false),
          TwoDigits(degree) + GlyphText(Glyphs().Degree()));
  if (c.MinutesVisible)
    along(t_minute, out.Font(c.MinutesFontSize, c.MinutesBold != 0, false),
          TwoDigits(minute) + GlyphText(Glyphs().Minute()));
}

// Lists the points of one box on evenly spaced lines. chart.House holds what n is matched with, a
// house or, in the sign forms, a sign. count must be the number of displayed points with that
// value, because the spacing is fixed before the first point is drawn.
void DrawBoxPoints(const SquareText& out, int device_kind, const WheelDesignRecord& d, int n, const Box& b,
                   int count, const ChartSlot& chart, bool reverse) {
  if (count <= 0) return;
  const PlanetRingBlock& p = d.Planets[0];
  const Band& band = kBands[b.shape];
  // A short list keeps the line spacing of a full one; a longer one closes up and its glyphs
  // shrink. Eight points where 6 lines fit give a step of 1/8 and glyphs at 0.75, while signs,
  // degrees and minutes keep their size.
  const double step = 1.0 / std::max(count, band.lines);
  const double shrink = count > band.lines ? static_cast<double>(band.lines) / count : 1.0;
  const int x0 = RoundEven(b.x1 + (b.x2 - b.x1) * band.left);
  const int x1 = RoundEven(b.x1 + (b.x2 - b.x1) * band.right);
  // Positions run from right to left: 0 is the right end of the band and 1 the left. For sign,
  // degree, minute and retrograde mark, 0 means not shown instead.
  auto place = [&](double position) { return RoundEven(x0 + (x1 - x0) * (1 - position)); };
  const ColourTablesRecord& colours = ColourTables();
  const int shown = chart.DisplayedCount;
  int i = 0;
  for (int j = 1; j <= shown; ++j) {
    const int point = chart.DisplayList[static_cast<std::size_t>(reverse ? shown - j + 1 : j)];
    if (point < 1 || chart.House[static_cast<std::size_t>(point)] != n) continue;
    ++i;
    // Centres the list in its band: 3 points with a step of 1/6 fall at 0.333, 0.5 and 0.667.
    const double line = (i - (count + 1) / 2.0) * step + 0.5;
    const int y = RoundEven(b.y1 + (b.y2 - b.y1) * (band.top + (band.bottom - band.top) * line));
    std::int16_t sign = 1, degree = 0, minute = 0;
    SplitLongitude(chart.Longitude[static_cast<std::size_t>(point)], sign, degree, minute);
    const bool retro = chart.RetroFlag[static_cast<std::size_t>(point)];
    out.Write(out.Font(shrink * p.GlyphsFontSize, p.GlyphsBold != 0 && device_kind == kOutputScreen, p.GlyphsItalic != 0),
              Ink(colours.PointColours[static_cast<std::size_t>(std::clamp(point, 0, 100))]),
              GlyphText(Glyphs().Point(point)), place(p.GlyphPosition), y, true);
    // A retrograde point shows in one of two ways: with a position set for the mark it gets the
    // mark, otherwise its numbers take the colour at index 13.
    const QColor numbers = retro && p.RetroPosition == 0 ? Ink(colours.SignColours[13]) : Ink(0);
    if (p.SignPosition != 0)
      out.Write(out.Font(p.SignsFontSize, false, false), Ink(colours.SignColours[static_cast<std::size_t>(std::clamp<int>(sign, 1, 12))]),
                GlyphText(Glyphs().Sign(sign)), place(p.SignPosition), y, true);
    if (p.DegreesPosition != 0)
      out.Write(out.Font(p.DegreesFontSize, p.DegreesBold != 0, false), numbers,
                TwoDigits(degree) + GlyphText(Glyphs().Degree()), place(p.DegreesPosition), y, true);
    if (p.MinutesPosition != 0)
      out.Write(out.Font(p.MinutesFontSize, false, false), numbers,
                TwoDigits(minute) + GlyphText(Glyphs().Minute()), place(p.MinutesPosition), y, true);
    if (p.RetroPosition != 0 && retro)
      out.Write(out.Font(p.MinutesFontSize, false, false), Ink(colours.SignColours[13]),
                GlyphText(Glyphs().Retrograde()), place(p.RetroPosition), y, true);
  }
}

// Gives the centre of a box's label as fractions of the box. Form 51 goes by sign number, the
// other forms by shape. Shapes 1 to 4 put the label on the side that the point list in kBands
// leaves free.
void LabelPlace(int type, int shape, int n, double& fx, double& fy) {
  fx = fy = 0.5;
  if (type == 51) {
    static constexpr double kSign[13][2] = {{0.5, 0.5},   {0.5, 0.92},  {0.5, 0.92},  {0.08, 0.92}, {0.08, 0.5},
                                            {0.08, 0.5},  {0.08, 0.08}, {0.5, 0.08},  {0.5, 0.08},  {0.92, 0.08},
                                            {0.92, 0.5},  {0.92, 0.5},  {0.92, 0.92}};
    fx = kSign[std::clamp(n, 0, 12)][0];
    fy = kSign[std::clamp(n, 0, 12)][1];
    return;
  }
  // In form 50 each corner shape from 6 to 9 serves two houses, such as 2 and 9 for shape 6, and n
  // tells them apart. Shape 5 serves houses 1, 4, 7 and 10, with the label on the side towards the
  // centre.
  const bool late = n >= 7;
  switch (shape) {
    case 1: fx = 0.08; break;
    case 2: fx = 0.92; break;
    case 3: fy = 0.08; break;
    case 4: fy = 0.92; break;
    case 5:
      fx = n == 1 ? 0.92 : n == 7 ? 0.08 : 0.5;
      fy = n == 4 ? 0.08 : n == 10 ? 0.92 : 0.5;
      break;
    case 6: fx = late ? 0.04 : 0.88; fy = late ? 0.88 : 0.04; break;
    case 7: fx = late ? 0.12 : 0.96; fy = late ? 0.96 : 0.12; break;
    case 8: fx = late ? 0.88 : 0.04; fy = late ? 0.96 : 0.12; break;
    case 9: fx = late ? 0.96 : 0.12; fy = late ? 0.88 : 0.04; break;
    default: break;
  }
}

}  // namespace

// In form 52 the boxes stay put and the signs move: box 10 holds the ascendant's sign and the
// count goes on from there. For ascendant sign 5, box 10 gets 5, box 11 gets 6 and box 1 gets 8.
// In the other forms a box carries its own number. Entry 0 is unused and stays 0.
std::array<int, 13> SquareChartBoxSigns(int type, int ascendant_sign) {
  std::array<int, 13> n{};
  for (int b = 1; b <= 12; ++b)
    n[static_cast<std::size_t>(b)] = type == 52 ? ((ascendant_sign - 1 + ((b + 2) % 12)) % 12) + 1 : b;
  return n;
}

// Draws the squares and lines first, then the cusp texts, then a label and a point list per box.
// Forms 49 and 50 sort points by house, 51 and 52 by sign; another type or an invalid slot draws
// nothing. The chart slot doubles as working space: its display list is rebuilt and its house
// placements are overwritten for a while.
void DrawSquareChart(QPainter& painter, int device_kind, int chart_slot, const QRect& rect, int type) {
  if (!IsValidSlot(chart_slot) || type < 49 || type > 52) return;
  std::optional<WheelDesignRecord> read = ReadWheelDesignFile(ResolveDesignPath("square", false, 1), false);
  if (!read) read = ReadWheelDesignFile(ResolveDesignPath("", false, 1), false);
  // Without any design file the chart is still drawn, in the styles a new design starts from.
  if (!read) read = NewWheelDesign();
  const WheelDesignRecord& d = *read;
  ChartSlot& chart = ChartTable(chart_slot);

  const int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
  const double W = R - L, H = B - T;
  const double f = type == 50 ? 0.333 : 0.5;
  const int xi1 = RoundEven(L + W * (1 - f) / 2), xi2 = RoundEven(R - W * (1 - f) / 2 + 2);
  const int yi1 = RoundEven(T + H * (1 - f) / 2), yi2 = RoundEven(B - H * (1 - f) / 2 + 2);
  const int xc = RoundEven(L + W / 2), yc = RoundEven(T + H / 2);

  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  const double density = device_kind == kOutputScreen && painter.device()
                             ? std::max(1.0, painter.device()->logicalDpiY() / 96.0) : 1.0;
  const double pen_scale = std::max(1.0, PageOutput().PenWidthFactor) * density;
  auto pen = [&](int style, int width, std::uint32_t colour) {
    QPen p(Ink(colour));
    p.setStyle(PenStyleOf(style));
    p.setWidthF(std::max(1, width) * pen_scale);
    return p;
  };
  auto square = [&](int circle, const QRect& r) {
    const std::size_t c = static_cast<std::size_t>(std::clamp(circle, 1, 20) - 1);
    painter.setPen(pen(d.LineStyle[c], d.LineWidth[c], static_cast<std::uint32_t>(d.LineColor[c])));
    if (d.FillCircle[c] && static_cast<std::uint32_t>(d.FillColor[c]) != 0xFFFFFF)
      painter.setBrush(Fill(static_cast<std::uint32_t>(d.FillColor[c])));
    else
      painter.setBrush(Qt::NoBrush);  // what lies under stays visible
    painter.drawRect(r);
  };
  // The outer square comes first, because its fill would cover the inner one and the lines.
  square(d.Planets[0].OuterCircle, QRect(QPoint(L - 1, T - 1), QPoint(R + 1, B + 1)));
  if (type != 52) square(d.NumCircles, QRect(QPoint(xi1, yi1), QPoint(xi2, yi2)));
  painter.setBrush(Qt::NoBrush);

  const HouseLineBlock& lines = d.HouseLines[0];
  painter.setPen(pen(lines.OtherLineStyle, lines.OtherLineWidth, static_cast<std::uint32_t>(lines.OtherLineColor)));
  auto line = [&](int a, int b, int c, int e) { painter.drawLine(a, b, c, e); };
  auto diagonals = [&] {
    line(L, T, xi1, yi1);
    line(L, B, xi1, yi2);
    line(R, B, xi2, yi2);
    line(R, T, xi2, yi1);
  };
  auto diamond = [&] {
    line(xc, T, L, yc);
    line(L, yc, xc, B);
    line(xc, B, R, yc);
    line(R, yc, xc, T);
  };
  if (type == 49) {
    diagonals();
    diamond();
  } else if (type == 50) {
    line(L, yi1, xi1, yi1); line(L, yi2, xi1, yi2); line(xi2, yi1, R, yi1); line(xi2, yi2, R, yi2);
    line(xi1, T, xi1, yi1); line(xi2, T, xi2, yi1); line(xi1, B, xi1, yi2); line(xi2, B, xi2, yi2);
    diagonals();
  } else if (type == 51) {
    line(L, yi1, xi1, yi1); line(L, yc, xi1, yc); line(L, yi2, xi1, yi2);
    line(xi2, yi1, R, yi1); line(xi2, yc, R, yc); line(xi2, yi2, R, yi2);
    line(xi1, T, xi1, yi1); line(xc, T, xc, yi1); line(xi2, T, xi2, yi1);
    line(xi1, B, xi1, yi2); line(xc, B, xc, yi2); line(xi2, B, xi2, yi2);
  } else {
    diamond();
    line(L, T, R, B);
    line(R, T, L, B);
  }

  // Texts grow with the chart's share of the page width, gently beyond 1.2.
  double grow = 1.6 * W / std::max(1, PageOutput().DrawWidth);
  // Half the page width gives 1.6 * 0.5 = 0.8 and stays; the full width gives 1.6, which is eased
  // to 0.4 * 0.5 + 1.2 = 1.4.
  if (grow > 1.2) grow = (grow - 1.2) * 0.5 + 1.2;
  const double text_scale = PagePointsToPixels(1.0) * density * grow;
  const SquareText out{painter, text_scale};
  const int asc_sign = SignOfLongitude(chart.Longitude[22]);

  if (type == 49 || type == 50) {
    // One row per house: start and end of its cusp line as x and y codes, decoded by X and Y
    // below. House 1 is {0, 1, 1, 2}, the line from (L, yc) to (xi1, yi1). The y codes do not
    // follow the height: 1 is the centre, 2 the upper inner edge.
    static constexpr int kCusp49[13][4] = {{0, 0, 0, 0}, {0, 1, 1, 2}, {0, 1, 1, 3}, {0, 4, 1, 3}, {2, 4, 1, 3},
                                           {2, 4, 3, 3}, {5, 4, 3, 3}, {5, 1, 3, 3}, {5, 1, 3, 2}, {5, 0, 3, 2},
                                           {2, 0, 3, 2}, {2, 0, 1, 2}, {0, 0, 1, 2}};
    static constexpr int kCusp50[13][4] = {{0, 0, 0, 0}, {0, 2, 1, 2}, {0, 3, 1, 3}, {0, 4, 1, 3}, {1, 4, 1, 3},
                                           {3, 4, 3, 3}, {5, 4, 3, 3}, {5, 3, 3, 3}, {5, 2, 3, 2}, {5, 0, 3, 2},
                                           {3, 0, 3, 2}, {1, 0, 1, 2}, {0, 0, 1, 2}};
    // x: 0 L, 1 xi1, 2 xc, 3 xi2, 5 R; y: 0 T, 1 yc, 2 yi1, 3 yi2, 4 B.
    auto X = [&](int k) { return k == 0 ? L : k == 1 ? xi1 : k == 2 ? xc : k == 3 ? xi2 : R; };
    auto Y = [&](int k) { return k == 0 ? T : k == 1 ? yc : k == 2 ? yi1 : k == 3 ? yi2 : B; };
    const auto& cusps = type == 49 ? kCusp49 : kCusp50;
    for (int h = 1; h <= 12; ++h)
      DrawCuspText(out, d, h, X(cusps[h][0]), Y(cusps[h][1]), X(cusps[h][2]), Y(cusps[h][3]), chart);
  }

  // The Ascendant and the MC are listed as points here, not only as cusps.
  const bool cusp_one = chart.CuspOneIsAscendant, cusp_ten = chart.CuspTenIsMidheaven;
  // Both flags stay off while the list is built and the placements are computed, and get their
  // values back straight after, as they belong to the chart and not to this drawing.
  chart.CuspOneIsAscendant = chart.CuspTenIsMidheaven = false;
  BuildDisplayedPoints(chart, false);
  CalcHousePlacements(chart_slot, chart_slot);
  chart.CuspOneIsAscendant = cusp_one;
  chart.CuspTenIsMidheaven = cusp_ten;
  // The sign forms file points by sign in the house placements; the chart's real houses come back
  // afterwards, so nothing drawn later reads signs as houses.
  const auto houses = chart.House;
  std::array<int, 13> count{};
  for (int j = 1; j <= chart.DisplayedCount; ++j) {
    const int p = chart.DisplayList[static_cast<std::size_t>(j)];
    if (p < 1) continue;
    if (type == 51 || type == 52)
      chart.House[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(SignOfLongitude(chart.Longitude[static_cast<std::size_t>(p)]));
    // Counts by the same value that DrawBoxPoints compares, so the spacing matches the points it
    // will find.
    const int n = chart.House[static_cast<std::size_t>(p)];
    if (n >= 1 && n <= 12) ++count[static_cast<std::size_t>(n)];
  }

  Box boxes[13];
  if (type == 49 || type == 52) {
    // Counted counter-clockwise from the middle of the left side. Neighbouring rectangles overlap,
    // since the areas they enclose are bounded by slanting lines.
    const Box t[12] = {{L, yi1, xi1, yi2, 1}, {L, yc, xi1, B, 2},   {L, yi2, xc, B, 3},   {xi1, yi2, xi2, B, 4},
                       {xc, yi2, R, B, 3},    {xi2, yc, R, B, 1},   {xi2, yi1, R, yi2, 2}, {xi2, T, R, yc, 1},
                       {xc, T, R, yi1, 4},    {xi1, T, xi2, yi1, 3}, {L, T, xc, yi1, 4},   {L, T, xi1, yc, 2}};
    std::copy(t, t + 12, boxes + 1);
  } else if (type == 50) {
    // Each corner square is cut by a diagonal into two houses, so its rectangle appears twice with
    // different shapes: 6 and 7 for houses 2 and 3.
    const Box t[12] = {{L, yi1, xi1, yi2, 5}, {L, yi2, xi1, B, 6}, {L, yi2, xi1, B, 7}, {xi1, yi2, xi2, B, 5},
                       {xi2, yi2, R, B, 8},   {xi2, yi2, R, B, 9}, {xi2, yi1, R, yi2, 5}, {xi2, T, R, yi1, 7},
                       {xi2, T, R, yi1, 6},   {xi1, T, xi2, yi1, 5}, {L, T, xi1, yi1, 9}, {L, T, xi1, yi1, 8}};
    std::copy(t, t + 12, boxes + 1);
  } else {
    const Box t[12] = {{xi1, T, xc, yi1, 10}, {xc, T, xi2, yi1, 10}, {xi2, T, R, yi1, 10}, {xi2, yi1, R, yc, 10},
                       {xi2, yc, R, yi2, 10}, {xi2, yi2, R, B, 10}, {xc, yi2, xi2, B, 10}, {xi1, yi2, xc, B, 10},
                       {L, yi2, xi1, B, 10},  {L, yc, xi1, yi2, 10}, {L, yi1, xi1, yc, 10}, {L, T, xi1, yi1, 10}};
    std::copy(t, t + 12, boxes + 1);
  }
  const std::array<int, 13> numbers = SquareChartBoxSigns(type, asc_sign);
  const HouseNumberBlock& labels = d.HouseNumbers[0];
  for (int b = 1; b <= 12; ++b) {
    const Box& box = boxes[b];
    const int n = numbers[static_cast<std::size_t>(b)];
    // Along these boxes the numbers climb from the bottom of the chart to the top, so their points
    // are listed from last to first.
    const bool reverse = type == 50 ? (b >= 5 && b <= 9) : type == 51 ? b >= 9 : (b >= 6 && b <= 8);
    // In form 51 box and sign numbers are the same, so b can be compared with the sign directly. A
    // diagonal marks the ascendant's box.
    if (type == 51 && b == asc_sign) {
      painter.setPen(pen(lines.AngularLineStyle, lines.AngularLineWidth, static_cast<std::uint32_t>(lines.AngularLineColor)));
      painter.drawLine(box.x1, box.y2, box.x2, box.y1);
    }
    double fx = 0.5, fy = 0.5;
    LabelPlace(type, box.shape, n, fx, fy);
    const QFont label_font = out.Font(labels.NumbersFontSize, labels.NumbersBold != 0, false);
    const int lx = RoundEven(box.x1 + (box.x2 - box.x1) * fx), ly = RoundEven(box.y1 + (box.y2 - box.y1) * fy);
    if (type == 49 || type == 50)
      out.Write(label_font, Ink(0), QString::number(n), lx, ly, true);
    else
      out.Write(label_font, Ink(ColourTables().SignColours[static_cast<std::size_t>(n)]), GlyphText(Glyphs().Sign(n)),
                lx, ly, true);
    // count is indexed by n and not by b, since in form 52 the two differ.
    DrawBoxPoints(out, device_kind, d, n, box, count[static_cast<std::size_t>(n)], chart, reverse);
  }
  // A return added between the filing by sign and this line would leave signs in chart.House.
  chart.House = houses;
  painter.restore();
}

}  // namespace hy
