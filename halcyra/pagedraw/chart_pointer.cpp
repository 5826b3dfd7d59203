#include "halcyra/pagedraw/chart_pointer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/zodiac.h"

namespace hy {

namespace {

double FMod(double a, double b) { return a - std::floor(a / b) * b; }

}  // namespace

double WheelRotationOffset(int zodiac_type, int slot, int preferred_sidereal) {
  if (!IsValidSlot(slot)) return 0;
  const ChartSlot& s = ChartTable(slot);
  const bool tropical = s.Record.Zodiac == 1;
  switch (zodiac_type) {
    case 1:
      return tropical ? 0.0 : -s.ZodiacOffset;
    case 2:
      return tropical ? CalcZodiacOffset(preferred_sidereal, s.JulianDayET, s.TrueNode) : 0.0;
    case 3:
      // Constellation boundaries fixed at 1979 January 1, 6h move with precession.
      return tropical ? CalcZodiacOffset(2, s.JulianDayET, s.TrueNode) - CalcZodiacOffset(2, 2443874.75, s.TrueNode)
                      : 0.0;
    default:
      return 0;
  }
}

PointerStep StepChartPointer(int slot, double pointer, double dial_degrees, int step_kind, bool forward,
                             bool zero_point_on) {
  PointerStep step;
  const double D = dial_degrees > 0 ? dial_degrees : 360.0;
  double p = pointer;
  if (step_kind == 0) p += forward ? 1.0 : -1.0;
  if (step_kind == 1) p += (forward ? 1.0 : -1.0) / 60.0;
  if (step_kind == 2) {
    const ChartSlot* s = IsValidSlot(slot) ? &ChartTable(slot) : nullptr;
    const int n = s ? s->DisplayedCount : 0;
    if (n < 1) {
      step.Ok = false;
      step.Position = FMod(pointer, D);
      return step;
    }
    struct Key {
      double key;
      double longitude;
    };
    std::vector<Key> keys;
    for (int j = 1; j <= n && j <= kMaxPoints; ++j) {
      const int point = s->DisplayList[static_cast<std::size_t>(j)];
      if (point < 1 || point > kMaxPoints) continue;
      const double lon = s->Longitude[static_cast<std::size_t>(point)];
      keys.push_back({FMod(lon, D), lon});
    }
    if (zero_point_on) keys.push_back({0.0, 0.0});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.key < b.key; });
    const double c = FMod(p, D);
    const double dir = forward ? 1.0 : -1.0;
    const Key* chosen = nullptr;
    if (forward) {
      for (const Key& k : keys)
        if ((k.key - c) * dir > 0.00002) { chosen = &k; break; }
      if (!chosen && !keys.empty()) chosen = &keys.front();
    } else {
      for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        if ((it->key - c) * dir > 0.00002) { chosen = &*it; break; }
      if (!chosen && !keys.empty()) chosen = &keys.back();
    }
    if (chosen) p = chosen->longitude;
  }
  step.Position = FMod(p, D);
  return step;
}

int& DialPanelHeight() {
  static int height = 0;
  return height;
}

}  // namespace hy
