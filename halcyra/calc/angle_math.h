#pragma once
// Degree trigonometry and angle normalisation used by the calculation engine. Kept inline and in
// a namespace of their own so the engine's formulas read like the astronomy they implement.
#include <cmath>
#include <numbers>

namespace hy::calc_math {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// a - floor(a / b) * b: in [0, b) for b > 0, also for negative a.
inline double FMod(double a, double b) {
  double r = a - std::floor(a / b) * b;
  // Rounding can leave exactly b for a tiny negative a.
  return r >= b ? r - b : r;
}
inline double Norm360(double x) { return FMod(x, 360.0); }
// The angle difference in [-180, 180).
inline double Norm180(double x) { return x - std::floor((x + 180.0) / 360.0) * 360.0; }
inline double SignedMod(double x, double m) { return FMod(x + m / 2.0, m) - m / 2.0; }

inline double SinD(double d) { return std::sin(d * kDegToRad); }
inline double CosD(double d) { return std::cos(d * kDegToRad); }
inline double TanD(double d) { return std::tan(d * kDegToRad); }
inline double DegToRad(double d) { return d * kDegToRad; }
inline double RadToDeg(double r) { return r / kDegToRad; }

// Arcsine in radians; NaN outside [-1, 1].
inline double ArcSin(double x) {
  if (std::fabs(x) > 1.0) return std::nan("");
  return std::asin(x);
}
inline double ACos(double x) { return kHalfPi - ArcSin(x); }
// The angle of the point (x, y), abscissa first, in (-pi, pi].
inline double ATan2(double x, double y) {
  if (x == 0.0) return y > 0.0 ? kHalfPi : (y < 0.0 ? -kHalfPi : 0.0);
  double t = std::atan(y / x);
  if (x < 0.0) return y >= 0.0 ? t + kPi : t - kPi;
  return t;
}
// ATan2 in degrees taken in [0, 360).
inline double ATan2Deg360(double x, double y) {
  double d = RadToDeg(ATan2(x, y));
  return d < 0.0 ? d + 360.0 : d;
}

// Midpoint on the shorter arc of two longitudes in [0, 360).
inline double NearMidpoint(double a, double b) {
  double m = FMod((a + b) / 2.0, 360.0);
  return FMod(std::fabs(a - m), 360.0) <= 90.0 ? m : FMod(m + 180.0, 360.0);
}

// Sign 1..12 of a longitude.
inline int SignOfLongitude(double lon) { return static_cast<int>(Norm360(lon) / 30.0) + 1; }

}  // namespace hy::calc_math
