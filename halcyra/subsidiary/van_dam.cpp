/*
 * Builds a directed chart from a base chart and a target moment and place.
 * ProportionalAscensionFactor reduces a base chart point to a fraction of its semi-arc, plus a
 * flag for points below the horizon. CalcVanDamChart collects those fractions, computes a
 * progressed chart to get the solar arc, and moves the base Midheaven by that arc. It then solves
 * each fraction back into a longitude under the directed meridian. The progressed positions
 * therefore serve as a step on the way: the final loop writes the directed longitudes over them.
 */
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
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

bool ProportionalAscensionFactor(double ramc, double latitude, double longitude, double ascendant, double obliquity,
                                 double& factor, double& x, bool& below) {
  // A positive difference puts the point ahead of the Ascendant, below the horizon, so its
  // opposite point is measured instead. With the Ascendant at 100 and the point at 130, d is 30
  // and the longitude becomes 310. The caller needs the flag to turn the result back.
  const double d = SignedMod(longitude - ascendant, 360.0);
  below = d > 0;
  if (below) longitude = calc_math::FMod(longitude + 180.0, 360.0);
  double ra = 0, decl = 0;
  EquatorialOfPosition(longitude, 0.0, obliquity, 0.0, ra, decl);
  // For a point on the ecliptic, tan(declination) is sin(ra) * tan(obliquity), so s is the sine of
  // the ascensional difference and decl itself is not needed.
  x = TanD(obliquity) * TanD(latitude);
  const double s = SinD(ra) * x;
  // At high latitudes s can pass 1 in size, where asin would give NaN, so it is clamped first.
  const double ad = calc_math::RadToDeg(std::asin(std::clamp(s, -1.0, 1.0)));
  // The distance from the meridian is divided by the semi-arc, 90 + ad, and is negative west of
  // the meridian. At latitude 0, ad is 0, so a point 45 degrees east of the meridian gives 0.5.
  factor = SignedMod(ra - ramc, 360.0) / (90.0 + ad);
  return std::fabs(s) <= 1.0;
}

void CalcVanDamChart(int base_slot, int target_slot, bool keep_selection) {
  using calc_math::FMod;
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  int day, month, year, hour, minute, second, calendar;
  float zone;
  std::string abbrev;
  double latitude, longitude;
  UnpackChartDetails(req.Details, day, month, year, hour, minute, second, calendar, zone, abbrev, latitude, longitude);

  int slot = target_slot;
  // Target slot 0 asks for a new chart, copied from the base and given its own identity below.
  // With another value an existing slot is filled again and keeps its identity and settings.
  if (target_slot == 0) {
    slot = TakeNewChartSlot(base_slot);
    CopyChartSlot(base_slot, slot, base_slot > kLastListSlot, base_slot > kLastListSlot);
  }
  CurrentChart() = slot;
  const ChartSlot& base = ChartTable(base_slot);
  ChartSlot& c = ChartTable(slot);
  if (target_slot == 0) {
    c.ChartId = static_cast<std::int16_t>(LastChartId());
    c.Saved = c.RecordNumber > 0;
    c.Record.BaseDetails = base.Record.Details;
    c.Record.Options = req.Options & ChartOption::kPrecessionCorrected;
    c.Record.HouseSystem = base.Record.HouseSystem;
    c.Record.Zodiac = base.Record.Zodiac;
    c.Record.Coordinates = base.Record.Coordinates;
    c.TrueNode = base.TrueNode;
  }
  const CalcSettings& options = CalcOptions();
  c.ParallaxMoon = options.ParallaxMoonFlag;
  c.GeocentricLat = options.GeocentricLatitude;
  // The correction comes before LatitudeUsed is stored, so the parallax, angle and house steps
  // below work with the same latitude.
  if (c.GeocentricLat) latitude += GeocentricLatitudeCorrection(latitude);
  c.LatitudeUsed = latitude;
  c.Record.ChartType = req.ChartType;
  c.Record.Method = req.Method;
  c.Record.Details = req.Details;

  // The target moment and the secondary progressed moment.
  const double ut = hour + minute / 60.0 + second / 3600.0 + zone;
  const double jd_ut = JulianDayAtTime(day, month, year, ut);
  const double jd_r = jd_ut + GetDeltaT(jd_ut);
  // Days elapsed since the base moment are scaled to progressed days. At a rate of 1/365.25,
  // 10957.5 days give an offset of 30. A target before the base moment gives a negative offset.
  const double offset = (jd_r - base.JulianDayET) * ProgressionRate(1, SubsidiaryOptions().ProgDay);
  const double jd_p = base.JulianDayET + offset;
  double dayf;
  int pm, py;
  JulianDayToDate(jd_p, dayf, pm, py, false);
  const int pd = static_cast<int>(std::floor(dayf));
  const double hours = (dayf - pd) * 24.0;
  c.DeltaTHours = GetDeltaT(jd_p) * 24.0;
  // The progressed moment is in ephemeris time, so Delta T in hours is taken off before sidereal
  // time is found from its value at 0h.
  c.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(pd, pm, py)), hours - c.DeltaTHours);

  // Each point's proportional place in its semi-arc in the base chart.
  const int n = NumPoints();
  std::vector<double> factor(n + 1, 0.0);
  std::vector<bool> below(n + 1, false);
  double x = 0;
  for (int p = 1; p <= n; ++p) {
    bool b = false;
    // x depends on the base obliquity and latitude alone, so each pass gives the same value and
    // the last one serves the directing loop below.
    ProportionalAscensionFactor(base.RAMC, base.LatitudeUsed, base.Longitude[p] - base.ZodiacOffset,
                                base.Longitude[ChartPoint::kAscendant], base.Obliquity, factor[p], x, b);
    below[p] = b;
  }

  // The progressed chart at the target place.
  const double T = JulianCenturies1900(jd_p);
  c.JulianDayET = jd_p;
  c.Centuries = T;
  double zo = 0;
  if (c.Record.Zodiac != ZodiacCode::kTropical) {
    ChartZodiacOffset(&c, T, zo);
  } else if (req.Options & ChartOption::kPrecessionCorrected) {
    // A tropical chart has no offset of its own, so the zodiac is switched to a sidereal one just
    // long enough to measure the precession between the two moments. It must be set back to
    // tropical afterwards, or the chart would be stored as sidereal.
    c.Record.Zodiac = ZodiacCode::kFaganAllen;
    double now = 0, then = 0;
    ChartZodiacOffset(&c, T, now);
    ChartZodiacOffset(&c, base.Centuries, then);
    zo = now - then;
    c.Record.Zodiac = ZodiacCode::kTropical;
  }
  c.ZodiacOffset = zo;
  const double obliquity = ObliquityOfDate(T);
  double ramc = HourAngle(c.SiderealTime, longitude);
  CalcPlanetPositions(c, 0, 0, T, zo);
  if (c.ParallaxMoon) ApplyMoonParallax(c, T, zo, latitude, longitude);
  const int angles = SubsidiaryOptions().ProgAngles;
  CalcProgressedAngles(false, 0.0, offset, ramc, obliquity, latitude, zo, base, c, angles >= 1 && angles <= 5 ? angles : 1);
  c.RAMC = ramc;
  c.Obliquity = obliquity;

  // The meridian directed by the solar arc.
  const double arc = FMod(c.Longitude[ChartPoint::kSun] - base.Longitude[ChartPoint::kSun], 360.0);
  const double mc = FMod(base.Longitude[ChartPoint::kMidheaven] + arc, 360.0);
  double ramc_d = base.RAMC;
  RamcFromMidheaven(mc, base.ZodiacOffset, base.Obliquity, ramc_d, latitude);
  const double t_r = JulianCenturies1900(jd_r);
  // Directed points and houses use the obliquity and zodiac offset of the target moment itself,
  // not of the progressed moment.
  const double e_r = ObliquityOfDate(t_r);
  double z_r = 0;
  ChartZodiacOffset(&base, t_r, z_r);
  for (int p = 1; p <= n; ++p) {
    double ra = SolveVanDamArc(0.0, x, ramc_d, factor[p]);
    // Opposite points on the ecliptic lie 180 degrees apart in right ascension, so this undoes the
    // swap made for points below the horizon.
    if (below[p]) ra = FMod(ra + 180.0, 360.0);
    // Right ascension becomes ecliptic longitude at zero latitude; atan2 keeps the quadrant, which
    // a plain arctangent would lose.
    const double lon = calc_math::RadToDeg(std::atan2(SinD(ra) / CosD(e_r), CosD(ra)));
    c.Longitude[p] = FMod(lon + z_r, 360.0);
  }
  CalcHouses(c, ramc_d, e_r, latitude, c.Record.HouseSystem, z_r);
  // A refilled slot is done here; the steps that follow complete and list a new chart.
  if (target_slot != 0) return;
  c.Obliquity = e_r;
  CalcEquatorialPositions(c, e_r, z_r, 0, n);
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, n);
  ListNewChart(slot, keep_selection);
}

}  // namespace hy
