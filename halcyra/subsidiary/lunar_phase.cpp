// Lunar phase charts: the moment chart of the current, nearest or next new moon, full moon or
// syzygy at the request's place.
#include <cmath>
#include <string>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

using calc_math::FMod;

int LunarPhaseSearchDirection(int method, int which_one, double e) {
  if (method < 10 || method > 12) return 0;
  if (which_one == 0) return -1;
  if (which_one == 2) return 1;
  switch (method) {
    case 10: return e < 180.0 ? -1 : 1;
    case 11: return e <= 180.0 ? 1 : -1;
    default: return FMod(e, 180.0) <= 90.0 ? -1 : 1;
  }
}

void CalcLunarPhaseChart(int base_slot) {
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const int method = req.Method;
  if (method < 10 || method > 12) return;
  const ChartDetails& d = req.Details;
  const double jd0 = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year);
  const double ut = jd0 + (d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours) / 24.0;
  const double j = ut + GetDeltaT(ut);

  // The elongation at the request moment decides the direction of the nearest phase.
  double e = 0;
  {
    int temp = AllocTempChartSlot();
    ChartSlot& s = ChartTable(temp);
    s.Record.Coordinates = 1;
    const double T = JulianCenturies1900(j);
    CalcPlanetPositions(s, 1, 3, T, 0.0);
    if (CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(s, T, 0.0, d.Latitude, d.Longitude);
    e = FMod(s.Longitude[1] - s.Longitude[3], 360.0);
    FreeTempChartSlot(temp);
  }
  double found = 0, moon = 0, moon_lat = 0, sun = 0, sun_lat = 0;
  const int which = ReturnRequest().WhichOne;
  const int direction = LunarPhaseSearchDirection(method, which, e);
  const double target = method == 11 ? 180.0 : 0.0;
  if (!SearchLunarPhase(j, d.Latitude, d.Longitude, e, target, direction < 0, 0, 0, method == 12, found, moon,
                        moon_lat, sun, sun_lat)) {
    ShowMessage("Unable to find the lunar phase due to non-convergence of iteration.", kMbIconExclamation,
                "Lunar Phase");
    return;
  }
  std::string name;
  if (method == 10) {
    name = "New Moon";
  } else if (method == 11) {
    name = "Full Moon";
  } else {
    name = std::fabs(FMod(sun - moon + 180.0, 360.0) - 180.0) < 0.1 ? "New Moon" : "Full Moon";
  }

  // The chart is an ordinary moment chart that keeps the base chart's settings (houses, zodiac,
  // point selection).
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
  const double jk = found;
  w.Record.Details.Zone = SubsidiaryZoneAt(jk);
  w.JulianDayET = jk;
  SubsidiaryLocalMoment(jk, w.Record.Details.Zone.ZoneHours, w.Record.Details.Moment);
  w.Record.Details.Name = (name + " " + DateText(w.Record.Details.Moment, d.CalendarFlag)).substr(0, 50);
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

}  // namespace hy
