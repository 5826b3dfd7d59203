#pragma once
// Numeric primitives shared by every calculation and display routine: floating modulo, angle
// normalisation, midpoints on the circle, trigonometry in degrees, spherical distance, and small
// integer, bit and comparison helpers. Angles are degrees unless a routine says radians.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace hy {

// Fixed at compile time, so that no routine can run before they are set.
inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double HalfPi = Pi / 2.0;
inline constexpr double DegToRadFactor = Pi / 180.0;
inline constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// A quiet not-a-number.
double NaNValue();

// a - floor(a / b) * b: in [0, b) for b > 0, negative a included.
inline double FMod(double a, double b) {
  const double r = a - std::floor(a / b) * b;
  // A tiny negative a rounds to exactly b; the result must stay below b.
  return (b > 0.0 && r >= b) ? r - b : r;
}
// In [-m/2, m/2).
inline double SignedMod(double x, double m) { return FMod(x + m / 2.0, m) - m / 2.0; }
// In [0, 360).
inline double Norm360(double x) {
  const double r = x - std::floor(x / 360.0) * 360.0;
  return r >= 360.0 ? r - 360.0 : r;  // -1e-15 would otherwise give 360
}
// In [-180, 180).
inline double Norm180(double x) {
  const double r = x - std::floor((x + 180.0) / 360.0) * 360.0;
  return r >= 180.0 ? r - 360.0 : r;
}
// Midpoint on the shorter arc; for points 180 apart the one past the larger longitude.
double MidpointLong(double a, double b);
// Midpoint on the shorter arc of two longitudes in [0, 360); for points 180 apart the one at
// (a + b) / 2.
double NearMidpoint(double a, double b);

inline double SinD(double degrees) { return std::sin(degrees * DegToRadFactor); }
inline double CosD(double degrees) { return std::cos(degrees * DegToRadFactor); }
inline double TanD(double degrees) { return std::tan(degrees * DegToRadFactor); }
inline double DegToRad(double degrees) { return degrees * DegToRadFactor; }
inline double RadToDeg(double radians) { return radians / DegToRadFactor; }
// Radians; NotANumber outside -1..1.
inline double ArcSin(double x) {
  if (!(std::fabs(x) <= 1.0)) return NotANumber;
  return std::asin(x);
}
inline double ASin(double x) { return ArcSin(x); }
// Radians; NotANumber outside -1..1.
inline double ACos(double x) { return HalfPi - ArcSin(x); }
// The angle of the point (x, y) in radians, in (-pi, pi]. Abscissa first.
inline double ATan2(double x, double y) {
  if (x == 0.0) return y > 0.0 ? HalfPi : (y < 0.0 ? -HalfPi : 0.0);
  const double t = std::atan(y / x);
  if (x < 0.0) return y >= 0.0 ? t + Pi : t - Pi;
  return t;
}

// Great-circle angle between two positions, degrees 0..180.
double SphericalDistance(double lon1, double lat1, double lon2, double lat2);
// The point at fraction f of the way from the first position to the second. Leaves the outputs
// unchanged when the great circle is undefined (antipodes, or mirror images across the equator on
// one meridian).
void GreatCirclePoint(double lon1, double lat1, double lon2, double lat2, double f, double& lon, double& lat);
void SphericalMidpoint(double lon1, double lat1, double lon2, double lat2, double& lon, double& lat);

// index[i] = i for i = first .. first + count - 1 (positions outside the array are skipped).
void FillIndexArray(std::span<std::int16_t> index, int first, int count);
void FillIndexArrayLong(std::span<std::int32_t> index, std::int32_t first, std::int32_t count);

// Bit numbers are 1-based: bit n has the value 2^(n-1).
bool IsBitSet(int n, std::int32_t mask);
void SetBit(int n, std::int16_t& flags);
bool HasAllBits(std::int32_t value, std::int32_t mask);

double ClampValue(double x, double lo, double hi);
// n when lo <= n <= hi, otherwise lo (not a clamp: a value above hi also gives lo).
int LimitToRange(int n, int lo, int hi);
// 0 when b is 0.
float SafeDivide(float a, float b);
int MaxInt(int a, int b);
float MaxSng(float a, float b);
float MinSng(float a, float b);
void SwapInt(std::int16_t& a, std::int16_t& b);
void SwapLong(std::int32_t& a, std::int32_t& b);

// Whether d divides n; d below 2 divides only n = 1 (and d = 0 divides nothing).
bool IsDivisor(std::int32_t d, std::int32_t n);
// True when 180 / x is not a whole number (also for x = 0).
bool IsNonDivisorOf180(float x);
// The fraction num/den in lowest terms; a numerator below 2 is left as it is.
void ReduceFraction(std::int32_t num, std::int32_t den, std::int32_t& out_num, std::int32_t& out_den);

}  // namespace hy
