#include "halcyra/chartwindows/dial_pointer.h"

#include <cmath>

#include "halcyra/calc/chart_table.h"

namespace hy {

double StepDialPointer(double position, double dial_degrees, int mode, bool forward, int chart_slot) {
  const double degrees = dial_degrees > 0 ? dial_degrees : 360.0;
  double p = position;
  if (mode == kStepByPlanet) {
    double step = forward ? 1.0 : -1.0;  // no point: one degree
    double nearest = degrees + 1;
    if (IsValidSlot(chart_slot)) {
      const ChartSlot& s = ChartTable(chart_slot);
      for (int k = 1; k <= s.DisplayedCount; ++k) {
        const int point = s.DisplayList[static_cast<std::size_t>(k)];
        const double lon = std::fmod(s.Longitude[static_cast<std::size_t>(point)], degrees);
        // Distance from the pointer in the stepping direction, more than half a degree on.
        double d = forward ? lon - p : p - lon;
        d = std::fmod(std::fmod(d, degrees) + degrees, degrees);
        if (d > 0.5 && d < nearest) nearest = d;
      }
    }
    if (nearest <= degrees) step = forward ? nearest : -nearest;
    p += step;
  } else {
    const double step = mode == kStepByMinute ? 1.0 / 60.0 : 1.0;
    p += forward ? step : -step;
  }
  p = std::fmod(std::fmod(p, degrees) + degrees, degrees);
  // Whole arc-minutes, the finest step: repeated minute steps do not drift.
  return std::fmod(std::round(p * 60.0) / 60.0, degrees);
}

}  // namespace hy
