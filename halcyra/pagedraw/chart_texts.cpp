#include "halcyra/pagedraw/chart_texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>

#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/device_layout.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

bool DrawChartDetailsTextObject(const PageDrawArgs& args, int chart_slot, const std::string& caption, int variant,
                                bool with_source, std::string& /*error*/) {
  std::vector<ChartDetailsLine> lines = ChartDetailsTextLines(chart_slot, variant, with_source);
  // The placement name heads the block on pages of several charts only: on a one-chart page it is
  // "Chart 1", which tells the reader nothing.
  if (args.page.NumCharts() > 1 && !caption.empty()) lines.insert(lines.begin(), {caption, kDetailsPlain});
  if (lines.empty()) return true;
  PageObject object = args.object;
  const PageOutputState& out = PageOutput();
  const RectClass box = object.GetRect(out.DrawLeft, out.DrawTop, out.DrawWidth, out.DrawHeight);
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(object, x, y, align);
  double px = std::max(1.0, PagePointsToPixels(object.FontSize()));
  // Names a size larger and bold, the chart type bold, the calculation settings in italics.
  auto font_of = [](int style, double size) {
    QFont f(WheelTextFamily());
    f.setPixelSize(std::max(1, static_cast<int>(std::lrint(style == kDetailsName ? size * 11.25 / 9 : size))));
    f.setBold(style == kDetailsName || style == kDetailsBold);
    f.setItalic(style == kDetailsItalic);
    return f;
  };
  // The lines stay inside the object's box, so that they never run into the object next to it (a
  // page stacks the charts' details one below the other): they shrink to fit, not below half their
  // size, and the lines that still would not fit are left out from the end, where the calculation
  // settings stand.
  auto height_of = [&](std::size_t count, double size) {
    double height = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const QFontMetricsF fm(font_of(lines[i].style, size));
      height += fm.height() * (i + 1 < count ? 1.1 : 1.0);  // the last line needs no gap below it
    }
    return height;
  };
  auto fits = [&](double size) {
    double widest = 0;
    for (const ChartDetailsLine& line : lines)
      widest = std::max(widest, QFontMetricsF(font_of(line.style, size)).horizontalAdvance(QString::fromStdString(line.text)));
    return height_of(lines.size(), size) <= box.Height() + 1 && widest <= box.Width() + 1;
  };
  const double full = px;
  while (px > full * 0.5 && !fits(px)) px *= 0.95;
  std::size_t shown = lines.size();
  while (shown > 1 && height_of(shown, px) > box.Height() + 1) --shown;
  lines.resize(shown);
  QPainter& painter = args.painter;
  painter.save();
  painter.setPen(ToQColor(out.OutputForeColour));
  const bool up = object.TextBottomUp();
  const int horizontal = align & 6;
  double yy = y;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Bottom-up objects write the same lines upwards from the bottom edge: the first line lowest.
    const ChartDetailsLine& line_text = lines[i];
    const QFont f = font_of(line_text.style, px);
    painter.setFont(f);
    const QFontMetricsF fm(f);
    const QString text = QString::fromStdString(line_text.text);
    const double w = fm.horizontalAdvance(text);
    double left = x;
    if (horizontal == 6) left = x - w / 2;
    else if (horizontal == 2) left = x - w;
    const double line = fm.height() * 1.1;
    if (up) {
      painter.drawText(QPointF(left, yy - fm.descent()), text);
      yy -= line;
    } else {
      painter.drawText(QPointF(left, yy + fm.ascent()), text);
      yy += line;
    }
  }
  painter.restore();
  return true;
}

namespace {

QFont DetailsFont(int style, double font_px) {
  const double px = std::max(1.0, font_px);
  QFont f(WheelTextFamily());
  f.setPixelSize(std::max(1, static_cast<int>(std::lrint(style == kDetailsName ? px * 11.25 / 9 : px))));
  f.setBold(style == kDetailsName || style == kDetailsBold);
  f.setItalic(style == kDetailsItalic);
  return f;
}

// Lays out the lines of one corner block, from the top down or (`up`) from the bottom up, right- or
// left-aligned; `line_at` receives each line's font, text and baseline point. The block's area back.
template <typename LineAt>
QRectF LayOutDetailsLines(const std::vector<ChartDetailsBoxLine>& lines, bool right, bool up, double left, double top,
                          double width, double height, double font_px, LineAt line_at) {
  QRectF area;
  double y = up ? top + height : top;
  for (const ChartDetailsBoxLine& line : lines) {
    const QFont f = DetailsFont(line.style, font_px);
    const QFontMetricsF fm(f);
    const QString text = QString::fromStdString(line.text);
    const double advance = fm.horizontalAdvance(text);
    const double x = right ? left + width - 1 - advance : left;
    const double line_top = up ? y - fm.height() : y;
    line_at(line, f, text, QPointF(x, up ? y - fm.descent() : y + fm.ascent()));
    if (!text.trimmed().isEmpty()) area = area.united(QRectF(x, line_top, advance, fm.height()));
    y = up ? y - fm.height() : y + fm.height();
  }
  return area;
}

}  // namespace

std::vector<QRectF> ChartDetailsBoxAreas(const std::vector<int>& chart_slots, int num_charts, double left, double top,
                                         double width, double height, double font_px) {
  const ChartDetailsBoxText box = ChartDetailsBoxLines(chart_slots, num_charts);
  auto none = [](const ChartDetailsBoxLine&, const QFont&, const QString&, QPointF) {};
  std::vector<QRectF> areas;
  for (const QRectF& area :
       {LayOutDetailsLines(box.top_left, false, false, left, top, width, height, font_px, none),
        LayOutDetailsLines(box.bottom_left, false, true, left, top, width, height, font_px, none),
        LayOutDetailsLines(box.top_right, true, false, left, top, width, height, font_px, none)}) {
    if (!area.isEmpty()) areas.push_back(area);
  }
  return areas;
}

void DrawChartDetailsBox(QPainter& painter, const std::vector<int>& chart_slots, int num_charts, double left,
                         double top, double width, double height, double font_px) {
  const ChartDetailsBoxText box = ChartDetailsBoxLines(chart_slots, num_charts);
  // Settings that are the program's defaults stand back: a light grey under dark text, a mid grey
  // under light text.
  const std::uint32_t normal = DeviceColor(0) & 0xFFFFFFu;
  const std::uint32_t dim = DeviceColor(ColourBrightness(normal) <= 128 ? 0xC0C0C0u : 0x808080u) & 0xFFFFFFu;
  painter.save();
  auto draw = [&](const ChartDetailsBoxLine& line, const QFont& f, const QString& text, QPointF at) {
    painter.setFont(f);
    painter.setPen(ToQColor(line.dim ? dim : normal));
    painter.drawText(at, text);
  };
  LayOutDetailsLines(box.top_left, false, false, left, top, width, height, font_px, draw);
  LayOutDetailsLines(box.bottom_left, false, true, left, top, width, height, font_px, draw);
  LayOutDetailsLines(box.top_right, true, false, left, top, width, height, font_px, draw);
  painter.restore();
}

bool DrawPointPositionTextObject(const PageDrawArgs& args, int chart_slot, int kind, std::string& /*error*/) {
  if (kind != 8 || !IsValidSlot(chart_slot)) return true;
  const ChartSlot& chart = ChartTable(chart_slot);
  // A chart without cusps has none to list: twelve times 0 Aries would be made up.
  if (!ChartHasHouses(chart)) return true;
  const PointSelection& shown = PointSelections().DisplayedPoints;
  const int n = chart.Record.Coordinates == 2 ? shown.HelioCount : shown.GeoCount;
  const double points = n <= 16 ? 9.0 : (n <= 20 ? 8.25 : 7.0);
  PageObject object = args.object;
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(object, x, y, align);
  QFont text_font(WheelTextFamily());
  text_font.setPixelSize(std::max(1, static_cast<int>(std::lrint(PagePointsToPixels(points)))));
  QFont glyph_font = GlyphFont(10);
  glyph_font.setPixelSize(text_font.pixelSize());
  const QFontMetricsF tm(text_font);
  const double digit = tm.horizontalAdvance(QStringLiteral("0"));
  // Columns: house number (right-aligned), degrees, sign glyph, minutes.
  const double number_w = digit * 2.2, degree_w = tm.horizontalAdvance(QStringLiteral("00\u00B0")) + digit * 0.3;
  const double sign_w = text_font.pixelSize() * 1.25, minute_w = tm.horizontalAdvance(QStringLiteral("00\u2032"));
  const double total = number_w + digit + degree_w + sign_w + minute_w;
  double left = x;
  const int horizontal = align & 6;
  if (horizontal == 6) left = x - total / 2;
  else if (horizontal == 2) left = x - total;
  const bool up = object.TextBottomUp();
  // A line step of the font height over 1.1, in whole pixels: the list stands a little closer than text.
  const double line = std::max(1L, std::lrint(tm.height() / 1.1));
  QPainter& p = args.painter;
  p.save();
  // One text in the page's contrast colour, the sign glyphs included.
  const QColor ink = DeviceQColor(0);
  for (int i = 1; i <= 12; ++i) {
    const int h = up ? 13 - i : i;
    const double lon = chart.Cusps[static_cast<std::size_t>(h)];
    // Rounded or cut by the one rule of every shown position, so list and wheel agree.
    std::int16_t split_sign = 1, split_degree = 0, split_minute = 0;
    SplitLongitude(Norm360(lon), split_sign, split_degree, split_minute);
    const int degrees = split_degree, minutes = split_minute, sign = split_sign;
    const double base = up ? y - (i - 1) * line - tm.descent() : y + (i - 1) * line + tm.ascent();
    p.setFont(text_font);
    p.setPen(ink);
    const QString number = QString::number(h);
    p.drawText(QPointF(left + number_w - tm.horizontalAdvance(number), base), number);
    double cx = left + number_w + digit;
    const QString deg = QStringLiteral("%1\u00B0").arg(degrees, 2, 10, QChar('0'));
    p.drawText(QPointF(cx + degree_w - digit * 0.3 - tm.horizontalAdvance(deg), base), deg);
    cx += degree_w;
    const QString glyph = GlyphText(Glyphs().Sign(sign));
    p.setFont(glyph_font);
    p.setPen(ink);
    const QRectF ink_box = QFontMetricsF(glyph_font).tightBoundingRect(glyph);
    p.drawText(QPointF(cx + sign_w / 2 - ink_box.center().x(), base - tm.ascent() * 0.42 - ink_box.center().y()), glyph);
    cx += sign_w;
    p.setFont(text_font);
    p.setPen(ink);
    p.drawText(QPointF(cx, base), QStringLiteral("%1\u2032").arg(minutes, 2, 10, QChar('0')));
  }
  p.restore();
  return true;
}

}  // namespace hy
