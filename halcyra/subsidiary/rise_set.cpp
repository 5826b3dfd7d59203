// Rise, set and culmination charts: the moment charts of the events of one point on one local day
// at the request's place. The events come from the ephemeris library's rise and transit search
// (it agrees with the library's own rise times to the second, where a three-day interpolation of
// our own would only approximate them); they are listed in event order: culmination,
// anticulmination, rising, setting.
#include <swephexp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

std::vector<RiseSetEvent> FindRiseSetEvents(int point, int day, int month, int year, double zone_hours,
                                            double latitude, double longitude, bool visual) {
  std::vector<RiseSetEvent> events;
  const int body = SwissBodyOfPoint(point, CalcOptions().TrueNodeFlag, false);
  if (body == kNoSwissBody) return events;
  EnsureSwissEphPath();
  // The local day: from local midnight, in universal time.
  const double start = JulianDayAt0h(day, month, year) + zone_hours / 24.0;
  double geopos[3] = {-longitude, latitude, 0.0};
  // The standard atmosphere at sea level for the refraction (1013.25 hPa, 15 C).
  constexpr double kPressure = 1013.25, kTemperature = 15.0;
  // True: the centre on the geometric horizon; visual: the disc's upper limb with refraction.
  const int limb = visual ? 0 : (SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION);
  static const struct {
    int flag;
    const char* word;
  } kEvents[4] = {{SE_CALC_MTRANSIT, " Culminating"},
                  {SE_CALC_ITRANSIT, " Anticulminating"},
                  {SE_CALC_RISE, " Rising"},
                  {SE_CALC_SET, " Setting"}};
  for (int kind = 0; kind < 4; ++kind) {
    const auto& e = kEvents[kind];
    double t = 0;
    char serr[AS_MAXCH] = {0};
    const int flag = e.flag | ((e.flag == SE_CALC_RISE || e.flag == SE_CALC_SET) ? limb : 0);
    if (swe::RiseTrans(start, body, nullptr, SEFLG_SWIEPH, flag, geopos, kPressure, kTemperature, &t, serr) != 0) continue;
    if (t >= start + 1.0) continue;  // not on this day (circumpolar, or the next day's event)
    events.push_back({t, TrimBlanks(PointName(point)) + e.word, kind});
  }
  return events;
}

void CalcRiseSetChart(int base_slot) {
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const int point = req.Method;
  if (point < 1 || point > NumPoints()) return;
  const ChartDetails d = req.Details;
  const bool visual = req.TypeParam1 == 1;
  // The day before, the day and the day after must lie inside the ephemeris: outside it the
  // library falls back to a theory of lower precision, or finds nothing.
  const int y = d.Moment.Year;
  const double jd0 = y >= -5500 && y <= 5500 ? JulianDayAt0h(d.Moment.Day, d.Moment.Month, y) : -1e9;
  if (!(jd0 - 1 >= kFirstCalculableJulianDay && jd0 + 1 <= kLastCalculableJulianDay)) {
    ShowMessage("Date for calculation is outside the range of the ephemeris.", kMbIconStop, "Cannot Calculate");
    return;
  }
  const std::vector<RiseSetEvent> events =
      FindRiseSetEvents(point, d.Moment.Day, d.Moment.Month, d.Moment.Year, d.Zone.ZoneHours, d.Latitude, d.Longitude,
                        visual);
  if (events.empty()) {
    ShowMessage("No rising, setting or culmination of " + PointLongName(point) + " was found on this day.",
                kMbIconExclamation, "Rise/Set");
    return;
  }
  // The events of the day, each at its local clock in the zone in force then; the user picks.
  ChoiceListRequest choice;
  choice.caption = "Chart Selection";
  DateTimeRecord last;
  for (const RiseSetEvent& ev : events) {
    const double jd = ev.Ut + GetDeltaT(ev.Ut);
    DateTimeRecord local;
    SubsidiaryLocalMoment(jd, SubsidiaryZoneAt(jd).ZoneHours, local);
    choice.lines.push_back(TimeText(local) + "\t" + ev.Name);
    last = local;
  }
  choice.heading = DateText(last, d.CalendarFlag) + " " + TrimBlanks(d.Place);
  choice.proposed = 0;
  std::vector<int> chosen;
  if (!ChooseFromList(choice, chosen)) {
    SubsidiaryCancelled() = true;
    return;
  }
  const std::string type = visual ? " (Visual)" : " (True)";
  for (int index : chosen) {
    if (index < 0 || index >= static_cast<int>(events.size())) continue;
    const RiseSetEvent& ev = events[static_cast<std::size_t>(index)];
    // Only the horizon events depend on the horizon: they carry its kind in their names.
    const bool horizon = ev.Kind == 2 || ev.Kind == 3;
    ListMomentChart(base_slot, ev.Ut + GetDeltaT(ev.Ut), ev.Name + (horizon ? type : std::string()), false, {});
  }
}

}  // namespace hy
