#include "halcyra/pagedraw/wheel_painter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_highlight.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pagedraw/styled_text.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/cusp_shapes.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_geometry.h"

namespace hy {

namespace {

constexpr std::uint32_t kTextGrey = 0x303030;  // degree and minute texts

QString PointGlyph(int point) {
  if (point == 0) return QStringLiteral("0");
  return GlyphText(Glyphs().Point(point));
}

QString SignGlyph(int sign) { return GlyphText(Glyphs().Sign(sign)); }

std::uint32_t PointColour(int point) {
  if (point < 1 || point > 100) return 0;
  return ColourTables().PointColours[static_cast<std::size_t>(point)];
}

std::uint32_t SignColour(int sign) {
  if (sign < 1 || sign > 14) return 0;
  return ColourTables().SignColours[static_cast<std::size_t>(sign)];
}

QFont TextFont(double pixels, bool bold = false) {
  QFont f(WheelTextFamily());
  f.setPixelSize(std::max(1, static_cast<int>(std::lrint(pixels))));
  f.setBold(bold);
  return f;
}

QFont SymbolFont(double pixels, bool bold = false) {
  QFont f = GlyphFont(10, bold, false);
  f.setPixelSize(std::max(1, static_cast<int>(std::lrint(pixels))));
  return f;
}

}  // namespace

QString DegreeText(double longitude_in_sign) {
  // Two digits and the degree mark ("07°"), as the cusps and the minutes are written.
  const int whole = static_cast<int>(std::floor(longitude_in_sign + 1e-9));
  return QStringLiteral("%1").arg(whole, 2, 10, QChar('0')) + QChar(0x00B0);
}

QString MinuteText(double longitude) {
  const double frac = longitude - std::floor(longitude);
  int minutes = static_cast<int>(std::floor(frac * 60.0 + 1e-7));
  minutes = std::clamp(minutes, 0, 59);
  return QStringLiteral("%1").arg(minutes, 2, 10, QChar('0')) + QChar(0x2032);
}

WheelPainter::WheelPainter(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                           const RingDrawContext& context)
    : p_(painter), d_(design), wheel_(wheel), c_(context) {
  dial_ = design.DialDegrees != 360.0f || design.Zodiac(1, 1).GlyphType == 4;
  scale_ = design.DesignRadius > 0 ? wheel.radius() / design.DesignRadius : 1.0;
}

double WheelPainter::CircleRadius(int circle) const {
  if (circle < 1 || circle > kMaxDesignCircles) return 0;
  return wheel_.radius() * d_.Radius[static_cast<std::size_t>(circle - 1)];
}

double WheelPainter::FontPixels(double points) const {
  const double scaled = points * c_.pixels_per_point * scale_;
  // On screen a small wheel (a window at 800x600) keeps its texts readable: none below the size the
  // design asks for, up to the smallest size read comfortably (7 pt, as on paper). Printed and
  // exported pages scale freely, their radius being large.
  constexpr double kSmallestScreenPixels = 7.0 * 96.0 / 72.0;
  if (c_.device == 1) return std::max({1.0, scaled, std::min(points * c_.pixels_per_point, kSmallestScreenPixels)});
  return std::max(1.0, scaled);
}

double WheelPainter::RingAngle(double longitude) const {
  if (!dial_ || d_.DialDegrees <= 0) return longitude;
  return Norm360(360.0 / d_.DialDegrees * std::fmod(longitude, static_cast<double>(d_.DialDegrees)));
}

QRectF WheelPainter::TextBox(QPointF at, const QString& text, const QFont& font) const {
  const QFontMetricsF fm(font);
  QRectF ink = fm.tightBoundingRect(text);
  if (ink.isEmpty()) ink = QRectF(0, -fm.ascent(), fm.horizontalAdvance(text), fm.height());
  return QRectF(at.x() - ink.width() / 2, at.y() - ink.height() / 2, ink.width(), ink.height());
}

void WheelPainter::CentredText(QPointF at, const QString& text, const QFont& font, const QColor& colour, int style) {
  if (text.isEmpty()) return;
  const QFontMetricsF fm(font);
  QRectF ink = fm.tightBoundingRect(text);
  if (ink.isEmpty()) return;
  // Centre the ink, not the line box: symbols sit at different heights in their fonts.
  const QPointF baseline(at.x() - ink.center().x(), at.y() - ink.center().y());
  text_boxes_.push_back(ink.translated(baseline));
  StyledTextOut(p_, baseline, text, font, colour, style);
}

void WheelPainter::DrawHouseLines(int chart, const CuspSet& cusps) {
  if (dial_) return;
  for (int ring = 1; ring <= 2; ++ring) {
    const HouseLineBlock& h = d_.HouseLines[WheelDesignRecord::RingIndex(chart, ring)];
    // A missing first ring also leaves the second undrawn.
    if (!(h.OuterCircle >= 1 && h.InnerCircle > 0)) break;
    const double r_in = CircleRadius(h.InnerCircle), r_out = CircleRadius(h.OuterCircle);
    if (r_in <= 0 || r_out <= 0) continue;
    const PlanetRingBlock& planets = d_.Planets[static_cast<std::size_t>(chart - 1)];
    const bool through_planets = chart > 1 && planets.InnerCircle == h.InnerCircle && planets.OuterCircle == h.OuterCircle;
    for (int c = 1; c <= 12; ++c) {
      const bool angular = c == 1 || c == 4 || c == 7 || c == 10;
      const QPen pen = angular ? DesignPen(static_cast<std::uint32_t>(h.AngularLineColor), h.AngularLineWidth,
                                           h.AngularLineStyle)
                               : DesignPen(static_cast<std::uint32_t>(h.OtherLineColor), h.OtherLineWidth,
                                           h.OtherLineStyle);
      // A line coloured exactly white is not drawn (on a dark screen or in monochrome it would show);
      // its arrow head still is.
      const std::int32_t stored = angular ? h.AngularLineColor : h.OtherLineColor;
      const bool drawn = pen.style() != Qt::NoPen && (static_cast<std::uint32_t>(stored) & 0xFFFFFFu) != 0xFFFFFFu;
      const bool arrow = (c == 1 && h.ArrowOn1st != 0) || (c == 10 && h.ArrowOn10th != 0);
      const double len = arrow && h.ArrowLength > 0 ? h.ArrowLength * wheel_.radius() : 0.0;
      p_.setPen(pen);
      const double a = cusps[static_cast<std::size_t>(c)];
      auto line = [&](double from_r, double to_r) {
        const QLineF segment(wheel_.At(a, from_r), wheel_.At(a, to_r));
        p_.drawLine(segment);
        if (angular) house_lines_.push_back(segment);
        line_spans_.push_back({a, from_r, to_r, 0.0, 0.0, angular});
      };
      if (!drawn) {
        // No line; the arrow head below keeps its place.
      } else if (through_planets) {
        // The chart's own points stand in this ring (its Ascendant and MC on the very cusps): the
        // cusp is marked at both edges and leaves the glyphs clear.
        const double t = (r_out - r_in) * 0.2;
        line(r_in, r_in + t);
        line(r_out - t, r_out);
      } else {
        // Under an arrow head the line stops half way into it.
        line(r_in, r_out - len / 2);
      }
      if (len > 0 && h.ArrowWidth > 0) {
        // A filled dart at the outer end, pointing outwards: its half-width is the angle "Arrow
        // Width" (radians), its notch at 0.8 of its length.
        const double da = h.ArrowWidth * 180.0 / M_PI;
        const double base_r = r_out - len;
        QPolygonF head;
        head << wheel_.At(a, r_out) << wheel_.At(a + da, base_r) << wheel_.At(a, r_out - 0.8 * len)
             << wheel_.At(a - da, base_r);
        // Filled in the angular line colour (white too), outlined with the page's thin black pen.
        p_.setBrush(DeviceQColor(static_cast<std::uint32_t>(h.AngularLineColor)));
        p_.setPen(DesignPen(0, 1));
        p_.drawPolygon(head);
        p_.setBrush(Qt::NoBrush);
        for (int k = 0; k < 4; ++k) house_lines_.emplace_back(head[k], head[(k + 1) % 4]);
        if (!drawn) line_spans_.push_back({a, base_r, base_r, 0.0, 0.0, angular});
        line_spans_.back().ArrowHalfAngle = da;
        line_spans_.back().ArrowBase = base_r;
      }
    }
  }
}

void WheelPainter::DrawCuspAnnotation(int chart, const CuspSet& angles, const CuspSet& cusps) {
  if (dial_) return;
  const std::size_t first_box = text_boxes_.size();
  // Drawn where the cusps stand (equal or expanded houses move them), the texts give the real cusps.
  bool moved = false;
  for (int c = 1; c <= 12; ++c)
    moved = moved || std::abs(Norm360(angles[static_cast<std::size_t>(c)] - cusps[static_cast<std::size_t>(c)])) > 1e-9;
  for (int ring = 1; ring <= 2; ++ring) {
    const CuspBlock& b = d_.CuspAnnotation[WheelDesignRecord::RingIndex(chart, ring)];
    // A missing first ring also leaves the second undrawn.
    if (!(b.OuterCircle >= 1 && b.InnerCircle > 0)) break;
    const double r_in = CircleRadius(b.InnerCircle), r_out = CircleRadius(b.OuterCircle);
    if (r_in <= 0 || r_out <= 0) continue;
    const double w = r_out - r_in;
    // The ticks take the pens of the chart's first house lines (chart 1's when it has none).
    const HouseLineBlock* lines = &d_.HouseLines[WheelDesignRecord::RingIndex(chart, 1)];
    if (!(lines->InnerCircle > 0 && lines->OuterCircle > 0)) lines = &d_.HouseLines[WheelDesignRecord::RingIndex(1, 1)];
    for (int side = 0; side < 2; ++side) {
      const double length = side == 0 ? b.InnerTickLength : b.OuterTickLength;
      if (length <= 0) continue;
      const double base = side == 0 ? r_in : r_out;
      const double tip = base + (side == 0 ? 1.0 : -1.0) * wheel_.radius() * length;
      for (int c = 1; c <= 12; ++c) {
        const bool angular = (c - 1) % 3 == 0;
        const QPen pen = angular ? DesignPen(static_cast<std::uint32_t>(lines->AngularLineColor), lines->AngularLineWidth,
                                             lines->AngularLineStyle)
                                 : DesignPen(static_cast<std::uint32_t>(lines->OtherLineColor), lines->OtherLineWidth,
                                             lines->OtherLineStyle);
        if (pen.style() == Qt::NoPen) continue;
        p_.setPen(pen);
        const double a = angles[static_cast<std::size_t>(c)];
        p_.drawLine(wheel_.At(a, base), wheel_.At(a, tip));
      }
    }
    const QFont deg_font = TextFont(FontPixels(b.DegreesFontSize), b.DegreesBold != 0);
    const QFont min_font = TextFont(FontPixels(b.MinutesFontSize), b.MinutesBold != 0);
    QFont sign_font = b.GlyphsVisible == 1 ? TextFont(FontPixels(b.GlyphsFontSize), b.GlyphsBold != 0)
                                           : SymbolFont(FontPixels(b.GlyphsFontSize), b.GlyphsBold != 0);
    sign_font.setItalic(b.GlyphsItalic != 0);
    const QFont angle_deg_font = TextFont(FontPixels(b.DegreesFontSize), true);
    auto sign_text_of = [&b](int sign) {
      if (b.GlyphsVisible == 0) return QString();
      if (b.GlyphsVisible == 1) return QString::fromStdString(SignAbbrevs()[static_cast<std::size_t>(std::clamp(sign, 1, 12) - 1)]);
      return SignGlyph(sign);
    };
    // Where the texts stand across the ring, and how far the degrees and minutes stand from the cusp.
    const CuspTextPlaces places = CuspTextPlacesOf(b);
    const double glyph_at = places.Glyph;
    const bool decorated = b.CuspStyle >= 2 && b.CuspStyle <= 4;
    for (int c = 1; c <= 12; ++c) {
      const double lon = cusps[static_cast<std::size_t>(c)];
      const double at = angles[static_cast<std::size_t>(c)];
      const bool angular = c == 1 || c == 4 || c == 7 || c == 10;
      // Sign, degrees and minutes of the position as displayed (rounded when the setting asks).
      const double shown = RoundForDisplay(Norm360(lon), true);
      const int sign = std::clamp(static_cast<int>(std::floor(shown / 30.0)) + 1, 1, 12);
      const QString sign_text = sign_text_of(sign);
      // Two-digit degrees at the cusps ("01°"), as in the cusp list.
      const QString deg_text =
          b.DegreesVisible != 0 ? QStringLiteral("%1").arg(static_cast<int>(std::floor(std::fmod(shown, 30.0) + 1e-9)), 2, 10, QChar('0')) + QChar(0x00B0)
                                : QString();
      const QString min_text = b.MinutesVisible != 0 ? MinuteText(shown) : QString();
      const QFont& df = angular ? angle_deg_font : deg_font;
      if (decorated) {
        // The shapes' places: the sign on the cusp, degrees and minutes across the ring (on the far
        // half of the wheel their order along it turns round), or along a ring too narrow for that.
        auto size_of = [this](const QString& text, const QFont& font) {
          return text.isEmpty() ? QSizeF() : TextBox(QPointF(), text, font).size();
        };
        const CuspTextCentres placed =
            PlaceCuspTexts(wheel_, places, at, r_in, r_out,
                           {size_of(sign_text, sign_font), size_of(deg_text, df), size_of(min_text, min_font)}, c > 6,
                           FontPixels(2.0));
        CentredText(placed.Sign, sign_text, sign_font, DeviceQColor(SignColour(sign)));
        CentredText(placed.Degrees, deg_text, df, DeviceQColor(0));
        CentredText(placed.Minutes, min_text, min_font, DeviceQColor(0));
        continue;
      }
      const double r = (r_in + r_out) / 2;
      // Laid along the ring: degrees, the sign glyph on the cusp, the minutes.
      const double sign_w = sign_text.isEmpty() ? 0 : QFontMetricsF(sign_font).tightBoundingRect(sign_text).width();
      const double deg_w = QFontMetricsF(df).horizontalAdvance(deg_text);
      const double min_w = QFontMetricsF(min_font).horizontalAdvance(min_text);
      const double pad = FontPixels(2.0);
      const double to_deg = 180.0 / M_PI / r;
      // Degrees, sign, minutes read left to right: on the upper half longitudes grow leftwards.
      const double side = std::sin((at - wheel_.start_angle()) * M_PI / 180.0) < 0 ? -1.0 : 1.0;
      const double a_deg = at - side * (sign_w / 2 + pad + deg_w / 2) * to_deg;
      const double a_min = at + side * (sign_w / 2 + pad + min_w / 2) * to_deg;
      CentredText(wheel_.At(at, r), sign_text, sign_font, DeviceQColor(SignColour(sign)));
      CentredText(wheel_.At(a_deg, r), deg_text, df, DeviceQColor(kTextGrey));
      CentredText(wheel_.At(a_min, r), min_text, min_font, DeviceQColor(kTextGrey));
    }
    // Intercepted signs: a sign wholly inside a house, at its middle (spread through the house
    // where the houses are drawn moved), with its opposite across the wheel.
    if (b.ShowInterceptions != 0 && b.GlyphsVisible != 0) {
      const double glyph_r = decorated ? r_in + w * glyph_at : (r_in + r_out) / 2;
      for (int h = 1; h <= 6; ++h) {
        const int s1 = static_cast<int>(std::floor(Norm360(cusps[static_cast<std::size_t>(h)]) / 30.0)) + 1;
        const int s2 = static_cast<int>(std::floor(Norm360(cusps[static_cast<std::size_t>(h + 1)]) / 30.0)) + 1;
        const int n = ((s2 - s1 + 12) % 12) - 1;
        const double from = angles[static_cast<std::size_t>(h)];
        const double span = Norm360(angles[static_cast<std::size_t>(h + 1)] - from);
        for (int j = 1; j <= n; ++j) {
          const int sign = (s1 + j - 1) % 12 + 1;
          const double a = moved ? from + span * j / (n + 1) : (sign - 1) * 30.0 + 15.0;
          const int opposite = (sign + 5) % 12 + 1;
          CentredText(wheel_.At(a, glyph_r), sign_text_of(sign), sign_font, DeviceQColor(SignColour(sign)));
          CentredText(wheel_.At(a + 180.0, glyph_r), sign_text_of(opposite), sign_font, DeviceQColor(SignColour(opposite)));
        }
      }
    }
    if (decorated) {
      // The decoration in the ring's inner circle colour, as wide as the angular house lines.
      const HouseLineBlock& own = d_.HouseLines[WheelDesignRecord::RingIndex(chart, ring)];
      QPen pen = DesignPen(static_cast<std::uint32_t>(d_.LineColor[static_cast<std::size_t>(b.InnerCircle - 1)]),
                           std::max<int>(1, own.AngularLineWidth));
      pen.setStyle(Qt::SolidLine);
      p_.setPen(pen);
      std::array<double, 13> drawn{};
      for (int c = 1; c <= 12; ++c) drawn[static_cast<std::size_t>(c)] = angles[static_cast<std::size_t>(c)];
      DrawCuspShapes(p_, wheel_, b.CuspStyle, drawn, r_in, r_out);
    }
  }
  cusp_text_boxes_.insert(cusp_text_boxes_.end(), text_boxes_.begin() + static_cast<std::ptrdiff_t>(first_box),
                          text_boxes_.end());
}

void WheelPainter::DrawHouseNumbers(int chart, const CuspSet& cusps) {
  if (dial_) return;
  for (int ring = 1; ring <= 2; ++ring) {
    const HouseNumberBlock& b = d_.HouseNumbers[WheelDesignRecord::RingIndex(chart, ring)];
    if (!(b.OuterCircle >= 1 && b.InnerCircle > 0)) break;  // no first ring, no second
    const double r_in = CircleRadius(b.InnerCircle), r_out = CircleRadius(b.OuterCircle);
    if (r_in <= 0 || r_out <= 0) continue;
    const double r = r_in + (r_out - r_in) * b.PositionRatio;
    const QFont font = TextFont(FontPixels(b.NumbersFontSize), b.NumbersBold != 0);
    for (int h = 1; h <= 12; ++h) {
      const double a = cusps[static_cast<std::size_t>(h)];
      const double span = Norm360(cusps[static_cast<std::size_t>(h % 12 + 1)] - a);
      CentredText(wheel_.At(a + span / 2, r), QString::number(h), font, DeviceQColor(0x606060));
    }
  }
}

std::vector<PlacedGlyph> WheelPainter::DrawPlanetRing(int chart, const std::vector<RingPoint>& points) {
  if (chart < 1 || chart > kMaxDesignCharts) return {};
  // On a dial, and on a wheel whose first zodiac ring has glyph type 0 or 4, the chart's points
  // are drawn as a point ring with the Planets settings: a retrograde mark, never a station mark.
  const int glyph_type = d_.Zodiac(1, 1).GlyphType;
  const bool as_point_ring = dial_ || glyph_type == 0 || glyph_type == 4;
  return DrawRing(d_.Planets[static_cast<std::size_t>(chart - 1)], chart, points, !as_point_ring);
}

std::vector<PlacedGlyph> WheelPainter::DrawPointRing(int chart, const std::vector<RingPoint>& points) {
  if (chart < 1 || chart > kMaxDesignCharts) return {};
  return DrawRing(d_.ExtraRingPoints[static_cast<std::size_t>(chart - 1)], chart, points, false);
}

std::vector<PlacedGlyph> WheelPainter::DrawRing(const PlanetRingBlock& b, int chart, const std::vector<RingPoint>& points,
                                                bool station_marks) {
  std::vector<PlacedGlyph> placed;
  if (!(b.OuterCircle >= 1 && b.InnerCircle > 0) || points.empty()) return placed;
  const double r1 = CircleRadius(b.InnerCircle), r2 = CircleRadius(b.OuterCircle);
  if (r1 <= 0 || r2 <= 0 || r2 <= r1) return placed;
  const double w = r2 - r1;
  auto at_ratio = [&](float ratio) { return r1 + w * ratio; };
  const bool bold = b.GlyphsBold != 0 && c_.device == 1;
  const QString retro = GlyphText(Glyphs().Retrograde());
  const QString station = GlyphText(Glyphs().Station());
  auto near_station = [station_marks](const RingPoint& pt) { return station_marks && pt.Station; };

  struct Row {
    float ratio;
    double px;
    bool symbol;
    bool bold;
    int kind;  // 0 glyph, 1 degrees, 2 sign, 3 minutes, 4 retrograde
    QFont font;
  };
  std::vector<Row> rows;
  if (b.GlyphPosition != 0) rows.push_back({b.GlyphPosition, FontPixels(b.GlyphsFontSize), true, bold, 0, {}});
  if (b.DegreesPosition != 0)
    rows.push_back({b.DegreesPosition, FontPixels(b.DegreesFontSize), false, b.DegreesBold != 0, 1, {}});
  if (b.SignPosition != 0 && !dial_) rows.push_back({b.SignPosition, FontPixels(b.SignsFontSize), true, false, 2, {}});
  if (b.MinutesPosition != 0) rows.push_back({b.MinutesPosition, FontPixels(b.MinutesFontSize), false, false, 3, {}});
  if (b.RetroPosition != 0) rows.push_back({b.RetroPosition, FontPixels(b.MinutesFontSize), true, false, 4, {}});
  // Outermost first: the rows are stacked inwards from the glyph.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.ratio > y.ratio; });
  auto make_fonts = [&](double factor) {
    for (Row& row : rows) row.font = row.symbol ? SymbolFont(row.px * factor, row.bold) : TextFont(row.px * factor, row.bold);
  };
  auto text_of = [&](int kind, const RingPoint& pt) -> QString {
    // The labels tell the position as displayed everywhere (rounded when the setting asks).
    // On a dial as on a wheel the degrees are those within the sign, not the dial position.
    const double shown = RoundForDisplay(Norm360(pt.Shown()), true);
    switch (kind) {
      case 0:
        if (!pt.OwnGlyph.isEmpty()) return pt.OwnGlyph;
        if (b.GlyphsAsText != 0 && pt.Point >= 1 && pt.Point <= kMaxPoints)
          return QString::fromStdString(TrimBlanks(PointNameState().PointAbbreviations[static_cast<std::size_t>(pt.Point)]));
        return PointGlyph(pt.Point);
      case 1: return DegreeText(std::fmod(shown, 30.0));
      case 2: {
        const int sign = std::clamp(static_cast<int>(std::floor(shown / 30.0)) + 1, 1, 12);
        static const char* const kSignText[] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
        if (b.SignsAsText != 0) return QString(kSignText[std::clamp(sign, 1, 12) - 1]);
        return SignGlyph(sign);
      }
      case 3: return MinuteText(shown);
      default: return near_station(pt) ? station : pt.Retrograde ? retro : QString();
    }
  };
  // The room a text takes along the radius at a ring angle: horizontal text is wide at 3 and 9
  // o'clock and tall at 12 and 6.
  auto radial_extent = [&](const QString& text, const QFont& font, double angle) {
    if (text.isEmpty()) return 0.0;
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    const QPointF u = (wheel_.At(angle, 1.0) - wheel_.centre());
    return std::abs(ink.width() * u.x()) + std::abs(ink.height() * u.y());
  };
  const double outer_len = b.OuterTickLength > 0 ? b.OuterTickLength * w : 0;
  const double inner_len = b.InnerTickLength > 0 ? b.InnerTickLength * w : 0;
  const double pad = std::max(1.0, FontPixels(1.2));
  const double top_limit = r2 - outer_len - pad;
  const double bottom_limit = r1 + inner_len + pad * 0.5;
  std::vector<double> true_angles;
  for (const RingPoint& pt : points) true_angles.push_back(pt.DrawAngle >= 0 ? pt.DrawAngle : RingAngle(pt.Longitude));

  // Shrink the ring's fonts when a point's stack of texts would not fit between the circles; on a
  // ring too small for every text at a legible size the minutes give way first.
  auto fit_factor = [&]() {
  make_fonts(1.0);
  double factor = 1.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    double needed = 0;
    int present = 0;
    for (const Row& row : rows) {
      const double e = radial_extent(text_of(row.kind, points[i]), row.font, true_angles[i]);
      if (e > 0) {
        needed += e;
        ++present;
      }
    }
    needed += pad * std::max(0, present - 1);
    if (needed > 0) factor = std::min(factor, (top_limit - bottom_limit) / needed);
  }
  return factor;
  };
  double factor = fit_factor();
  // Large outputs keep every text at a reduced size; on small ones the texts give way, least
  // needed first (minutes, sign, degrees, retrograde mark), so that the glyphs stay legible.
  for (int kind : {3, 2, 1, 4}) {
    if (factor >= 0.85 || rows.size() <= 1) break;
    auto it = std::find_if(rows.begin(), rows.end(), [kind](const Row& r) { return r.kind == kind; });
    if (it == rows.end() || it->px * factor >= 9.5) continue;
    rows.erase(it);
    factor = fit_factor();
  }
  factor = std::clamp(factor, 0.6, 1.0);
  make_fonts(factor);

  // The angular room of the widest text of every row at the radius it may be pushed to.
  double gap = 0;
  for (const Row& row : rows) {
    const double r = std::max(r1 + w * 0.1, at_ratio(row.ratio) - 0.25 * w);
    const QFontMetricsF fm(row.font);
    double widest = 0;
    for (const RingPoint& pt : points) {
      const QRectF ink = fm.tightBoundingRect(text_of(row.kind, pt));
      widest = std::max(widest, std::max(ink.width(), ink.height() * 0.8));
    }
    if (widest > 0) gap = std::max(gap, (widest + pad) / r * 180.0 / M_PI);
  }
  gap = std::max(gap, dial_ ? 6.0 : 0.0);
  std::vector<double> shown;
  if (dial_) {
    std::vector<double> lons;
    for (const RingPoint& pt : points) lons.push_back(pt.Longitude);
    shown = SpreadRingPositions(gap, d_.DialDegrees, lons);
  } else {
    // House lines running through this ring are obstacles: a text is moved off a line (and off an
    // arrowhead), never drawn across it or hidden under it.
    std::vector<RingObstacle> lines;
    for (const LineSpan& l : line_spans_) {
      if (l.Outer <= r1 + pad || l.Inner >= r2 - pad) continue;
      double clear = gap / 2;
      if (l.ArrowHalfAngle > 0 && l.ArrowBase < r2) clear += l.ArrowHalfAngle;
      lines.push_back({l.Angle, clear, l.Angular ? 1 : 0});
    }
    // On expanded houses a glyph starts from its place inside its own drawn house: a moved cusp line
    // may stand past the degree of a point of the next house, which must not put it on the far side.
    std::vector<double> wanted = true_angles;
    if (sectors_) {
      const HouseSectors drawn = sectors_(gap);
      for (int h = 1; h <= 12; ++h) {
        const bool angular = h == 1 || h == 4 || h == 7 || h == 10;
        lines.push_back({drawn.Cusps[static_cast<std::size_t>(h)], gap / 2, angular ? 1 : 0});
      }
      if (drawn.Angles.size() == wanted.size()) wanted = drawn.Angles;
      sectors_ = nullptr;
    }
    shown = SpreadGlyphAnglesAroundLines(wanted, gap, std::move(lines));
  }

  // Letters standing in for a glyph ("AC", "MC") are set smaller so they weigh like the symbols.
  auto font_for = [&](const Row& row, const RingPoint& pt) {
    if (row.kind != 0 || text_of(0, pt).size() < 2) return row.font;
    QFont f = row.font;
    f.setPixelSize(std::max(1, static_cast<int>(std::lrint(f.pixelSize() * 0.72))));
    return f;
  };
  // "Degrees Always on Left": on the right half of the wheel the degrees and the minutes change
  // radii, so that there too the degrees read to the left of the minutes. Both must be shown.
  std::vector<Row> swapped_rows = rows;
  bool swap_on_right = false;
  if (d_.DegreesAlwaysOnLeft != 0) {
    auto of_kind = [&swapped_rows](int kind) {
      return std::find_if(swapped_rows.begin(), swapped_rows.end(), [kind](const Row& r) { return r.kind == kind; });
    };
    const auto degrees = of_kind(1), minutes = of_kind(3);
    if (degrees != swapped_rows.end() && minutes != swapped_rows.end()) {
      std::swap(degrees->ratio, minutes->ratio);
      std::stable_sort(swapped_rows.begin(), swapped_rows.end(), [](const Row& x, const Row& y) { return x.ratio > y.ratio; });
      swap_on_right = true;
    }
  }
  const QPen tick = DesignPen(0, b.TickWidth);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::vector<Row>& point_rows =
        swap_on_right && IsRightHalfOfWheel(static_cast<float>(shown[i]), static_cast<float>(wheel_.start_angle()))
            ? swapped_rows
            : rows;
    const RingPoint& pt = points[i];
    const QColor colour = DeviceQColor(pt.RingEntry > 0 ? pt.OwnColour : PointColour(pt.Point));
    // Each row at its design radius unless the rows outside it push it further in.
    std::vector<double> radius(point_rows.size(), 0.0), extent(point_rows.size(), 0.0);
    double edge = top_limit;
    for (std::size_t k = 0; k < point_rows.size(); ++k) {
      extent[k] = radial_extent(text_of(point_rows[k].kind, pt), font_for(point_rows[k], pt), shown[i]);
      if (extent[k] <= 0) continue;
      radius[k] = std::min(at_ratio(point_rows[k].ratio), edge - extent[k] / 2);
      edge = radius[k] - extent[k] / 2 - pad;
    }
    // The ticks run into the ring from its circles. A plain tick stands at the exact position; a
    // segmented one leaves the circle there, bends over its middle third to the angle the glyph was
    // spread to and ends there: the leader between a moved glyph and its place.
    QPen point_pen = tick;
    point_pen.setColor(colour);
    p_.setPen(point_pen);
    auto draw_tick = [&](double base, double length, bool segmented) {
      if (!segmented) {
        p_.drawLine(wheel_.At(true_angles[i], base), wheel_.At(true_angles[i], base + length));
        return;
      }
      const QPointF bend[4] = {wheel_.At(true_angles[i], base), wheel_.At(true_angles[i], base + length / 3),
                               wheel_.At(shown[i], base + 2 * length / 3), wheel_.At(shown[i], base + length)};
      p_.drawPolyline(bend, 4);
    };
    if (inner_len > 0) draw_tick(r1, inner_len, b.InnerTickSegmented != 0);
    if (outer_len > 0) draw_tick(r2, -outer_len, b.OuterTickSegmented != 0);
    // The mark in the retrograde colour (the sign colours' entry 13); a station mark of a direct
    // point in black. Without a mark row, a retrograde point's degrees and minutes take that colour.
    const QColor retro_colour = DeviceQColor(SignColour(13));
    const QColor mark_colour = near_station(pt) && !pt.Retrograde ? DeviceQColor(0x000000) : retro_colour;
    const QColor number_colour = b.RetroPosition == 0 && pt.Retrograde ? retro_colour : DeviceQColor(0x000000);
    QString mark;
    for (std::size_t k = 0; k < point_rows.size(); ++k)
      if (point_rows[k].kind == 4 && extent[k] > 0) mark = text_of(4, pt);
    for (std::size_t k = 0; k < point_rows.size(); ++k) {
      if (extent[k] <= 0) continue;
      const Row& row = point_rows[k];
      QColor c = number_colour;
      if (row.kind == 0) c = colour;
      if (row.kind == 2) c = DeviceQColor(SignColour(static_cast<int>(std::floor(Norm360(pt.Shown()) / 30.0)) + 1));
      if (row.kind == 4) c = mark_colour;
      {
        // A patch of background under each text keeps house lines and cusp marks from running
        // through it: round under the glyph, tight under the smaller texts.
        const QRectF box = TextBox(wheel_.At(shown[i], radius[k]), text_of(row.kind, pt), font_for(row, pt));
        const double m = row.kind == 0 ? pad * 0.8 : pad * 0.3;
        p_.setPen(Qt::NoPen);
        p_.setBrush(ToQColor(PageOutput().OutputBackColour));
        if (row.kind == 0) p_.drawEllipse(box.adjusted(-m, -m, m, m));
        else p_.drawRect(box.adjusted(-m, -m, m, m));
        p_.setBrush(Qt::NoBrush);
      }
      // The point glyphs go out in the ring's glyph text style; no design asks for more than plain
      // glyphs, so that style is plain.
      CentredText(wheel_.At(shown[i], radius[k]), text_of(row.kind, pt), font_for(row, pt), c,
                  row.kind == 0 ? kRingGlyphTextStyle : kPlainTextStyle);
      if (row.kind == 0) {
        PlacedGlyph g;
        g.ChartPlace = chart;
        g.Point = pt.Point;
        g.RingEntry = pt.RingEntry;
        g.Longitude = pt.Longitude;
        g.TextLongitude = pt.Shown();
        g.DisplayAngle = shown[i];
        g.Centre = wheel_.At(shown[i], radius[k]);
        g.Box = TextBox(g.Centre, text_of(0, pt), font_for(row, pt));
        g.Mark = mark;
        if (!mark.isEmpty()) g.MarkColour = mark_colour;
        placed.push_back(g);
      }
    }
  }
  return placed;
}

std::vector<DrawnAspectLine> WheelPainter::DrawAspectLines(int from_slot, int to_slot,
                                                          const std::vector<RingPoint>& from,
                                                          const std::vector<RingPoint>& to, int orb_kind) {
  std::vector<DrawnAspectLine> drawn;
  const AspectLineBlock& b = d_.AspectLines;
  if (dial_ || b.FromCircle == 0 || b.ToCircle == 0) return drawn;
  const double rf = CircleRadius(b.FromCircle), rt = CircleRadius(b.ToCircle);
  if (rf <= 0 || rt <= 0) return drawn;
  const bool same = from_slot == to_slot && &from == &to;
  auto angle_of = [](const RingPoint& pt) { return pt.DrawAngle >= 0 ? pt.DrawAngle : pt.Longitude; };
  // Ticks at the exact positions of the points, whatever the display switches say; the lines end
  // at the ticks' inner ends.
  const double tf = b.FromTickRatio * wheel_.radius(), tt = b.ToTickRatio * wheel_.radius();
  auto ticks = [&](const std::vector<RingPoint>& points, double r, double t, int width) {
    if (t <= 0) return;
    for (const RingPoint& pt : points) {
      p_.setPen(DesignPen(pt.RingEntry > 0 ? pt.OwnColour : PointColour(pt.Point), width));
      p_.drawLine(wheel_.At(angle_of(pt), r), wheel_.At(angle_of(pt), r - t));
    }
  };
  ticks(from, rf, tf, b.FromTickWidth);
  if (!same) ticks(to, rt, tt, b.ToTickWidth);
  if (!DisplayOptions().AspectLines()) return drawn;
  const double ef = rf - std::max(0.0, tf), et = rt - std::max(0.0, tt);

  const AspectSet& set = AspectTables().Active;
  const AspectFilterRecord& filter = AspectFilter();
  // Filters that pick the aspects themselves look at disabled aspects too; "one aspect" asks the
  // finder for that aspect alone.
  const bool picks = filter.Algorithm >= 4 && filter.Algorithm <= 6;
  AspectTestOptions options;
  options.Kind = std::clamp(orb_kind, 1, 3);
  options.IncludeDisabled = picks;
  options.OnlyAspect = filter.Algorithm == 5 ? filter.Aspect : 0;
  std::vector<PointPair> pattern_pairs;
  if (filter.Algorithm == 6) {
    int count = 0;
    std::vector<PatternPointPair> pairs;
    FindChartPatterns(from_slot, to_slot, filter.AspectPattern, count, pairs, true);
    for (int k = 0; k < count && k < static_cast<int>(pairs.size()); ++k)
      pattern_pairs.emplace_back(pairs[static_cast<std::size_t>(k)].P1, pairs[static_cast<std::size_t>(k)].P2);
  }
  const bool glyphs = DisplayOptions().AspectGlyphs();
  const QFont glyph_font = SymbolFont(FontPixels(8.25));
  const bool unidirectional = set.Header.Unidirectional != 0;
  auto find = [&](const RingPoint& a, const RingPoint& c, int slot_a, int slot_c) {
    if (a.RingEntry == 0 && c.RingEntry == 0) return FindAspectWithSet(set, slot_a, slot_c, a.Point, c.Point, options);
    // An extra-ring point is no point of the chart table: its aspect is found on the positions drawn.
    auto chart_position = [](const RingPoint& pt, int slot) {
      BodyPosition pos;
      pos.Longitude = pt.Longitude;
      if (pt.RingEntry == 0 && IsValidSlot(slot) && pt.Point >= 1 && pt.Point <= kMaxPoints)
        pos.LongitudeSpeed = ChartTable(slot).LongitudeSpeed[static_cast<std::size_t>(pt.Point)];
      return pos;
    };
    const int pa = a.RingEntry > 0 ? kExtraPointNumber : a.Point;
    const int pc = c.RingEntry > 0 ? kExtraPointNumber : c.Point;
    return FindAspectCore(set, false, pa, pc, chart_position(a, slot_a), chart_position(c, slot_c), options);
  };
  for (std::size_t i = 0; i < from.size(); ++i) {
    for (std::size_t j = same ? i + 1 : 0; j < to.size(); ++j) {
      const RingPoint& a = from[i];
      const RingPoint& c = to[j];
      AspectResult r = find(a, c, from_slot, to_slot);
      if (r.Code <= 0 && unidirectional) r = find(c, a, to_slot, from_slot);
      if (r.Code <= 0 || r.OrbAllowed == 0) continue;
      const AspectDefinition* def = set.At(r.Code);
      if (!def || def->ID == kParallelId || def->ID == kContraParallelId) continue;
      if (!def->Enabled && !picks) continue;
      const bool conjunction = std::fmod(def->Angle, 360.0) == 0.0;
      if (conjunction && !AspectHighlightOptions().DrawConjunction) continue;
      const float ratio = std::abs(r.Orb / r.OrbAllowed);
      const int p1 = a.RingEntry > 0 ? -static_cast<int>(i + 1) : a.Point;
      const int p2 = c.RingEntry > 0 ? -static_cast<int>(j + 1) : c.Point;
      if (IsAspectFilteredOut(filter, r.Code, r.Orb, ratio, r.Applying, pattern_pairs, p1, p2)) continue;
      std::uint32_t colour = def->Colour;
      if (def->ID >= 1 && def->ID <= 26 && ColourTables().AspectColours[static_cast<std::size_t>(def->ID)] != 0)
        colour = ColourTables().AspectColours[static_cast<std::size_t>(def->ID)];
      // The set's line style and the user's highlighting choose the pen; without highlighting,
      // closer aspects are drawn heavier.
      std::int16_t style = 0;
      std::int16_t base = static_cast<std::int16_t>(std::max(1, d_.LineWidth[static_cast<std::size_t>(b.FromCircle - 1)] - 1));
      std::int16_t hw = base;
      AspectHighlightStyle(AspectHighlightOptions(), r.Code, r.Orb, ratio, r.Partile, r.Applying, style, hw);
      double width = hw;
      if (AspectHighlightOptions().HighlightType == 0) width = base * (0.5 + 1.3 * (1.0 - std::min(1.0f, ratio)));
      QPen pen = DesignPen(colour, 1, style);
      pen.setWidthF(std::max(0.5, width * CurrentPageScales().PenScale));
      p_.setPen(pen);
      DrawnAspectLine line;
      line.FromPoint = a.RingEntry > 0 ? 0 : a.Point;
      line.ToPoint = c.RingEntry > 0 ? 0 : c.Point;
      line.FromEntry = a.RingEntry;
      line.ToEntry = c.RingEntry;
      line.AspectId = def->ID;
      line.From = wheel_.At(angle_of(a), ef);
      line.To = wheel_.At(angle_of(c), et);
      QString glyph;
      if (glyphs && !conjunction) {
        glyph = def->ID >= 1 && def->ID <= 26 ? GlyphText(Glyphs().Aspect(def->ID)) : QString();
        if (glyph.isEmpty() && def->Glyph != 0) glyph = GlyphText(std::string(1, static_cast<char>(def->Glyph)));
      }
      const QPointF delta = line.To - line.From;
      const double length = std::hypot(delta.x(), delta.y());
      // The gap: 0.045 of the radius either side of the middle; a line too short for it keeps
      // its glyph at the middle and no line.
      const double g = wheel_.radius() * 0.045 / std::max(3.0, length);
      QRectF glyph_box;
      QPointF baseline;
      if (!glyph.isEmpty()) {
        const QPointF middle = (line.From + line.To) / 2;
        const QRectF ink = QFontMetricsF(glyph_font).tightBoundingRect(glyph);
        baseline = QPointF(middle.x() - ink.center().x(), middle.y() - ink.center().y());
        glyph_box = ink.translated(baseline);
        // Lines that cross at their middles (oppositions through the centre) would pile their
        // glyphs up: a glyph that would cover one already drawn is left out, its line drawn whole.
        for (const DrawnAspectLine& other : drawn) {
          if (!other.GlyphBox.isEmpty() && other.GlyphBox.intersects(glyph_box)) glyph_box = QRectF();
        }
      }
      if (glyph_box.isEmpty()) {
        p_.drawLine(line.From, line.To);
      } else {
        if (g < 0.5) {
          p_.drawLine(line.From, line.From + delta * (0.5 - g));
          p_.drawLine(line.To - delta * (0.5 - g), line.To);
        }
        line.GlyphBox = glyph_box;
        p_.setFont(glyph_font);
        p_.setPen(DeviceQColor(colour));
        p_.drawText(baseline, glyph);
      }
      drawn.push_back(line);
    }
  }
  return drawn;
}

void WheelPainter::DrawChartPointer(int chart_slot, const std::vector<RingPoint>& points, double pointer,
                                    double dial_orb) {
  const double D = d_.DialDegrees > 0 ? d_.DialDegrees : 360.0;
  const int n = std::clamp<int>(d_.NumCircles, 1, kMaxDesignCircles);
  const double inner = wheel_.radius() * d_.Radius[static_cast<std::size_t>(n - 1)];
  const double r0 = inner * 0.97, r_erase = inner * 0.99;
  const double scale = 360.0 / D;
  const double a = scale * pointer;
  const QPointF c = wheel_.centre();
  p_.save();
  p_.setPen(Qt::NoPen);
  p_.setBrush(ToQColor(PageOutput().OutputBackColour));
  p_.drawEllipse(c, r_erase, r_erase);
  const std::uint32_t tick_colour = static_cast<std::uint32_t>(d_.Zodiac(1, 1).TickColor);
  p_.setPen(DesignPen(tick_colour, 1));
  const QPointF tip = wheel_.At(a, r0);
  p_.drawLine(c - (tip - c), tip);
  p_.setBrush(DeviceQColor(0));
  QPolygonF head;
  head << tip << wheel_.At(a + 3, 0.8 * r0) << c + (tip - c) * 0.85 << wheel_.At(a - 3, 0.8 * r0);
  p_.drawPolygon(head);
  p_.drawEllipse(c, FontPixels(1.5), FontPixels(1.5));
  QPainterPath clip;
  clip.addEllipse(c, r0, r0);
  p_.setClipPath(clip);

  const double orb = std::min(15.0, D / 360.0 * dial_orb);
  const double half = D / 2;
  auto dist = [&](double m) { return std::fmod(std::fmod(m - pointer + half, D) + D, D) - half; };
  auto hit = [&](double m) { return std::abs(dist(m)) < orb; };
  std::vector<std::pair<int, double>> cands;
  for (const RingPoint& pt : points) cands.emplace_back(pt.Point, std::fmod(Norm360(pt.Longitude), D));
  const QFont font = SymbolFont(FontPixels(9.0));
  const QFontMetricsF fm(font);
  const double lh = fm.height();
  // A row is a text (the position, the points on the pointer) or a pair whose midpoint is on it:
  // the two glyphs in their point colours either side of a red stem, with the aspect between them
  // when there is a close one.
  struct Row {
    QString text;
    int p = -1, q = -1;
    QString aspect;
    QColor aspect_colour;
    bool Pair() const { return p >= 0; }
  };
  std::vector<Row> rows;
  const double pointer_shown = RoundForDisplay(pointer, true);
  const int whole = static_cast<int>(std::floor(pointer_shown));
  rows.push_back({QString::number(whole) + QChar(0x00B0) + MinuteText(pointer_shown)});
  QString hits;
  for (const auto& [pt, m] : cands)
    if (hit(m)) hits += (hits.isEmpty() ? "" : " ") + PointGlyph(pt);
  if (!hits.isEmpty()) rows.push_back({hits});
  const QPen red = DesignPen(0x0000FF, 1);
  const AspectSet& set = AspectTables().Active;
  const int orb_kind = IsValidSlot(chart_slot) ? OrbKindByChartType(ChartTable(chart_slot).Record.ChartType) : kOrbNatal;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    for (std::size_t k = i + 1; k < cands.size(); ++k) {
      const double mid = std::fmod((cands[i].second + cands[k].second) / 2, D);
      const QPointF at_i = wheel_.At(scale * cands[i].second, r0), at_k = wheel_.At(scale * cands[k].second, r0);
      bool found = false, listed = false;
      for (double m : {mid, std::fmod(mid + half, D)}) {
        if (!hit(m)) continue;
        found = true;
        p_.setPen(red);
        p_.drawLine(at_i, at_k);
        if (rows.size() < 20) {
          rows.push_back({QString(), cands[i].first, cands[k].first});
          listed = true;
        }
      }
      if (!found || !IsValidSlot(chart_slot)) continue;
      // A close aspect between the pair (not the conjunction) is drawn dotted through the centre.
      float orb_off = 0;
      bool applying = false;
      const int code = FindAspect(chart_slot, chart_slot, cands[i].first, cands[k].first, orb_kind, false, orb_off,
                                  applying);
      const AspectDefinition* def = code > 1 ? set.At(code) : nullptr;
      if (!def || !def->Enabled || std::abs(orb_off) > 1.0f) continue;
      std::uint32_t colour = def->Colour;
      if (def->ID >= 1 && def->ID <= 26 && ColourTables().AspectColours[static_cast<std::size_t>(def->ID)] != 0)
        colour = ColourTables().AspectColours[static_cast<std::size_t>(def->ID)];
      QPen dotted = DesignPen(colour, 1);
      dotted.setStyle(Qt::DotLine);
      p_.setPen(dotted);
      p_.drawPolyline(QPolygonF({at_i, c, at_k}));
      if (listed && def->ID >= 1 && def->ID <= 26) {
        rows.back().aspect = GlyphText(Glyphs().Aspect(def->ID));
        rows.back().aspect_colour = DeviceQColor(colour);
      }
    }
  }
  // The widths either side of a pair row's stem.
  const double w04 = std::round(0.4 * lh), w15 = std::round(1.5 * lh);
  // Two blanks either side of the stem, and never less than the tick needs.
  const double pad = std::max(2 * fm.horizontalAdvance(QChar(' ')), w04 + 2);
  auto left_width = [&](const Row& r) { return pad + fm.horizontalAdvance(PointGlyph(r.p)); };
  auto right_width = [&](const Row& r) {
    return pad + fm.horizontalAdvance(PointGlyph(r.q)) + (r.aspect.isEmpty() ? 0.0 : pad + fm.horizontalAdvance(r.aspect));
  };
  auto row_width = [&](const Row& r) { return r.Pair() ? left_width(r) + right_width(r) : fm.horizontalAdvance(r.text); };
  bool bar = false;
  // A pair row: the stem, its tick and (above the first pair) the bar in red, the glyphs beside it.
  auto draw_pair = [&](const Row& r, double stem_x, double y) {
    const double top = y - lh / 2;
    p_.setPen(red);
    p_.drawLine(QPointF(stem_x, top), QPointF(stem_x, top + lh));
    p_.drawLine(QPointF(stem_x - w04 - 1, y), QPointF(stem_x + w04, y));
    if (!bar) {
      p_.drawLine(QPointF(stem_x - w15 - 1, top), QPointF(stem_x + w15, top));
      bar = true;
    }
    const double wp = fm.horizontalAdvance(PointGlyph(r.p));
    CentredText(QPointF(stem_x - pad - wp / 2, y), PointGlyph(r.p), font, DeviceQColor(PointColour(r.p)));
    double x = stem_x + pad;
    const double wq = fm.horizontalAdvance(PointGlyph(r.q));
    CentredText(QPointF(x + wq / 2, y), PointGlyph(r.q), font, DeviceQColor(PointColour(r.q)));
    x += wq + pad;
    if (!r.aspect.isEmpty()) CentredText(QPointF(x + fm.horizontalAdvance(r.aspect) / 2, y), r.aspect, font, r.aspect_colour);
  };
  // The list hangs from just below the windows' dial panel (centred half the hub's radius above the
  // centre), one row under another on the wheel's vertical centre line. A row that would reach past
  // the hub's disk is left out, with those after it, rather than drawn cut off.
  const double panel = DialPanelHeight() * c_.pixels_per_point * 0.75;
  double y = c.y() + std::round(-r0 / 2 + panel / 2 + 5);
  const std::size_t first_box = text_boxes_.size();
  auto inside_disk = [&](double top, double width) {
    const double dx = width / 2, dy = std::max(std::abs(top - c.y()), std::abs(top + lh - c.y()));
    return dx * dx + dy * dy <= r0 * r0;
  };
  for (const Row& row : rows) {
    // The first pair row stands a pixel lower, its bar just clear of the text above.
    const double top = row.Pair() && !bar ? y + 1 : y;
    const double width = row.Pair() ? 2 * std::max(left_width(row), right_width(row)) : row_width(row);
    if (!inside_disk(top, width)) break;
    if (row.Pair()) draw_pair(row, c.x(), top + lh / 2);
    else CentredText(QPointF(c.x(), top + lh / 2), row.text, font, DeviceQColor(0));
    y = top + lh;
  }
  pointer_text_boxes_.assign(text_boxes_.begin() + static_cast<std::ptrdiff_t>(first_box), text_boxes_.end());
  pointer_line_ = QLineF(c - (tip - c), tip);
  p_.restore();
}

void WheelPainter::RedrawOuterCircle() {
  if (d_.Visible[0] == 0 || d_.NumCircles < 1) return;
  p_.setPen(DesignPen(static_cast<std::uint32_t>(d_.LineColor[0]), d_.LineWidth[0], d_.LineStyle[0]));
  p_.setBrush(Qt::NoBrush);
  const double r = CircleRadius(1);
  p_.drawEllipse(wheel_.centre(), r, r);
}

}  // namespace hy
