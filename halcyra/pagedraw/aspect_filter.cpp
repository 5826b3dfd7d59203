/*
 * Keeps one program-wide filter record and decides whether a given aspect is hidden. Loading
 * clamps the settings into the record, while the test works on whichever record it is passed. The
 * chosen algorithm gives a first verdict, and the applying or separating choice can then only hide
 * more.
 */
#include "halcyra/pagedraw/aspect_filter.h"

#include <algorithm>
#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/program/main_settings.h"

namespace hy {

AspectFilterRecord& AspectFilter() {
  static AspectFilterRecord filter;
  return filter;
}

void ResetAspectFilter() { AspectFilter() = AspectFilterRecord(); }

void LoadAspectFilterFromSettings() {
  const MainSettingsRecord& m = MainSettings();
  AspectFilterRecord& f = AspectFilter();
  // Clamps before narrowing, so 300 becomes 255 instead of wrapping to 44.
  auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  f.Algorithm = std::clamp(m.FilterAlgorithm, 0, 7);
  f.Percent = byte(m.FilterPercent);
  f.MaxOrb = static_cast<float>(m.FilterMaxOrb);
  f.Harmonic = byte(m.FilterHarmonic);
  f.Aspect = byte(m.FilterAspect);
  f.AspectPattern = byte(m.FilterAspectPattern);
  f.Point = byte(m.FilterPoint);
  f.AppSep = byte(std::clamp(m.FilterAppSep, 0, 2));
  f.AutoApply = m.FilterAutoApply;
  f.AutoReset = m.FilterAutoReset;
}

bool IsAspectFilteredOut(const AspectFilterRecord& filter, int aspect, float orb, float orb_ratio, bool applying,
                         const std::vector<PointPair>& pattern_pairs, int point1, int point2) {
  // Returns before AppSep is looked at, so that choice has no effect under algorithm 0.
  if (filter.Algorithm == 0) return false;
  bool hidden = false;
  switch (filter.Algorithm) {
    case 2:
      // The limit itself is hidden: with Percent 50 a ratio of 0.5 goes and 0.49 stays.
      hidden = static_cast<float>(filter.Percent) / 100.0f <= orb_ratio;
      break;
    case 3:
      hidden = std::abs(orb) >= filter.MaxOrb;
      break;
    case 4: {
      const AspectDefinition* def = AspectTables().Active.At(aspect);
      const double d = def ? std::nearbyint(static_cast<double>(def->Harmonic)) : 0.0;
      const int n = filter.Harmonic;
      if (d < 1) {
        hidden = true;  // a harmonic that rounds to 0 divides nothing
      } else {
        const bool whole = std::fmod(static_cast<double>(n), d) == 0.0;
        // Harmonic 1 divides everything, so it shows only for n = 1; n = 12 shows 4 but hides 5
        // and 1.
        hidden = !(whole && (d >= 2 || n == 1));
      }
      break;
    }
    case 5:
      hidden = aspect != filter.Aspect;
      break;
    case 6: {
      // Pairs match in the given order only: (3, 7) does not cover (7, 3).
      hidden = true;
      for (const PointPair& p : pattern_pairs)
        if (p.first == point1 && p.second == point2) hidden = false;
      break;
    }
    case 7:
      hidden = point1 != filter.Point && point2 != filter.Point;
      break;
    // Algorithm 1 lands here, leaving the verdict to AppSep.
    default:
      break;
  }
  if (filter.AppSep == 1) return !applying || hidden;
  if (filter.AppSep == 2) return applying || hidden;
  return hidden;
}

}  // namespace hy
