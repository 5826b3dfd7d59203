#include "halcyra/wheel/zodiac_ring.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"

namespace hy {
namespace {
// The zodiac type of a ring drawn in the sidereal zodiac.
constexpr int kSiderealRing = 2;

// Chaldean decanate rulers, Aries first: Mars, Sun, Venus, Mercury, Moon, Saturn, Jupiter in turn.
constexpr int kChaldean[7] = {7, 3, 6, 5, 1, 9, 8};
// Nakshatra rulers in the Vimshottari order: South Node (Ketu), Venus, Sun, Moon, Mars, North Node
// (Rahu), Jupiter, Saturn, Mercury.
constexpr int kNakshatraRulers[9] = {21, 6, 3, 1, 7, 20, 8, 9, 5};

double Sign0(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

struct Sector {
  double start = 0;  // circle angle where the division begins
  double end = 0;    // and ends (end > start)
  double glyph = 0;  // circle angle of its glyph
  double longitude = 0;  // zodiac longitude of its glyph, for the sign and nakshatra
  int ruler = 0;     // ruler code of dignity divisions
  int constellation = -1;
  // A constellation region labelled by a division: the sign the division's middle lies in, and the
  // sign its label shows (0: the sector's own).
  int division_sign = 0;
  int shown_sign = 0;
};

// The sign a sector names: a constellation its own (the one after Ophiuchus counted back by one;
// Ophiuchus, which names none, the sign its middle falls in), any other sector the sign of its
// middle.
int ShownSign(const Sector& s) {
  if (s.shown_sign > 0) return s.shown_sign;
  if (s.constellation >= 0 && s.constellation != 8) return s.constellation > 8 ? s.constellation : s.constellation + 1;
  return std::clamp(static_cast<int>(s.longitude / 30.0) + 1, 1, 12);
}

class RingPainter {
 public:
  RingPainter(QPainter& p, const WheelDesignRecord& d, const WheelProjector& wheel, const RingDrawContext& c)
      : p_(p), d_(d), wheel_(wheel), c_(c) {}

  void DrawRing(int chart, int ring);

 private:
  QColor Device(std::uint32_t colour) const { return ToQColor(c_.device_color ? c_.device_color(colour) : colour); }
  double Radius(int circle) const {
    if (circle < 1 || circle > kMaxDesignCircles) return 0;
    return wheel_.radius() * d_.Radius[static_cast<std::size_t>(circle - 1)];
  }
  void Line(double angle, double r_from, double r_to) {
    p_.drawLine(proj_.At(angle, r_from), proj_.At(angle, r_to));
  }
  void Text(const QString& text, const QFont& font, double angle, double r, bool rotated);
  std::vector<Sector> Sectors() const;
  std::vector<Sector> DivisionSectors() const;
  void FillSector(const Sector& s, const QColor& colour);

  QPainter& p_;
  const WheelDesignRecord& d_;
  const WheelProjector& wheel_;
  const RingDrawContext& c_;
  WheelProjector proj_;
  const ZodiacBlock* z_ = nullptr;
  double r1_ = 0, r2_ = 0, rb_ = 0, rf_ = 0;
  double steps_ = 360;  // Dial Degrees
};

void RingPainter::Text(const QString& text, const QFont& font, double angle, double r, bool rotated) {
  if (text.isEmpty()) return;
  const QPointF at = proj_.At(angle, r);
  const QFontMetricsF metrics(font, p_.device());
  const QRectF box = metrics.tightBoundingRect(text);
  p_.save();
  p_.setFont(font);
  p_.translate(at);
  // Rotated text stands along the radius with its top towards the outside of the wheel.
  if (rotated) p_.rotate(-(proj_.PageDegrees(angle) - 90.0));
  p_.drawText(QPointF(-box.center().x(), -box.center().y()), text);
  p_.restore();
}

std::vector<Sector> RingPainter::Sectors() const {
  std::vector<Sector> out;
  const double to_circle = 360.0 / steps_;
  if (z_->ZodiacType == 3) {
    if (!c_.constellation_starts) return out;
    const auto& b = *c_.constellation_starts;
    if (c_.constellations_by_division) {
      for (Sector s : DivisionSectors()) {
        const int sign = std::clamp(static_cast<int>(s.glyph / 30.0) + 1, 1, 12);
        // The region (from 0, Aries first) whose own sign is the one after `sign`: the boundaries
        // skip the region between Scorpius and Sagittarius, and the last division wraps to Aries.
        const int region = (sign < 8 ? sign : sign + 1) % 13;
        s.start = b[static_cast<std::size_t>(region)];
        s.end = b[static_cast<std::size_t>((region + 1) % 13)];
        s.glyph = NearMidpoint(s.start, s.end);
        if (s.end <= s.start) s.end += 360.0;
        s.constellation = region;
        s.division_sign = sign;
        s.shown_sign = sign % 12 + 1;
        out.push_back(s);
      }
      return out;
    }
    for (int k = 0; k < 13; ++k) {
      Sector s;
      s.start = b[static_cast<std::size_t>(k)];
      s.end = b[static_cast<std::size_t>((k + 1) % 13)];
      if (s.end <= s.start) s.end += 360.0;
      s.longitude = std::fmod(0.5 * (s.start + s.end), 360.0);
      s.glyph = s.longitude;
      s.constellation = k;
      out.push_back(s);
    }
    return out;
  }
  return DivisionSectors();
}

// The ring's divisions by its division interval, each with the place of its glyph.
std::vector<Sector> RingPainter::DivisionSectors() const {
  std::vector<Sector> out;
  const double to_circle = 360.0 / steps_;
  const int interval = z_->DivisionInterval;
  if (interval == 13) {
    for (int k = 0; k < 27; ++k) {
      Sector s;
      s.start = k * 360.0 / 27.0 * to_circle;
      s.end = (k + 1) * 360.0 / 27.0 * to_circle;
      s.longitude = (k + 0.5) * 360.0 / 27.0;
      s.glyph = s.longitude * to_circle;
      out.push_back(s);
    }
    return out;
  }
  if (interval == 351 || interval == 352) {
    if (!c_.dignity_code) return out;
    const int which = interval - 350;
    std::vector<int> starts;
    for (int deg = 0; deg < 360; ++deg) {
      if (c_.dignity_code(deg, which) != c_.dignity_code((deg + 359) % 360, which)) starts.push_back(deg);
    }
    if (starts.empty()) starts.push_back(0);
    for (std::size_t k = 0; k < starts.size() && k < 61; ++k) {
      Sector s;
      s.start = starts[k];
      s.end = k + 1 < starts.size() ? starts[k + 1] : starts[0] + 360.0;
      const int middle = static_cast<int>(std::floor(s.start + (s.end - s.start) / 2.0));
      s.longitude = std::fmod(middle, 360.0);
      s.glyph = s.longitude * to_circle;
      s.ruler = static_cast<unsigned char>(c_.dignity_code(static_cast<int>(s.start) % 360, which));
      s.start *= to_circle;
      s.end *= to_circle;
      out.push_back(s);
    }
    return out;
  }
  const int last = static_cast<int>(std::lrint(steps_ - 1.0));
  for (int i = 0; i <= last; i += interval) {
    Sector s;
    s.start = i * to_circle;
    s.end = std::min<double>(i + interval, steps_) * to_circle;
    const int g = i + interval / 2;
    s.glyph = g * to_circle;
    s.longitude = s.glyph;
    out.push_back(s);
  }
  return out;
}

void RingPainter::FillSector(const Sector& s, const QColor& colour) {
  const double lo = std::min(r1_, r2_);
  const double hi = std::max(r1_, r2_);
  const QPointF centre = proj_.centre();
  QPainterPath path;
  const QRectF outer(centre.x() - hi, centre.y() - hi, 2 * hi, 2 * hi);
  const QRectF inner(centre.x() - lo, centre.y() - lo, 2 * lo, 2 * lo);
  const double a0 = proj_.PageDegrees(s.start);
  const double span = s.end - s.start;
  path.arcMoveTo(outer, a0);
  path.arcTo(outer, a0, span);
  path.arcTo(inner, a0 + span, -span);
  path.closeSubpath();
  p_.fillPath(path, colour);
}

void RingPainter::DrawRing(int chart, int ring) {
  z_ = &d_.Zodiac(chart, ring);
  const ZodiacBlock& z = *z_;
  steps_ = d_.DialDegrees >= 1.0f && d_.DialDegrees <= 360.0f ? d_.DialDegrees : 360.0;
  // Nakshatras are divisions of the sidereal zodiac, whatever zodiac the design gives their ring: on
  // a tropical chart the ring turns by the chart's ayanamsa.
  const bool nakshatras = IsNakshatraRingText(z.GlyphType) || z.DivisionInterval == 13;
  const int zodiac_type = nakshatras && c_.nakshatras_sidereal ? kSiderealRing : z.ZodiacType;
  const double offset = c_.rotation_offset ? c_.rotation_offset(zodiac_type, chart) : 0.0;
  proj_ = WheelProjector(wheel_.centre(), wheel_.radius(), wheel_.start_angle() + offset);
  r1_ = Radius(z.InnerCircle);
  r2_ = Radius(z.OuterCircle);
  const double glyph_r = r1_ + (r2_ - r1_) * z.GlyphsPosition;
  const bool on_inner = z.TickOnInner != 0;
  rb_ = on_inner ? r1_ : r2_;
  rf_ = on_inner ? r2_ : r1_;
  const double span = rf_ - rb_;
  const double division_tick = span * z.DivisionTickRatio;
  const double large_tick = span * z.LargeTickRatio;
  const double small_tick = span * z.SmallTickRatio;
  const double tiny_tick = span * z.TinyTickRatio;
  const double to_circle = 360.0 / steps_;

  // A dial draws its division lines across the house-line ring as well.
  double h1 = 0, h2 = 0;
  if (d_.IsDial()) {
    const HouseLineBlock* h = &d_.HouseLines[WheelDesignRecord::RingIndex(chart, 1)];
    if (h->InnerCircle == 0 || h->OuterCircle == 0) h = &d_.HouseLines[WheelDesignRecord::RingIndex(1, 1)];
    if (h->InnerCircle != 0 && h->OuterCircle != 0) {
      h1 = Radius(h->InnerCircle);
      h2 = Radius(h->OuterCircle);
    }
  }

  const double scale = d_.DesignRadius > 0 ? wheel_.radius() / d_.DesignRadius : 1.0;
  const double glyph_px = std::max(1.0, z.GlyphsFontSize * c_.pixels_per_point * scale);
  QFont glyph_font = GlyphFont(10, z.GlyphsBold != 0, z.GlyphsItalic != 0);
  if (!FontManager().FontSmoothing()) glyph_font.setStyleStrategy(QFont::NoAntialias);
  glyph_font.setPixelSize(std::max(1, static_cast<int>(std::lrint(glyph_px))));
  if (z.GlyphWidening > 0 && std::fabs(z.GlyphWidening - 1.0f) > 0.001f) {
    glyph_font.setStretch(std::clamp(static_cast<int>(std::lrint(z.GlyphWidening * 100)), 1, 4000));
  }

  const std::vector<Sector> sectors = Sectors();
  const int type = z.GlyphType;
  const bool fills = z.FillSigns != 0 && c_.fill_allowed && c_.colour_output && type != 1;

  // Fills first, so that the lines and glyphs stand on them.
  if (fills && c_.fill_solid) {
    for (const Sector& s : sectors) {
      const int sign = ShownSign(s);
      const int nak = std::clamp(static_cast<int>(s.longitude * 27.0 / 360.0) + 1, 1, 27);
      const std::uint32_t colour = IsNakshatraRingText(type) ? NakshatraMgr().FillColor(nak)
                                                             : ColourTables().SignFillColours[static_cast<std::size_t>(sign)];
      FillSector(s, ToQColor(colour));  // fill colours stand as they are, on any background
    }
  }

  QPen pen(Device(static_cast<std::uint32_t>(z.TickColor)));
  pen.setWidthF(std::max(0.5, c_.pen_scale));
  pen.setCapStyle(Qt::FlatCap);
  p_.setPen(pen);
  p_.setBrush(Qt::NoBrush);

  // Division lines, reaching half a pen width past both circles so that they meet them cleanly.
  const double over = 0.5 * pen.widthF() * Sign0(division_tick);
  auto division_line = [&](double angle) {
    if (division_tick != 0) Line(angle, rb_ - over, rb_ + division_tick + over);
    if (h1 > 0 && h2 > 0) Line(angle, h1, h2);
  };
  if (z.ZodiacType == 3) {
    if (c_.constellation_starts)
      for (const double boundary : *c_.constellation_starts) division_line(boundary);
  } else {
    for (const Sector& s : sectors) division_line(s.start);
  }

  // Degree numbers at the division lines.
  if (type == 4 || type == 7) {
    const int interval = std::max<int>(1, z.DivisionInterval);
    const int last = static_cast<int>(std::lrint(steps_ - 1.0));
    p_.setPen(QPen(Device(0)));
    for (int i = 0; i <= last; i += interval) Text(QString::number(i), glyph_font, i * to_circle, glyph_r, type == 7);
    p_.setPen(pen);
  }

  // Glyphs or texts of the divisions.
  if (type != 1 && type != 4 && type != 7) {
    const bool rotated = type == 3 || type == 6 || type == 9 || type == 11 || type == 13 || type == 15;
    for (const Sector& s : sectors) {
      // A constellation takes the colour of the sign it shows, not of the sign its middle falls in.
      const int sign = ShownSign(s);
      const int nak = std::clamp(static_cast<int>(s.longitude * 27.0 / 360.0) + 1, 1, 27);
      int ruler = 0;
      const int decanate = std::clamp(static_cast<int>(s.longitude / 10.0) + 1, 1, 36);
      if (z.DivisionInterval == 10) {
        ruler = c_.decanate_ruler ? c_.decanate_ruler(decanate) : DecanateRuler(decanate);
      } else if (z.DivisionInterval == 13) {
        ruler = NakshatraRuler(nak);
      } else if (z.DivisionInterval == 351 || z.DivisionInterval == 352) {
        ruler = s.ruler;
      } else if (c_.sign_ruler) {
        ruler = c_.sign_ruler(s.division_sign > 0 ? s.division_sign : sign);
      } else {
        // Other divisions take the ruler of the decanate their glyph stands in.
        ruler = DecanateRuler(decanate);
      }
      std::uint32_t colour = 0;
      if (!fills) {
        if (type >= 8 && type <= 11) {
          colour = ruler >= 0 && ruler <= 100 ? ColourTables().PointColours[static_cast<std::size_t>(ruler)] : 0;
        } else if (IsNakshatraRingText(type)) {
          colour = NakshatraMgr().Color(nak);
        } else {
          colour = ColourTables().SignColours[static_cast<std::size_t>(sign)];
        }
      }
      p_.setPen(QPen(Device(colour)));
      QString text;
      QFont font = glyph_font;
      if (s.constellation == 8 && s.shown_sign == 0) {
        text = QString(QChar(0x26CE));  // Ophiuchus, the constellation without a sign
      } else {
        const int shown_sign = sign;
        switch (type) {
          case 2: case 3: text = GlyphText(Glyphs().Sign(shown_sign)); break;
          case 5: case 6: text = QString::fromStdString(SignAbbrevs()[static_cast<std::size_t>(shown_sign - 1)]); break;
          case 8: case 9: text = GlyphText(Glyphs().Point(ruler)); break;
          case 10: case 11: text = QString::fromStdString(PointAbbreviation(ruler)); break;
          case 12: case 13:
            text = NakshatraGlyphText(NakshatraMgr().Font(), NakshatraMgr().Code(nak));
            font = NakshatraMgr().CreateFontResource(10, 0, z.GlyphsBold != 0, z.GlyphsItalic != 0);
            font.setPixelSize(glyph_font.pixelSize());
            break;
          case 14: case 15: text = QString::fromStdString(NakshatraMgr().Abbr(nak)).trimmed(); break;
          default: break;
        }
      }
      Text(text, font, s.glyph, glyph_r, rotated);
    }
    p_.setPen(pen);
  }

  // The degree scale.
  const int last = static_cast<int>(std::lrint(steps_ - 1.0));
  for (int i = 0; i <= last; ++i) {
    const double a = i * to_circle;
    double tick = 0;
    if (i % z.LargeTickInterval == 0) {
      tick = large_tick;
    } else if (i % z.SmallTickInterval == 0) {
      tick = small_tick;
    }
    if (tick != 0) Line(a, rb_, rb_ + tick);
    if (z.TinyTickRatio > 0) {
      for (int t = 1; t < z.TinyTickFraction; ++t) {
        Line(a + (static_cast<double>(t) / z.TinyTickFraction) * to_circle, rb_, rb_ + tiny_tick);
      }
    }
  }
}

}  // namespace

bool IsNakshatraRingText(int glyph_type) { return glyph_type >= 12 && glyph_type <= 15; }

int DecanateRuler(int decanate) {
  if (decanate < 1 || decanate > 36) return 0;
  return kChaldean[(decanate - 1) % 7];
}

int NakshatraRuler(int nakshatra) {
  if (nakshatra < 1 || nakshatra > 27) return 0;
  return kNakshatraRulers[(nakshatra - 1) % 9];
}

Qt::PenStyle DesignPenStyle(int line_style) {
  switch (line_style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

void DrawZodiacRing(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                    const RingDrawContext& context) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  RingPainter rings(painter, design, wheel, context);
  const int charts = std::clamp<int>(design.NumCharts, 0, kMaxDesignCharts);
  for (int c = 1; c <= charts; ++c) {
    for (int j = 1; j <= 2; ++j) {
      const ZodiacBlock& z = design.Zodiac(c, j);
      // A chart's second ring is drawn only when its first one is there.
      if (z.InnerCircle == 0 || z.OuterCircle == 0) break;
      rings.DrawRing(c, j);
    }
  }
  painter.restore();
}

void DrawZodiacRingBlock(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel, int chart,
                         int ring, const RingDrawContext& context) {
  if (chart < 1 || chart > kMaxDesignCharts || ring < 1 || ring > 2) return;
  const ZodiacBlock& z = design.Zodiac(chart, ring);
  if (z.InnerCircle < 1 || z.OuterCircle < 1 || z.InnerCircle > kMaxDesignCircles || z.OuterCircle > kMaxDesignCircles)
    return;
  // A division or tick interval of 0 would never end the degree scale; such a block draws nothing.
  if (z.DivisionInterval < 1 || z.LargeTickInterval < 1 || z.SmallTickInterval < 1) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  RingPainter rings(painter, design, wheel, context);
  rings.DrawRing(chart, ring);
  painter.restore();
}

void DrawDesignCircles(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                       const RingDrawContext& context) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto device = [&context](std::int32_t c) {
    const auto colour = static_cast<std::uint32_t>(c);
    return ToQColor(context.device_color ? context.device_color(colour) : colour);
  };
  const int circles = std::clamp<int>(design.NumCircles, 0, kMaxDesignCircles);
  const QPointF centre = wheel.centre();
  // A white fill is the output's background; other fills take the device's fill colour.
  auto fill = [&context, &device](std::int32_t c) {
    const auto colour = static_cast<std::uint32_t>(c) & 0xFFFFFFu;
    if (colour == 0xFFFFFFu || !context.fill_color) return device(c);
    return ToQColor(context.fill_color(colour));
  };
  for (int i = 0; i < circles && context.colour_output; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (design.FillCircle[k] == 0 || design.Visible[k] == 0) continue;  // an invisible circle paints nothing
    const double r = wheel.radius() * design.Radius[k];
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill(design.FillColor[k]));
    painter.drawEllipse(centre, r, r);
  }
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < circles; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (design.Visible[k] == 0 || design.LineStyle[k] == 5) continue;
    QPen pen(device(design.LineColor[k]));
    pen.setStyle(DesignPenStyle(design.LineStyle[k]));
    pen.setWidthF(std::max(0.5, context.pen_scale * std::clamp<int>(design.LineWidth[k], 1, 5) *
                                    (design.ThinPrinterLines != 0 && context.device != 1 ? 0.5 : 1.0)));
    painter.setPen(pen);
    const double r = wheel.radius() * design.Radius[k];
    painter.drawEllipse(centre, r, r);
  }
  painter.restore();
}

void DrawCentreDisc(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                    const RingDrawContext& context) {
  const int n = std::clamp<int>(design.NumCircles, 0, kMaxDesignCircles);
  const AspectLineBlock& a = design.AspectLines;
  if (n < 1 || a.FromCircle == 0 || a.ToCircle == 0 || a.FromCircle == n || a.ToCircle == n) return;
  const auto k = static_cast<std::size_t>(n - 1);
  if (design.Visible[k] == 0 || design.FillCircle[k] == 0) return;
  auto device = [&context](std::int32_t c) {
    const auto colour = static_cast<std::uint32_t>(c);
    return ToQColor(context.device_color ? context.device_color(colour) : colour);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const auto fill = static_cast<std::uint32_t>(design.FillColor[k]) & 0xFFFFFFu;
  if (context.colour_output) {
    painter.setBrush(fill == 0xFFFFFFu || !context.fill_color ? device(design.FillColor[k]) : ToQColor(context.fill_color(fill)));
  } else {
    painter.setBrush(Qt::NoBrush);
  }
  if (design.LineStyle[k] == 5) {
    painter.setPen(Qt::NoPen);
  } else {
    QPen pen(device(design.LineColor[k]));
    pen.setStyle(DesignPenStyle(design.LineStyle[k]));
    pen.setWidthF(std::max(0.5, context.pen_scale * std::clamp<int>(design.LineWidth[k], 1, 5) *
                                    (design.ThinPrinterLines != 0 && context.device != 1 ? 0.5 : 1.0)));
    painter.setPen(pen);
  }
  const double r = wheel.radius() * design.Radius[k];
  painter.drawEllipse(wheel.centre(), r, r);
  painter.restore();
}

}  // namespace hy
