/*
 * Paints a wheel design around a built-in sample chart, with measures that follow the picture's
 * size. DrawWheelPreview computes the sample chart and the scale, stores the pixel radius in the
 * design, then paints from back to front: background, circles, zodiac rings, house parts, aspect
 * lines and planet rings. The zodiac rings go through DrawZodiacRingPreview to the shared ring
 * drawing, while PreviewPainter draws the sample chart's parts from the design's blocks. Its
 * methods share one painter, centre, radius and font scale, and leave their last pen and font set,
 * so each step sets what it needs. Ring blocks name circles by number, and those numbers become
 * pixel radii before anything is placed.
 */
#include "cyclorin/design/wheel_preview.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "cyclorin/design/editor_tables.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/cusp_shapes.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {
namespace {

// Degrees of the first cusp and, unless the design fixes its own anchor, also the rotation of the
// wheel. Having both equal puts the first cusp at the wheel's zero angle.
constexpr double kSampleRotation = 12.75;
// Pixels per point at 96 dots per inch. Fonts are set in pixels, so 9 points become 12 pixels
// before scaling, whatever resolution the paint device reports.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The sample chart's points: (point number, offset from the first cusp).
constexpr std::array<std::pair<int, double>, 12> kSamplePoints = {{{1, 10},
                                                                    {3, 25},
                                                                    {5, 40},
                                                                    {6, 55},
                                                                    {7, 70},
                                                                    {8, 85},
                                                                    {9, 100},
                                                                    {10, 130},
                                                                    {11, 160},
                                                                    {12, 190},
                                                                    {20, 220},
                                                                    {13, 250}}};

// The sample positions in degrees. `point` and `longitude` run in parallel: entry k of one belongs
// to entry k of the other. Cusps are indexed by house number, so entry 0 stays unused.
struct SampleChart {
  double rotation = kSampleRotation;
  std::array<double, 13> cusp{};  // 1..12
  std::array<int, 12> point{};
  std::array<double, 12> longitude{};
};

// Cusps run from 12.75 in steps of 30 up to 342.75, so they stay below 360 without wrapping. A
// point with offset 100 lands at 112.75.
SampleChart MakeSampleChart(const WheelDesignRecord& d) {
  SampleChart s;
  for (int i = 1; i <= 12; ++i) s.cusp[static_cast<std::size_t>(i)] = kSampleRotation + 30.0 * (i - 1);
  for (std::size_t k = 0; k < kSamplePoints.size(); ++k) {
    s.point[k] = kSamplePoints[k].first;
    s.longitude[k] = FMod(kSampleRotation + kSamplePoints[k].second, 360.0);
  }
  // A fixed anchor turns only the picture; the cusps and points keep their longitudes, so their
  // signs and degree texts do not change.
  if (d.FixedAnchor != 0) s.rotation = d.AnchorDegrees;
  return s;
}

QColor Colour(std::uint32_t c) { return ToQColor(c); }

// Point numbers outside 0 to 100 come out black instead of reading beyond the colour table.
QColor PointColour(int point) {
  return point >= 0 && point <= 100 ? Colour(ColourTables().PointColours[static_cast<std::size_t>(point)]) : Qt::black;
}

// Signs count from 1, and the colour table is indexed by that same number without shifting.
QColor SignColour(int sign) {
  return sign >= 1 && sign <= 12 ? Colour(ColourTables().SignColours[static_cast<std::size_t>(sign)]) : Qt::black;
}

// Draws the sample chart's parts for one painter, design and scale. It keeps references to the
// painter and the design, so both must outlive it. Rotation is passed to the ring methods instead
// of stored, because each chart of a design is turned by its own angle.
class PreviewPainter {
 public:
  PreviewPainter(QPainter& p, const WheelDesignRecord& d, QPointF centre, double radius, double font_scale)
      : p_(p), d_(d), centre_(centre), R_(radius), scale_(font_scale) {}

  // Turns a circle number, counted from 1, into pixels. The design stores radii as fractions of
  // the wheel's radius: 0.8 with a wheel of 200 pixels gives 160. A number outside the design's
  // circles gives 0.
  double CircleR(int circle) const {
    if (circle < 1 || circle > kMaxDesignCircles) return 0;
    return R_ * d_.Radius[static_cast<std::size_t>(circle - 1)];
  }
  // Builds the projector anew with the given rotation, so that charts turned differently can share
  // the centre and radius.
  QPointF At(double angle, double r, double rotation) const {
    return WheelProjector(centre_, R_, rotation).At(angle, r);
  }
  QFont TextFont(double size, bool bold, bool italic = false) const {
    QFont f;
    f.setFamilies({WheelTextFamily()});
    // Qt accepts only pixel sizes above zero, so a very small picture still asks for one pixel. At
    // font scale 1, 11.25 points become 15 pixels.
    f.setPixelSize(std::max(1, static_cast<int>(std::lrint(ScaledFontSize(size, scale_) * kPixelsPerPoint))));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
  }
  // Sized by the same rule as TextFont, so glyphs and texts of equal point size keep their
  // proportion at any scale.
  QFont SymbolFont(double size, bool bold, bool italic = false) const {
    QFont f = GlyphFont(10, bold, italic);
    f.setPixelSize(std::max(1, static_cast<int>(std::lrint(ScaledFontSize(size, scale_) * kPixelsPerPoint))));
    return f;
  }
  // Text centred on a point; `measure` (when given) sets the box it is centred by.
  void Centred(const QString& text, const QFont& font, QPointF at, const QColor& colour,
               const QString& measure = QString()) {
    if (text.isEmpty()) return;
    const QFontMetricsF m(font, p_.device());
    const QString basis = measure.isEmpty() ? text : measure;
    const double w = m.horizontalAdvance(basis);
    p_.setFont(font);
    p_.setPen(colour);
    // drawText takes the left end of the baseline. Going up half the line height and down by the
    // ascent centres the line box, not the ink of the letters, on the point.
    p_.drawText(QPointF(at.x() - w / 2.0, at.y() - m.height() / 2.0 + m.ascent()), text);
  }
  void Line(QPointF a, QPointF b, const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    if (style == Qt::NoPen) return;
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setStyle(style);
    // A flat cap ends the line exactly at its end points, so tick lengths and the gaps left at the
    // circles do not depend on the pen's width.
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
    p_.drawLine(a, b);
  }
  // An arc of the circle of radius r around `c` from polar angle a1 to a2 (degrees, the wheel's
  // convention), counter-clockwise on the screen.
  void Arc(QPointF c, double r, double a1, double a2) {
    if (r <= 0) return;
    const double span = FMod(a2 - a1, 360.0);
    p_.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(std::lrint((180.0 + a1) * 16)),
               static_cast<int>(std::lrint(span * 16)));
  }

  void HouseLines(const HouseLineBlock& b, const SampleChart& s, double rotation);
  void HouseNumbers(const HouseNumberBlock& b, const SampleChart& s, double rotation);
  void CuspAnnotation(const CuspBlock& b, const HouseLineBlock& lines, const SampleChart& s, double rotation);
  void AspectLines(const SampleChart& s);
  void PlanetRing(const PlanetRingBlock& b, const SampleChart& s, double rotation, bool extra);

 private:
  void CuspShape(const CuspBlock& b, const SampleChart& s, double r_in, double r_out, double rotation);

  QPainter& p_;
  const WheelDesignRecord& d_;
  QPointF centre_;
  // The wheel's radius in pixels. Circle radii, arrow lengths and the ticks of cusp rings are
  // fractions of it.
  double R_;
  double scale_;
};

// A ring block counts as used only when both its circles are numbered from 1 up; a 0 in either
// switches the whole block off.
bool InUse(int inner, int outer) { return inner >= 1 && outer >= 1; }

// Draws the twelve cusp lines between the block's two circles. Houses 1, 4, 7 and 10 take the
// angular pen, the others the second one, and cusps 1 and 10 can carry an arrowhead at the outer
// circle.
void PreviewPainter::HouseLines(const HouseLineBlock& b, const SampleChart& s, double rotation) {
  if (!InUse(b.InnerCircle, b.OuterCircle)) return;
  const double r_in = CircleR(b.InnerCircle), r_out = CircleR(b.OuterCircle);
  for (int h = 1; h <= 12; ++h) {
    const bool angular = h == 1 || h == 4 || h == 7 || h == 10;
    const int width = std::clamp<int>(angular ? b.AngularLineWidth : b.OtherLineWidth, 1, 5);
    const QColor colour = Colour(static_cast<std::uint32_t>(angular ? b.AngularLineColor : b.OtherLineColor));
    const Qt::PenStyle style = DesignPenStyle(angular ? b.AngularLineStyle : b.OtherLineStyle);
    // Each line stops short of both circles by half its width, rounded down: widths 1, 3 and 5
    // leave 0, 1 and 2 pixels.
    const double half = std::floor(width / 2.0);
    const double cusp = s.cusp[static_cast<std::size_t>(h)];
    const bool arrow = (h == 1 && b.ArrowOn1st != 0) || (h == 10 && b.ArrowOn10th != 0);
    // With an arrow the line ends under the head, short of the tip but beyond the notch, so no gap
    // shows. With R 200, outer circle 160, arrow length 0.1 and line width 1, the line ends at 152
    // while the notch is at 144.
    const double end = arrow ? r_out * (1 - b.ArrowLength * 0.5) - half : r_out - half;
    Line(At(cusp, r_in + half, rotation), At(cusp, end, rotation), colour, width, style);
    if (arrow) {
      // ArrowWidth is an angle in radians to either side of the cusp; At takes degrees.
      const double w = b.ArrowWidth * 180.0 / std::numbers::pi;
      const double a = R_ * b.ArrowLength;
      QPolygonF head;
      // A four-cornered head: tip on the outer circle, two back corners at the full arrow length,
      // and the notch between them at 0.8 of it.
      head << At(cusp, r_out, rotation) << At(cusp + w, r_out - a, rotation) << At(cusp, r_out - 0.8 * a, rotation)
           << At(cusp - w, r_out - a, rotation);
      p_.setPen(QPen(colour, 1));
      p_.setBrush(colour);
      p_.drawPolygon(head);
      // The brush is cleared because shapes drawn later with this painter would otherwise be
      // filled with the line colour.
      p_.setBrush(Qt::NoBrush);
    }
  }
}

void PreviewPainter::HouseNumbers(const HouseNumberBlock& b, const SampleChart& s, double rotation) {
  if (!InUse(b.InnerCircle, b.OuterCircle)) return;
  const double r_in = CircleR(b.InnerCircle), r_out = CircleR(b.OuterCircle);
  // PositionRatio 0 puts the numbers on the inner circle, 1 on the outer, 0.5 halfway.
  const double r = r_in + (r_out - r_in) * b.PositionRatio;
  const QFont font = TextFont(b.NumbersFontSize, b.NumbersBold != 0);
  // Six houses are enough, since the sample's houses are equal and the opposite one lies exactly
  // across the centre. This also keeps h + 1 within the cusp array. House 1 sits at 27.75, midway
  // between 12.75 and 42.75, and house 7 is its mirror point.
  for (int h = 1; h <= 6; ++h) {
    const double mid = NearMidpoint(s.cusp[static_cast<std::size_t>(h)], s.cusp[static_cast<std::size_t>(h + 1)]);
    const QPointF at = At(mid, r, rotation);
    Centred(QString::number(h), font, at, Qt::black);
    Centred(QString::number(h + 6), font, 2 * centre_ - at, Qt::black);
  }
}

// Writes sign, degrees and minutes at the cusps, then draws the cusp shapes and the ticks. `lines`
// supplies only the pens of the ticks; the block itself has the texts, the shape and the tick
// lengths.
void PreviewPainter::CuspAnnotation(const CuspBlock& b, const HouseLineBlock& lines, const SampleChart& s,
                                    double rotation) {
  if (!InUse(b.InnerCircle, b.OuterCircle)) return;
  const double r_in = CircleR(b.InnerCircle), r_out = CircleR(b.OuterCircle);
  const CuspTextPlaces places = CuspTextPlacesOf(b);
  const QFont sign_font = b.GlyphsVisible == 1 ? TextFont(b.GlyphsFontSize, b.GlyphsBold != 0, b.GlyphsItalic != 0)
                                               : SymbolFont(b.GlyphsFontSize, b.GlyphsBold != 0, b.GlyphsItalic != 0);
  const QFont degree_font = TextFont(b.DegreesFontSize, b.DegreesBold != 0);
  const QFont minute_font = TextFont(b.MinutesFontSize, b.MinutesBold != 0);
  const QString degree_mark = GlyphText(Glyphs().Degree());
  const QString minute_mark = QString::fromStdString(Glyphs().Minute());
  const WheelProjector wheel(centre_, R_, rotation);
  // Measures with the same font metrics and device as Centred, so the room reserved for a text
  // matches what is drawn.
  auto size_of = [this](const QString& text, const QFont& font) {
    if (text.isEmpty()) return QSizeF();
    const QFontMetricsF m(font, p_.device());
    return QSizeF(m.horizontalAdvance(text), m.height());
  };
  // Each round handles a cusp and the one opposite it. They share degrees and minutes because they
  // lie 180 degrees apart; only the sign differs.
  for (int h = 1; h <= 6; ++h) {
    const double cusp = s.cusp[static_cast<std::size_t>(h)];
    const int sign = static_cast<int>(cusp / 30.0) + 1;
    const int degrees = static_cast<int>(std::floor(cusp)) % 30;
    // The small addition keeps a fraction just under a whole minute from being cut down to the
    // minute before. A cusp at 12.75 gives sign 1, 12 degrees and 45 minutes.
    const int minutes = static_cast<int>((cusp - std::floor(cusp) + 0.0001) * 60.0);
    const QString degree_text =
        b.DegreesVisible != 0 ? QString("%1").arg(degrees, 2, 10, QChar('0')) + degree_mark : QString();
    const QString minute_text =
        b.MinutesVisible != 0 ? QString("%1").arg(minutes, 2, 10, QChar('0')) + minute_mark : QString();
    for (int opposite = 0; opposite <= 1; ++opposite) {
      // Steps six signs on and wraps within 1 to 12: sign 1 gives 7, sign 6 gives 12, sign 7 would
      // give 1.
      const int shown_sign = opposite ? (sign + 5) % 12 + 1 : sign;
      QString sign_text;
      if (b.GlyphsVisible != 0)
        sign_text = b.GlyphsVisible == -1 ? GlyphText(SignGlyphChars(shown_sign))
                                          : QString::fromStdString(SignAbbreviations(shown_sign));
      // The pages' own placement, so that a narrow ring reads the same here as on the page.
      const CuspTextCentres at = PlaceCuspTexts(
          wheel, places, cusp + 180.0 * opposite, r_in, r_out,
          {size_of(sign_text, sign_font), size_of(degree_text, degree_font), size_of(minute_text, minute_font)},
          opposite != 0, ScaledFontSize(2.0, scale_) * kPixelsPerPoint);
      // Only the sign takes its own colour. Texts switched off are empty here, and Centred skips
      // them.
      Centred(sign_text, sign_font, at.Sign, SignColour(shown_sign));
      Centred(degree_text, degree_font, at.Degrees, Qt::black);
      Centred(minute_text, minute_font, at.Minutes, Qt::black);
    }
  }
  // The texts leave their colour in the pen, so it is set back to black before the shapes are
  // drawn.
  p_.setPen(QPen(Qt::black, 1));
  CuspShape(b, s, r_in, r_out, rotation);
  // Cusp ticks, in the first chart's house-line pens.
  for (int inner = 1; inner >= 0; --inner) {
    const double length = inner ? b.InnerTickLength : b.OuterTickLength;
    if (length <= 0) continue;
    const double from = inner ? r_in : r_out;
    // Inner ticks grow outwards from the inner circle and outer ticks inwards from the outer one.
    // Their length is a fraction of the wheel's radius, not of the ring's width: 0.05 of 200
    // pixels gives 10.
    const double to = inner ? r_in + R_ * length : r_out - R_ * length;
    for (int h = 1; h <= 12; ++h) {
      const bool angular = h == 1 || h == 4 || h == 7 || h == 10;
      Line(At(s.cusp[static_cast<std::size_t>(h)], from, rotation), At(s.cusp[static_cast<std::size_t>(h)], to, rotation),
           Colour(static_cast<std::uint32_t>(angular ? lines.AngularLineColor : lines.OtherLineColor)),
           std::clamp<int>(angular ? lines.AngularLineWidth : lines.OtherLineWidth, 1, 5),
           DesignPenStyle(angular ? lines.AngularLineStyle : lines.OtherLineStyle));
    }
  }
}

void PreviewPainter::CuspShape(const CuspBlock& b, const SampleChart& s, double r_in, double r_out, double rotation) {
  // The main program's own cusp decorations, so that the editor and the pages agree.
  DrawCuspShapes(p_, WheelProjector(centre_, R_, rotation), b.CuspStyle, s.cusp, r_in, r_out);
}

// Draws five sample aspects from the first sample point, after optional ticks for all twelve
// points. It uses the sample's own rotation, so the lines meet the planets of the house anchor
// chart, not those of the charts turned away from it.
void PreviewPainter::AspectLines(const SampleChart& s) {
  const AspectLineBlock& b = d_.AspectLines;
  if (b.FromCircle < 1) return;
  const double r1 = CircleR(b.FromCircle);
  // ToCircle 0 means that the lines end on the circle they start from.
  const double r2 = b.ToCircle == 0 ? r1 : CircleR(b.ToCircle);
  double start = r1;
  if (b.FromTickRatio > 0) {
    // The ticks run inwards, and the aspect lines begin at their inner end instead of on the
    // circle.
    start = r1 - R_ * b.FromTickRatio;
    for (std::size_t k = 0; k < s.point.size(); ++k) {
      Line(At(s.longitude[k], r1, s.rotation), At(s.longitude[k], start, s.rotation), PointColour(s.point[k]),
           std::clamp<int>(b.FromTickWidth, 1, 5));
    }
  }
  // The numbers are places in the sample list, counted from 1, not point numbers. Measured from
  // the first point they lie 45, 120, 180, 150 and 90 degrees away: place 4 has offset 55 against
  // 10.
  const std::array<std::pair<int, QColor>, 5> aspects = {{{4, QColor(255, 0, 0)},
                                                          {8, QColor(0, 0, 255)},
                                                          {10, QColor(255, 0, 0)},
                                                          {9, QColor(0, 128, 0)},
                                                          {7, QColor(255, 0, 0)}}};
  for (const auto& [to, colour] : aspects) {
    Line(At(s.longitude[0], start, s.rotation), At(s.longitude[static_cast<std::size_t>(to - 1)], r2, s.rotation),
         colour, 1);
  }
}

// Draws one chart's planets, or its extra points when `extra` is set; both kinds share the block
// layout and differ only in the glyph text. A position of 0 or less hides that item, and the
// others are fractions of the way from the inner to the outer circle.
void PreviewPainter::PlanetRing(const PlanetRingBlock& b, const SampleChart& s, double rotation, bool extra) {
  if (!InUse(b.InnerCircle, b.OuterCircle)) return;
  const double r_in = CircleR(b.InnerCircle), r_out = CircleR(b.OuterCircle);
  auto radius = [&](double position) { return r_in + (r_out - r_in) * position; };
  const double p_glyph = radius(b.GlyphPosition), p_deg = radius(b.DegreesPosition), p_sign = radius(b.SignPosition),
               p_min = radius(b.MinutesPosition), p_retro = radius(b.RetroPosition);
  const QString degree_mark = GlyphText(Glyphs().Degree());
  const QString minute_mark = QString::fromStdString(Glyphs().Minute());
  for (std::size_t k = 0; k < s.point.size(); ++k) {
    const int n = s.point[k];
    const double lon = s.longitude[k];
    const QColor colour = PointColour(n);
    if (b.GlyphPosition > 0) {
      QString text;
      QFont font;
      if (extra) {
        // The letter of the point's own number (point 1 "A", point 3 "C"), not of its place
        // among the sample points.
        text = QString(QChar('A' - 1 + n)) + (b.GlyphsAsText != 0 ? "aa" : "");
        font = TextFont(b.GlyphsFontSize, b.GlyphsBold != 0, b.GlyphsItalic != 0);
      } else if (b.GlyphsAsText != 0) {
        // Padding around an abbreviation would count in its width and shift it off the planet's
        // line, so it is trimmed.
        text = QString::fromStdString(PointAbbreviations(n)).trimmed();
        font = TextFont(b.GlyphsFontSize, b.GlyphsBold != 0, b.GlyphsItalic != 0);
      } else {
        text = GlyphText(Glyphs().Point(n));
        font = SymbolFont(b.GlyphsFontSize, b.GlyphsBold != 0, b.GlyphsItalic != 0);
      }
      Centred(text, font, At(lon, p_glyph, rotation), colour);
    }
    if (b.SignPosition > 0) {
      const int sign = static_cast<int>(lon / 30.0) + 1;
      const bool as_text = b.SignsAsText != 0;
      const QString text = as_text ? QString::fromStdString(SignAbbreviations(sign)) : GlyphText(SignGlyphChars(sign));
      Centred(text, as_text ? TextFont(b.SignsFontSize, false) : SymbolFont(b.SignsFontSize, false),
              At(lon, p_sign, rotation), SignColour(sign));
    }
    // On the half of the wheel from 90 to 270 degrees past the rotation, degrees and minutes trade
    // radii, which keeps the degrees to the left of the minutes on both sides. With rotation
    // 12.75, a point at 112.75 gives 10, below 180, so it swaps.
    const bool swap = d_.DegreesAlwaysOnLeft != 0 && FMod(lon - rotation - 90.0, 360.0) < 180.0;
    if (b.DegreesPosition > 0) {
      const double r = swap && p_min != 0 ? p_min : p_deg;
      const int degrees = static_cast<int>(std::floor(lon)) % 30;
      Centred(QString("%1").arg(degrees, 2, 10, QChar('0')) + degree_mark, TextFont(b.DegreesFontSize, b.DegreesBold != 0),
              At(lon, r, rotation), Qt::black);
    }
    if (b.MinutesPosition > 0) {
      const double r = swap && p_deg != 0 ? p_deg : p_min;
      // Rounded with the same small addition as the cusp minutes; the sample's longitudes all show
      // 45.
      const int minutes = static_cast<int>((lon - std::floor(lon) + 0.0001) * 60.0);
      Centred(QString("%1").arg(minutes, 2, 10, QChar('0')) + minute_mark, TextFont(b.MinutesFontSize, false),
              At(lon, r, rotation), Qt::black);
    }
    // Planet ticks are fractions of the ring's width, unlike cusp ticks: 0.25 of a ring from 100
    // to 140 pixels is 10 pixels.
    const double tick = std::fabs(r_out - r_in);
    if (b.InnerTickLength > 0) {
      Line(At(lon, r_in, rotation), At(lon, r_in + tick * b.InnerTickLength, rotation), colour,
           std::clamp<int>(b.TickWidth, 1, 5));
    }
    if (b.OuterTickLength > 0) {
      Line(At(lon, r_out, rotation), At(lon, r_out - tick * b.OuterTickLength, rotation), colour,
           std::clamp<int>(b.TickWidth, 1, 5));
    }
  }
  // A single retrograde sign stands beside the last sample point, drawn after the loop. It has no
  // font size of its own and takes that of the minutes.
  if (b.RetroPosition > 0) {
    Centred(GlyphText(Glyphs().Retrograde()), SymbolFont(b.MinutesFontSize, false),
            At(s.longitude[11], p_retro, rotation), Qt::red);
  }
}

}  // namespace

// A picture of 842 x 421 gives size 421, radius 206 and font scale 1. A negative side counts as 0;
// radius and font scale are then 0 too, and the font code must cope with that.
PreviewScale PreviewScaleFor(int width, int height) {
  PreviewScale s;
  s.Size = std::max(0, std::min(width, height));
  s.Radius = static_cast<int>(std::nearbyint(s.Size * 0.49));
  s.FontScale = s.Size / 421.0;
  return s;
}

// The limit looks at the size before scaling: 6 points become 6.75 at any scale, while 7 points at
// scale 2 become 14.
double ScaledFontSize(double size, double font_scale) { return size < 6.75 ? 6.75 : size * font_scale; }

void DrawZodiacRingPreview(QPainter& painter, const WheelDesignRecord& design, int chart, int set,
                           const WheelProjector& wheel, double font_scale) {
  // Lives only for this call, so the pointer to the constellation table and the ruler functions it
  // holds are needed no longer than the drawing itself.
  RingDrawContext context;
  // The ring drawing sizes its fonts by the design's radius; the preview's fonts follow its scale.
  context.pixels_per_point = kPixelsPerPoint * font_scale * (design.DesignRadius > 0 ? design.DesignRadius : 1) /
                             std::max(1.0, wheel.radius());
  context.constellation_starts = &ConstellationBoundaries();
  context.constellations_by_division = true;
  // Sidereal and constellation rings stand 26 degrees turned against the sample chart; any other
  // ring, nakshatras too, keeps the sample chart's zodiac.
  context.rotation_offset = [](int zodiac_type, int) { return zodiac_type == 2 || zodiac_type == 3 ? -26.0 : 0.0; };
  context.nakshatras_sidereal = false;
  // Ruler labels name the rulers of the first rulership set of rulers2.fil: a decanate's own, and on
  // any other division but nakshatras the ruler of the sign.
  context.decanate_ruler = [](int decanate) { return RulershipDecanateRuler(1, decanate); };
  // The 1 picks the same rulership set as for the decanates, so both kinds of label follow one
  // set.
  context.sign_ruler = [](int sign) { return RulershipSignRuler(1, sign); };
  DrawZodiacRingBlock(painter, design, wheel, chart, set, context);
}

// Paints the whole picture, and each step covers what lies below it. The design is not const
// because its radius field is written; the other fields are only read.
void DrawWheelPreview(QPainter& painter, WheelDesignRecord& design, int width, int height) {
  const SampleChart sample = MakeSampleChart(design);
  const PreviewScale scale = PreviewScaleFor(width, height);
  // Must come before the rings are drawn: DrawZodiacRingPreview divides by the wheel's radius and
  // multiplies by this field, and with both equal the ring fonts depend on the font scale alone.
  design.DesignRadius = static_cast<std::int16_t>(scale.Radius);
  const QPointF centre(width / 2.0, height / 2.0);
  const double R = scale.Radius;
  // Paired with the restore at the end, so the caller gets back its own pen, brush, font and
  // render hints.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, width, height), Qt::white);
  if (design.Reserved90 != 0 && design.NumCircles >= 1) {
    // "Fill Outside": everything around the outermost circle.
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, width, height));
    QPainterPath wheel;
    const double r = R * design.Radius[0];
    wheel.addEllipse(centre, r, r);
    // The picture's rectangle minus the disc of circle 1 is filled, so the colour never reaches
    // inside the wheel. Without a circle there is no edge to fill up to, hence the test on
    // NumCircles.
    painter.fillPath(outside.subtracted(wheel), ToQColor(static_cast<std::uint32_t>(design.Reserved92)));
  }
  // Circles and zodiac rings share the sample's rotation, whichever chart a ring belongs to; only
  // the chart parts below are turned separately.
  const WheelProjector wheel(centre, R, sample.rotation);
  DrawDesignCircles(painter, design, wheel);
  // Keeps a chart count out of range from indexing beyond the design's blocks, and draws at least
  // one chart.
  const int charts = std::clamp<int>(design.NumCharts, 1, kMaxDesignCharts);
  for (int c = 1; c <= charts; ++c) {
    for (int s = 1; s <= 2; ++s) DrawZodiacRingPreview(painter, design, c, s, wheel, scale.FontScale);
  }
  PreviewPainter p(painter, design, centre, R, scale.FontScale);
  // The house anchor chart keeps the sample's rotation, and each chart after it turns 35 degrees
  // more. With anchor chart 1 and rotation 12.75, chart 2 stands at 47.75 and chart 3 at 82.75. As
  // houses are 30 degrees wide, neighbouring charts' cusps end up 5 degrees apart instead of on
  // one line.
  auto chart_rotation = [&](int c) { return FMod(sample.rotation + (c - design.HouseAnchorChart) * 35.0, 360.0); };
  // Houses, cusps and aspect lines are drawn only for a full 360-degree wheel; a smaller dial
  // shows just its circles, its rings and the points.
  if (design.DialDegrees == 360.0f) {
    // The cusp ticks of all charts use the line pens of chart 1, set 1, even when a chart has
    // house lines of its own.
    const HouseLineBlock& first_lines = design.HouseLines[WheelDesignRecord::RingIndex(1, 1)];
    for (int c = 1; c <= charts; ++c) {
      for (int s = 1; s <= 2; ++s) {
        const std::size_t k = WheelDesignRecord::RingIndex(c, s);
        p.HouseLines(design.HouseLines[k], sample, chart_rotation(c));
        p.CuspAnnotation(design.CuspAnnotation[k], first_lines, sample, chart_rotation(c));
        p.HouseNumbers(design.HouseNumbers[k], sample, chart_rotation(c));
      }
    }
    p.AspectLines(sample);
  }
  // Planets come last, for wheels and dials alike, so their glyphs and texts stay on top of house
  // and aspect lines.
  for (int c = 1; c <= charts; ++c) {
    p.PlanetRing(design.Planets[static_cast<std::size_t>(c - 1)], sample, chart_rotation(c), false);
    p.PlanetRing(design.ExtraRingPoints[static_cast<std::size_t>(c - 1)], sample, chart_rotation(c), true);
  }
  painter.restore();
}

}  // namespace hy
