#pragma once
// The Moon's facts of one local day: its sign at the start and end, the moment of a sign change,
// the start of a void-of-course period, the principal phase reached and an eclipse at that phase.
#include <cstdint>
#include <string>

#include "halcyra/foundation/date_time_record.h"
#include "halcyra/search/eclipse_files.h"

namespace hy {

struct MoonDayRecord {
  int SignAtStart = 0;  // 1..12
  bool SignChanges = false;
  int SignAtEnd = 0;
  DateTimeRecord IngressTime;  // local; the day's local start when the sign does not change
  bool VoidStarts = false;
  DateTimeRecord VoidStartTime;  // local
  int VoidAspectPoint = 0;       // the planet of the aspect that begins the void period
  int VoidAspectNumber = 0;      // 1 conjunction, 2 opposition, 3 trine, 4 square, 5 sextile
};

struct PhaseDayRecord {
  double ElongationAtStart = 0;  // Norm360(Moon - Sun) at the day's local 0h
  bool PhaseChanges = false;
  double ElongationAtEnd = 0;
  DateTimeRecord PhaseTime;  // local
  double MoonAtPhase = 0;    // in the radix chart's zodiac
  bool EclipseToday = false;
  std::int32_t EclipseKind = 0;  // 1 solar, 2 lunar
  SolarEclipseRecord SolarEclipse;
  LunarEclipseRecord LunarEclipse;
};

// zone_days: the day's zone offset in hours (west positive) / 24. The radix chart's zodiac, place
// and zodiac offset are used.
void FindMoonSignAndVoidForDay(int slot, const DateTimeRecord& date, double zone_days, MoonDayRecord& moon);
void FindLunarPhaseForDay(int slot, const DateTimeRecord& date, double zone_days, PhaseDayRecord& phase);

// "New Moon", "Crescent", ..., "Balsamic" (entries 0..7).
const std::string& LunarPhaseName(int index);

}  // namespace hy
