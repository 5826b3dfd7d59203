/*
 * Recasts a base chart for another place while its moment stays the same: JulianDayET comes over
 * with the copied slot and is not reassigned here. The shared subsidiary request supplies the
 * place, the zone and one of seven rules, and the rule yields a meridian. Angles, houses and house
 * placements then follow from that meridian. The slot copy has to come first, because the later
 * steps overwrite parts of it.
 */
#include <cmath>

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
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

void CalcLocalityChart(int base_slot, int target_slot) {
  using calc_math::FMod;
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  const int entry = req.Method;
  if (entry < 1 || entry > 7) return;
  const double lon = req.Details.Longitude;
  double lat = req.Details.Latitude;
  const float zone = req.Details.Zone.ZoneHours;

  int slot = target_slot;
  if (target_slot == 0) slot = TakeNewChartSlot(base_slot);
  CurrentChart() = slot;
  // A chart recalculated in its own slot keeps its id.
  const std::int16_t kept_id = target_slot != 0 ? ChartTable(target_slot).ChartId : 0;
  CopyChartSlot(base_slot, slot, false, false);
  if (target_slot != 0) ChartTable(slot).ChartId = kept_id;
  const ChartSlot& base = ChartTable(base_slot);
  ChartSlot& c = ChartTable(slot);
  if (target_slot == 0) c.ChartId = static_cast<std::int16_t>(LastChartId());
  c.Saved = false;

  // The base moment told in the new zone, the minute kept by a small margin.
  ChartDetails& d = c.Record.Details;
  d.Place = req.Details.Place;
  d.Country = req.Details.Country;
  const double delta_t_hours = GetDeltaT(c.JulianDayET) * 24.0;
  // Local time is universal time minus the zone hours, so Delta T comes off as well. The margin of
  // 0.0001 hour is 0.36 seconds, which keeps rounding noise from dropping the floors below to the
  // previous second.
  const double local = c.JulianDayET - (zone + delta_t_hours - 0.0001) / 24.0;
  double dayf;
  int month, year;
  JulianDayToDate(local, dayf, month, year, false);
  const int day = static_cast<int>(std::floor(dayf));
  const double hours = (dayf - day) * 24.0;
  const int hh = static_cast<int>(std::floor(hours));
  const int mm = static_cast<int>(std::floor((hours - hh) * 60.0));
  const int ss = static_cast<int>(std::floor(((hours - hh) * 60.0 - mm) * 60.0));
  d.Moment.Year = static_cast<std::int16_t>(year);
  d.Moment.Month = static_cast<std::uint8_t>(month);
  d.Moment.Day = static_cast<std::uint8_t>(day);
  d.Moment.Hour = static_cast<std::uint8_t>(hh);
  d.Moment.Minute = static_cast<std::uint8_t>(mm);
  d.Moment.Second = static_cast<std::uint8_t>(ss);
  d.Zone = req.Details.Zone;
  d.Longitude = req.Details.Longitude;
  d.Latitude = req.Details.Latitude;

  // Only the calculations use the corrected latitude; the record keeps the one requested.
  if (CalcOptions().GeocentricLatitude) lat += GeocentricLatitudeCorrection(lat);
  c.LatitudeUsed = lat;
  const FamilyEntry row = LocalityFamily()[entry - 1];
  c.Record.ChartType = static_cast<std::uint8_t>(row.ChartType);
  c.Record.Method = static_cast<std::uint8_t>(row.Method);
  c.Record.Rate = req.Rate;

  const double T = JulianCenturies1900(c.JulianDayET);
  const double obliquity = ObliquityOfDate(T);
  double zo = 0;
  if (c.Record.Zodiac != ZodiacCode::kTropical) ChartZodiacOffset(&c, T, zo);
  const double sun = (entry >= 2 && entry <= 4) ? c.RightAscension[ChartPoint::kSun]
                                                : FMod(c.Longitude[ChartPoint::kSun] - zo, 360.0);
  double v = 0;
  switch (entry) {
    // Longitudes count positive westward: a base at 0 with RAMC 100, moved to longitude 30, gets
    // RAMC 70.
    case 1: v = FMod(base.Record.Details.Longitude - lon + base.RAMC, 360.0); break;
    // T counts centuries from 1900, so T - 0.3 runs from 1930. At T = 1.3 the first term is 100
    // years times 46.1 arcseconds, or about 1.28 degrees.
    case 2: v = FMod((T - 0.3) * 100.0 * 46.1 / 3600.0 + 29.16667 + sun - lon, 360.0); break;
    case 5: {
      const int zodiac = c.Record.Zodiac;
      // ChartZodiacOffset reads the zodiac from the slot, so it is switched for two calls and must
      // be put back afterwards.
      c.Record.Zodiac = ZodiacCode::kFaganAllen;
      double at1930 = 0, now = 0;
      ChartZodiacOffset(&c, 0.3, at1930);
      ChartZodiacOffset(&c, T, now);
      c.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
      v = FMod(at1930 - now + 29.16667 + sun - lon, 360.0);
      break;
    }
    default: v = FMod(req.Rate - lon, 360.0); break;
  }
  double ramc = v;
  // Rules 1 to 4 give the RAMC directly; from 5 on, v is a Midheaven longitude and still needs
  // converting.
  if (entry >= 5) RamcFromMidheaven(v, zo, obliquity, ramc, lat);
  c.RAMC = ramc;
  c.Obliquity = obliquity;
  c.ZodiacOffset = zo;
  c.SiderealTime = FMod(lon + ramc, 360.0) / 15.0;
  if (CalcOptions().ParallaxMoonFlag) {
    // Parallax depends on the place, so the Moon is computed afresh before the correction instead
    // of shifting the copied position again.
    CalcPlanetPositions(c, ChartPoint::kMoon, ChartPoint::kMoon, T, zo);
    ApplyMoonParallax(c, T, zo, lat, lon);
  }
  CalcChartAngles(c, ramc, obliquity, lat, zo);
  CalcEquatorialPositions(c, obliquity, zo, 0, NumPoints());
  CalcHouses(c, ramc, obliquity, lat, c.Record.HouseSystem, zo);
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, NumPoints());
  if (target_slot == 0) ListNewChart(slot, false);
}

}  // namespace hy
