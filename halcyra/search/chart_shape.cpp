#include "halcyra/search/chart_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {

struct ShapePlanet {
  int Point = 0;
  double Longitude = 0.0;
};
using PlanetList = std::vector<ShapePlanet>;  // sorted by ascending longitude, index 0 first

struct HandleGroup {
  int First = 0;
  int Last = 0;
  int Size = 0;
};

constexpr int kConjunction = 1, kOpposition = 2, kTrine = 3;

bool IsShapePlanet(int point) {
  return point == 1 || point == 3 || (point >= 5 && point <= 12);
}

PlanetList GetShapePlanets(int slot) {
  const ChartSlot& s = ChartTable(slot);
  PlanetList list;
  for (int p = 1; p <= 50; ++p) {
    // A planet the engine could not calculate has no place in the spread.
    if (IsShapePlanet(p) && s.Longitude[static_cast<std::size_t>(p)] >= 0) {
      list.push_back({p, s.Longitude[static_cast<std::size_t>(p)]});
    }
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const ShapePlanet& a, const ShapePlanet& b) { return a.Longitude < b.Longitude; });
  return list;
}

int Prev(int i, int n) { return (i + n - 1) % n; }
int Next(int i, int n) { return (i + 1) % n; }

// gap[i]: the empty arc that planet i closes (from the planet before it).
std::vector<double> ComputeShapeGaps(const PlanetList& p) {
  const int n = static_cast<int>(p.size());
  std::vector<double> gaps(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    gaps[static_cast<std::size_t>(i)] = FMod(p[static_cast<std::size_t>(i)].Longitude -
                                                 p[static_cast<std::size_t>(Prev(i, n))].Longitude,
                                             360.0);
  }
  // A single planet, or all at one place, leaves the whole circle empty.
  if (n == 1) gaps[0] = 360.0;
  return gaps;
}

// The largest gap (the first of equal ones) and its index, leaving out index `except`.
double LargestShapeGap(const std::vector<double>& gaps, int except, int& index) {
  double best = 0.0;
  index = 0;
  for (int i = 0; i < static_cast<int>(gaps.size()); ++i) {
    if (i == except) continue;
    if (gaps[static_cast<std::size_t>(i)] > best) {
      best = gaps[static_cast<std::size_t>(i)];
      index = i;
    }
  }
  return best;
}

// The smallest arc holding k + 2 consecutive planets.
double SmallestGroupArc(const PlanetList& p, int k) {
  const int n = static_cast<int>(p.size());
  double best = 360.0;
  for (int i = 0; i < n; ++i) {
    const int j = ((i - k - 1) % n + n) % n;
    best = std::min(best, FMod(p[static_cast<std::size_t>(i)].Longitude - p[static_cast<std::size_t>(j)].Longitude,
                               360.0));
  }
  return best;
}

bool WideGapBefore(const std::vector<double>& gaps, int i) { return gaps[static_cast<std::size_t>(i)] > 60.0; }
bool WideGapAfter(const std::vector<double>& gaps, int i) {
  return gaps[static_cast<std::size_t>(Next(i, static_cast<int>(gaps.size())))] > 60.0;
}

int AspectBetween(int slot, int a, int b) {
  float orb = 0.0f;
  bool applying = false;
  return FindAspect(slot, slot, a, b, kOrbNatal, false, orb, applying);
}

// Whether the planets from P(s) forward to P(e) (all but the empty arc `gap` that P(s) closes)
// form a pattern of `span` degrees: no other empty arc over 90 degrees, and the occupied arc
// within the span, or within 30 degrees more with its two end planets in `aspect`.
bool FitsInArc(int slot, const PlanetList& p, int e, int s, double gap, double span, int aspect) {
  const std::vector<double> gaps = ComputeShapeGaps(p);
  int other = 0;
  if (static_cast<int>(p.size()) > 1 && LargestShapeGap(gaps, s, other) > 90.0) return false;
  const double occupied = 360.0 - gap;
  if (occupied <= span) return true;
  return occupied <= span + 30.0 &&
         AspectBetween(slot, p[static_cast<std::size_t>(e)].Point, p[static_cast<std::size_t>(s)].Point) == aspect;
}

bool IndexInRange(int i, int first, int last) {
  if (last < first) return i >= first || i <= last;
  return i >= first && i <= last;
}

// The candidate handles: lone planets, or conjunct pairs, with more than 60 degrees empty on both
// sides. A pair across 0 degrees of the zodiac (the last and the first planet) is one as well.
std::vector<HandleGroup> FindHandleGroups(int slot, const PlanetList& p) {
  const int n = static_cast<int>(p.size());
  const std::vector<double> gaps = ComputeShapeGaps(p);
  std::vector<HandleGroup> groups;
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (!WideGapAfter(gaps, i)) {
      start = i;
      break;
    }
  }
  int open = -1, size = 0;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (WideGapBefore(gaps, i)) {
      open = i;
      size = 0;
    }
    if (open >= 0) ++size;
    if (WideGapAfter(gaps, i) && open >= 0) {
      if (size == 1 ||
          (size == 2 && AspectBetween(slot, p[static_cast<std::size_t>(open)].Point,
                                      p[static_cast<std::size_t>(i)].Point) == kConjunction)) {
        groups.push_back({open, i, size});
      }
      open = -1;
      size = 0;
    }
  }
  return groups;
}

}  // namespace

ShapeTablesRecord& ShapeTables() {
  static ShapeTablesRecord tables;
  return tables;
}

void InitShapeNames() {
  ShapeTablesRecord& t = ShapeTables();
  t.ShapeNames = {"Unclassified", "Splash", "Bundle", "Bowl", "Locomotive", "Seesaw", "Sling", "Bucket", "Splay"};
  t.ShapeHasFocal = {false, false, false, true, true, false, true, true, false};
  t.ShapeFocalRole = {"", "", "", "Lead Planet", "Lead Planet", "", "Handle Planet", "Handle Planet", ""};
  for (int k = 0; k < kShapeCount; ++k) t.ShapeCodes[static_cast<std::size_t>(k)] = k;
  t.ShapeTablesReady = true;
}

int ShapeNameIndex(int code) {
  if (!ShapeTables().ShapeTablesReady) InitShapeNames();
  const auto& codes = ShapeTables().ShapeCodes;
  for (int k = 0; k < kShapeCount; ++k) {
    if (codes[static_cast<std::size_t>(k)] == code) return k;
  }
  return 0;
}

void ClassifyChartShape(int slot, ChartShape& result) {
  result = ChartShape{};
  if (!ShapeTables().ShapeTablesReady) InitShapeNames();
  const PlanetList p = GetShapePlanets(slot);
  const int n = static_cast<int>(p.size());
  if (n < 3) return;
  const std::vector<double> gaps = ComputeShapeGaps(p);
  int m = 0;
  const double big = LargestShapeGap(gaps, -1, m);

  // Evenly spread: no empty arc over 90 degrees. Six consecutive planets within less than 60
  // degrees make a Splash; otherwise the chart is a Splay.
  if (big <= 90.0) {
    result.Code = SmallestGroupArc(p, 4) < 60.0 ? kShapeSplash : kShapeSplay;
    return;
  }

  // One occupied arc.
  const int e = Prev(m, n);
  if (FitsInArc(slot, p, e, m, big, 120.0, kTrine)) {
    result.Code = kShapeBundle;
    return;
  }
  for (const auto& [span, aspect, code] : {std::tuple{180.0, kOpposition, kShapeBowl},
                                           std::tuple{240.0, kTrine, kShapeLocomotive}}) {
    if (FitsInArc(slot, p, e, m, big, span, aspect)) {
      result.Code = code;
      result.FocalCount = 1;
      result.Focal[1] = p[static_cast<std::size_t>(m)].Point;
      return;
    }
  }

  // Two occupied arcs of at least three planets each.
  int s = 0;
  const double big2 = LargestShapeGap(gaps, m, s);
  if (big > 60.0 && big2 > 60.0) {
    const int d = std::abs(s - m);
    if (d >= 3 && n - d >= 3) {
      result.Code = kShapeSeesaw;
      return;
    }
  }

  // A handle: the rest of the planets in one arc of a Bundle's or a Bowl's span.
  const std::vector<HandleGroup> groups = FindHandleGroups(slot, p);
  for (const HandleGroup& g : groups) {
    PlanetList rest;
    for (int i = 0; i < n; ++i) {
      if (!IndexInRange(i, g.First, g.Last)) rest.push_back(p[static_cast<std::size_t>(i)]);
    }
    if (rest.size() < 2) continue;
    const std::vector<double> rest_gaps = ComputeShapeGaps(rest);
    int mr = 0;
    const double big_r = LargestShapeGap(rest_gaps, -1, mr);
    const int er = Prev(mr, static_cast<int>(rest.size()));
    int code = kShapeUnclassified;
    if (FitsInArc(slot, rest, er, mr, big_r, 120.0, kTrine)) {
      if (groups.size() == 1) code = kShapeSling;
    } else if (FitsInArc(slot, rest, er, mr, big_r, 180.0, kOpposition)) {
      if (groups.size() == 1) code = kShapeBucket;
    }
    if (code != kShapeUnclassified) {
      result.Code = code;
      result.FocalCount = g.Size;
      result.Focal[1] = p[static_cast<std::size_t>(g.First)].Point;
      if (g.Size == 2) result.Focal[2] = p[static_cast<std::size_t>(Next(g.First, n))].Point;
      return;
    }
  }
}

}  // namespace hy
