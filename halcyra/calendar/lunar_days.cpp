#include "halcyra/calendar/lunar_days.h"

#include <array>
#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {

constexpr int kMoon = 1;

double MoonAt(int slot, double jd) {
  const double T = JulianCenturies1900(jd);
  double offset = 0, lon = 0, lat = 0;
  ChartZodiacOffset(slot, T, offset);
  CalcMoonLongLat(T, offset, lon, lat);
  return Norm360(lon);
}

double ElongationAt(int slot, double jd) {
  const double T = JulianCenturies1900(jd);
  double offset = 0, moon = 0, lat = 0, sun = 0, dist = 0;
  ChartZodiacOffset(slot, T, offset);
  CalcMoonLongLat(T, offset, moon, lat);
  CalcSunLongDist(T, offset, sun, dist);
  return Norm360(moon - sun);
}

DateTimeRecord Local(double jd, double zone_hours, bool remove_delta_t) {
  DateTimeRecord out;
  JulianDayToLocalDateTime(jd, static_cast<float>(zone_hours), out, remove_delta_t);
  return out;
}

}  // namespace

const std::string& LunarPhaseName(int index) {
  static const std::array<std::string, 8> names = {"New Moon",  "Crescent",      "First Quarter", "Gibbous",
                                                   "Full Moon", "Disseminating", "Third Quarter", "Balsamic"};
  return names[static_cast<std::size_t>(((index % 8) + 8) % 8)];
}

void FindMoonSignAndVoidForDay(int slot, const DateTimeRecord& date, double zone_days, MoonDayRecord& moon) {
  moon = MoonDayRecord{};
  const double zone_hours = zone_days * 24.0;
  const double jd0 = JulianDayAt0h(date.Day, date.Month, date.Year) + zone_days;
  const ChartSlot& radix = ChartTable(slot);
  moon.SignAtStart = calc_math::SignOfLongitude(MoonAt(slot, jd0));
  moon.SignAtEnd = calc_math::SignOfLongitude(MoonAt(slot, jd0 + 1));
  moon.SignChanges = moon.SignAtEnd != moon.SignAtStart;
  moon.IngressTime = Local(jd0, zone_hours, false);
  if (moon.SignChanges) {
    // The search works in the chart's zodiac, which need not be the program's default one.
    double found = 0;
    if (SearchPointLongitudeTimeInZodiac(kMoon, jd0, (moon.SignAtEnd - 1) * 30.0, 1, false,
                                         radix.Record.Details.Latitude, radix.Record.Details.Longitude,
                                         radix.Record.Zodiac, radix.TrueNode, found))
      moon.IngressTime = Local(found, zone_hours, true);
  }
  int point = 0, number = 0;
  double moon_lon = 0, point_lon = 0, start = 0, ingress = 0, end = 0;
  if (FindVoidOfCourseCached(jd0, radix.Record.Zodiac, point, number, moon_lon, point_lon, start, ingress, end) &&
      start < jd0 + 1) {
    moon.VoidStarts = true;
    moon.VoidStartTime = Local(start, zone_hours, false);
    moon.VoidAspectPoint = point;
    moon.VoidAspectNumber = number;
  }
}

void FindLunarPhaseForDay(int slot, const DateTimeRecord& date, double zone_days, PhaseDayRecord& phase) {
  phase = PhaseDayRecord{};
  const double zone_hours = zone_days * 24.0;
  const double jd0 = JulianDayAt0h(date.Day, date.Month, date.Year) + zone_days;
  phase.ElongationAtStart = ElongationAt(slot, jd0);
  phase.ElongationAtEnd = ElongationAt(slot, jd0 + 1);
  const int q0 = static_cast<int>(phase.ElongationAtStart / 90.0);
  const int q = static_cast<int>(phase.ElongationAtEnd / 90.0);
  phase.PhaseChanges = q != q0;
  if (!phase.PhaseChanges) return;
  const ChartSlot& radix = ChartTable(slot);
  double found = 0, moon_lon = 0, sun_lon = 0;
  FindLunarPhase(jd0, radix.Record.Details.Latitude, radix.Record.Details.Longitude, phase.ElongationAtStart,
                 q * 90.0, false, 0, 0, false, found, moon_lon, sun_lon);
  double offset = 0;
  ChartZodiacOffset(slot, JulianCenturies1900(found), offset);
  phase.MoonAtPhase = Norm360(moon_lon + offset);
  phase.PhaseTime = Local(found, zone_hours, true);
  if (q == 0 || q == 2) {
    double eclipse_jd = 0;
    std::int32_t kind = 0, number = 0;
    bool failed = false;
    FindNearestEclipse(jd0, eclipse_jd, kind, phase.SolarEclipse, phase.LunarEclipse, number, failed, false);
    if (!failed) {
      phase.EclipseKind = kind;
      phase.EclipseToday = eclipse_jd < jd0 + 1;
    }
  }
}

}  // namespace hy
