#pragma once
// Zodiac offsets: the degrees added to every tropical longitude of a chart (0 tropical, minus the
// ayanamsa for a sidereal zodiac, minus the lunar node for the draconic zodiac).
namespace hy {

struct ChartSlot;

double CalcZodiacOffset(int zodiac, double jd_et, bool true_node);
// Offset of a slot's zodiac and node choice at T; a null slot takes the program defaults.
void ChartZodiacOffset(const ChartSlot* slot, double T, double& offset);
void ChartZodiacOffset(int slot, double T, double& offset);
double AyanamsaAtEpoch(int zodiac);
bool IsSiderealZodiac(int zodiac);
// Turns the longitudes of points 1..point_count and the cusps by `angle`.
void RotateChartPositions(ChartSlot& slot, double angle, int point_count);

}  // namespace hy
