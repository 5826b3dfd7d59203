#pragma once
// The engine's entries for placing bodies in a chart slot and for the topocentric Moon; the
// ephemeris library is the one source of body positions.
namespace hy {

struct ChartSlot;

// Bodies first..last (0 means 1 and 50) at T, Julian centuries of ephemeris time since JD 2415020.
void CalcPlanetPositions(ChartSlot& slot, int first, int last, double T, double zodiac_offset);
void CalcPlanetPositions(int slot, int first, int last, double T, double zodiac_offset);
// Replaces the slot's Moon by the topocentric Moon; call after CalcPlanetPositions at the same T.
void ApplyMoonParallax(ChartSlot& slot, double T, double zodiac_offset, double latitude, double longitude);
void ApplyMoonParallax(int slot, double T, double zodiac_offset, double latitude, double longitude);

}  // namespace hy
