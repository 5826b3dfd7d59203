/*
 * Combines two or more stored charts into one, by a method from 1 to 5 taken from the current
 * subsidiary request. Methods 1 to 3 average the points, 4 casts a real chart for the middle in
 * time and place, and 5 scales longitudes by the distance between each pair. RecalcCompositeChart
 * builds the result in a temporary slot, copies it to a new or given slot, then completes angles,
 * houses and point order there. CalcCompositeChart wraps it and reports a newly made chart to the
 * recording hook.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

namespace {

using calc_math::FMod;

// The mean on the shortest arc that holds all the values.
double GroupMidpoint(std::vector<double> values) {
  // Sorting puts neighbours side by side, so the widest empty gap can be found; the arc starts at
  // the value after that gap. The list must not be empty. For 350 and 10 the gaps are 340 before
  // 350 and 20 before 10, so the start is 350, the offsets are 0 and 20, and the mean is 0, not
  // 180.
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  double start = values[0], widest = -1;
  // Adding n before the modulus gives the first value the last one as its neighbour, across 0
  // degrees. On equal gaps the first found wins, so 0 and 180 give 90.
  for (std::size_t i = 0; i < n; ++i) {
    const double gap = FMod(values[i] - values[(i + n - 1) % n], 360.0);
    if (gap > widest) {
      widest = gap;
      start = values[i];
    }
  }
  double sum = 0;
  for (double v : values) sum += FMod(v - start, 360.0);
  return FMod(start + sum / n, 360.0);
}

}  // namespace

// Longitude and right ascension run round a circle and need GroupMidpoint; latitude and
// declination do not wrap, so a plain average serves. At least one slot is required, as the sums
// are divided by their number.
void MidpointOfLongitudes(const std::vector<int>& slots, ChartSlot& target) {
  for (int p = 1; p <= kFixedPointCount; ++p) {
    std::vector<double> lon, ra;
    double lat = 0, decl = 0;
    for (int s : slots) {
      lon.push_back(ChartTable(s).Longitude[p]);
      ra.push_back(ChartTable(s).RightAscension[p]);
      lat += ChartTable(s).Latitude[p];
      decl += ChartTable(s).Declination[p];
    }
    target.Longitude[p] = GroupMidpoint(lon);
    target.RightAscension[p] = GroupMidpoint(ra);
    target.Latitude[p] = lat / slots.size();
    target.Declination[p] = decl / slots.size();
    target.RetroFlag[p] = false;
  }
}

// Returns a reference to one shared setting, so a caller can change it by assignment. It names the
// cusp from which method 1 builds its houses, at first the tenth.
int& CompositeHouseAnchor() {
  static int anchor = 10;
  return anchor;
}

void CalcCompositeChart(const int* ids, int count, const std::string& title1, const std::string& title2,
                        int target_slot) {
  // Recorded after the chart is stored, so that the step names the chart it made.
  const SubsidiaryRequestRecord request = SubsidiaryRequest();
  // RecalcCompositeChart returns nothing and gives up silently on bad input; a changed last id is
  // how success is recognised below.
  const int last_id = LastChartId();
  RecalcCompositeChart(ids, count, title1, title2, target_slot);
  const SubsidiaryHooks& hooks = SubsidiaryWindowHooks();
  if (target_slot == 0 && LastChartId() != last_id && hooks.record_calculate && count > 0)
    hooks.record_calculate(request, std::vector<int>(ids, ids + count), LastChartId());
}

void RecalcCompositeChart(const int* ids, int count, const std::string& title1, const std::string& title2,
                          int target_slot) {
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  const int entry = req.Method;
  // Refuses before any slot or id is taken. The range check also protects the kMethods index
  // further down.
  if (count < 2 || entry < 1 || entry > 5) return;
  // Only method 3 averages a whole group; the others use the first two charts.
  if (entry != 3) count = 2;
  std::vector<int> slots(count);
  bool failed = false;
  CollectChartSlots(ids, slots.data(), count, failed);
  if (failed) return;
  const CalcSettings& options = CalcOptions();
  double lat = req.Details.Latitude, lon = req.Details.Longitude;
  double lat_used = lat + (options.GeocentricLatitude ? GeocentricLatitudeCorrection(lat) : 0.0);

  // Working in a temporary slot keeps the source charts intact while they are read. It starts as a
  // copy of the first chart, which supplies whatever the method does not replace.
  int temp = AllocTempChartSlot();
  CopyChartSlot(slots[0], temp, false, false);
  ChartSlot& t = ChartTable(temp);
  const ChartSlot& c1 = ChartTable(slots[0]);
  const ChartSlot& c2 = ChartTable(slots[1]);
  t.Record.BaseDetails = c2.Record.Details;
  t.Record.Details.Name = title1.substr(0, 50);
  t.Record.BaseDetails.Name = title2.substr(0, 50);
  t.LatitudeUsed = lat_used;
  double jm = 0;
  if (entry == 1 || entry == 2 || entry == 3) {
    MidpointOfLongitudes(slots, t);
    if (entry == 1) {
      int anchor = CompositeHouseAnchor();
      // Values outside 0 to 10 become 0, which means choose automatically: cusp 1 if the composite
      // Ascendant lies up to half a circle after the Midheaven, otherwise whichever of cusps 1 and
      // 10 differs less between the two charts.
      if (anchor < 0 || anchor > 10) anchor = 0;
      if (anchor == 2) anchor = 10;
      if (anchor == 0) {
        const double x = SignedMod(t.Longitude[ChartPoint::kAscendant] - t.Longitude[ChartPoint::kMidheaven], 360.0);
        if (x >= 0) {
          anchor = 1;
        } else {
          const double d1 = SignedMod(c1.Cusps[1] - c2.Cusps[1], 360.0);
          const double d10 = SignedMod(c1.Cusps[10] - c2.Cusps[10], 360.0);
          anchor = std::fabs(d1) <= std::fabs(d10) ? 1 : 10;
        }
      }
      for (int h = anchor; h <= anchor + 11; ++h) {
        // Wraps the count into 1 to 12: from anchor 10 the order is 10, 11, 12, 1 and on to 9.
        const int i = ((h - 1) % 12) + 1;
        t.Cusps[i] = NearMidpoint(c1.Cusps[i], c2.Cusps[i]);
        const int before = i == 1 ? 12 : i - 1;
        // Two cusps have two opposite midpoints, and the nearer one may break the order of the
        // houses. After a cusp at 100, a midpoint of 310 is 210 ahead, so it is turned to 130. The
        // anchor itself is taken as it comes.
        if (h > anchor && Norm360(t.Cusps[i] - t.Cusps[before]) > 180) t.Cusps[i] = Norm360(t.Cusps[i] + 180);
      }
    }
  } else if (entry == 4) {
    // The place midway on the great circle joining the two places (the mean of the latitudes and
    // longitudes is far from midway for distant places).
    SphericalMidpoint(c1.Record.Details.Longitude, c1.Record.Details.Latitude, c2.Record.Details.Longitude,
                      c2.Record.Details.Latitude, lon, lat);
    lon = Norm360(lon);
    if (lon > 180) lon -= 360;
    // Worked out again because the latitude is now that of the midpoint, not of the request.
    lat_used = lat + (options.GeocentricLatitude ? GeocentricLatitudeCorrection(lat) : 0.0);
    double jd[2];
    for (int k = 0; k < 2; ++k) {
      const ChartDetails& d = (k == 0 ? c1 : c2).Record.Details;
      // Zone hours are added to local time to give universal time. At 20:30 with zone 5 this is
      // 25.5 hours, and day 3 becomes 4.0625, so the date carries over by itself.
      const double ut = d.Moment.Hour + d.Zone.ZoneHours + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0;
      jd[k] = JulianDayEx(d.Moment.Day + ut / 24.0, d.Moment.Month, d.Moment.Year, false);
    }
    jm = (jd[0] + jd[1]) / 2.0;
    DateTimeRecord when;
    JulianDayToDateTime(jm, when);
    t.Record.Details.Moment = when;
    t.Record.Details.Latitude = static_cast<float>(lat);
    t.Record.Details.Longitude = static_cast<float>(lon);
  } else {
    for (int p = 1; p <= kFixedPointCount; ++p) {
      const double a = c1.Longitude[p], b = c2.Longitude[p];
      double d = Norm360(a - b);
      if (d > 180) d = 360 - d;
      // Multiplies the larger longitude by 360 over the shorter separation: 10 and 40 are 30
      // apart, so 40 times 12 is 480, or 120. Below one degree the factor would grow without
      // limit, so the midpoint is used.
      t.Longitude[p] = d >= 1.0 ? Norm360(std::max(a, b) * 360.0 / d) : NearMidpoint(a, b);
      t.LongitudeSpeed[p] = 0;
      t.Latitude[p] = 0;
      t.RetroFlag[p] = false;
    }
  }

  // Read before the copy below overwrites the slot, so a recalculated chart keeps its id.
  const std::int16_t kept_id = target_slot != 0 ? ChartTable(target_slot).ChartId : 0;
  int slot = target_slot;
  if (target_slot == 0) {
    ++LastChartId();
    slot = NewChartSlot();
  }
  CurrentChart() = slot;
  CopyChartSlot(temp, slot, false, false);
  FreeTempChartSlot(temp);
  ChartSlot& c = ChartTable(slot);
  c.ChartId = static_cast<std::int16_t>(target_slot != 0 ? kept_id : LastChartId());
  c.Saved = false;
  c.Record.ChartType = ChartType::kCombined;
  static const int kMethods[6] = {0, 2, 3, 14, 15, 37};
  c.Record.Method = static_cast<std::uint8_t>(kMethods[entry]);
  double ramc = 0;
  // Method 1 keeps the cusps averaged above; the other methods derive angles and houses afresh.
  if (entry != 1) {
    ChartDetails& d = c.Record.Details;
    if (entry == 2 || entry == 3) {
      d.Place = TrimBlanks(TrimNull(req.Details.Place));
      d.Country = TrimBlanks(TrimNull(req.Details.Country));
      d.Longitude = static_cast<float>(lon);
      d.Latitude = static_cast<float>(lat_used);
    } else if (entry == 4) {
      d.Zone.ZoneHours = 0;
      d.Zone.ZoneAbbrev = "GMT";
      d.Place = "Midpoint";
      d.Country = "in Space";
      c.TrueNode = options.TrueNodeFlag;
      c.ParallaxMoon = options.ParallaxMoonFlag;
    } else {
      d.Place = "Anywhere";
      d.Country.clear();
      d.Longitude = d.Latitude = 0;
      lat_used = 0;
      c.Record.HouseSystem = HouseSystemCode::kMeridian;
    }
    c.LatitudeUsed = lat_used;
    if (entry == 4) {
      c.DeltaTHours = GetDeltaT(jm) * 24.0;
      c.JulianDayET = jm + c.DeltaTHours / 24.0;
      double dayf;
      int m, y;
      JulianDayToDate(jm, dayf, m, y, false);
      const int day = static_cast<int>(std::floor(dayf));
      // The fraction of the day gives the hours: a day of 4.25 is day 4 at 6 hours.
      c.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(day, m, y)), (dayf - day) * 24.0);
    } else {
      c.JulianDayET = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year);
    }
    const double T = JulianCenturies1900(c.JulianDayET);
    c.Centuries = T;
    c.Obliquity = ObliquityOfDate(T);
    double zo = 0;
    ChartZodiacOffset(&c, T, zo);
    c.ZodiacOffset = zo;
    if (entry == 4) {
      ramc = HourAngle(c.SiderealTime, lon);
      CalcPlanetPositions(c, 0, 0, T, zo);
      if (c.ParallaxMoon) ApplyMoonParallax(c, T, zo, lat_used, lon);
    } else {
      // With no real moment behind the chart, the work runs backwards: the composite Midheaven
      // gives the RAMC, and that with the longitude gives the sidereal time. A longitude of 75 and
      // RAMC of 300 make 375, or 15 degrees, which is 1 hour.
      ramc = c.RAMC;
      RamcFromMidheaven(c.Longitude[ChartPoint::kMidheaven], zo, c.Obliquity, ramc, lat_used);
      c.SiderealTime = Norm360(lon + ramc) / 15.0;
    }
    c.RAMC = ramc;
    CalcChartAngles(c, ramc, c.Obliquity, lat_used, zo);
    CalcEquatorialPositions(c, c.Obliquity, zo, 0, kFixedPointCount);
    CalcHouses(c, ramc, c.Obliquity, lat_used, c.Record.HouseSystem, zo);
  }
  // Order and house placements come last, since they depend on the final longitudes and cusps.
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, NumPoints());
  if (target_slot != 0) return;
  if (entry != 4) {
    // Only the relationship chart is saved by AutoSave; the composites are kept out of it.
    const bool autosave = DriverOptions().AutoSave;
    // The option is shared by the whole program, so its value is put back straight after listing.
    DriverOptions().AutoSave = false;
    ListNewChart(slot, false);
    DriverOptions().AutoSave = autosave;
  } else {
    ListNewChart(slot, false);
  }
}

}  // namespace hy
