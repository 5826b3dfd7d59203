/*
 * Draws the graphic ephemeris page: curves of point positions against time, with scales, labels,
 * radix lines, event marks and financial data. DrawGraphicEphemeris sets up fonts and geometry
 * first, because the drawing helpers take their distances from the font heights and their places
 * from the page rectangles. The curves come from PositionTable, which holds one row per time step
 * and one value per plot point, with NaN for a point not placed at that step. Values are folded
 * into the modulus, or measured from the top of a signed range, and then scaled to the plot height
 * with zero at the top. DrawEphemerisTrackLines reads the shared state from GraphicEphemeris(), so
 * the state handed to DrawGraphicEphemeris has to be that same object.
 */
#include "halcyra/wheel/graphic_ephemeris_page.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

// One state for the whole program, built on the first call. Its lists keep their contents from
// page to page until an Add function is called with reset.
GraphicEphemerisState& GraphicEphemeris() {
  static GraphicEphemerisState state;
  return state;
}

// A call with reset only empties the list and ignores the other arguments, so a caller resets once
// and then appends. The three functions below follow the same rule.
void AddLunationMark(bool reset, double time, double position, int kind) {
  auto& list = GraphicEphemeris().Lunations;
  if (reset) list.clear();
  else list.push_back({time, position, kind});
}
// The point counts from 1, as in AddPlotMark; DrawEventDots skips a number outside
// 1..PlotPointCount.
void AddEventDotMark(bool reset, double time, double position, int point) {
  auto& list = GraphicEphemeris().Dots;
  if (reset) list.clear();
  else list.push_back({time, position, point});
}
void AddPlotMark(bool reset, double time, int point, double value) {
  auto& list = GraphicEphemeris().Wraps;
  if (reset) list.clear();
  else list.push_back({time, point, value});
}
// The table has no row marks: values must arrive step by step, in the order of PlotPoints. A point
// without a position still needs its NaN, or the values after it would shift to the wrong point.
void AddLabelPosition(bool reset, double value) {
  auto& list = GraphicEphemeris().PositionTable;
  if (reset) list.clear();
  else list.push_back(value);
}

// Rounds the quotient down, so a negative value folds upward: -10 with 360 gives 350, where
// std::fmod would give -10.
double EphemFMod(double a, double b) { return a - std::floor(a / b) * b; }

// Gives the distance from the top edge as a part of the span. For a signed coordinate span is the
// full height, twice the modulus: 15 in a span of 60 gives (30 - 15) / 60 = 0.25, and a value
// beyond the range falls outside 0..1. Otherwise the value is folded: 100 in a span of 90 gives 10
// / 90. NaN stays NaN, which the label code relies on.
double EphemerisValueFraction(double value, double span, bool signed_coordinate) {
  const double p = signed_coordinate ? span / 2 - value : EphemFMod(value, span);
  return p / span;
}

// A midpoint takes the colour of its first point; types other than 0 and 1 are grey.
std::uint32_t EphemerisPointColor(const EphemerisPlotPoint& point, bool colour_output) {
  if (!colour_output) return 0;
  if (point.PType != 0 && point.PType != 1) return 0x808080;
  return FontManager().GetPointColor(point.P1);
}

std::string EphemerisPointSymbol(const EphemerisPlotPoint& point) {
  if (point.PType == 0) return Glyphs().Point(point.P1);
  if (point.PType == 1) return Glyphs().PointOrPoint(point.P1, point.P2);
  std::string s = point.SymChars;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

namespace {

// Whole numbers as the page takes them: halves to the even neighbour.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// The clamp keeps the index inside the table for a sign number out of range.
std::uint32_t SignColour(int sign) {
  return ColourTables().SignColours[static_cast<std::size_t>(std::clamp(sign, 0, 14))];
}
// A longitude on a boundary belongs to the sign it begins: 30 gives 2, 29.9 gives 1. NaN must not
// get here, as converting it to int is undefined.
int SignOf(double longitude) { return static_cast<int>(EphemFMod(longitude, 360.0) / 30.0) + 1; }

// One drawing: the painter, its fonts and colour output.
struct Page {
  QPainter& p;
  GraphicEphemerisState& s;
  int kind = 1;
  bool colour = true;
  int resolution = 96;
  QFont glyph, bold;
  // Line heights of the normal and the bold font in device pixels. Label offsets are multiples of
  // these, which keeps the layout in proportion on a screen and on a high-resolution printer.
  int h = 12, bh = 12;
  EphemerisPageRects r;
};

QColor Colour(const Page& pg, std::uint32_t c) { return pg.colour ? ToQColor(c) : QColor(Qt::black); }

enum Align { kLeftTop, kCentreTop, kRightTop };
// Here y is the top of the text line, while drawText expects the baseline, hence the added ascent.
// The metrics use the painter's current font and device, so the font must be set before the call.
void Text(QPainter& p, double x, double y, const QString& text, Align align) {
  const QFontMetricsF m(p.font(), p.device());
  const double w = m.horizontalAdvance(text);
  const double left = align == kLeftTop ? x : align == kCentreTop ? x - w / 2 : x - w;
  p.drawText(QPointF(left, y + m.ascent()), text);
}
double TextWidth(QPainter& p, const QString& text) { return QFontMetricsF(p.font(), p.device()).horizontalAdvance(text); }

// Background halo behind a label, so that curves do not cross it.
void DrawHaloText(Page& pg, double x, double y, const QString& text, Align align) {
  if (!pg.colour) return;
  // Nine white copies, shifted by up to one pixel each way. The pen is left white, so the caller
  // sets its own colour before writing the label on top.
  pg.p.setPen(Qt::white);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) Text(pg.p, x + dx, y + dy, text, align);
}

// A flat cap ends a line exactly at its end point; Qt's default square cap would carry it half a
// pen width further, past scale and plot edges.
QPen Pen(const QColor& c, int width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(c, width, style);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// Writes a point's label at (x, y): a single symbol in the point colour, or a midpoint's three
// three glyphs (glyph, bar, glyph) each in its own colour.
void PointLabel(Page& pg, const EphemerisPlotPoint& point, double x, double y, Align align, bool halo) {
  const std::string sym = EphemerisPointSymbol(point);
  pg.p.setFont(point.PType == 0 ? pg.bold : pg.glyph);
  // The marks are written singly because one string could not carry three colours. They stand half
  // a bold line height apart with the bar at x: with bh 20 they are at x - 10, x and x + 10.
  // Callers that align left add that half height so that the first glyph starts where they want
  // it.
  if (point.PType == 1) {
    const QString a = GlyphText(Glyphs().Point(point.P1)), b = GlyphText(Glyphs().Point(point.P2));
    const double step = pg.bh / 2.0;
    const struct {
      QString t;
      QColor c;
      double x;
    } marks[3] = {{a, Colour(pg, FontManager().GetPointColor(point.P1)), x - step},
                   {"|", Qt::black, x},
                   {b, Colour(pg, FontManager().GetPointColor(point.P2)), x + step}};
    for (const auto& mark : marks) {
      if (halo) DrawHaloText(pg, mark.x, y, mark.t, align);
      pg.p.setPen(mark.c);
      Text(pg.p, mark.x, y, mark.t, align);
    }
    return;
  }
  const QString text = GlyphText(sym);
  if (halo) DrawHaloText(pg, x, y, text, align);
  pg.p.setPen(Colour(pg, EphemerisPointColor(point, pg.colour)));
  Text(pg.p, x, y, text, align);
}

// A coordinate other than 1, 2 or 3 means longitude.
double PointValue(const EphemerisRadixPoint& rp, int coordinate) {
  switch (coordinate) {
    case 1: return rp.RA;
    case 2: return rp.Decl;
    case 3: return rp.Latitude;
    default: return rp.Longitude;
  }
}

// ---- Frame and scales ---------------------------------------------------------------------------

void DrawEphemerisValueScale(Page& pg, const QRect& rect, int kind, double top_value, double bottom_value,
                             bool no_labels) {
  // Kind 1 is the left scale, with ticks running leftwards from the column's right edge and with
  // the labels; kind 0 is the right scale, with ticks running rightwards; kind 2 is the dotted
  // grid across the plot. The two values must differ, as their difference is a divisor.
  GraphicEphemerisState& s = pg.s;
  if (kind == 2 && !s.ShowDegreeGrid) return;
  const double W = rect.width(), H = rect.height();
  int minor = 1, major = 5, label = 1;
  EphemerisScaleSteps(static_cast<int>(std::fabs(bottom_value - top_value)), minor, major, label);
  const QColor silver = pg.kind == kEphemPrinter ? QColor(Qt::black) : QColor(192, 192, 192);
  pg.p.setPen(kind == 2 ? Pen(silver, 1, Qt::DotLine) : Pen(Qt::black, 1));
  const double start = kind == 1 ? rect.right() + 1 : kind == 0 ? rect.left() : rect.left() + 1;
  const double direction = kind == 1 ? -1 : 1;
  // The loop visits whole degrees, and both ends are rounded so that they stay inside the plot. A
  // signed modulus of 22.5 runs from 22 down to -22; rounding the bottom with floor would give
  // -23, below the edge. An unsigned one runs from 0 to 22.
  const int first = static_cast<int>(std::floor(top_value));
  const int last = static_cast<int>(std::trunc(bottom_value));
  const int inc = last >= first ? 1 : -1;
  const bool financial = kind == 1 && s.HasFinancial && s.Financial.DisplayVerticalScale;
  const double lo = s.Financial.MinValue, hi = s.Financial.MaxValue;
  const int decimals = financial ? EphemerisFinancialDecimals(lo, hi) : 0;
  for (int v = first;; v += inc) {
    const double f = (v - top_value) / (bottom_value - top_value);
    const double y = Round(H * f + rect.top());
    double factor = 0;
    if (v % major == 0) factor = kind == 2 ? 1.0 : 0.2;
    else if (v % minor == 0) factor = kind == 2 ? 1.0 : 0.1;
    // Grid lines on the top and bottom edge are left out, since the plot frame is drawn there.
    if (factor > 0 && !(kind == 2 && (v == top_value || v == bottom_value)))
      pg.p.drawLine(QPointF(start, y), QPointF(Round(W * factor * direction + start), y));
    if (kind == 1 && !no_labels && v % label == 0) {
      pg.p.setFont(pg.glyph);
      pg.p.setPen(Qt::black);
      // The label ends a quarter of the column width from the scale, clear of the longest tick,
      // which takes a fifth.
      Text(pg.p, Round(start - 0.25 * W), Round(y - pg.h / 2.0),
           QString::number(v) + GlyphText(Glyphs().Degree()), kRightTop);
      if (financial) {
        pg.p.setPen(QColor(0, 0, 240));
        // The highest price is at the top, as in DrawFinancialData: for prices from 100 to 200, a
        // quarter of the way down reads 175.
        const double value = lo + (hi - lo) * (1 - f);
        Text(pg.p, pg.r.Outer.left() + 2, Round(y - pg.h / 2.0) + pg.h * 0.9,
             "(" + QString::number(value, 'f', decimals) + ")", kLeftTop);
      }
      // Restores the tick pen, which the label colours have replaced.
      pg.p.setPen(Pen(Qt::black, 1));
    }
    // Ends by equality because the loop counts up or down depending on the coordinate.
    if (v == last) break;
  }
}

void DrawEphemerisFrame(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  const EphemerisPageRects& r = pg.r;
  pg.p.setBrush(Qt::NoBrush);
  pg.p.setPen(Pen(Qt::black, 1));
  if (pg.kind != kEphemScreen) {
    // The inner border is inset by 0.3 percent of the device height, 9 pixels on a height of 3000.
    const int d = Round(0.003 * pg.p.device()->height());
    pg.p.drawRect(r.Outer);
    pg.p.drawRect(r.Outer.adjusted(d, d, -d, -d));
  }
  pg.p.drawRect(r.Date);
  pg.p.drawLine(r.Date.left(), r.Date.bottom(), r.Date.left(), r.Plot.top());
  pg.p.drawLine(r.Date.right(), r.Date.bottom(), r.Date.right(), r.Plot.top());
  pg.p.drawRect(QRect(QPoint(r.Left.right(), r.Plot.top()), QPoint(r.Plot.left(), r.Plot.bottom())));
  // The shading has to precede the plot outline and the grid, or it would paint over them.
  if (pg.colour && s.ShowBackShading) pg.p.fillRect(r.Plot, QColor(241, 241, 241));
  pg.p.drawRect(r.Plot);
  // A signed coordinate runs from plus to minus the modulus downwards, others from zero at the top
  // to the modulus.
  const double top = s.Signed() ? s.Modulus : 0, bottom = s.Signed() ? -s.Modulus : s.Modulus;
  DrawEphemerisValueScale(pg, r.Left, 1, top, bottom, false);
  DrawEphemerisValueScale(pg, r.Right, 0, top, bottom, true);
  DrawEphemerisValueScale(pg, r.Plot, 2, top, bottom, true);
}

// Draws the date band and returns the tick fractions it used, so that DrawDateGridLines puts its
// lines under the same ticks.
std::vector<double> DrawEphemerisDateScale(Page& pg) {
  const QRect band = pg.r.Date;
  std::vector<double> ticks;
  const double mid = band.top() + band.height() / 2.0;
  pg.p.setPen(Pen(Qt::black, 1));
  pg.p.drawLine(QPointF(band.left(), mid), QPointF(band.right(), mid));
  const auto list = EphemerisDateTicks(pg.s.JulDayStart, pg.s.Duration);
  // A tick carries the label of the interval that ends at it, so each text is centred between the
  // previous tick and this one. The first interval starts at the left edge of the band.
  double last_x = band.left(), last_upper = band.left();
  for (const EphemerisDateTick& t : list) {
    double x = band.width() * t.Fraction + band.left();
    // A tick this close to the end would fall on the right border, so it is neither drawn nor
    // returned for the grid.
    if (t.Fraction < 0.99) {
      pg.p.drawLine(QPointF(x, mid), QPointF(x, band.bottom()));
      ticks.push_back(t.Fraction);
    }
    // The list runs on past the end of the period. Pulling such ticks back to the edge centres the
    // last label in the visible part of its interval; any further tick then has no width left and
    // gets no text.
    x = std::min(x, static_cast<double>(band.right()));
    pg.p.setFont(pg.glyph);
    const QString lower = QString::fromStdString(t.Lower);
    if (x - last_x > TextWidth(pg.p, lower)) Text(pg.p, (x + last_x) / 2, mid, lower, kCentreTop);
    if (!t.Upper.empty()) {
      if (t.Fraction < 0.99) pg.p.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
      pg.p.setFont(pg.bold);
      const QString upper = QString::fromStdString(t.Upper);
      if (x - last_upper > TextWidth(pg.p, upper)) Text(pg.p, (x + last_upper) / 2, band.top(), upper, kCentreTop);
      pg.p.setFont(pg.glyph);
      // Moves only with an upper label, so a month or year name is centred over all the smaller
      // intervals it covers.
      last_upper = x;
    }
    last_x = x;
  }
  return ticks;
}

void DrawDateGridLines(Page& pg, const std::vector<double>& ticks) {
  if (!pg.s.ShowDateGrid) return;
  const QRect& plot = pg.r.Plot;
  pg.p.setPen(Pen(pg.kind == kEphemPrinter ? QColor(Qt::black) : QColor(192, 192, 192), 1, Qt::DotLine));
  for (double f : ticks) {
    const double x = f * plot.width() + plot.left();
    pg.p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
}

// ---- Labels and marks ---------------------------------------------------------------------------

void DrawEphemerisStartLabels(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  const int n = s.PlotPointCount();
  // The labels use the first row of the table, so at least one full row is needed.
  if (n == 0 || s.PositionTableCount() < n) return;
  s.DrawSpan = s.Signed() ? 2 * s.Modulus : s.Modulus;
  const double S = s.DrawSpan, H = pg.r.Plot.height();
  const QRect& plot = pg.r.Plot;
  const bool signs = s.SignLabelsOn();
  const double gap = plot.left() - pg.r.Left.right();
  // With sign labels the text starts further left, which leaves room for the sign in front of the
  // point.
  const double label_x = Round(pg.r.Left.right() + (signs ? 0.4 : 0.5) * gap);
  // Points not placed at the first step have no start and get no label there.
  std::vector<int> order;
  std::vector<double> target(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double v = s.PositionTable[static_cast<std::size_t>(j)];
    target[static_cast<std::size_t>(j)] = EphemerisValueFraction(v, S, s.Signed());
    // Leaving out NaN also protects the sort, whose comparison would not be a valid order with it.
    if (!std::isnan(v)) order.push_back(j);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return target[a] < target[b]; });
  const int shown = static_cast<int>(order.size());
  std::vector<double> label(static_cast<std::size_t>(shown));
  for (int i = 0; i < shown; ++i) label[static_cast<std::size_t>(i)] = target[static_cast<std::size_t>(order[i])];
  // The labels are in ascending order here, as the spreading requires. The smallest distance is
  // one bold line as a part of the plot height: 20 pixels on 800 is 0.025.
  SpreadEphemerisLabels(label, pg.bh / H);
  for (int i = 0; i < shown; ++i) {
    const int j = order[static_cast<std::size_t>(i)];
    const EphemerisPlotPoint& point = s.PlotPoints[static_cast<std::size_t>(j)];
    const QColor colour = Colour(pg, EphemerisPointColor(point, pg.colour));
    const double ly = Round(label[static_cast<std::size_t>(i)] * H + plot.top());
    const double ty = Round(target[static_cast<std::size_t>(j)] * H + plot.top());
    pg.p.setPen(Pen(colour, 1));
    // The connecting line runs from the label's spread height to the true start of the curve, so a
    // label that was moved still points to its curve.
    pg.p.drawLine(QPointF(signs ? plot.left() - gap / 10 : label_x + pg.bh / 1.7, ly), QPointF(plot.left(), ty));
    const bool mid = point.PType == 1;
    double x = label_x - Round(pg.bh / (mid ? 1.25 : 2.5));
    const double y = ly - pg.bh / 2.0;
    if (signs) {
      // Taken from the unfolded longitude: with a modulus of 90, 100 degrees is drawn at 10 but
      // belongs to sign 4.
      const int sign = SignOf(s.PositionTable[static_cast<std::size_t>(j)]);
      pg.p.setFont(pg.bold);
      pg.p.setPen(Colour(pg, SignColour(sign)));
      const QString sign_text = GlyphText(Glyphs().Sign(sign)) + (point.PType == 0 ? " " : "");
      Text(pg.p, x - TextWidth(pg.p, sign_text), y, sign_text, kLeftTop);
    }
    PointLabel(pg, point, x + (mid ? pg.bh / 2.0 : 0), y, kLeftTop, false);
  }
}

// Fills value with each radix point's distance from the top, in degrees and indexed like
// RadixPoints, and returns the indexes sorted by that distance. Sorting indexes rather than values
// keeps the link to the points.
std::vector<int> RadixOrder(Page& pg, std::vector<double>& value, double S) {
  GraphicEphemerisState& s = pg.s;
  const int n = static_cast<int>(s.RadixPoints.size());
  value.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const double v = PointValue(s.RadixPoints[static_cast<std::size_t>(i)], s.Coordinate);
    // The sign is dropped before folding: in a span of 90, -100 gives 10, where folding it
    // directly would give 80. FindRadixAspectCrossings does the same, so its marks fall on these
    // lines.
    value[static_cast<std::size_t>(i)] = s.Signed() ? s.Modulus - v : EphemFMod(std::fabs(v), S);
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return value[a] < value[b]; });
  return order;
}

void DrawRadixLines(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  if (!s.ShowRadixPositions || s.RadixPoints.empty()) return;
  const double S = s.Signed() ? 2 * s.Modulus : s.Modulus;
  const QRect& plot = pg.r.Plot;
  const QRect& col = pg.r.Right;
  const double H = plot.height();
  std::vector<double> value;
  std::vector<int> order = RadixOrder(pg, value, S);
  // Only signed values can lie outside the plot; the others have been folded into it. Points
  // removed here get neither a line nor a label.
  if (s.Signed())
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](int i) { return value[i] < 0 || value[i] >= S; }),
                order.end());
  // From here on label[k] belongs to order[k], not to radix point k.
  std::vector<double> label;
  for (int i : order) label.push_back(value[static_cast<std::size_t>(i)] / S);
  SpreadEphemerisLabels(label, pg.bh / H);
  const bool signs = s.SignLabelsOn();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const EphemerisRadixPoint& rp = s.RadixPoints[static_cast<std::size_t>(order[k])];
    const bool mid = rp.Point.PType == 1;
    const double tx = col.left() + (mid ? (signs ? 0.2 : 0.25) : 0.35) * col.width();
    const double y = Round(value[static_cast<std::size_t>(order[k])] / S * H + plot.top());
    const double ly = Round(label[k] * H + plot.top());
    const QColor c = Colour(pg, EphemerisPointColor(rp.Point, pg.colour));
    pg.p.setPen(pg.colour ? Pen(c, 1, Qt::DashDotLine) : Pen(Qt::black, 1));
    pg.p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    pg.p.setPen(Pen(c, 1));
    // The horizontal line stays at the true position; this short one leads from its end to the
    // label, which may have been moved.
    pg.p.drawLine(QPointF(plot.right(), y), QPointF(tx, ly - pg.bh / 8.0));
    double x = tx + (mid ? pg.bh / 2.0 : 0);
    PointLabel(pg, rp.Point, x, ly - pg.bh / 2.0, kLeftTop, false);
    if (signs) {
      pg.p.setFont(rp.Point.PType == 0 ? pg.bold : pg.glyph);
      const QString sym = GlyphText(EphemerisPointSymbol(rp.Point));
      // The sign follows the point symbol, so its place depends on the measured symbol width and
      // on the shift given to midpoints.
      x = tx + TextWidth(pg.p, sym) + (mid ? pg.bh / 2.0 : 0);
      const int sign = SignOf(std::fabs(rp.Longitude));
      pg.p.setPen(Colour(pg, SignColour(sign)));
      Text(pg.p, x, ly - pg.bh / 2.0, (mid ? "" : " ") + GlyphText(Glyphs().Sign(sign)), kLeftTop);
    }
  }
}

// Row and point both count from 0. There is no range check, so callers stay within RowCount and
// PlotPointCount.
double TableValue(const GraphicEphemerisState& s, int row, int j) {
  return s.PositionTable[static_cast<std::size_t>(row * s.PlotPointCount() + j)];
}
// The division counts full rows only, so a table that breaks off within a step does not lead to
// reading past its end.
int RowCount(const GraphicEphemerisState& s) {
  return s.PlotPointCount() ? s.PositionTableCount() / s.PlotPointCount() : 0;
}

// Places one label on each curve where there is room. The period is divided into as many slots as
// there are curves to label, and at each slot the first unlabelled curve with free space above or
// below takes it. Curves left over are tried again with the slots shifted.
void DrawEphemerisPointLabels(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  const int n = s.PlotPointCount();
  const int rows = RowCount(s);
  if (n == 0 || rows < 2) return;
  const double S = s.Signed() ? 2 * s.Modulus : s.Modulus;
  const QRect& plot = pg.r.Plot;
  const double H = plot.height(), W = plot.width();
  const int steps = static_cast<int>(s.Duration / s.StepDays + 0.5);
  // The free height a label needs, in degrees: with bh 20, a plot height of 800 and a span of 90
  // it is 1.3 * 20 / 800 * 90, about 2.9.
  const double m = 1.3 * pg.bh / H * S;
  // A point never placed over the period has no track to label, and takes no slot along it.
  std::vector<bool> done(static_cast<std::size_t>(n), true);
  int left = 0;
  for (int e = 0; e < n; ++e)
    for (int row = 0; row < rows; ++row)
      if (!std::isnan(TableValue(s, row, e))) {
        done[static_cast<std::size_t>(e)] = false;
        ++left;
        break;
      }
  // Kept apart from left, which shrinks as labels are placed, so the slots stay the same width
  // throughout.
  const int labelled = left;
  if (labelled == 0) return;
  double offset = 0.5;
  auto pos = [&](int row, int j) { return EphemerisValueFraction(TableValue(s, row, j), S, s.Signed()) * S; };
  do {
    for (int slot = 1; slot <= labelled && left > 0; ++slot) {
      // With 4 curves, 200 steps and offset 0.5 the slots fall at steps 25, 75, 125 and 175; with
      // offset 0.6 they fall at 20, 70, 120 and 170.
      const int k = Round((slot - offset) / labelled * steps);
      const int row = k - 1;
      if (row < 0 || row >= rows) continue;
      for (int e = 0; e < n; ++e) {
        if (done[static_cast<std::size_t>(e)]) continue;
        const double p = pos(row, e);
        if (std::isnan(p)) continue;  // not placed at this step
        // The first condition for each side is enough distance to the plot's own edge.
        bool above = p >= m, below = S - p >= m;
        for (int q = 0; q < n; ++q) {
          if (q == e) continue;
          const double d = pos(row, q) - p;
          // Another curve within the margin blocks that side, and one at the same height blocks
          // both. A curve not placed here gives a NaN distance, which fails both comparisons and
          // blocks nothing.
          if (d >= -m && d <= 0) above = false;
          if (d >= 0 && d <= m) below = false;
        }
        if (!above && !below) continue;
        const double x = Round((k - 1) * s.StepDays / s.Duration * W + plot.left());
        double y = Round(p / S * H + plot.top());
        // Above is preferred when both sides are free. A label below starts at the curve's height
        // and hangs down from it.
        if (above) y = Round(y - 1.1 * pg.bh);
        PointLabel(pg, s.PlotPoints[static_cast<std::size_t>(e)], x, y, kCentreTop, true);
        done[static_cast<std::size_t>(e)] = true;
        --left;
        break;
      }
    }
    // The offsets run 0.5 to 0.9 and then 0.0 to 0.4, ten passes at most. The return to 0.5 is
    // tested with a tolerance because the repeated additions are not exact. A curve that finds no
    // room in any pass stays without a label.
    offset = offset + 0.1;
    if (offset > 0.95) offset = 0.0;
  } while (left > 0 && std::fabs(offset - 0.5) > 1e-6);
}

// Names the curves at the times when they pass from one plot edge to the other, in the band above
// the plot and again in the one below.
void DrawEdgeCrossingLabels(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  if (s.Wraps.empty() || s.Duration <= 0) return;
  const QRect& plot = pg.r.Plot;
  const double W = plot.width();
  std::vector<double> label;
  for (const EphemerisWrap& w : s.Wraps) label.push_back((w.Time - s.JulDayStart) / s.Duration);
  // The spreading compares neighbours, so the marks must have been added in order of time. Labels
  // stay at least 2.5 percent of the width apart.
  SpreadEphemerisLabels(label, 0.025);
  const bool signs = s.SignLabelsOn();
  for (int row = 0; row < 2; ++row) {
    const double edge = row == 0 ? pg.r.Upper.bottom() : pg.r.Lower.top();
    const double text_y = row == 0 ? edge - 1.5 * pg.bh : edge + 0.5 * pg.bh;
    // The connecting line ends near the foot of the text in the upper band and at its top in the
    // lower one.
    const double lead = row == 0 ? edge - 0.4 * pg.bh : text_y;
    const double sign_y = row == 0 ? text_y - pg.bh : text_y + pg.bh;
    const double plot_edge = row == 0 ? plot.top() : plot.bottom();
    for (std::size_t i = 0; i < s.Wraps.size(); ++i) {
      const EphemerisWrap& w = s.Wraps[i];
      if (w.Point < 1 || w.Point > s.PlotPointCount()) continue;
      const EphemerisPlotPoint& point = s.PlotPoints[static_cast<std::size_t>(w.Point - 1)];
      const double lx = label[i] * W + plot.left();
      const double ex = (w.Time - s.JulDayStart) / s.Duration * W + plot.left();
      pg.p.setPen(Pen(Colour(pg, EphemerisPointColor(point, pg.colour)), 1));
      pg.p.drawLine(QPointF(lx, lead), QPointF(ex, plot_edge));
      PointLabel(pg, point, lx, text_y, kCentreTop, false);
      if (signs) {
        int sign = SignOf(w.Value);
        // At the lower edge a value exactly on a boundary is the end of the sign before: 30 gives
        // sign 2 above and (2 + 10) % 12 + 1 = 1 below, and 0 gives 1 above and 12 below.
        if (row == 1 && EphemFMod(w.Value, 30) == 0) sign = (sign + 10) % 12 + 1;
        pg.p.setFont(pg.bold);
        pg.p.setPen(Colour(pg, SignColour(sign)));
        Text(pg.p, lx, sign_y, GlyphText(Glyphs().Sign(sign)), kCentreTop);
      }
    }
  }
}

void DrawRadixAspectMarks(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  if (!s.ShowRadixAspects || !s.ShowRadixPositions || s.Signed() || s.PlotPointCount() == 0) return;
  const double S = s.Modulus;
  const QRect& plot = pg.r.Plot;
  const double H = plot.height(), W = plot.width();
  const double per_step = W * s.StepDays / s.Duration;
  pg.p.setFont(pg.glyph);
  for (const EphemerisAspectCrossing& c : FindRadixAspectCrossings(s)) {
    const EphemerisAspect& asp = s.Aspects[static_cast<std::size_t>(c.Aspect)];
    const double r = EphemFMod(c.RadixValue, S);
    // Steps carries a fraction, so the mark sits at the crossing itself and not at the nearest
    // step.
    const double x = Round(c.Steps * per_step + plot.left());
    const double y = Round(r / S * H + plot.top() - pg.h / 2.0);
    const QString glyph = GlyphText(asp.Glyph);
    DrawHaloText(pg, x, y, glyph, kCentreTop);
    pg.p.setPen(Colour(pg, asp.Colour));
    Text(pg.p, x, y, glyph, kCentreTop);
  }
}

void DrawEventDots(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  if (!s.ShowIngressDots || s.Coordinate != 0 || s.Duration <= 0) return;
  const QRect& plot = pg.r.Plot;
  const double S = s.Modulus, W = plot.width(), H = plot.height();
  // The radius grows with the plot but is at least 3 pixels: a width of 2000 gives 5.
  const int r = static_cast<int>(std::max(W / 400.0, 3.0));
  for (const EphemerisDot& d : s.Dots) {
    if (d.Point < 1 || d.Point > s.PlotPointCount()) continue;
    const EphemerisPlotPoint& point = s.PlotPoints[static_cast<std::size_t>(d.Point - 1)];
    const double x = (d.Time - s.JulDayStart) / s.Duration * W + plot.left();
    const double y = EphemFMod(d.Position, S) / S * H + plot.top();
    const QColor c = pg.colour && (point.PType == 0 || point.PType == 1) ? ToQColor(FontManager().GetPointColor(point.P1))
                                                                        : QColor(Qt::black);
    pg.p.setPen(Pen(c, 1));
    pg.p.setBrush(c);
    pg.p.drawEllipse(QRect(QPoint(Round(x - r), Round(y - r)), QPoint(Round(x + r), Round(y + r))));
  }
  // Cleared so that shapes drawn later are not filled with the last dot's colour.
  pg.p.setBrush(Qt::NoBrush);
}

void DrawLunationMarks(Page& pg) {
  GraphicEphemerisState& s = pg.s;
  if (!s.ShowLunations || s.Duration <= 0) return;
  const QRect& plot = pg.r.Plot;
  const double S = s.Signed() ? 2 * s.Modulus : s.Modulus;
  const double W = plot.width(), H = plot.height();
  const double r = pg.h / 2.0;
  pg.p.setFont(pg.glyph);
  for (const EphemerisLunation& l : s.Lunations) {
    const double x = (l.Time - s.JulDayStart) / s.Duration * W + plot.left();
    const double y = EphemerisValueFraction(l.Position, S, s.Signed()) * H + plot.top();
    QString text;
    // Kinds 0 and 2 are black discs with white text, the others white discs with black text.
    bool dark = false;
    switch (l.Kind) {
      case 0: text = "N"; dark = true; break;
      case 1: text = "F"; break;
      case 2: text = GlyphText(Glyphs().SolarEclipse()); dark = true; break;
      case 3: text = GlyphText(Glyphs().LunarEclipse()); break;
      default: text = "?"; break;
    }
    pg.p.setPen(Pen(Qt::black, 1));
    pg.p.setBrush(dark ? QColor(0, 0, 0) : QColor(255, 255, 255));
    pg.p.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
    pg.p.setPen(dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
    Text(pg.p, Round(x), Round(y - pg.h / 2.0 + 1), text, kCentreTop);
  }
  pg.p.setBrush(Qt::NoBrush);
}

}  // namespace

// Finds where a curve meets a radix line on the folded plot and which aspect that is. Meeting
// there only means that the two longitudes differ by a multiple of the modulus, or add up to one
// with direction ignored, so the true angle is worked out afterwards and looked up in Aspects.
// Signed coordinates have no folding and give an empty result.
std::vector<EphemerisAspectCrossing> FindRadixAspectCrossings(const GraphicEphemerisState& s) {
  std::vector<EphemerisAspectCrossing> out;
  if (!s.ShowRadixAspects || !s.ShowRadixPositions || s.Signed() || s.PlotPointCount() == 0 || s.StepDays <= 0)
    return out;
  const double S = s.Modulus;
  const int n = s.PlotPointCount();
  const int steps = static_cast<int>(s.Duration / s.StepDays + 0.5);
  const int rows = n ? s.PositionTableCount() / n : 0;
  // Brings an angle into -180 up to 180, so a difference follows the shorter way round: 350
  // becomes -10.
  auto norm180 = [](double a) { return EphemFMod(a + 180.0, 360.0) - 180.0; };
  auto sgn = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  auto value = [&](int row, int j) { return s.PositionTable[static_cast<std::size_t>(row * n + j)]; };
  for (std::size_t ri = 0; ri < s.RadixPoints.size(); ++ri) {
    const EphemerisRadixPoint& rp = s.RadixPoints[ri];
    const double v = std::fabs(s.Coordinate == 1 ? rp.RA : rp.Longitude);
    const double r = EphemFMod(v, S);
    for (int j = 0; j < n; ++j) {
      for (int k = 1; k <= steps - 1 && k < rows; ++k) {
        const double va = value(k - 1, j), vb = value(k, j);
        if (std::isnan(va) || std::isnan(vb)) continue;  // not placed: no track to cross with
        const double a = EphemFMod(va, S), b = EphemFMod(vb, S);
        double f = -1;
        // A jump of more than half the span means the curve went through an edge. The line is then
        // crossed only if it lies outside the two values, and shifting all three by half a span
        // makes the path continuous: in a span of 90, from 88 to 2 with the line at 1 gives 43, 47
        // and 46, so f is 0.75.
        if (std::fabs(a - b) > S / 2) {
          if (sgn(r - a) == sgn(r - b)) {
            const double a2 = EphemFMod(a + S / 2, S), b2 = EphemFMod(b + S / 2, S), r2 = EphemFMod(r + S / 2, S);
            if (b2 != a2) f = (r2 - a2) / (b2 - a2);
          }
        } else if (sgn(r - a) != sgn(r - b) && b != a) {
          f = (r - a) / (b - a);
        }
        if (f < 0 || f > 1) continue;
        // Interpolates the unfolded longitude the shorter way round: from 359 to 1 the difference
        // is 2, and f 0.5 gives 0, not 180.
        const double lambda = EphemFMod(va + f * norm180(vb - va), 360.0);
        const double d = std::fabs(norm180(lambda - v));
        for (std::size_t ai = 0; ai < s.Aspects.size(); ++ai) {
          // With a modulus of 90 and a radix point at 10, a curve at 100 gives 90 and one at 190
          // gives 180. A crossing whose angle matches no listed aspect is dropped; if several
          // match, the first one counts.
          if (std::fabs(s.Aspects[ai].Angle - d) > 0.01) continue;
          EphemerisAspectCrossing c;
          // Entry counts plot points from 1, while Radix and Aspect are indexes from 0.
          c.Entry = j + 1;
          c.Radix = static_cast<int>(ri);
          c.Aspect = static_cast<int>(ai);
          c.Steps = k - 1 + f;
          c.Time = s.JulDayStart + c.Steps * s.StepDays;
          c.RadixValue = v;
          out.push_back(c);
          break;
        }
      }
    }
  }
  return out;
}

// Draws one curve from the step before current_day to current_day. Returns the part of the step at
// which the curve passes through an edge, or -1 when it does not or when nothing is drawn.
double DrawEphemerisTrackLines(QPainter& painter, const QRect& plot, double span, double current_day,
                               double duration_days, double plot_width, double plot_height, int point,
                               double previous_value, double current_value, bool colour_output, int pen_width) {
  const GraphicEphemerisState& s = GraphicEphemeris();
  // A value that is not a number is a point not placed at that step: no segment to or from it.
  if (std::isnan(previous_value) || std::isnan(current_value)) return -1;
  double p0, p1;
  if (s.Signed()) {
    // Only a segment with both ends out of range is dropped.
    if (std::fabs(previous_value) > s.Modulus && std::fabs(current_value) > s.Modulus) return -1;
    p0 = s.Modulus - previous_value;
    p1 = s.Modulus - current_value;
    // Replaces the caller's span, since a signed plot is twice the modulus high.
    span = 2 * s.Modulus;
  } else {
    p0 = EphemFMod(previous_value, span);
    p1 = EphemFMod(current_value, span);
  }
  QColor colour(Qt::black);
  if (point >= 1 && point <= s.PlotPointCount()) {
    const EphemerisPlotPoint& pt = s.PlotPoints[static_cast<std::size_t>(point - 1)];
    if (colour_output && (pt.PType == 0 || pt.PType == 1)) colour = ToQColor(FontManager().GetPointColor(pt.P1));
  }
  painter.setPen(Pen(colour, pen_width));
  const double x0 = Round((current_day - s.StepDays - s.JulDayStart) / duration_days * plot_width + plot.left());
  const double x1 = Round((current_day - s.JulDayStart) / duration_days * plot_width + plot.left());
  const double y0 = Round(p0 / span * plot_height + plot.top());
  const double y1 = Round(p1 / span * plot_height + plot.top());
  const double bottom = plot.top() + plot_height, top = plot.top();
  double f = -1;
  QPointF start(x0, y0);
  if (!s.Signed() && std::fabs(p0 - p1) >= span / 2) {
    // The split follows the distances to the edge. In a span of 90, from 88 to 4 there are 2
    // degrees to the bottom and 4 from the top, so f is 2 / 6; from 4 to 88 it is 4 / 6.
    f = p0 >= span / 2 ? (span - p0) / ((span - p0) + p1) : p0 / (span - p1 + p0);
    const double xc = Round((x1 - x0) * f + x0);
    const bool down = p1 < p0;
    painter.drawLine(QPointF(x0, y0), QPointF(xc, down ? bottom : top));
    // The second part resumes at the opposite edge at the same x, so the curve leaves at the
    // bottom and comes back at the top, or the reverse.
    start = QPointF(xc, down ? top : bottom);
  }
  painter.drawLine(start, QPointF(x1, y1));
  return f;
}

// Works out the page rectangles from the outside in, with the font height h as the unit for bands
// and columns. Each later rectangle is taken from corners of earlier ones, so the order of the
// assignments matters.
EphemerisPageRects EphemerisPageGeometry(int output_kind, int margin_mode, int width, int height, int h,
                                         bool sign_labels, double margin_fraction) {
  EphemerisPageRects r;
  const double W = width, H = height;
  const double g = output_kind == kEphemScreen ? 0 : 0.005;
  const double m = output_kind == kEphemPrinter || margin_mode == 2 ? margin_fraction : 0;
  const double t = output_kind == kEphemScreen ? 0.01 : 3.0 * h / H;
  const int left = Round((m + g) * W), top = Round((g + m) * H);
  // On a printed page 1000 wide with a margin of 0.02 and a gap of 0.005, left is 25 and right is
  // 975.
  const int right = Round((1 - 2 * m - 2 * g) * W + left), bottom = Round((1 - 2 * m - 2 * g) * H + top);
  r.Outer = QRect(QPoint(left, top), QPoint(right, bottom));
  const double Wp = right - left, Hp = bottom - top;
  r.Title = QRect(QPoint(left, top), QPoint(right, top + Round(Hp * t)));
  // In line heights: a is the width kept right of the plot, b the width left of it and c the
  // height of the bands above and below. Sign labels need one more of each.
  const int a = sign_labels ? 4 : 3, b = sign_labels ? 6 : 5, c = sign_labels ? 3 : 2;
  r.Date = QRect(QPoint(Round(Wp * (b * h / Wp) + left), r.Title.bottom()),
                 QPoint(Round(right - a * h), r.Title.bottom() + 2 * h));
  r.Upper = QRect(QPoint(left, r.Date.bottom()), QPoint(right, r.Date.bottom() + c * h));
  r.Lower = QRect(QPoint(left, bottom - c * h), QPoint(right, bottom));
  // Shares its left and right edge with the date band, so date ticks and curves use the same
  // horizontal scale.
  r.Plot = QRect(QPoint(r.Date.left(), r.Upper.bottom()), QPoint(r.Date.right(), r.Lower.top()));
  // The left scale ends short of the plot; the gap of a * b / 7 line heights, about 2.1 without
  // signs and 3.4 with them, holds the start labels.
  r.Left = QRect(QPoint(left, r.Plot.top()), QPoint(Round(r.Plot.left() - a * b * h / 7.0), r.Plot.bottom()));
  r.Right = QRect(QPoint(r.Plot.right(), r.Plot.top()), QPoint(right, r.Plot.bottom()));
  return r;
}

// Chooses the unit by length: hours up to one day, days up to 31, months up to 731, quarters up to
// 3653, then years. Each round labels the current unit, advances the date and stores the tick at
// the start of the next unit, so a label names the interval before its tick.
std::vector<EphemerisDateTick> EphemerisDateTicks(double jd_start, double duration_days) {
  std::vector<EphemerisDateTick> out;
  // A period that rounds to zero days has no ticks.
  const double D = std::nearbyint(duration_days);
  if (D <= 0) return out;
  double dayf = 0;
  int month = 1, year = 2000;
  // The tiny addition keeps a start at midnight from being read as the day before through
  // rounding.
  JulianDayToDate(jd_start + 0.000001, dayf, month, year, false);
  int day = static_cast<int>(dayf);
  const int start_day = day, start_month = month, start_year = year;
  int quarter = (month - 1) / 3 + 1;
  int hour = 0;
  double previous = 0;
  auto month_name = [](int m) { return MonthNames()[static_cast<std::size_t>(std::clamp(m, 1, 12) - 1)].substr(0, 3); };
  // Runs past the end so that an interval cut off by it still gets its label; the count limit
  // bounds the loop.
  while (previous <= 1.1 && out.size() < 5000) {
    EphemerisDateTick t;
    if (D <= 1) {
      t.Lower = std::to_string(hour);
      ++hour;
      if (hour == 24) t.Upper = FormatDate(start_day, start_month, start_year, 0, false);
    } else if (D <= 31) {
      t.Lower = std::to_string(day);
      const int old_month = month, old_year = year;
      double nd = 0;
      // Going through the Julian day takes care of month lengths and leap years.
      JulianDayToDate(JulianDayAt0h(day, month, year) + 1 + 0.000001, nd, month, year, false);
      day = static_cast<int>(nd);
      // The upper label names the month just finished, so it comes with the tick at which the
      // month changes, or after a tick at the end of the period.
      if (previous > 0.99 || month != old_month) t.Upper = month_name(old_month) + " " + std::to_string(old_year);
    } else if (D <= 731) {
      t.Lower = month_name(month);
      month = month % 12 + 1;
      day = 1;
      if (previous > 0.99 || month == 1) {
        t.Upper = std::to_string(year);
        ++year;
      }
    } else if (D <= 3653) {
      t.Lower = "Q" + std::to_string(quarter);
      quarter = quarter % 4 + 1;
      // First month of the quarter: 2 gives 4, 4 gives 10.
      month = 3 * quarter - 2;
      day = 1;
      if (previous > 0.99 || quarter == 1) {
        t.Upper = std::to_string(year);
        ++year;
      }
    } else {
      char buf[8];
      // Keeps the number within four digits and not negative, so it fits the buffer: year -5
      // becomes 9995 and is shown as 95.
      std::snprintf(buf, sizeof buf, "%04d", ((year % 10000) + 10000) % 10000);
      t.Lower = std::string(buf).substr(2);
      // A decade is complete after a year ending in 9: 1999 gives the label 1990s at the tick for
      // 2000.
      if (year % 10 == 9 || previous > 0.99) t.Upper = std::to_string(year / 10 * 10) + "s";
      ++year;
      month = 1;
      day = 1;
    }
    const double tick = JulianDayAt0h(day, month, year) + hour / 24.0;
    t.Fraction = (tick - jd_start) / D;
    previous = t.Fraction;
    out.push_back(t);
  }
  return out;
}

// Limits are inclusive, so a span of 45 has ticks at 1 and 5 degrees and labels at 10. The label
// step is a multiple of the minor step in each case, so labels always stand at a tick.
void EphemerisScaleSteps(int span, int& minor, int& major, int& label) {
  if (span <= 10) minor = 1, major = 5, label = 1;
  else if (span <= 30) minor = 1, major = 5, label = 5;
  else if (span <= 90) minor = 1, major = 5, label = 10;
  else if (span <= 180) minor = 5, major = 10, label = 30;
  else minor = 5, major = 30, label = 30;
}

// Enough decimals for about a hundredth of the range: 50 needs 0, 5 needs 1 and 0.5 needs 2, with
// 3 as the limit. A zero range falls back to the size of the value and then to 1, because the
// logarithm of zero is not usable.
int EphemerisFinancialDecimals(double lowest, double highest) {
  double range = highest - lowest;
  if (range == 0) range = std::fabs(lowest);
  if (range == 0) range = 1;
  const int d = -static_cast<int>(std::nearbyint(std::log10(range / 100.0)));
  return std::clamp(d, 0, 3);
}

void SpreadEphemerisLabels(std::vector<double>& positions, double g) {
  double previous = -g / 2;
  for (double& p : positions) {
    if (p - previous < g) p = previous + g;
    previous = p;
  }
  previous = 1 + g / 2;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (previous - *it < g) *it = previous - g;
    previous = *it;
  }
}

void DrawFinancialData(QPainter& painter, const QRect& plot, const GraphicEphemerisState& s) {
  if (!s.HasFinancial) return;
  const double start = s.JulDayStart, end = s.JulDayEnd;
  if (!(start < end)) return;
  const double hscale = plot.width() / (end - start);
  const double lo = s.Financial.MinValue, hi = s.Financial.MaxValue;
  // When all prices are equal the scale is 0 and the line runs along the bottom edge.
  const double vscale = hi == lo ? 0 : plot.height() / (hi - lo);
  auto y_of = [&](double v) { return plot.bottom() - Round((v - lo) * vscale); };
  static const QColor kColours[5] = {QColor(0, 0, 240), QColor(0, 0, 102), QColor(160, 170, 0), QColor(255, 128, 0),
                                     QColor(0, 129, 0)};
  int drawn = 0;
  for (const EphemerisFinancialColumn& col : s.Financial.Columns) {
    const QColor colour = kColours[drawn % 5];
    // Counted before any column is skipped, so a column keeps its colour whatever part of the data
    // is in view.
    ++drawn;
    const int n = static_cast<int>(std::min(col.Dates.size(), col.Values.size()));
    // The dates must ascend, as only the first and last are compared with the period.
    if (n == 0 || col.Dates[static_cast<std::size_t>(n - 1)] < start || col.Dates[0] > end) continue;
    int first = 0, last = n - 1;
    while (first < n && col.Dates[static_cast<std::size_t>(first)] < start) ++first;
    while (last >= 0 && col.Dates[static_cast<std::size_t>(last)] > end) --last;
    if (first > last) continue;
    painter.setPen(Pen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    auto value = [&](int i) { return col.Values[static_cast<std::size_t>(i)]; };
    auto date = [&](int i) { return col.Dates[static_cast<std::size_t>(i)]; };
    bool down = false;
    QPointF at;
    // Lets the line enter at the left edge instead of at the first date inside: with 100 on day
    // 10, 200 on day 20 and a start on day 15 it begins at 150.
    if (first > 0 && !std::isnan(value(first - 1)) && !std::isnan(value(first))) {
      const double t = (start - date(first - 1)) / (date(first) - date(first - 1));
      if (t >= 0 && t < 1) {
        at = QPointF(plot.left(), y_of((1 - t) * value(first - 1) + t * value(first)));
        down = true;
      }
    }
    for (int i = first; i <= last; ++i) {
      // A missing value does not end the line: the next valid point is joined to the last one
      // drawn.
      if (std::isnan(value(i))) continue;
      const QPointF pt(plot.left() + Round((date(i) - start) * hscale), y_of(value(i)));
      painter.drawEllipse(QRectF(pt.x() - 2, pt.y() - 2, 4, 4));
      if (down) painter.drawLine(at, pt);
      at = pt;
      down = true;
    }
    // The counterpart at the right edge, drawn only when a point has been reached and both
    // neighbouring values exist.
    if (last < n - 1 && down && !std::isnan(value(last)) && !std::isnan(value(last + 1))) {
      const double t = (end - date(last)) / (date(last + 1) - date(last));
      if (t > 0 && t <= 1) painter.drawLine(at, QPointF(plot.right(), y_of((1 - t) * value(last) + t * value(last + 1))));
    }
  }
}

void DrawGraphicEphemeris(QPainter& painter, int output_kind, int margin_mode, GraphicEphemerisState& s) {
  Page pg{painter, s};
  pg.kind = output_kind;
  // The start value for an unsigned plot; DrawEphemerisStartLabels doubles it for a signed one.
  s.DrawSpan = s.Modulus;
  QPaintDevice* device = painter.device();
  const int dpi_x = device->logicalDpiX() > 0 ? device->logicalDpiX() : 250;
  const int dpi_y = device->logicalDpiY() > 0 ? device->logicalDpiY() : 250;
  pg.resolution = std::max(dpi_x, dpi_y);
  pg.colour = output_kind == kEphemScreen ? true : s.PrintColour;
  // The glyph font: 9 points on the screen and on saved pages, the report size on paper.
  const double size = output_kind == kEphemPrinter ? 10 : 9;
  pg.glyph = GlyphFont(size, false);
  pg.bold = GlyphFont(size, true);
  // Measured for the device, so the heights are in its pixels; the geometry below depends on them.
  pg.h = QFontMetrics(pg.glyph, device).height();
  pg.bh = QFontMetrics(pg.bold, device).height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, output_kind != kEphemScreen);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRect(0, 0, device->width(), device->height()), Qt::white);
  painter.setFont(pg.glyph);
  pg.r = EphemerisPageGeometry(output_kind, margin_mode, device->width(), device->height(), pg.h, s.SignLabelsOn(),
                               output_kind == kEphemScreen ? 0 : 0.02);
  // Kept in the state, so the plot's place on the page is still known after drawing.
  s.PlotRect = pg.r.Plot;
  DrawEphemerisFrame(pg);
  // Title lines on paper and saved pages when captions are wanted.
  std::string line2 = s.TitleMethod + ": " + s.TitleMethodDetail;
  if (output_kind != kEphemScreen && s.IncludeCaptions) {
    std::string line1 = FormatPosition(s.Modulus, 0, 1, true, false, false, false, false, true) + " Ephemeris";
    if (!s.TitleSubject.empty()) line1 += " for " + s.TitleSubject + ", " + s.TitleSubjectDetail;
    painter.setPen(Qt::black);
    painter.setFont(pg.glyph);
    const double cx = (pg.r.Title.left() + pg.r.Title.right()) / 2.0;
    // Plain text: the modulus is already written with the degree and minute marks, and the chart's
    // name is the user's text; neither is a string of glyph codes.
    Text(painter, cx, pg.r.Title.top() + pg.h / 2.0, QString::fromStdString(line1), kCentreTop);
    Text(painter, cx, pg.r.Title.top() + 1.5 * pg.h, QString::fromStdString(line2), kCentreTop);
    s.LastTitleLine = line2;
  }
  const std::vector<double> ticks = DrawEphemerisDateScale(pg);
  DrawDateGridLines(pg, ticks);
  // Drawn before the curves, which therefore lie on top of the radix lines.
  DrawRadixLines(pg);
  // The curves, step after step, as far as the table goes.
  const int n = s.PlotPointCount();
  // Rounded like the length in EphemerisDateTicks, so that curves and date ticks agree.
  const double duration = std::nearbyint(s.Duration) > 0 ? std::nearbyint(s.Duration) : s.Duration;
  // One pixel at 96 dpi, two at 300 and three at 600.
  const int pen_width = static_cast<int>(pg.resolution / 299.0 + 1);
  if (n > 0 && s.Duration > 0) {
    int k = 0;
    // The allowance of 0.01 day keeps the last step when the repeated additions overshoot
    // slightly. A stop request ends the curves only; the labels and marks below are still drawn.
    for (double day = s.JulDayStart; day <= s.JulDayEnd + 0.01 && !s.StopRequested; day += s.StepDays, ++k) {
      if (k == 0) continue;
      // Ends at the first row that is not complete.
      if ((k + 1) * n > s.PositionTableCount()) break;
      for (int j = 1; j <= n; ++j) {
        // Counts from 1: with 3 points, step 1 and point 2 it is 5, so the current value is at
        // index 4 and the previous one at index 1.
        const int i = k * n + j;
        DrawEphemerisTrackLines(painter, pg.r.Plot, s.Modulus, day, duration, pg.r.Plot.width(), pg.r.Plot.height(), j,
                                s.PositionTable[static_cast<std::size_t>(i - n - 1)],
                                s.PositionTable[static_cast<std::size_t>(i - 1)], pg.colour, pen_width);
      }
    }
  }
  // Labels and marks follow the curves, because their white halos and filled discs have to cover
  // the lines beneath them.
  DrawEphemerisStartLabels(pg);
  DrawEventDots(pg);
  DrawLunationMarks(pg);
  DrawRadixAspectMarks(pg);
  DrawEdgeCrossingLabels(pg);
  DrawEphemerisPointLabels(pg);
  DrawFinancialData(painter, pg.r.Plot, s);
  painter.restore();
}

}  // namespace hy
