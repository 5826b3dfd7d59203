#pragma once
// Maps a zodiac longitude (or a dial's angle) and a radius onto the page: angle 0 lies to the left
// of the centre and angles grow counter-clockwise on the screen, turned by the wheel's start angle.
#include <QPointF>

namespace hy {

class WheelProjector {
 public:
  WheelProjector() = default;
  // `radius_px` is the wheel's outer radius in device units; `start_angle` the angle S at the left.
  WheelProjector(QPointF centre, double radius_px, double start_angle)
      : centre_(centre), radius_(radius_px), start_(start_angle) {}

  QPointF centre() const { return centre_; }
  double radius() const { return radius_; }
  double start_angle() const { return start_; }
  void set_start_angle(double s) { start_ = s; }

  // The point at angle A (degrees) and radius r in device units: X = -r cos(A - S), Y = r sin(A - S).
  QPointF At(double angle, double r) const;
  // The same with r a fraction of the outer radius.
  QPointF AtFraction(double angle, double fraction) const { return At(angle, fraction * radius_); }
  // The direction of angle A on the page in Qt's degrees (counter-clockwise from 3 o'clock, y up).
  double PageDegrees(double angle) const { return 180.0 + (angle - start_); }
  // The angle of a page point (inverse of At), 0 <= result < 360.
  double AngleOf(QPointF point) const;

 private:
  QPointF centre_;
  double radius_ = 1;
  double start_ = 0;
};

}  // namespace hy
