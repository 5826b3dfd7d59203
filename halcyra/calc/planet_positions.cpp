#include "halcyra/calc/planet_positions.h"

#include "halcyra/calc/swiss_eph.h"

namespace hy {

void CalcPlanetPositions(ChartSlot& slot, int first, int last, double T, double zodiac_offset) {
  CalcBodiesSwiss(slot, first, last, T, zodiac_offset);
}

void ApplyMoonParallax(ChartSlot& slot, double T, double zodiac_offset, double latitude, double longitude) {
  CalcTopocentric(slot, T, zodiac_offset, latitude, longitude);
}

}  // namespace hy
