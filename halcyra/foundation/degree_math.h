#pragma once
// Numeric primitives shared by every calculation and display routine: floating modulo, angle
// normalisation, midpoints on the circle, trigonometry in degrees, spherical distance, and small
// integer, bit and comparison helpers. Angles are degrees unless a routine says radians.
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
double FMod(double a, double b);
// In [-m/2, m/2).
double SignedMod(double x, double m);
// In [0, 360).
double Norm360(double x);
// In [-180, 180).
double Norm180(double x);
// Midpoint on the shorter arc; for points 180 apart the one past the larger longitude.
double MidpointLong(double a, double b);
// Midpoint on the shorter arc of two longitudes in [0, 360); for points 180 apart the one at
// (a + b) / 2.
double NearMidpoint(double a, double b);

double SinD(double degrees);
double CosD(double degrees);
double TanD(double degrees);
double DegToRad(double degrees);
double RadToDeg(double radians);
// Radians; NotANumber outside -1..1.
double ArcSin(double x);
inline double ASin(double x) { return ArcSin(x); }
// Radians; NotANumber outside -1..1.
double ACos(double x);
// The angle of the point (x, y) in radians, in (-pi, pi]. Abscissa first.
double ATan2(double x, double y);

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
