// Rise, set and culmination charts: the moment charts of the events of one point on one local day
// at the request's place, found by the ephemeris library's rise and transit search.
#include <swephexp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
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
  for (const auto& e : kEvents) {
    double t = 0;
    char serr[AS_MAXCH] = {0};
    const int flag = e.flag | ((e.flag == SE_CALC_RISE || e.flag == SE_CALC_SET) ? limb : 0);
    if (swe_rise_trans(start, body, nullptr, SEFLG_SWIEPH, flag, geopos, kPressure, kTemperature, &t, serr) != 0) continue;
    if (t >= start + 1.0) continue;  // not on this day (circumpolar, or the next day's event)
    events.push_back({t, PointLongName(point) + e.word});
  }
  std::sort(events.begin(), events.end(), [](const RiseSetEvent& a, const RiseSetEvent& b) { return a.Ut < b.Ut; });
  return events;
}

void CalcRiseSetChart(int base_slot) {
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const int point = req.Method;
  if (point < 1 || point > NumPoints()) return;
  const ChartDetails d = req.Details;
  const std::vector<RiseSetEvent> events =
      FindRiseSetEvents(point, d.Moment.Day, d.Moment.Month, d.Moment.Year, d.Zone.ZoneHours, d.Latitude, d.Longitude,
                        req.TypeParam1 == 1);
  if (events.empty()) {
    ShowMessage("No rising, setting or culmination of " + PointLongName(point) + " was found on this day.",
                kMbIconExclamation, "Rise/Set");
    return;
  }
  const std::string type = req.TypeParam1 == 1 ? " (Visual)" : " (True)";
  for (const RiseSetEvent& ev : events) {
    int work = AllocTempChartSlot();
    CopyChartSlot(base_slot, work, false, false);
    ChartSlot& w = ChartTable(work);
    w.Saved = false;
    w.Record.Details = d;
    w.Record.ChartType = ChartType::kNatal;
    w.Record.Method = 1;
    w.Record.TypeParam1 = w.Record.TypeParam2 = w.Record.TypeParam3 = 0;
    w.Record.Harmonic = 1;
    w.Record.Options = 0;
    const double jk = ev.Ut + GetDeltaT(ev.Ut);
    w.Record.Details.Zone = SubsidiaryZoneAt(jk);
    w.JulianDayET = jk;
    SubsidiaryLocalMoment(jk, w.Record.Details.Zone.ZoneHours, w.Record.Details.Moment);
    w.Record.Details.Name = (ev.Name + type).substr(0, 50);
    w.Record.BaseDetails = w.Record.Details;
    double lat = d.Latitude;
    if (CalcOptions().GeocentricLatitude) lat += GeocentricLatitudeCorrection(lat);
    w.LatitudeUsed = lat;
    int base = base_slot;
    const int slot = TakeNewChartSlot(base);
    CopyChartSlot(work, slot, false, false);
    ChartTable(slot).ChartId = static_cast<std::int16_t>(LastChartId());
    ChartTable(slot).Saved = false;
    FreeTempChartSlot(work);
    CurrentChart() = slot;
    CastReturnChart(slot);
    ListNewChart(slot, false);
  }
}

}  // namespace hy
