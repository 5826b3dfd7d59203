#pragma once
// House cusps in the 32 house systems and the house of each point. The quadrant systems that the
// ephemeris library knows are taken from it; the others are built here.
#include "halcyra/calc/chart_record.h"

namespace hy {

bool IsEqualHouseSystem(int code);
// The library's letter of a house system, or 0 when the library does not have it.
char SwissHouseLetter(int code);

// Writes Cusps, CuspOneIsAscendant and CuspTenIsMidheaven. Reads the slot's points 1, 3, 5..12,
// 20, 22..26, which must be calculated first.
void CalcHouses(ChartSlot& slot, double ramc, double obliquity, double latitude, int house_system,
                double zodiac_offset);
void CalcHouses(int slot, double ramc, double obliquity, double latitude, int house_system, double zodiac_offset);

// One Placidus cusp (tropical degrees); `start_ra` is left at the final right ascension.
double PlacidusCusp(int selector, double& start_ra, double divisor, double ramc, double obliquity,
                    double latitude);

// House 1..12 of a longitude; a longitude on a cusp belongs to the house that begins there.
// Always ends, also for cusps out of order or degenerate.
int HouseOfLongitude(double longitude, const HouseArray<double>& cusps);
bool CuspsInOrder(const ChartSlot& slot);
// House of points 1..point_count of `slot` by the cusps of `cusp_slot`; HouseSourceSlot is set to
// `cusp_slot_number`.
void CalcHousePlacements(ChartSlot& slot, const ChartSlot& cusp_slot, int cusp_slot_number, int point_count);
void CalcHousePlacements(int slot, int cusp_slot);

double SolveVanDamArc(double x, double a, double b, double c);

// The high-latitude switch has been announced (cleared by a calculation that does not switch).
bool& EqualSwitchShown();

}  // namespace hy
