/*
 * Turns wheel angles into drawing coordinates and spreads crowded glyphs round the wheel so that
 * they don't overlap. Angles are in degrees and are measured from a reference angle that lies at
 * the left of the wheel. ExpandHouseSectors works in passes over one array of display longitudes:
 * place, push forward, pull back, relax, then derive cusp shifts. Each pass builds on the
 * positions left by the one before, so their order matters.
 */
#include "halcyra/wheel/wheel_geometry.h"

#include <algorithm>
#include <cmath>

namespace hy {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Rounding down, not towards zero, brings negative angles into the circle too: -30 gives 330.
double FMod360(double a) { return a - std::floor(a / 360.0) * 360.0; }

}  // namespace

// The minus sign puts the reference angle at the left: with radius 100 it gives (-100, 0), and 90
// degrees further on about (0, 100).
void PolarToXY(float angle, float reference, float radius, float& x, float& y) {
  const float radians = static_cast<float>((angle - reference) * kDegToRad);
  x = static_cast<float>(-radius * std::cos(radians));
  y = static_cast<float>(radius * std::sin(radians));
}

void PolarToXYLong(float angle, float reference, float radius, std::int32_t& x, std::int32_t& y) {
  float fx = 0, fy = 0;
  PolarToXY(angle, reference, radius, fx, fy);
  x = static_cast<std::int32_t>(std::nearbyint(fx));  // default rounding mode: halves to even
  y = static_cast<std::int32_t>(std::nearbyint(fy));
}

bool IsRightHalfOfWheel(float angle, float reference) {
  // True from 90 degrees past the reference up to but not including 270, which is where PolarToXY
  // gives a positive x.
  return FMod360(static_cast<double>(angle) - reference - 90.0) < 180.0;
}

// Returns a reference, so callers switch the mode by assigning to it. ExpandHouseSectors reads it
// once per call.
bool& EqualHouseDisplay() {
  static bool equal = false;
  return equal;
}

void ExpandHouseSectors(float min_spacing, double reference, const PointArray<double>& longitudes,
                        PointArray<double>& display_longitudes, const PointArray<std::int16_t>& point_list,
                        const PointArray<std::int16_t>& houses, int count, const HouseArray<double>& cusps,
                        HouseArray<float>& cusp_shifts, bool house_expansion) {
  const int n = std::min(count, kMaxPoints);
  // Without points, cusp_shifts is left as the caller passed it.
  if (n <= 0) return;
  float s = min_spacing;
  // Keeps the glyphs within one turn: 36 points allow at most 360 / 36 - 1 = 9 degrees each.
  if (360.0 / n - 1.0 < s) s = static_cast<float>(360.0 / n - 1.0);
  const bool equal = EqualHouseDisplay();

  auto house_of = [&](int p) {
    const int h = houses[static_cast<std::size_t>(p)];
    return h >= 1 && h <= 12 ? h : 1;  // a house outside 1..12 is the caller's error; stay in the arrays
  };
  auto point = [&](int k) { return static_cast<int>(point_list[static_cast<std::size_t>(k)]); };
  auto next_house = [](int h) { return h % 12 + 1; };

  std::array<double, 13> drawn{};
  for (int i = 1; i <= 12; ++i) drawn[i] = equal ? FMod360(cusps[1] + (i - 1) * 30.0) : cusps[i];
  std::array<int, 13> room{};
  std::array<int, 13> filled{};
  for (int i = 1; i <= 12; ++i) {
    room[i] = static_cast<std::int16_t>(std::floor(FMod360(drawn[next_house(i)] - drawn[i]) / s));
  }
  for (int k = 1; k <= n; ++k) {
    const int p = point(k);
    const int h = house_of(p);
    if (equal) {
      const double span = FMod360(cusps[next_house(h)] - cusps[h]);
      // Keeps the point's share of its house: 10 degrees into a 40-degree house is 0.25, drawn 7.5
      // degrees into the 30-degree sector.
      const double f = span > 0 ? FMod360(longitudes[p] - cusps[h]) / span : 0.0;
      display_longitudes[p] = f * 30.0 + FMod360(cusps[1] + (h - 1) * 30.0);
    } else {
      display_longitudes[p] = longitudes[p];
    }
    ++filled[h];
  }

  int start = 1;
  double best = 361;
  for (int k = 1; k <= n; ++k) {
    const double d = FMod360(display_longitudes[point(k)] - reference);
    if (d < best) {
      best = d;
      start = k;
    }
  }
  // Starts at the point that follows the reference most closely and wraps round, so walk(n) is the
  // one just before it. This relies on point_list being in order round the circle.
  auto walk = [&](int j) { return point((start + j - 2) % n + 1); };

  // Forward: each glyph at least s after the one before it, or after its own house's cusp.
  double edge = FMod360(drawn[1] - s / 2.0);
  int last_house = 1;
  for (int j = 1; j <= n; ++j) {
    const int p = walk(j);
    const int h = house_of(p);
    const double l = display_longitudes[p];
    if (h != last_house) edge = FMod360(drawn[h] - s / 2.0);
    double d = FMod360(l - edge);
    if (d > 180) d -= 360;
    if (static_cast<float>(d) < s) display_longitudes[p] = FMod360(display_longitudes[p] + (s - d));
    last_house = h;
    edge = display_longitudes[p];
  }
  // Backward: pull glyphs back from the next cusp where the house has room.
  edge = FMod360(drawn[1] + s / 2.0);
  last_house = 12;
  for (int j = n; j >= 1; --j) {
    const int p = walk(j);
    const int h = house_of(p);
    const double l = display_longitudes[p];
    if (h != last_house) edge = FMod360(drawn[next_house(h)] + s / 2.0);
    // In a house with more glyphs than room, pulling back would push the first ones out over its
    // own cusp.
    if (filled[h] <= room[h]) {
      double d = FMod360(edge - l);
      if (d > 180) d -= 360;
      if (static_cast<float>(d) < s) display_longitudes[p] = FMod360(display_longitudes[p] - (s - d));
    }
    last_house = h;
    edge = display_longitudes[p];
  }
  // Relax neighbours that still stand too close.
  for (int sweep = 0; sweep < 100; ++sweep) {
    bool changed = false;
    for (int k = 1; k <= n; ++k) {
      const int p1 = point(k);
      const int p2 = point(k % n + 1);
      double g = FMod360(display_longitudes[p2] - display_longitudes[p1]);
      // A gap of nearly a full turn means that p2 has slipped behind p1: with 10 points and s = 8,
      // a gap of 358 counts as -2, and both move 5 degrees apart.
      if (g > 360.0 - (n - 1) * s / 2.0) g -= 360.0;
      if (g < 0.99 * s) {
        changed = true;
        const double m = (s - g) / 2.0;
        display_longitudes[p1] = FMod360(display_longitudes[p1] - m);
        display_longitudes[p2] = FMod360(display_longitudes[p2] + m);
      }
    }
    if (!changed) break;
  }
  for (int i = 1; i <= 12; ++i) cusp_shifts[i] = 0;
  if (!house_expansion) return;
  for (int k = 1; k <= n; ++k) {
    const int p = point(k);
    const int h = house_of(p);
    const int nh = next_house(h);
    const double l = display_longitudes[p];
    // Signed distance from the cusp to the glyph's near side. With s = 8, a cusp at 100 and a
    // glyph at 101 it is -3, beyond the tolerance of 1.6, so the cusp moves back 3 degrees.
    const double a = FMod360(l - s / 2.0 - drawn[h] + 180.0) - 180.0;
    if (std::fabs(a) > 0.2 * s && static_cast<float>(a) < cusp_shifts[h]) cusp_shifts[h] = static_cast<float>(a);
    const double b = FMod360(l + s / 2.0 - drawn[nh] + 180.0) - 180.0;
    if (std::fabs(b) > 0.2 * s && static_cast<float>(b) > cusp_shifts[nh]) cusp_shifts[nh] = static_cast<float>(b);
  }
}

}  // namespace hy
