/*
 * Casts the chart that belongs to a later or mirrored moment of a base chart: transits,
 * progressions and directions. The shared subsidiary request supplies the moment, place and type;
 * elapsed days are scaled into an offset from the base moment, and planets, angles and houses are
 * worked out there. A directed chart goes further: the radix is relocated in a temporary slot, an
 * arc is measured or computed, and the relocated points and cusps moved by that arc replace the
 * calculated ones. A matching arc in declination is measured and applied alongside when a key
 * point drives the direction.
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
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

namespace {

constexpr double kTropicalYear = 365.24219907;
// Days the Moon takes to regain a longitude, used to count whole returns; the sidereal length goes
// with day type 1.
constexpr double kLunarMonth = 27.32158648147;
constexpr double kLunarMonthSidereal = 27.32264580745;
constexpr double kSiderealDayFactor = 0.99726956633;

// Takes the point as lying on the ecliptic, so its latitude plays no part: 0 and 180 degrees give
// zero, 90 gives the obliquity itself.
double DeclinationOfLongitude(double lon, double obliquity) {
  return calc_math::RadToDeg(std::asin(SinD(obliquity) * SinD(lon)));
}

}  // namespace

// Adds up absolute changes along the path instead of subtracting the end values: from 80 to 100
// degrees the declination ends where it began, yet the path has a length. The zodiac offsets come
// off first because the formula needs longitudes counted from the equinox.
double DeclinationArc(int point, const ChartSlot& radix, const ChartSlot& progressed, bool converse) {
  // The path in declination of the point's longitude from the radix to the progressed position,
  // turned back at each solstice it passes.
  const double from = radix.Longitude[point] - radix.ZodiacOffset;
  double arc = SignedMod(progressed.Longitude[point] - progressed.ZodiacOffset - from, 360.0);
  const double e = radix.Obliquity;
  // Four samples a degree, so a 30 degree arc takes 120 steps. A zero arc still takes one step,
  // which adds nothing.
  const int steps = std::max(1, static_cast<int>(std::fabs(arc) * 4.0));
  double total = 0, last = DeclinationOfLongitude(from, e);
  for (int i = 1; i <= steps; ++i) {
    const double d = DeclinationOfLongitude(from + arc * i / steps, e);
    total += std::fabs(d - last);
    last = d;
  }
  return converse ? -total : total;
}

void DirectDeclinations(double arc, const ChartSlot& radix, ChartSlot& target) {
  const double limit = radix.Obliquity;
  for (int p = 1; p <= NumPoints(); ++p) {
    // A point that starts beyond the obliquity, as the Moon can, is shifted plainly and not folded
    // back.
    double d = radix.Declination[p] + arc;
    // Turned back at the obliquity, as the Sun's declination turns at the solstices.
    if (std::fabs(radix.Declination[p]) <= limit) {
      // With a limit of 23.4, a declination of 20 and an arc of 5 give 25, which folds to 46.8 -
      // 25 = 21.8. A long arc may bounce between both limits; the guard stops after eight turns.
      for (int guard = 0; guard < 8 && std::fabs(d) > limit; ++guard) d = d > 0 ? 2 * limit - d : -2 * limit - d;
    }
    target.Declination[p] = d;
  }
}

// Fill the subsidiary request before calling. A target slot of 0 takes a new slot and lists the
// chart at the end; another value recalculates that slot in place without listing it.
void CalcProgressedChart(int base_slot, int target_slot, bool keep_selection) {
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  int day, month, year, hour, minute, second, calendar;
  float zone;
  std::string abbrev;
  double latitude, longitude;
  UnpackChartDetails(req.Details, day, month, year, hour, minute, second, calendar, zone, abbrev, latitude, longitude);
  bool precession = (req.Options & ChartOption::kPrecessionCorrected) != 0;
  const bool converse = (req.Options & ChartOption::kConverse) != 0;
  const int type = req.ChartType;

  // A chart recalculated in its own slot keeps its id.
  const std::int16_t kept_id = target_slot != 0 ? ChartTable(target_slot).ChartId : 0;
  int slot = target_slot;
  if (target_slot == 0) slot = TakeNewChartSlot(base_slot);
  CurrentChart() = slot;
  int work = AllocTempChartSlot();
  CopyChartSlot(base_slot, slot, base_slot >= kFirstTempSlot, base_slot >= kFirstTempSlot);
  if (target_slot != 0) ChartTable(slot).ChartId = kept_id;
  const ChartSlot& base = ChartTable(base_slot);
  ChartSlot& c = ChartTable(slot);
  if (target_slot == 0) c.ChartId = static_cast<std::int16_t>(LastChartId());
  c.Saved = c.RecordNumber > 0;
  c.Record.Details = req.Details;
  c.Record.BaseDetails = base.Record.Details;

  const CalcSettings& options = CalcOptions();
  c.GeocentricLat = options.GeocentricLatitude;
  // Just the working latitude is corrected; the details stored in the record keep the latitude as
  // entered.
  if (c.GeocentricLat) latitude += GeocentricLatitudeCorrection(latitude);
  c.LatitudeUsed = latitude;
  c.Record.Options = req.Options & 3;
  c.Record.HouseSystem = base.Record.HouseSystem;
  c.Record.Zodiac = base.Record.Zodiac;
  c.Record.Coordinates = base.Record.Coordinates;
  c.TrueNode = options.TrueNodeFlag;
  c.ParallaxMoon = options.ParallaxMoonFlag;

  // Elapsed ephemeris days from the base moment to the target moment.
  const double ut = hour + minute / 60.0 + second / 3600.0 + zone;
  const double jd_ut = JulianDayAtTime(day, month, year, ut);
  double jd_target = jd_ut + GetDeltaT(jd_ut);
  const double jd_base = base.JulianDayET;
  double elapsed = jd_target - jd_base;
  // The correction is for tropical charts; a sidereal zodiac already carries its own offset.
  if (base.Record.Zodiac != ZodiacCode::kTropical) precession = false;
  if (converse) elapsed = -elapsed;

  const int day_type = req.TypeParam1;
  double offset = 0;
  double rate_used = base.Record.Rate;
  if (type == ChartType::kTertiaryProgressedTrue) {
    // The target is mirrored to the other side of the base moment, so the lunar returns are
    // searched there.
    if (converse) jd_target = jd_base + elapsed;
    const double m = day_type == 1 ? kLunarMonthSidereal : kLunarMonth;
    const double f = day_type == 1 ? kSiderealDayFactor : 1.0;
    // Both start at the target, so if the searches move neither, the test below falls back to
    // whole months.
    double previous = jd_target, next = jd_target;
    // The base Moon's longitude is in the base chart's zodiac: the lunar returns are found in it.
    SearchPointLongitudeTimeInZodiac(ChartPoint::kMoon, jd_target, base.Longitude[ChartPoint::kMoon], -1, false,
                                     latitude, longitude, base.Record.Zodiac, base.TrueNode, previous);
    SearchPointLongitudeTimeInZodiac(ChartPoint::kMoon, jd_target, base.Longitude[ChartPoint::kMoon], 1, false,
                                     latitude, longitude, base.Record.Zodiac, base.TrueNode, next);
    // Adding about half a month before the floor rounds to the nearest whole return: a return
    // 273.2 days after the base gives 286.86 / 27.32, so k is 10. A target 40 percent of the way
    // to the next return then gives an offset of 10.4 days.
    const double k = std::floor((previous - jd_base + 13.66) / m);
    offset = next > previous ? (k + (jd_target - previous) / (next - previous)) * f : k * f;
  } else if (type == ChartType::kTransits) {
    offset = elapsed;
    rate_used = 1.0;
  } else if (type == ChartType::kDirected && (req.Method == 11 || req.Method == 46 || req.Method == 47)) {
    // These arcs come from the rate or the elapsed time alone, so the chart stays at the base
    // moment.
    offset = 0;
    rate_used = req.Rate;
  } else {
    // ProgressionRate takes no user rate as an argument, so the request's rate is lent through the
    // shared setting and the old value put back straight after.
    const double kept = CalcOptions().UserProgRate;
    CalcOptions().UserProgRate = req.Rate;
    const double rate = ProgressionRate(type - 9, day_type);
    CalcOptions().UserProgRate = kept;
    // At a day for a year, a rate of 1/365.2422, 10,957 elapsed days give an offset of about 30
    // days.
    offset = rate * elapsed;
    rate_used = type == ChartType::kDirected ? req.Rate : rate;
  }

  // The progressed moment.
  c.Record.TypeParam1 = req.TypeParam1;
  const double jd_p = jd_base + offset;
  double dayf;
  int pm, py;
  JulianDayToDate(jd_p, dayf, pm, py, false);
  const int pd = static_cast<int>(std::floor(dayf));
  const double hours = (dayf - pd) * 24.0;
  c.DeltaTHours = GetDeltaT(jd_p) * 24.0;
  const double d_lon = SubsidiaryOptions().RelocateLatOnly ? 0.0 : base.Record.Details.Longitude - longitude;
  const bool place_differs = d_lon != 0.0;
  c.JulianDayET = jd_p;
  // The hours are in ephemeris time; delta T comes off because sidereal time is reckoned from UT.
  c.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(pd, pm, py)), hours - c.DeltaTHours);
  const double T = JulianCenturies1900(jd_p);
  c.Centuries = T;
  double zo = 0;
  if (c.Record.Zodiac != ZodiacCode::kTropical) {
    ChartZodiacOffset(&c, T, zo);
  } else if (precession) {
    // Positions moved back by the precession accumulated since the base moment.
    c.Record.Zodiac = ZodiacCode::kFaganAllen;
    // The chart's zodiac is switched just for these two calls and must be tropical again before
    // anything else reads it. The difference of the two offsets is what shifts the positions.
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
  c.Record.ChartType = static_cast<std::uint8_t>(type);

  double arc = 0, decl_arc = 0;
  if (type == ChartType::kTransits) {
    c.Record.Method = 1;
    CalcChartAngles(c, ramc, obliquity, latitude, zo);
    CalcHouses(c, ramc, obliquity, latitude, c.Record.HouseSystem, zo);
  } else if (type != ChartType::kDirected) {
    c.Record.Method = req.Method;
    CalcProgressedAngles(place_differs, d_lon, offset, ramc, obliquity, latitude, zo, base, c, req.Method);
    CalcHouses(c, ramc, obliquity, latitude, c.Record.HouseSystem, zo);
  } else {
    c.Record.Method = req.Method;
    // The radix relocated to the new place, in the work slot.
    CopyChartSlot(base_slot, work, false, false);
    ChartSlot& w = ChartTable(work);
    // Longitude counts positive to the west, so moving from 75 to 0 adds 75 degrees to the RAMC.
    const double ramc_r = calc_math::FMod(w.RAMC + d_lon, 360.0);
    double zo_r = 0;
    if (base.Record.Zodiac != ZodiacCode::kTropical) ChartZodiacOffset(&w, base.Centuries, zo_r);
    CalcChartAngles(w, ramc_r, base.Obliquity, latitude, zo_r);
    CalcHouses(w, ramc_r, base.Obliquity, latitude, base.Record.HouseSystem, zo_r);
    CalcProgressedAngles(place_differs, d_lon, offset, ramc, obliquity, latitude, zo, base, c, 1);
    int key = ChartPoint::kSun;
    if (req.Method == 9) key = ChartPoint::kAscendant;
    if (req.Method == 10) key = ChartPoint::kVertex;
    if (req.Method == 8 || req.Method == 9 || req.Method == 10) {
      // The arc is taken with its sign before the multiplier, so that a converse or negative
      // part of an arc is that part of the same arc.
      arc = SignedMod(c.Longitude[key] - w.Longitude[key], 360.0) * req.Rate;
      // The same key and multiplier as the longitude arc, so both cover the same share of the
      // key's path.
      decl_arc = DeclinationArc(key, w, c, converse) * req.Rate;
    } else if (req.Method == 11) {
      // The rate is in degrees a year: a rate of 1 over 3652.42 days gives 10 degrees. Converse
      // makes the elapsed time, and so the arc, negative.
      arc = req.Rate * elapsed / kTropicalYear;
    } else if (req.Method == 46) {
      arc = req.Rate;
    } else {
      // A whole sign a year: 91.31 days give 7.5 degrees.
      arc = 30.0 * elapsed / kTropicalYear;
    }
    // Kept aside because the loop overwrites the key's own speeds on its way through the points.
    const double key_speed = c.LongitudeSpeed[key], key_lat_speed = c.LatitudeSpeed[key];
    for (int p = 1; p <= NumPoints(); ++p) {
      c.Longitude[p] = calc_math::FMod(w.Longitude[p] + arc, 360.0);
      c.Latitude[p] = w.Latitude[p];
      c.LongitudeSpeed[p] = key_speed;
      c.LatitudeSpeed[p] = key_lat_speed;
      c.RetroFlag[p] = false;
      c.Declination[p] = w.Declination[p];
      c.RightAscension[p] = w.RightAscension[p];
    }
    if (decl_arc != 0) DirectDeclinations(decl_arc, w, c);
    // Cusps move by the same arc as the points, which keeps the radix house sizes.
    for (int h = 1; h <= kHouseCount; ++h) c.Cusps[h] = calc_math::FMod(w.Cusps[h] + arc, 360.0);
    c.CuspOneIsAscendant = w.CuspOneIsAscendant;
    c.CuspTenIsMidheaven = w.CuspTenIsMidheaven;
  }
  c.Record.Rate = type == ChartType::kTertiaryProgressedTrue ? base.Record.Rate : rate_used;
  FreeTempChartSlot(work);
  c.Obliquity = obliquity;
  c.RAMC = ramc;
  // Skipped after a declination arc, since recalculating would overwrite the directed
  // declinations.
  if (decl_arc == 0) CalcEquatorialPositions(c, obliquity, zo, 0, NumPoints());
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, NumPoints());
  LoadUserDefinedPoints({slot}, 0.0f);
  if (target_slot == 0) ListNewChart(slot, keep_selection);
}

}  // namespace hy
