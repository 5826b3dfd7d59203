/*
 * Answers angle and orb questions from the shared aspect tables, and point separations from the
 * chart longitudes. NextAspectAngle walks AspectIndex, so its answer is only as current as that
 * index and the enabled count, while the two orb queries scan the definitions directly.
 * OrderedPointSeparation needs InitPointOrder to have run: the ranks start as zeros, and equal
 * ranks leave the argument order to decide.
 */
#include "halcyra/aspects/aspect_queries.h"

#include <algorithm>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/chart_table.h"

namespace hy {

void NextAspectAngle(float separation, int& index, int& code, float& target) {
  const AspectTablesState& t = AspectTables();
  // The enabled head of AspectIndex, sorted by angle ascending.
  const int enabled = std::min(t.EnabledAspectCount, static_cast<int>(t.AspectIndex.size()) - 1);
  index = 0;
  if (enabled < 1) return;
  auto angle_at = [&](int i) {
    const AspectDefinition* a = t.Active.At(t.AspectIndex[static_cast<std::size_t>(i)]);
    return a ? static_cast<float>(a->Angle) : 0.0f;
  };
  auto take = [&](int i, float value) {
    index = i;
    code = t.AspectIndex[static_cast<std::size_t>(i)];
    target = value;
  };
  // Below 180 the first larger angle wins. Past the largest, its mirror comes next: with 150 as
  // the largest, 160 leads to 360 - 150 = 210.
  if (separation < 180.0f) {
    for (int i = 1; i <= enabled; ++i)
      if (angle_at(i) > separation) return take(i, angle_at(i));
    return take(enabled, 360.0f - angle_at(enabled));
  }
  // The second half searches by what remains to 360: 200 leaves 160, the largest standard angle
  // not above it is 150, and the target is 210.
  const float rest = 360.0f - separation;
  for (int i = enabled; i >= 1; --i)
    if (angle_at(i) <= rest) return take(i, 360.0f - angle_at(i));
  take(1, angle_at(1));  // the next exact aspect lies past 360, counted from 0
}

double MaxAspectOrb(int kind) {
  double largest = 0.0;
  for (const AspectDefinition& a : AspectTables().Active.Aspects) {
    if (!a.Enabled) continue;
    for (int column = 0; column <= 1; ++column) {
      for (int direction = 0; direction <= 1; ++direction) largest = std::max(largest, a.OrbOf(kind, column, direction));
    }
  }
  return largest;
}

double NarrowestOrbWindow(int aspect, const std::string& set_name) {
  AspectSet own;
  const AspectSet* set = &AspectTables().Active;
  if (!set_name.empty()) {
    LoadStandardAspectSet(own);
    bool failed = false;
    ReadAspectSetFile(AspectSetFilePath(set_name), false, true, own, failed);
    if (failed) return 0.0;
    set = &own;
  }
  // 30 is also a ceiling: a window of 18 + 18 is still reported as 30.
  double narrowest = 30.0;
  for (int pos = 1; pos <= set->Count(); ++pos) {
    const AspectDefinition& a = *set->At(pos);
    // Positions start at 1, so 0 matches none; a position asked for by number counts even when
    // disabled.
    const bool considered = aspect < 0 ? a.Enabled : pos == aspect;
    if (!considered) continue;
    const double window = a.OrbOf(kOrbNatal, kOrbOther, kOrbApplying) + a.OrbOf(kOrbNatal, kOrbOther, kOrbSeparating);
    narrowest = std::min(narrowest, window);
  }
  return narrowest;
}

std::array<int, 51>& PointSpeedRank() {
  static std::array<int, 51> rank{};
  return rank;
}

void InitPointOrder() {
  static constexpr int kRank[51] = {
      0,  1,  6,  5,  2,  3,  4,  7,  14, 18, 20, 21, 22, 19, 8,  13, 11, 12, 10, 9,  17, 17, -1, -1, -1, -1, -1,
      23, 24, 25, 26, 27, 28, 29, 30, 31, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 15, 33, 32};
  auto& rank = PointSpeedRank();
  for (std::size_t p = 0; p < rank.size(); ++p) rank[p] = kRank[p];
}

double OrderedPointSeparation(int chart_a, int chart_b, int point_a, int point_b, bool fold) {
  auto rank_of = [](int p) { return p >= 1 && p <= 50 ? PointSpeedRank()[static_cast<std::size_t>(p)] : -1; };
  const double la = IsValidPointNumber(point_a) ? ChartTable(chart_a).Longitude[static_cast<std::size_t>(point_a)] : 0.0;
  const double lb = IsValidPointNumber(point_b) ? ChartTable(chart_b).Longitude[static_cast<std::size_t>(point_b)] : 0.0;
  double result;
  // A higher rank is a slower point, and -1 makes an angle the faster. On a tie the first argument
  // counts as faster, so swapping points 20 and 21 (both 17) can turn an unfolded 90 into 270.
  if (rank_of(point_a) > rank_of(point_b)) {
    result = lb - la;
    if (lb < la) result += 360.0;
  } else {
    result = la - lb;
    if (la < lb) result += 360.0;
  }
  if (fold && result > 180.0) result = 360.0 - result;
  return result;
}

}  // namespace hy
