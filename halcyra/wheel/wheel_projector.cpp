/*
 * Turns wheel angles into page points and back, measuring both from the start angle, which lies at
 * the left of the centre.
 */
#include "halcyra/wheel/wheel_projector.h"

#include <cmath>
#include <numbers>

namespace hy {

QPointF WheelProjector::At(double angle, double r) const {
  const double a = (angle - start_) * std::numbers::pi / 180.0;
  return {centre_.x() - r * std::cos(a), centre_.y() + r * std::sin(a)};
}

double WheelProjector::AngleOf(QPointF point) const {
  const double dx = centre_.x() - point.x();
  const double dy = point.y() - centre_.y();
  double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi + start_;
  a = std::fmod(a, 360.0);
  // fmod keeps the sign, so -30 becomes 330 here.
  if (a < 0) a += 360.0;
  return a;
}

}  // namespace hy
