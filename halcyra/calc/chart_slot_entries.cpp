// The engine's entries by slot number: each works on ChartTable(slot).
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/calc/zodiac.h"

namespace hy {

// The int first argument selects this overload, while ChartTable(slot) yields a ChartSlot
// reference and so selects the overload that calculates. The call is therefore no recursion, and
// the other entries here rely on the same rule.
void CalcBodiesSwiss(int slot, int first, int last, double T, double zodiac_offset) {
  CalcBodiesSwiss(ChartTable(slot), first, last, T, zodiac_offset);
}

void CalcTopocentric(int slot, double T, double zodiac_offset, double latitude, double longitude) {
  CalcTopocentric(ChartTable(slot), T, zodiac_offset, latitude, longitude);
}

void CalcPlanetPositions(int slot, int first, int last, double T, double zodiac_offset) {
  CalcPlanetPositions(ChartTable(slot), first, last, T, zodiac_offset);
}

void ApplyMoonParallax(int slot, double T, double zodiac_offset, double latitude, double longitude) {
  ApplyMoonParallax(ChartTable(slot), T, zodiac_offset, latitude, longitude);
}

// Slot 0 stands for no chart: it is passed on as a null pointer and the table is not touched.
void ChartZodiacOffset(int slot, double T, double& offset) {
  ChartZodiacOffset(slot == 0 ? nullptr : &ChartTable(slot), T, offset);
}

void CalcChartAngles(int slot, double ramc, double obliquity, double latitude, double zodiac_offset) {
  CalcChartAngles(ChartTable(slot), ramc, obliquity, latitude, zodiac_offset);
}

void CalcHouses(int slot, double ramc, double obliquity, double latitude, int house_system, double zodiac_offset) {
  CalcHouses(ChartTable(slot), ramc, obliquity, latitude, house_system, zodiac_offset);
}

// Points are placed in one slot using the cusps of another, and the two may be the same. The cusp
// slot's number is passed beside its reference, because the reference alone does not carry it.
void CalcHousePlacements(int slot, int cusp_slot) {
  CalcHousePlacements(ChartTable(slot), ChartTable(cusp_slot), cusp_slot, NumPoints());
}

// The overload called here receives only the slot's reference, so the slot's own number has to be
// recorded in this function.
void CalcChartForListing(const ChartRecord& record, int slot) {
  ChartSlot& target = ChartTable(slot);
  CalcChartForListing(record, target);
  // Houses of a work slot come from its own cusps.
  target.HouseSourceSlot = static_cast<std::int16_t>(slot);
}

void CalcChartForListing(const ChartRecord& record, int slot, int first_point, int last_point, bool needs_equatorial,
                         bool needs_houses, const std::vector<bool>* only) {
  ChartSlot& target = ChartTable(slot);
  CalcChartForListing(record, target, first_point, last_point, needs_equatorial, needs_houses, only);
  // Set after the calculation, so that this slot number is the value that remains.
  target.HouseSourceSlot = static_cast<std::int16_t>(slot);
}

}  // namespace hy
