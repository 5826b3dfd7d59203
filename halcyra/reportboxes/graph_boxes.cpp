// The graphs of a chart page that draw straight on the page output rather than through the report
// table: the balance of quadrants and hemispheres, the declination and latitude strips, the
// modulus strip.
#include "halcyra/reportboxes/graph_boxes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// Rounds halves to even, as every coordinate of the graphs does.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool IsShownPoint(const ChartSlot& slot, int p) {
  const int column = slot.Record.Coordinates == 2 ? 2 : 1;
  return PointSelections().DisplayedPoints.IsSelected(p, column);
}

// Screen pictures drawn at a high-DPI resolution say so by their dots per inch (a tabulation does, a
// chart page scales through its own layout): text and pens follow, so a graph reads the same at any
// scale.
double ScreenDensity(QPainter& painter, int device_kind) {
  if (device_kind != kOutputScreen || !painter.device()) return 1.0;
  return std::max(1.0, painter.device()->logicalDpiY() / 96.0);
}

// The second point of an opposite pair (Earth, South Node, Descendant, IC ...) whose first is shown.
bool IsDroppedOpposite(const ChartSlot& chart, int p) {
  static constexpr int kOpposites[9][2] = {{2, 3},   {21, 20}, {39, 22}, {40, 23}, {41, 24},
                                           {42, 25}, {43, 37}, {44, 38}, {46, 45}};
  for (const auto& pair : kOpposites)
    if (pair[0] == p && IsShownPoint(chart, pair[1])) return true;
  return false;
}

// The text height of a graph in device pixels. On the screen a glyph under 13 pixels cannot be
// told apart, so the screen never goes below that. The printer takes the size as it stands, in its
// own dots to the inch: a page laid out at 96 to the inch (a tabulation) is not scaled up to a
// printer's 600 or 1200, and its page scale would make specks of the graph's texts there.
int GraphTextPixels(int device_kind, double points, double density) {
  if (device_kind == kOutputPrinter) {
    const int dpi = PageOutput().OutputDpi > 0 ? PageOutput().OutputDpi : 96;
    return std::max(1, RoundEven(points * dpi / 72.0));
  }
  const double pixels = PagePointsToPixels(points) * density;
  return std::max(1, RoundEven(device_kind == kOutputScreen ? std::max(pixels, 13.0 * density) : pixels));
}

QColor PageForeColour() {
  const std::uint32_t c = PageOutput().OutputForeColour;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

QuadrantCounts CountQuadrants(int chart_slot, bool weighted) {
  QuadrantCounts counts;
  if (!IsValidSlot(chart_slot)) return counts;
  const ChartSlot& chart = ChartTable(chart_slot);
  if (weighted) LoadWeightsFile();
  const double asc = chart.Longitude[22];
  const double mc = chart.Longitude[23];
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!IsValidPointNumber(p) || !IsShownPoint(chart, p)) continue;
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;  // a point that failed to calculate has no place
    // The angles themselves mark the divisions; they never count.
    if (p >= 22 && p <= 25) continue;
    const int w = weighted && p <= 100 ? RulershipTables().PointWeights[static_cast<std::size_t>(p - 1)] : 1;
    const bool below = FMod(lon - asc, 360.0) < 180.0;
    const bool east = FMod(lon - mc, 360.0) < 180.0;
    counts.Cell[east ? 1 : 0][below ? 1 : 0] += w;
  }
  return counts;
}

void DrawQuadrantsGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                        const QRect& rect) {
  const QuadrantCounts c = CountQuadrants(chart_slot, object.Weighted());
  const int L = rect.left(), T = rect.top();
  const double W = rect.width(), H = rect.height();
  const int yc = RoundEven(T + 0.5 * H);
  const int r = RoundEven(0.45 * H);
  const int d = RoundEven(r / 2.5);

  painter.save();
  painter.setBrush(Qt::NoBrush);  // outlines: what lies under the object stays visible
  QPen pen(PageForeColour());
  const double density = ScreenDensity(painter, device_kind);
  pen.setWidthF(std::max(1.0, PageOutput().PenWidthFactor) * density);
  QFont font = painter.font();
  font.setBold(false);
  // The printer takes the size as it stands; every other device scales it like the page's text.
  const double points = device_kind == 2 ? object.FontSize() : object.FontSize() * 0.8;
  font.setPixelSize(GraphTextPixels(device_kind, points, density));
  painter.setFont(font);
  const int h = QFontMetrics(font, painter.device()).height();
  const int hh = RoundEven(h / 2.0);

  // x is the horizontal centre of a number, y its top.
  auto number = [&](int value, int x, int y) {
    const QString text = QString::number(static_cast<std::int16_t>(value));
    painter.drawText(QRect(x - 4 * h, y, 8 * h, h), Qt::AlignHCenter | Qt::AlignTop, text);
  };
  const int eb = c.Cell[1][1], ea = c.Cell[1][0], wa = c.Cell[0][0], wb = c.Cell[0][1];
  for (int i = 0; i < 3; ++i) {
    const int x = RoundEven(L + i * W / 3.0);
    const int xc = RoundEven(x + W / 6.0);
    painter.setPen(pen);
    painter.drawEllipse(QRect(xc - r, yc - r, 2 * r, 2 * r));
    if (i != 1) painter.drawLine(xc - r, yc, xc + r, yc);
    if (i != 2) painter.drawLine(xc, yc - r, xc, yc + r);
    painter.setPen(PageForeColour());
    if (i == 0) {
      number(eb, xc - d, yc + d - hh);
      number(ea, xc - d, yc - d - hh);
      number(wa, xc + d, yc - d - hh);
      number(wb, xc + d, yc + d - hh);
    } else if (i == 1) {
      number(eb + ea, xc - d, yc - hh);  // the eastern half, left as on a wheel
      number(wb + wa, xc + d, yc - hh);
    } else {
      number(eb + wb, xc, yc + d - hh);  // below the horizon, at the bottom
      number(ea + wa, xc, yc - d - hh);
    }
  }
  painter.restore();
}

std::vector<float> SpreadStripLabels(const std::vector<float>& magnitudes, float range, float min_sep) {
  std::vector<float> labels = magnitudes;
  // Upwards: each label at least min_sep of the scale above the one below (the first above the base).
  float last = -min_sep / 2;
  for (float& label : labels) {
    const float f = label / range;
    if (f - last < min_sep) label = (last + min_sep) * range;
    last = label / range;
  }
  // Downwards: none above the top less half a step; this pass wins where the two conflict.
  last = 1 + min_sep / 2;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    const float f = *it / range;
    if (last - f < min_sep) *it = (last - min_sep) * range;
    last = *it / range;
  }
  return labels;
}

std::vector<StripPoint> StripPoints(int chart_slot, bool latitude, int side, float range) {
  std::vector<StripPoint> points;
  if (!IsValidSlot(chart_slot)) return points;
  const ChartSlot& chart = ChartTable(chart_slot);
  // Of a point and its opposite both shown (Sun and Earth, Ascendant and Descendant ...) only the
  // first is drawn: the second would stand level with it on the other side.
  auto dropped = [&](int p) { return IsDroppedOpposite(chart, p); };
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!IsValidPointNumber(p) || !IsShownPoint(chart, p) || dropped(p)) continue;
    if (chart.Longitude[static_cast<std::size_t>(p)] < 0) continue;  // not calculated
    const double v = latitude ? chart.Latitude[static_cast<std::size_t>(p)] : chart.Declination[static_cast<std::size_t>(p)];
    if (v == 0 || (v > 0) != (side > 0)) continue;
    float m = static_cast<float>(std::fabs(v));
    if (m > range) m = range * 1.005f;  // just above the top of the scale
    points.push_back({p, m});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const StripPoint& a, const StripPoint& b) { return a.Magnitude < b.Magnitude; });
  return points;
}

void DrawLatDeclGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                      const QRect& rect, int object_type, StripTextBoxes* boxes) {
  const bool latitude = object_type == 69;
  const float range = object.Modulus();
  if (!(range > 0)) return;  // layouts give a positive range; nothing sensible to draw otherwise
  MainSettings().RepModulus = range;  // the reports then use the strip's range
  StripTextBoxes drawn;

  const int L = rect.left(), T = rect.top(), B = rect.top() + rect.height(), R = rect.left() + rect.width();
  const double W = rect.width(), H = rect.height();
  const int y_top = RoundEven(T + 0.03 * H);
  const int y_base = RoundEven(B - 0.03 * H);
  const int span = y_top - y_base;
  const int x0 = RoundEven(L + 0.575 * W);
  const int d_minor = RoundEven(0.025 * W);
  const int d_major = RoundEven(0.05 * W);
  const int d_half = RoundEven(0.4 * W);
  auto y_of = [&](double v) { return RoundEven(y_base + span * v / range); };

  painter.save();
  const double density = ScreenDensity(painter, device_kind);
  const double pen_width = std::max(1.0, PageOutput().PenWidthFactor) * density;
  const QColor ink = PageForeColour();
  QPen axis(ink);
  axis.setWidthF(pen_width);
  painter.setPen(axis);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(x0 - d_minor, y_base, x0 - d_minor, y_top);
  painter.drawLine(x0 + d_minor, y_base, x0 + d_minor, y_top);
  painter.drawLine(x0 - d_half, y_base, x0 + d_half, y_base);
  painter.setBackgroundMode(Qt::TransparentMode);

  const int tick = range >= 180 ? 10 : 1;
  const int label = range >= 180 ? 30 : range >= 90 ? 15 : range >= 60 ? 10 : 5;
  const QString degree = QString::fromUtf8("\u00B0");
  const bool obliquity = !latitude && IsValidSlot(chart_slot);
  const std::vector<StripPoint> north = StripPoints(chart_slot, latitude, 1, range);
  const std::vector<StripPoint> south = StripPoints(chart_slot, latitude, -1, range);

  const double points = device_kind == 2 ? object.FontSize() : object.FontSize() * 0.8;
  const int full_pixels = GraphTextPixels(device_kind, points, density);
  QFont text_font = painter.font();
  text_font.setBold(false);
  QFont bold;
  bold.setFamilies(GlyphFontFamilies());
  bold.setBold(true);
  bold.setStyleStrategy(QFont::PreferAntialias);
  // Left of the scale stand the numbers, then the north glyphs, then the connectors' bends; right of
  // it the south glyphs. On a strip too narrow for the texts at their size, all of them take the
  // size that fits.
  const int x_bend_north = RoundEven(x0 - 0.075 * W), x_bend_south = RoundEven(x0 + 0.075 * W);
  auto widest = [&](const QFont& font, auto&& texts) {
    const QFontMetricsF m(font, painter.device());
    double w = 0;
    for (const QString& t : texts) w = std::max(w, m.horizontalAdvance(t));
    return w;
  };
  auto glyphs_of = [](const std::vector<StripPoint>& side) {
    std::vector<QString> texts;
    for (const StripPoint& p : side) texts.push_back(GlyphText(Glyphs().Point(p.Point)));
    return texts;
  };
  std::vector<QString> numbers;
  for (int i = 0; i <= static_cast<int>(range); i += tick)
    if (i % label == 0) numbers.push_back(QString::number(i) + degree);
  if (obliquity) numbers.push_back("Ob");
  text_font.setPixelSize(full_pixels);
  bold.setPixelSize(full_pixels);
  const double numbers_wide = widest(text_font, numbers);
  const double north_wide = widest(bold, glyphs_of(north)), south_wide = widest(bold, glyphs_of(south));
  double scale = 1.0;
  const double left_room = x_bend_north - L - 6.0;  // a pixel at the frame, two either side of the glyphs
  if (numbers_wide + north_wide > left_room) scale = std::min(scale, left_room / (numbers_wide + north_wide));
  const double right_room = R - x_bend_south - 3.0;
  if (south_wide > right_room) scale = std::min(scale, right_room / south_wide);
  const int pixels = std::max(1, static_cast<int>(std::floor(full_pixels * std::max(scale, 0.05))));
  text_font.setPixelSize(pixels);
  bold.setPixelSize(pixels);

  painter.setFont(text_font);
  const int h = QFontMetrics(text_font, painter.device()).height();
  // x is the horizontal centre of a text, y its top; the text's own box comes back.
  auto text = [&](const QString& t, int x, int y) {
    const QRect box(x - 10 * h, y, 20 * h, h);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, t);
    return QFontMetrics(painter.font(), painter.device()).boundingRect(box, Qt::AlignHCenter | Qt::AlignTop, t);
  };
  // The numbers' column, moved in from the frame where the widest would cross it.
  const int numbers_half = static_cast<int>(std::ceil(widest(text_font, numbers) / 2));
  const int x_numbers = std::max(x0 - d_half - d_major, L + 1 + numbers_half);

  for (int i = 0; i <= static_cast<int>(range); i += tick) {
    const int y = y_of(i);
    if (i % label == 0) {
      painter.drawLine(x0 - d_major, y, x0 + d_major, y);
      drawn.ScaleLabels.push_back(text(QString::number(i) + degree, x_numbers, RoundEven(y - h / 2.0)));
    } else {
      painter.drawLine(x0 - d_minor, y, x0 + d_minor, y);
    }
  }
  text(latitude ? "+ve" : "N", RoundEven(x0 - d_half / 2.0), RoundEven(y_base + h / 4.0));
  text(latitude ? "-ve" : "S", RoundEven(x0 + d_half / 2.0), RoundEven(y_base + h / 4.0));

  if (obliquity) {
    const int y_ob = y_of(ChartTable(chart_slot).Obliquity);
    QPen dotted(ink);
    dotted.setWidthF(pen_width);
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    painter.drawLine(x0 - d_minor, y_ob, x0 - d_half, y_ob);
    painter.drawLine(x0 + d_minor, y_ob, x0 + d_half, y_ob);
    painter.setPen(ink);
    drawn.ScaleLabels.push_back(text("Ob", x_numbers, RoundEven(y_ob - h / 2.0)));
  }

  // The title, centred over the scale as far as the frame allows: on a strip narrower than the
  // title it takes a smaller size, and where the frame leaves no room above the scale's top number
  // it stands right of that number.
  {
    const QString title = latitude ? "Latitude" : "Declination";
    int left_limit = L + 2;
    const int right_limit = R - 2;
    QFont title_font = text_font;
    auto place = [&] {
      const int room = std::max(1, right_limit - left_limit);
      title_font.setPixelSize(pixels);
      const int wide = QFontMetrics(title_font, painter.device()).horizontalAdvance(title);
      if (wide > room) title_font.setPixelSize(std::max(1, pixels * room / wide));
      const QFontMetrics m(title_font, painter.device());
      const int half = (m.horizontalAdvance(title) + 1) / 2;
      const int centre = std::max(left_limit + half, std::min(x0, right_limit - half));
      const int top = std::max(T + 1, RoundEven(y_top - 1.25 * h));
      return m.boundingRect(QRect(centre - 10 * h, top, 20 * h, m.height()), Qt::AlignHCenter | Qt::AlignTop, title);
    };
    QRect box = place();
    for (const QRect& number : drawn.ScaleLabels) {
      if (!box.intersects(number)) continue;
      left_limit = std::max(left_limit, number.right() + 3);
      box = place();
    }
    painter.setFont(title_font);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, title);
    painter.setFont(text_font);
    drawn.Title = box;
  }
  // Right of the numbers (and "Ob") is where the north side's glyphs may begin.
  int numbers_right = L;
  for (const QRect& number : drawn.ScaleLabels) numbers_right = std::max(numbers_right, number.right() + 1);

  painter.setFont(bold);
  const QFontMetrics glyph_metrics(bold, painter.device());
  const int g = glyph_metrics.height() / 2;
  const float min_sep = static_cast<float>(1.2 * g / H);
  const ColourTablesRecord& colours = ColourTables();
  for (int s : {-1, 1}) {
    const std::vector<StripPoint>& side = s > 0 ? north : south;
    std::vector<float> magnitudes;
    for (const StripPoint& p : side) magnitudes.push_back(p.Magnitude);
    const std::vector<float> labels = SpreadStripLabels(magnitudes, range, min_sep);
    // The glyphs of a side stand in one column: where the layout puts it, unless its widest glyph
    // would then reach the scale's numbers (north) or the frame (south); the north connectors then
    // end nearer the scale, never beyond their bend.
    const int half = static_cast<int>(std::ceil(widest(bold, glyphs_of(side)) / 2));
    const int x_bend = s > 0 ? x_bend_north : x_bend_south;
    int xb = RoundEven(x0 - 0.15 * W * s);
    int xt = RoundEven(xb - 0.15 * W * s);
    if (s > 0 && xt - half < numbers_right + 2) {
      xt = numbers_right + 2 + half;
      xb = std::min(x_bend, std::max(xb, xt + half + 1));
    } else if (s < 0 && xt + half > R - 2) {
      xt = std::max(x_bend + 1 + half, R - 2 - half);
    }
    for (std::size_t k = 0; k < side.size(); ++k) {
      const int p = side[k].Point;
      const std::uint32_t c = colours.PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))];
      const QColor colour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      QPen pen(colour);
      pen.setWidthF(pen_width);
      painter.setPen(pen);
      const int y_true = y_of(side[k].Magnitude);
      const int y_label = y_of(labels[k]);
      painter.drawLine(x0 - s * d_minor, y_true, x_bend, y_true);
      painter.drawLine(x_bend, y_true, xb, y_label);
      const QString glyph = GlyphText(Glyphs().Point(p));
      const QRect box(xt - 4 * g, RoundEven(y_label - g / 2.0), 8 * g, 2 * g);
      painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, glyph);
      (s > 0 ? drawn.LeftGlyphs : drawn.RightGlyphs)
          .push_back(glyph_metrics.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop, glyph));
    }
  }
  painter.restore();
  if (boxes) *boxes = std::move(drawn);
}

std::vector<StripPoint> ModulusPoints(int chart_slot, float modulus) {
  std::vector<StripPoint> points;
  if (!IsValidSlot(chart_slot) || !(modulus > 0)) return points;
  const ChartSlot& chart = ChartTable(chart_slot);
  // Only when 180 is a whole number of moduli does a point share its spot with its opposite.
  const bool drop_opposites = !IsNonDivisorOf180(modulus);
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!IsValidPointNumber(p) || !IsShownPoint(chart, p)) continue;
    if (drop_opposites && IsDroppedOpposite(chart, p)) continue;
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;  // not calculated
    points.push_back({p, static_cast<float>(FMod(lon, modulus))});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const StripPoint& a, const StripPoint& b) { return a.Magnitude < b.Magnitude; });
  return points;
}

void DrawModulusGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                      const QRect& rect) {
  const float m = object.Modulus();
  if (!(m > 0)) return;  // layouts give a positive modulus; nothing sensible to draw otherwise
  MainSettings().RepModulus = m;  // the reports then use the strip's modulus
  const std::vector<StripPoint> points = ModulusPoints(chart_slot, m);
  std::vector<float> values;
  for (const StripPoint& p : points) values.push_back(p.Magnitude);
  const std::vector<float> labels = SpreadStripLabels(values, m, 0.025f);

  const int L = rect.left(), T = rect.top(), R = rect.left() + rect.width();
  const double W = rect.width(), H = rect.height();
  const int x_left = RoundEven(L + 0.03 * W);
  const int x_right = RoundEven(R - 0.03 * W);
  const int span = x_right - x_left;
  const int y_axis = RoundEven(T + 0.5 * H);
  const int d_major = RoundEven(0.2 * H);
  const int d_minor = RoundEven(0.1 * H);
  const int y_conn1 = RoundEven(y_axis - 0.075 * H);
  const int y_conn2 = RoundEven(y_axis - 0.15 * H);
  auto x_of = [&](double v) { return RoundEven(x_left + span * v / m); };

  painter.save();
  const double density = ScreenDensity(painter, device_kind);
  const double pen_width = std::max(1.0, PageOutput().PenWidthFactor) * density;
  const QColor ink = PageForeColour();
  QPen axis(ink);
  axis.setWidthF(pen_width);
  painter.setPen(axis);
  painter.setBrush(Qt::NoBrush);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawLine(x_left, y_axis, x_right, y_axis);
  painter.drawLine(x_left, y_axis, x_left, y_axis - d_major);
  painter.drawLine(x_right, y_axis, x_right, y_axis - d_major);

  const double size = device_kind == 2 ? object.FontSize() : object.FontSize() * 0.8;
  const int pixels = GraphTextPixels(device_kind, size, density);
  QFont text_font = painter.font();
  text_font.setBold(false);
  text_font.setPixelSize(pixels);
  painter.setFont(text_font);
  const int h = QFontMetrics(text_font, painter.device()).height();
  const int tick = m >= 180 ? 10 : 1;
  const int label = m >= 180 ? 30 : m >= 90 ? 15 : m >= 60 ? 10 : 5;
  const QString degree = QString::fromUtf8("\u00B0");
  for (int i = 0; i <= static_cast<int>(m); i += tick) {
    const int x = x_of(i);
    if (i % label == 0) {
      painter.drawLine(x, y_axis, x, y_axis + d_major);
      painter.drawText(QRect(x - 5 * h, y_axis + d_major, 10 * h, h), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(i) + degree);
    } else {
      painter.drawLine(x, y_axis, x, y_axis + d_minor);
    }
  }

  QFont glyphs;
  glyphs.setFamilies(GlyphFontFamilies());
  glyphs.setPixelSize(pixels);
  glyphs.setBold(true);
  glyphs.setStyleStrategy(QFont::PreferAntialias);
  painter.setFont(glyphs);
  const int h2 = QFontMetrics(glyphs, painter.device()).height();
  const ColourTablesRecord& colours = ColourTables();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int p = points[k].Point;
    const std::uint32_t c = colours.PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))];
    const QColor colour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    QPen pen(colour);
    pen.setWidthF(pen_width);
    painter.setPen(pen);
    const int x_true = x_of(points[k].Magnitude);
    const int x_label = x_of(labels[k]);
    painter.drawLine(x_true, y_axis, x_true, y_conn1);
    painter.drawLine(x_true, y_conn1, x_label, y_conn2);
    // The glyph stands on the end of its connector.
    painter.drawText(QRect(x_label - 2 * h2, y_conn2 - h2, 4 * h2, h2), Qt::AlignHCenter | Qt::AlignTop,
                     GlyphText(Glyphs().Point(p)));
  }
  painter.restore();
}

}  // namespace hy
