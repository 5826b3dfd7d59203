#pragma once
// The program-wide aspect filter: which aspects chart pages and aspect lists hide, by orb
// tightness, absolute orb, harmonic, one aspect, an aspect pattern, one point, applying or
// separating. Kept in the main settings' "AspectFilter" section.
#include <cstdint>
#include <utility>
#include <vector>

namespace hy {

struct AspectFilterRecord {
  std::int32_t Algorithm = 0;  // 0 none, 1 app/sep, 2 % of orb, 3 max orb, 4 harmonic, 5 aspect, 6 pattern, 7 point
  std::uint8_t Percent = 50;
  float MaxOrb = 3.0f;
  std::uint8_t Harmonic = 2;
  std::uint8_t Aspect = 2;
  std::uint8_t AspectPattern = 1;
  std::uint8_t Point = 3;
  std::uint8_t AppSep = 0;  // 0 all, 1 applying only, 2 separating only
  bool AutoApply = true;
  bool AutoReset = true;
};

AspectFilterRecord& AspectFilter();
void ResetAspectFilter();
// The filter of the main settings' "AspectFilter" section (as the highlighting dialog stores it)
// becomes the program-wide filter: after every settings read and every Apply of the dialog.
void LoadAspectFilterFromSettings();

using PointPair = std::pair<int, int>;

// True when the aspect (its position in the active set) is hidden. `orb_ratio` = |orb| / allowed.
// An aspect whose harmonic rounds to 0 is hidden by the harmonic filter (no division by zero).
bool IsAspectFilteredOut(const AspectFilterRecord& filter, int aspect, float orb, float orb_ratio, bool applying,
                         const std::vector<PointPair>& pattern_pairs, int point1, int point2);

}  // namespace hy
