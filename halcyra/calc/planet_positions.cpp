#include "halcyra/calc/planet_positions.h"

#include <algorithm>

#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/swiss_eph.h"

namespace hy {

void CalcPlanetPositions(ChartSlot& slot, int first, int last, double T, double zodiac_offset) {
  // The bodies are placed at this moment now: stations found for an earlier moment of the slot (a
  // chart made from a copy of another, as a combined, progressed or return chart is) no longer
  // apply, and are found again from this moment when asked for.
  const int from = first == 0 ? 1 : first, to = last == 0 ? 50 : last;
  for (int p = std::max(from, 1); p <= std::min(to, kMaxPoints); ++p) slot.StationData[p] = StationRecord{};
  // The nodes' records hold each other's station longitudes.
  if (from <= 21 && to >= 20) slot.StationData[20] = slot.StationData[21] = StationRecord{};
  CalcBodiesSwiss(slot, first, last, T, zodiac_offset);
}

void ApplyMoonParallax(ChartSlot& slot, double T, double zodiac_offset, double latitude, double longitude) {
  CalcTopocentric(slot, T, zodiac_offset, latitude, longitude);
}

}  // namespace hy
