/*
 * Computes midpoints on the circle, distances and points on the sphere, and small index, bit,
 * comparison and fraction helpers. Results depend on the arguments alone; no state is kept between
 * calls. GreatCirclePoint works on unit vectors and turns the result back into angles through
 * ATan2, which takes the abscissa first. SphericalMidpoint is the same calculation at one half,
 * and ReduceFraction relies on IsDivisor.
 */
#include "halcyra/foundation/degree_math.h"

#include <cmath>
#include <utility>

namespace hy {

double NaNValue() { return std::numeric_limits<double>::quiet_NaN(); }

double MidpointLong(double a, double b) {
  const double a1 = Norm360(a);
  const double b1 = Norm360(b);
  if (std::fabs(b1 - a1) < 180.0) return (a1 + b1) / 2.0;
  // The shorter arc crosses 0, so one longitude is taken a turn further: 350 and 10 give 720 / 2 =
  // 360, hence 0. Points exactly 180 apart also come here, so 0 and 180 give 270.
  return Norm360((a1 + b1 + 360.0) / 2.0);
}

double NearMidpoint(double a, double b) {
  const double m = FMod((a + b) / 2.0, 360.0);
  // The plain mean is on the shorter arc only if it lies within 90 degrees of a. For 0 and 270 the
  // mean is 135, so the opposite point, 315, is returned.
  if (FMod(std::fabs(a - m), 360.0) <= 90.0) return m;
  return FMod(m + 180.0, 360.0);
}

double SphericalDistance(double lon1, double lat1, double lon2, double lat2) {
  const double c = CosD(lat1) * CosD(lat2) * CosD(lon1 - lon2) + SinD(lat1) * SinD(lat2);
  double d = RadToDeg(ACos(c));
  // The cosine formula loses precision (or leaves -1..1 by rounding) for close points.
  if (std::isnan(d) || d < 0.1666) {
    // Takes the short way across 0: from 359.95 to 0.05 the raw difference is -359.9, which
    // becomes 0.1.
    const double dlon = Norm180(lon2 - lon1);
    const double dlat = lat2 - lat1;
    const double m = (lat1 + lat2) / 2.0;
    // Close points are treated as a flat right triangle, with the longitude side shrunk by the
    // cosine of the mean latitude.
    const double ex = std::cos(DegToRad(m)) * DegToRad(dlon);
    const double ey = DegToRad(dlat);
    d = RadToDeg(std::sqrt(ex * ex + ey * ey));
  }
  return d;
}

void GreatCirclePoint(double lon1, double lat1, double lon2, double lat2, double f, double& lon, double& lat) {
  const double x1 = CosD(lat1) * CosD(lon1), y1 = CosD(lat1) * SinD(lon1), z1 = SinD(lat1);
  const double x2 = CosD(lat2) * CosD(lon2), y2 = CosD(lat2) * SinD(lon2), z2 = SinD(lat2);
  // The angle between the points from its sine and cosine, exact near 0 and 180 degrees.
  const double cx = y1 * z2 - z1 * y2, cy = z1 * x2 - x1 * z2, cz = x1 * y2 - y1 * x2;
  // For unit vectors the length of the cross product is the sine of the angle and the dot product
  // its cosine.
  const double sine = std::sqrt(cx * cx + cy * cy + cz * cz), cosine = x1 * x2 + y1 * y2 + z1 * z2;
  if (sine < 1e-12 && cosine > 0) {  // one and the same point: the ratio of sines has no value
    lon = lon1;
    lat = lat1;
    return;
  }
  double x, y, z;
  if (sine < 1e-12) {
    // Antipodes: every great circle joins them. Take the one along the first point's meridian,
    // leaving it northwards (from a pole, along the meridian 90 degrees on), so the answer is defined.
    double tx = -SinD(lat1) * CosD(lon1), ty = -SinD(lat1) * SinD(lon1), tz = CosD(lat1);
    if (std::fabs(CosD(lat1)) < 1e-12) {
      tx = -SinD(lon1);
      ty = CosD(lon1);
      tz = 0.0;
    }
    const double c = CosD(f * 180.0), s = SinD(f * 180.0);
    x = c * x1 + s * tx;
    y = c * y1 + s * ty;
    z = c * z1 + s * tz;
  } else {
    const double d = RadToDeg(std::atan2(sine, cosine));
    const double s = SinD(d);
    // The two weights put the sum on the unit sphere at f of the arc. For a quarter of 60 degrees
    // they are sin 45 / sin 60 and sin 15 / sin 60.
    const double a = SinD((1.0 - f) * d) / s;
    const double b = SinD(f * d) / s;
    x = a * x1 + b * x2;
    y = a * y1 + b * y2;
    z = a * z1 + b * z2;
  }
  lat = RadToDeg(ATan2(std::sqrt(x * x + y * y), z));
  lon = RadToDeg(ATan2(x, y));
}

void SphericalMidpoint(double lon1, double lat1, double lon2, double lat2, double& lon, double& lat) {
  GreatCirclePoint(lon1, lat1, lon2, lat2, 0.5, lon, lat);
}

void FillIndexArray(std::span<std::int16_t> index, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    if (i >= 0 && static_cast<std::size_t>(i) < index.size()) index[i] = static_cast<std::int16_t>(i);
  }
}

void FillIndexArrayLong(std::span<std::int32_t> index, std::int32_t first, std::int32_t count) {
  // The 64-bit counter keeps first + count from overflowing when the run ends near the 32-bit
  // limit.
  for (std::int64_t i = first; i < static_cast<std::int64_t>(first) + count; ++i) {
    if (i >= 0 && static_cast<std::size_t>(i) < index.size()) index[i] = static_cast<std::int32_t>(i);
  }
}

bool IsBitSet(int n, std::int32_t mask) {
  if (n < 1 || n > 31) return false;
  return (static_cast<std::uint32_t>(mask) >> (n - 1)) & 1u;
}

void SetBit(int n, std::int16_t& flags) {
  if (n < 1 || n > 16) return;
  // The work is done unsigned because bit 16 is the sign bit of the 16-bit flags.
  flags = static_cast<std::int16_t>(static_cast<std::uint16_t>(flags) | (1u << (n - 1)));
}

bool HasAllBits(std::int32_t value, std::int32_t mask) { return (value & mask) == mask; }

double ClampValue(double x, double lo, double hi) {
  if (x < lo) return lo;
  if (x <= hi) return x;
  return hi;
}

int LimitToRange(int n, int lo, int hi) { return (n >= lo && n <= hi) ? n : lo; }

float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
int MaxInt(int a, int b) { return a > b ? a : b; }
float MaxSng(float a, float b) { return a <= b ? b : a; }
float MinSng(float a, float b) { return a >= b ? b : a; }
void SwapInt(std::int16_t& a, std::int16_t& b) { std::swap(a, b); }
void SwapLong(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

bool IsDivisor(std::int32_t d, std::int32_t n) {
  if (d < 2 && n != 1) return false;
  if (d == 0) return false;
  return n % d == 0;
}

bool IsNonDivisorOf180(float x) {
  if (x == 0.0f) return true;
  const double q = 180.0 / static_cast<double>(x);
  return q != std::floor(q);
}

void ReduceFraction(std::int32_t num, std::int32_t den, std::int32_t& out_num, std::int32_t& out_den) {
  out_num = num;
  out_den = den;
  bool reduced = true;
  // The search starts again from 2 after each division: 12/18 becomes 6/9, then 2/3, where no
  // common divisor is left.
  while (reduced) {
    reduced = false;
    for (std::int32_t k = 2; k <= out_num; ++k) {
      if (IsDivisor(k, out_num) && IsDivisor(k, out_den)) {
        out_num /= k;
        out_den /= k;
        reduced = true;
        break;
      }
    }
  }
}

}  // namespace hy
