#include "halcyra/wheel/cusp_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPolygonF>

#include "halcyra/foundation/degree_math.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"

namespace hy {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// An arc of the circle of radius r around c from angle a1 to a2 (degrees from the wheel's left,
// counter-clockwise on the page).
void Arc(QPainter& p, QPointF c, double r, double a1, double a2) {
  if (r <= 0) return;
  const double span = FMod(a2 - a1, 360.0);
  p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(std::lrint((180.0 + a1) * 16)),
            static_cast<int>(std::lrint(span * 16)));
}

QRectF BoxAt(QPointF centre, QSizeF size) {
  return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

bool Drawn(QSizeF size) { return size.width() > 0 && size.height() > 0; }

// True when no two of the drawn boxes come closer than `gap`.
bool StandApart(const CuspTextCentres& at, const CuspTextBoxes& boxes, double gap) {
  const std::array<std::pair<QPointF, QSizeF>, 3> all = {
      {{at.Sign, boxes.Sign}, {at.Degrees, boxes.Degrees}, {at.Minutes, boxes.Minutes}}};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (!Drawn(all[i].second) || !Drawn(all[j].second)) continue;
      const QRectF a = BoxAt(all[i].first, all[i].second).adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
      const QRectF b = BoxAt(all[j].first, all[j].second).adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
      if (a.intersects(b)) return false;
    }
  }
  return true;
}

}  // namespace

CuspTextCentres PlaceCuspTexts(const WheelProjector& wheel, const CuspTextPlaces& places, double angle, double r_in,
                               double r_out, const CuspTextBoxes& boxes, bool far_side, double gap) {
  const double w = r_out - r_in;
  const double turn = far_side ? -places.Offset : places.Offset;
  CuspTextCentres at{wheel.At(angle, r_in + w * places.Glyph), wheel.At(angle - turn, r_in + w * places.Degrees),
                     wheel.At(angle + turn, r_in + w * places.Minutes)};
  if (StandApart(at, boxes, gap)) return at;
  // Too narrow a ring: the texts go side by side along it. Each box's reach along the ring is its
  // extent in the direction of the ring's tangent there, so that texts at three o'clock (where the
  // ring runs upright) are spaced by their heights.
  const double r = std::max(1.0, r_in + w * places.Glyph);
  const double a = (angle - wheel.start_angle()) / kDegrees;
  const double tx = std::sin(a), ty = std::cos(a);
  auto reach = [&](QSizeF s) { return Drawn(s) ? (s.width() * std::abs(tx) + s.height() * std::abs(ty)) / 2 : 0.0; };
  // Degrees, sign, minutes read left to right: on the upper half longitudes grow leftwards.
  const double side = std::sin(a) < 0 ? -1.0 : 1.0;
  const double sign_reach = reach(boxes.Sign);
  // Spread a little wider each time until the chords between the texts clear them too.
  for (double spread = 1.0; spread < 3.0; spread *= 1.15) {
    const double to_deg = kDegrees / r * spread;
    // Without a sign the two numbers stand either side of the bare cusp.
    const double base = Drawn(boxes.Sign) ? sign_reach + gap : gap / 2;
    const double deg_step = base + reach(boxes.Degrees), min_step = base + reach(boxes.Minutes);
    at = {wheel.At(angle, r), wheel.At(angle - side * deg_step * to_deg, r), wheel.At(angle + side * min_step * to_deg, r)};
    if (StandApart(at, boxes, gap * 0.5)) break;
  }
  return at;
}

void DrawCuspShapes(QPainter& p, const WheelProjector& wheel, int cusp_style, const std::array<double, 13>& cusps,
                    double r_in, double r_out) {
  p.setBrush(Qt::NoBrush);
  const double rotation = wheel.start_angle();
  const QPointF centre = wheel.centre();
  auto at = [&wheel](double angle, double r) { return wheel.At(angle, r); };
  if (cusp_style == 2) {
    // Crystals: each as wide at 0.2 of the ring as 3 degrees are at 0.8, joined to the next by two bands.
    const double ra = r_in + 0.2 * (r_out - r_in), rb = r_in + 0.8 * (r_out - r_in);
    if (ra <= 0) return;
    std::array<QPolygonF, 13> crystals;
    for (int c = 1; c <= 12; ++c) {
      const double t = cusps[static_cast<std::size_t>(c)];
      QPolygonF poly;
      poly << at(t, r_in) << at(t - 3 * rb / ra, ra) << at(t - 3, rb) << at(t, r_out) << at(t + 3, rb)
           << at(t + 3 * rb / ra, ra);
      crystals[static_cast<std::size_t>(c)] = poly;
      p.drawPolygon(poly);
    }
    for (int c = 1; c <= 12; ++c) {
      const QPolygonF& now = crystals[static_cast<std::size_t>(c)];
      const QPolygonF& before = crystals[static_cast<std::size_t>(c == 1 ? 12 : c - 1)];
      p.drawLine(now[1], before[5]);
      p.drawLine(now[2], before[4]);
    }
  } else if (cusp_style == 3) {
    // Teardrops: a round end of a third of the ring by the inner circle, pointed at the outer one.
    const double rd = (r_out - r_in) / 3.0;
    if (rd <= 0) return;
    const double gamma = std::asin(std::clamp(rd / (r_in + rd), -1.0, 1.0)) * kDegrees;
    const double length = std::sqrt(std::max(0.0, (r_out - r_in) * (r_out - r_in) - rd * rd));
    const double delta = length > 0 ? std::asin(std::clamp(rd / length, -1.0, 1.0)) * kDegrees : 90.0;
    for (int c = 1; c <= 12; ++c) {
      const double cusp = cusps[static_cast<std::size_t>(c)];
      const double t = cusp - rotation;
      const QPointF drop = at(cusp, r_in + rd);
      Arc(p, drop, rd, t + 90 - delta, t - 90 + delta);
      const QPointF tip = at(cusp, r_out);
      for (double a : {t - 90 + delta, t + 90 - delta}) {
        const double ar = a / kDegrees;
        p.drawLine(QPointF(drop.x() - rd * std::cos(ar), drop.y() + rd * std::sin(ar)), tip);
      }
      const double next = cusps[static_cast<std::size_t>(c % 12 + 1)];
      Arc(p, centre, r_in + rd, cusp + gamma - rotation, next - gamma - rotation);
    }
  } else if (cusp_style == 4) {
    // Lotus petals: two arcs either side of each cusp, from the inner circle out to the outer one.
    if (r_out + r_in <= 0 || r_out <= 0) return;
    const double a = (r_out - r_in) * r_in / (r_out + r_in);
    const double bb = (r_out - r_in) * r_out / (r_out + r_in);
    const double alpha = std::asin(std::clamp(bb / r_out, -1.0, 1.0)) * kDegrees;
    const double beta = alpha / 2;
    for (int c = 1; c <= 12; ++c) {
      const double t = cusps[static_cast<std::size_t>(c)];
      const double c1 = t - alpha - rotation, c2 = t + alpha - rotation;
      Arc(p, at(t - alpha, r_in), a, c1 - 90 - beta, c1);
      Arc(p, at(t - alpha, r_out), bb, t + 90 - beta - rotation, c1 - 180);
      Arc(p, at(t + alpha, r_in), a, c2, c2 + 90 + beta);
      Arc(p, at(t + alpha, r_out), bb, c2 - 180, t - 90 - beta - rotation);
    }
  }
}

CuspTextPlaces CuspTextPlacesOf(const CuspBlock& ring) {
  CuspTextPlaces t;
  switch (ring.CuspStyle) {
    case 2: t = {0.5, 0.75, 0.25, 0}; break;
    case 3: t = {0.4, 0.65, 0.15, 0}; break;
    case 4: t = {0.2, 0.2, 0.2, 5}; break;
    default: break;
  }
  // Without the sign between them the degrees and minutes stand closer, or on the cusp when alone.
  if (ring.GlyphsVisible == 0) t.Offset = ring.DegreesVisible != 0 && ring.MinutesVisible != 0 ? t.Offset / 2 : 0;
  return t;
}

}  // namespace hy
