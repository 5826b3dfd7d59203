/*
 * Draws an aspect pattern as a figure on a zodiac circle. The diagram routine walks the pattern's
 * elements, adding or subtracting each aspect's angle to place the next point, and records the
 * angle of each point so that the extra elements can be joined afterwards. Both kinds of line go
 * through the same line routine, which takes colour, style and glyph from the active aspect set
 * and the display source. That routine relies on the painter's background and font, so these must
 * be set before the first line.
 */
#include "halcyra/aspects/pattern_diagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {
namespace {

// Offsets from the centre of a longitude on a wheel whose 0 lies left and which grows
// counter-clockwise on the screen.
QPointF PolarOffset(double angle, double radius) { return {-radius * CosD(angle), radius * SinD(angle)}; }

// The lowest byte is red, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ColourOf(std::uint32_t rgb, const QColor& background) {
  QColor c(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
  // Black lines stay visible on a dark picture.
  if (rgb == 0 && background.lightness() < 129) c = Qt::white;
  return c;
}

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

// The symbol of an aspect when the glyph tables give none.
QString FallbackGlyph(const AspectDefinition& a) {
  // Entry 0 is a filler that lets the aspect ID index the table directly; IDs outside 1 to 10 show
  // their abbreviation.
  static const char16_t kSymbols[] = {0,      0x260C, 0x260D, 0x25B3, 0x25A1, 0x26B9,
                                      0x2220, 0x26BC, 0x26BA, 0x26BB, 0x2BF4};
  if (a.ID >= 1 && a.ID <= 10) return QString(QChar(kSymbols[a.ID]));
  return QString::fromStdString(a.Abbrev);
}

QString GlyphText(const AspectDefinition& a) {
  const auto& text_of = AspectDisplay().AspectGlyphText;
  // The display source's function may be unset, so it is tested before the call; an empty answer
  // also leads to the fallback.
  if (text_of) {
    const std::string t = text_of(a.ID);
    if (!t.empty()) return QString::fromStdString(t);
  }
  return FallbackGlyph(a);
}

QFont GlyphFont() {
  QFont font;
  font.setFamilies({"Noto Sans Symbols 2", "Noto Sans Symbols", "DejaVu Sans"});
  font.setPointSizeF(8.25);
  return font;
}

}  // namespace

void DrawPatternAspectLine(QPainter& painter, int code, float x1, float y1, float x2, float y2, int centre_x,
                           int centre_y, int radius, int half_text_height) {
  const AspectDefinition* a = AspectTables().Active.At(code);
  if (!a) return;
  const QPointF p1(centre_x + x1, centre_y + y1);
  const QPointF p2(centre_x + x2, centre_y + y2);
  const QPointF mid = (p1 + p2) / 2.0;
  double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
  // Coinciding end points would otherwise divide by zero in the next step.
  if (length == 0) length = 3;
  // Half the glyph gap as a fraction of the line. With radius 200 and length 300 it is 20 / 300 *
  // 0.75 = 0.05, so the line stops at 0.45 and resumes at 0.55. The gap of 30 is 0.15 of the
  // radius, whatever the line's length.
  const double f = (radius * 0.1 / length) * 0.75;

  const QColor background = painter.background().color();
  QPen pen(ColourOf(a->Colour, background));
  const auto& scale = AspectDisplay().ScaledPenWidth;
  int width = a->LineStyle >= 0 ? 2 : -a->LineStyle;
  if (scale) width = scale(width);
  pen.setWidth(std::max(1, width));
  pen.setStyle(a->LineStyle >= 0 ? PenStyleOf(a->LineStyle) : Qt::SolidLine);
  painter.save();
  painter.setPen(pen);
  const auto& glyphs_on = AspectDisplay().AspectGlyphs;
  if (!(glyphs_on && glyphs_on()) || code == 1) {
    painter.drawLine(p1.toPoint(), p2.toPoint());
  } else {
    const QPointF d = p2 - p1;
    painter.drawLine(p1.toPoint(), (p1 + d * (0.5 - f)).toPoint());
    painter.drawLine((p2 - d * (0.5 - f)).toPoint(), p2.toPoint());
    painter.setPen(QPen(pen.color()));
    const QString glyph = GlyphText(*a);
    // Centred on the middle of the line, two half heights tall and wide enough that a longer
    // abbreviation fits better than in a square.
    const QRectF box(mid.x() - 3.0 * half_text_height, mid.y() - half_text_height, 6.0 * half_text_height,
                     2.0 * half_text_height);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, glyph);
  }
  painter.restore();
}

void DrawPatternDiagram(QImage& picture, const AspectPattern& pattern, const QColor& background) {
  picture.fill(background);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBackground(background);
  const int cx = picture.width() / 2;
  const int cy = picture.height() / 2;
  // Leaves a margin: in a 400 by 400 picture the radius is 190, 10 short of each edge.
  const double big = 0.475 * std::min(picture.width(), picture.height());

  painter.setPen(QPen(QColor(192, 192, 192)));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(cx, cy), big, big);
  // Six diameters 30 degrees apart give the twelve divisions.
  for (int k = 0; k < 6; ++k) {
    const QPointF o = PolarOffset(30.0 * k, big);
    painter.drawLine(QPointF(cx + o.x(), cy + o.y()), QPointF(cx - o.x(), cy - o.y()));
  }
  // The filled inner disc covers the middle of the diameters and leaves only ticks in the outer
  // tenth of the radius, so it has to be drawn after them.
  painter.setBrush(background);
  painter.drawEllipse(QPointF(cx, cy), 0.9 * big, 0.9 * big);
  painter.setBrush(Qt::NoBrush);

  const double r = 0.95 * 0.9 * big;
  const QFont font = GlyphFont();
  painter.setFont(font);
  const int half_height = static_cast<int>(std::lround(QFontMetrics(font).height() / 2.0));
  const int radius = static_cast<int>(std::lround(r));

  const AspectSet& set = AspectTables().Active;
  std::vector<double> angles(static_cast<std::size_t>(std::max(pattern.PositionCount(), 1)), 0.0);
  double current = 0.0;
  for (int e = 1; e <= pattern.NumElements(); ++e) {
    const PatternElement& el = pattern.Elements[static_cast<std::size_t>(e - 1)];
    // Stored before the skip below, so the point of an element that draws nothing still has an
    // angle; the next point then shares it.
    angles[static_cast<std::size_t>(e - 1)] = current;
    const AspectDefinition* a = set.At(el.AspectID);
    // An element without an aspect, or with one the active set does not define, draws nothing.
    if (el.AspectID <= 0 || !a) continue;
    double next = FMod(current + (el.P2Behind ? -a->Angle : a->Angle), 360.0);
    // An aspect of 0 degrees would put both points on one spot; half a degree apart, the line has
    // a length and the points stay distinct.
    if (next == current) next = current + 0.5;
    const QPointF from = PolarOffset(current, r);
    const QPointF to = PolarOffset(next, r);
    DrawPatternAspectLine(painter, el.AspectID, static_cast<float>(from.x()), static_cast<float>(from.y()),
                          static_cast<float>(to.x()), static_cast<float>(to.y()), cx, cy, radius, half_height);
    current = next;
  }
  // An open pattern has one point more than it has elements, and no later element would record
  // that last angle.
  if (!pattern.IsClosed && pattern.NumElements() < static_cast<int>(angles.size())) {
    angles[static_cast<std::size_t>(pattern.NumElements())] = current;
  }
  for (const PatternElement& x : pattern.ExtraElements) {
    if (x.AspectID <= 0 || !set.At(x.AspectID)) continue;
    // P1 and P2 are zero-based indexes into the recorded angles; an element pointing outside them
    // is skipped.
    if (x.P1 < 0 || x.P2 < 0 || x.P1 >= static_cast<int>(angles.size()) || x.P2 >= static_cast<int>(angles.size())) {
      continue;
    }
    const QPointF from = PolarOffset(angles[static_cast<std::size_t>(x.P1)], r);
    const QPointF to = PolarOffset(angles[static_cast<std::size_t>(x.P2)], r);
    DrawPatternAspectLine(painter, x.AspectID, static_cast<float>(from.x()), static_cast<float>(from.y()),
                          static_cast<float>(to.x()), static_cast<float>(to.y()), cx, cy, radius, half_height);
  }
}

}  // namespace hy
