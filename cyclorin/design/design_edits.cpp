/*
 * Inserts, deletes and reorders the circles and charts of a design while keeping its cross
 * references in step. Circles are numbered from 1 at the rim inwards and other blocks refer to
 * them by number, so an edit shifts the per-circle arrays and then renumbers the references with
 * the same threshold. Charts run the other way, innermost planet ring first.
 */
#include "cyclorin/design/design_edits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace hy {
namespace {

// A number outside the array, such as the 0 of an unused ring, gives radius 0.
float CircleRadius(const WheelDesignRecord& d, int circle) {
  return circle >= 1 && circle <= kMaxDesignCircles ? d.Radius[static_cast<std::size_t>(circle - 1)] : 0.0f;
}

void CopyCircle(WheelDesignRecord& d, int from, int to) {
  const auto f = static_cast<std::size_t>(from - 1), t = static_cast<std::size_t>(to - 1);
  d.Radius[t] = d.Radius[f];
  d.Visible[t] = d.Visible[f];
  d.LineStyle[t] = d.LineStyle[f];
  d.LineWidth[t] = d.LineWidth[f];
  d.LineColor[t] = d.LineColor[f];
  d.FillCircle[t] = d.FillCircle[f];
  d.FillColor[t] = d.FillColor[f];
}

// Every circle reference of the charts in use and of the aspect lines.
void ForEachCircleRef(WheelDesignRecord& d, const std::function<void(std::int16_t&)>& f) {
  // Clamped so a bad count cannot index past the blocks; slots beyond NumCharts keep their
  // numbers.
  const int charts = std::clamp<int>(d.NumCharts, 0, kMaxDesignCharts);
  for (int c = 1; c <= charts; ++c) {
    for (int s = 1; s <= 2; ++s) {
      const std::size_t k = WheelDesignRecord::RingIndex(c, s);
      f(d.HouseLines[k].InnerCircle); f(d.HouseLines[k].OuterCircle);
      f(d.CuspAnnotation[k].InnerCircle); f(d.CuspAnnotation[k].OuterCircle);
      f(d.HouseNumbers[k].InnerCircle); f(d.HouseNumbers[k].OuterCircle);
      f(d.ZodiacDial[k].InnerCircle); f(d.ZodiacDial[k].OuterCircle);
    }
    const auto p = static_cast<std::size_t>(c - 1);
    f(d.Planets[p].InnerCircle); f(d.Planets[p].OuterCircle);
    f(d.ExtraRingPoints[p].InnerCircle); f(d.ExtraRingPoints[p].OuterCircle);
  }
  f(d.AspectLines.FromCircle);
  f(d.AspectLines.ToCircle);
}

double MidRadius(const WheelDesignRecord& d, const PlanetRingBlock& b) {
  return (CircleRadius(d, b.InnerCircle) + CircleRadius(d, b.OuterCircle)) / 2.0;
}

}  // namespace

void RenumberRefUp(int threshold, std::int16_t& ref) {
  if (ref >= threshold) ++ref;
}

// A reference to the deleted number itself falls to the one before it; 1 has none before it and
// stays.
void RenumberRefDown(int threshold, std::int16_t& ref) {
  if (ref >= threshold && ref != 1) --ref;
}

int AddCircleAtRadius(WheelDesignRecord& d, double distance, double wheel_radius, std::string& refusal) {
  refusal.clear();
  // A full record gives 0 with refusal left empty.
  if (d.NumCircles >= kMaxDesignCircles || d.NumCircles < 1) return 0;
  double ratio = wheel_radius > 0 ? distance / wheel_radius : 0.0;
  // A click beyond the rim is pulled in: 300 pixels on a 200-pixel wheel gives 1.5, which becomes
  // 0.999.
  if (ratio >= 1) ratio = 0.999;
  char buffer[16];
  // Rounded before the gap tests, so that the value tested is the value stored.
  std::snprintf(buffer, sizeof buffer, "%.3f", ratio);
  ratio = std::strtod(buffer, nullptr);
  // Circles keep at least 0.001 between neighbours, and the centre is no place for a circle.
  constexpr double kGap = 0.001 - 1e-6;
  if (ratio < kGap) {
    refusal = "A circle cannot be added at the centre of the wheel. Click at least 0.001 of the wheel's radius away "
              "from it.";
    return 0;
  }
  for (int i = 1; i <= d.NumCircles; ++i) {
    // kGap is a hair under 0.001, so float rounding does not refuse a radius exactly 0.001 away,
    // such as 0.999 beside 1.
    if (std::fabs(ratio - CircleRadius(d, i)) < kGap) {
      refusal = "A circle cannot be added there: it would lie on circle " + std::to_string(i) +
                ". Click at least 0.001 of the wheel's radius away from every circle.";
      return 0;
    }
  }
  // Starting at 2 keeps circle 1 as the rim. For 0.5 among radii 1, 0.9, 0.8 and 0.3 the search
  // stops at n = 4.
  int n = 2;
  while (n <= d.NumCircles && CircleRadius(d, n) >= ratio) ++n;
  // Goes from the last circle back to n, so none is overwritten before it has been copied.
  for (int i = d.NumCircles; i >= n; --i) CopyCircle(d, i, i + 1);
  const auto k = static_cast<std::size_t>(n - 1);
  d.Radius[k] = static_cast<float>(ratio);
  d.Visible[k] = -1;
  d.LineStyle[k] = 0;
  d.LineWidth[k] = 1;
  d.LineColor[k] = 0;
  d.FillCircle[k] = 0;
  d.FillColor[k] = 0x00FFFFFF;
  ++d.NumCircles;
  ForEachCircleRef(d, [n](std::int16_t& ref) { RenumberRefUp(n, ref); });
  return n;
}

void DeleteCircle(WheelDesignRecord& d, int n) {
  if (n < 2 || n > d.NumCircles || d.NumCircles <= 2) return;
  --d.NumCircles;
  // The count is already lowered, so i + 1 ends at the old last circle. Deleting 3 of 5 copies 4
  // to 3 and 5 to 4; references 3, 4 and 5 become 2, 3 and 4.
  for (int i = n; i <= d.NumCircles; ++i) CopyCircle(d, i + 1, i);
  ForEachCircleRef(d, [n](std::int16_t& ref) { RenumberRefDown(n, ref); });
}

bool AddChartBetweenCircles(WheelDesignRecord& d, int a, int b, std::string& refusal, bool& sorted) {
  refusal.clear();
  sorted = false;
  if (d.NumCharts >= kMaxDesignCharts) return false;
  // Makes a the circle with the smaller radius, whichever way round the caller passed them.
  if (CircleRadius(d, b) < CircleRadius(d, a)) std::swap(a, b);
  for (int c = 1; c <= d.NumCharts; ++c) {
    const PlanetRingBlock& p = d.Planets[static_cast<std::size_t>(c - 1)];
    if ((p.InnerCircle == a && p.OuterCircle == b) || (p.InnerCircle == b && p.OuterCircle == a)) {
      refusal = "There is already a chart between these two circles. You may need to add another circle first.";
      return false;
    }
  }
  ++d.NumCharts;
  PlanetRingBlock& p = d.Planets[static_cast<std::size_t>(d.NumCharts - 1)];
  p.InnerCircle = static_cast<std::int16_t>(a);
  p.OuterCircle = static_cast<std::int16_t>(b);
  p.GlyphPosition = 0.8f;
  p.DegreesPosition = 0.6f;
  p.SignPosition = 0.475f;
  p.MinutesPosition = 0.35f;
  p.RetroPosition = 0.15f;
  p.GlyphsFontSize = 12.75f;
  p.GlyphsBold = -1;
  p.GlyphsItalic = 0;
  p.DegreesFontSize = 9;
  p.DegreesBold = 0;
  p.SignsFontSize = 8.25f;
  p.MinutesFontSize = 8.25f;
  p.InnerTickLength = 0;
  p.OuterTickLength = 0;
  p.TickWidth = 2;
  PlanetRingBlock& extra = d.ExtraRingPoints[static_cast<std::size_t>(d.NumCharts - 1)];
  // Copied before SortCharts, which may put another ring in p's slot. Circles of 0 leave the extra
  // ring unused.
  extra = p;
  extra.InnerCircle = 0;
  extra.OuterCircle = 0;
  sorted = SortCharts(d);
  return true;
}

void DeleteSelectedWheelObject(WheelDesignRecord& d, int c) {
  if (c < 1 || c > d.NumCharts || d.NumCharts <= 1) return;
  --d.NumCharts;
  for (int i = c; i <= d.NumCharts; ++i) {
    d.Planets[static_cast<std::size_t>(i - 1)] = d.Planets[static_cast<std::size_t>(i)];
  }
  // Deleting chart 2 turns aspects from chart 3 to chart 1 into 2 to 1.
  RenumberRefDown(c, d.AspectLines.FromChart);
  RenumberRefDown(c, d.AspectLines.ToChart);
}

bool SortCharts(WheelDesignRecord& d) {
  bool moved = false;
  const int charts = std::clamp<int>(d.NumCharts, 0, kMaxDesignCharts);
  for (int i = 1; i <= charts; ++i) {
    double mid_i = MidRadius(d, d.Planets[static_cast<std::size_t>(i - 1)]);
    for (int j = i + 1; j <= charts; ++j) {
      const double mid_j = MidRadius(d, d.Planets[static_cast<std::size_t>(j - 1)]);
      // Strictly less, so rings with equal middles are not exchanged and a design already in order
      // reports no move.
      if (mid_j < mid_i) {
        std::swap(d.Planets[static_cast<std::size_t>(i - 1)], d.Planets[static_cast<std::size_t>(j - 1)]);
        mid_i = mid_j;
        moved = true;
      }
    }
  }
  return moved;
}

}  // namespace hy
