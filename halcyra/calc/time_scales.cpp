/*
 * Converts between calendar dates, Julian days and sidereal time, and supplies the rates and small
 * corrections that go with them. Calendar arithmetic is left to datecalc; the functions that shift
 * a date turn it into a Julian day, add days and turn it back, so that month ends, leap years and
 * the calendar reform are carried by one routine. Apart from reading the calculation options and
 * the clock, the results depend on the arguments alone.
 */
#include "halcyra/calc/time_scales.h"

#include <cmath>

#include <swephexp.h>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

using calc_math::FMod;

// The calendar arithmetic itself is the foundation's (datecalc); these are the engine's names.
bool IsGregorianDate(double day, int month, int year) {
  // The floor drops the time of day, so 15.7 counts as the 15th.
  return IsGregorian(year, month, static_cast<int>(std::floor(day)));
}

double JulianDayAtTime(int day, int month, int year, double hours) {
  // Hours may lie outside 0 to 24: 28.5 hours on the 1st is 4.5 hours on the 2nd.
  return datecalc::JulianDayEx(day, month, year, false) + hours / 24.0;
}

double JulianDayAt0h(int day, int month, int year) { return JulianDayAtTime(day, month, year, 0.0); }

double JulianDayEx(double day_with_fraction, int month, int year, bool invert) {
  return datecalc::JulianDayEx(day_with_fraction, month, year, invert);
}

void JulianDayToDate(double jd, double& day_with_fraction, int& month, int& year, bool invert) {
  datecalc::JulianDayToDate(jd, day_with_fraction, month, year, invert);
}

double DaysToJulianDay(const DateTimeRecord& record) {
  return JulianDayAt0h(record.Day, record.Month, record.Year);
}

void JulianDayToLocalDateTime(double jd, float zone_hours, DateTimeRecord& out, bool remove_delta_t) {
  // West is positive, so a zone of -2 turns noon UT into 14:00.
  double x = jd - zone_hours / 24.0;
  if (remove_delta_t) x -= GetDeltaT(x);
  // An infinite or undefined time leaves out as it was.
  if (!std::isfinite(x)) return;
  // Whole seconds first, so that a time rounding up to midnight carries into the date.
  double from_noon = std::round((x + 0.5) * 86400.0) / 86400.0;
  // from_noon counts days so that whole numbers fall on midnight; the half day comes off again to
  // give a Julian day.
  x = from_noon - 0.5;
  double day = 0;
  int month = 1, year = 0;
  JulianDayToDate(x, day, month, year, false);
  SetDate(year, month, static_cast<int>(std::floor(day)), out);
  std::int16_t h = 0, m = 0, s = 0;
  SplitDayFraction(day, h, m, s);
  SetTime(h, m, s, out);
}

void JulianDayToDateTime(double jd, DateTimeRecord& out) { JulianDayToLocalDateTime(jd, 0.0f, out, false); }

// Splits the sum into whole days and a rest from 0 up to 24. At 0:30 a delta of -1 gives -0.5, so
// floor takes one day off and 23.5 hours remain.
void AddHoursToDate(double delta, double& hours, int& day, int& month, int& year) {
  double h = hours + delta;
  double whole_days = std::floor(h / 24.0);
  hours = FMod(h, 24.0);
  double d = 0;
  JulianDayToDate(JulianDayAt0h(day, month, year) + whole_days, d, month, year, false);
  day = static_cast<int>(std::floor(d));
}

// The result is rounded to the whole second by JulianDayToDateTime.
DateTimeRecord AddDaysToDateTime(const DateTimeRecord& record, double days) {
  double hours = record.Hour + record.Minute / 60.0 + record.Second / 3600.0;
  DateTimeRecord out;
  JulianDayToDateTime(JulianDayAtTime(record.Day, record.Month, record.Year, hours) + days, out);
  return out;
}

DateTimeRecord NowAsChartTime(float zone_hours) {
  double d = GetLocalZoneOffset() - zone_hours;
  DateTimeRecord now = GetNowDateTime();
  // In the computer's own zone the clock reading is returned as it is.
  if (d == 0.0) return now;
  // The hour may leave 0 to 24 after adding d; the Julian day carries that into the date.
  double jd = JulianDayAt0h(now.Day, now.Month, now.Year) +
              (now.Hour + d + (now.Minute + now.Second / 60.0) / 60.0) / 24.0;
  DateTimeRecord out;
  JulianDayToDateTime(jd, out);
  return out;
}

// Takes this year's anniversary unless its month and day have already passed, then next year's.
// From 10 March 2021, an event of 9 March gives 364 and one of 10 March gives 0.
std::int16_t DaysToAnniversary(const DateTimeRecord& event, const DateTimeRecord& from) {
  int y = from.Year;
  if (event.Month < from.Month || (event.Month == from.Month && event.Day < from.Day)) ++y;
  double days = JulianDayAt0h(event.Day, event.Month, y) - JulianDayAt0h(from.Day, from.Month, from.Year);
  return static_cast<std::int16_t>(std::lround(days));
}

// An hour of clock time is worth 365.25/24 days of shift, as a day stands for a year. Born at
// 18:00 UT with zone 0 and noon set, x is -6 * 365.25, the shift is -91.3125 days, and adding a
// year makes it 273.9375.
DateTimeRecord ChartDateShift(const ChartSlot& slot, bool noon) {
  const ChartDetails& d = slot.Record.Details;
  double zone = d.Zone.ZoneHours;
  double h = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + zone;
  double x = noon ? (12.0 - h) * 365.25 : -h * 365.25;
  double shift = (x + zone) / 24.0;
  if (shift < 0) shift += 365.25;
  double day = 0;
  int month = 1, year = 0;
  JulianDayToDate(slot.JulianDayET + shift, day, month, year, false);
  DateTimeRecord out;
  SetDate(year, month, static_cast<int>(std::floor(day)), out);
  SetTime(0, 0, 0, out);
  return out;
}

double JulianCenturies1900(double jd) { return (jd - 2415020.0) / 36525.0; }

double SiderealTime0h(double jd0) {
  // Apparent sidereal time from the ephemeris library (mean sidereal time corrected by the
  // equation of the equinoxes), so that angles and cusps agree with the library's own houses.
  const double s = swe::SidTime(jd0);
  // Brings the value into the range from 0 up to 24 hours.
  return s - 24.0 * std::floor(s / 24.0);
}

// A sidereal clock gains on the solar one: 24 hours of UT add about 24.0657 sidereal hours.
double SiderealTimeAtUT(double sidereal_0h, double ut_hours) {
  return FMod(sidereal_0h + ut_hours * 1.002737908, 24.0);
}

double SiderealTimeOfJulianDay(double jd_et) {
  double day = 0;
  int month = 1, year = 0;
  JulianDayToDate(jd_et, day, month, year, false);
  double whole = std::floor(day);
  // Taking off Delta T can push the hours just below zero after midnight; the wrap in
  // SiderealTimeAtUT absorbs that.
  double hours = (day - whole) * 24.0 - GetDeltaT(jd_et) * 24.0;
  return SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(static_cast<int>(whole), month, year)), hours);
}

double HourAngle(double sidereal_hours, double x) { return FMod(sidereal_hours * 15.0 - x, 360.0); }

double ObliquityOfDate(double T) { return ObliquityOfCenturies(T, CalcOptions().UseTrueObliquity); }

// Takes degrees and returns the degrees to add. The series is in arcseconds, hence the division by
// 3600; at 45 degrees it gives about -0.1924.
double GeocentricLatitudeCorrection(double latitude) {
  using calc_math::SinD;
  return (-692.743 * SinD(2 * latitude) + 1.1633 * SinD(4 * latitude) - 0.0026 * SinD(6 * latitude)) / 3600.0;
}

// The sidereal switch has no effect on codes 3, 4 and 12. Code 4 falls back to a fixed rate while
// the user's own is not positive, and unlisted codes get one day per year.
double ProgressionRate(int rate_code, int sidereal) {
  double base = sidereal == 1 ? 0.99726956633 : 1.0;
  switch (rate_code) {
    case 2:
      return sidereal == 1 ? base / 27.32264580745 : base / 27.32158648147;
    case 3:
      return 27.32158648147 / 365.24219907;
    case 4:
      return CalcOptions().UserProgRate > 0 ? CalcOptions().UserProgRate : 0.002737909;
    case 12:
      return 1.0;
    default:
      return sidereal == 1 ? base / 365.25636042 : base / 365.24219907;
  }
}

// Wraps into base up to base + size - 1: -3 with size 12 and base 1 gives -4, then 8, then 9. A
// size of zero or less returns the value unchanged, which also keeps the remainder from dividing
// by zero.
double WrapInteger(std::int32_t value, std::int32_t size, std::int32_t base) {
  if (size <= 0) return static_cast<double>(value);
  // Done in 64 bits because the subtraction could overflow 32.
  std::int64_t x = static_cast<std::int64_t>(value) - base;
  // Same result as adding size until positive, without a loop that a huge negative value stretches.
  x %= size;
  if (x < 0) x += size;
  return static_cast<double>(x + base);
}

}  // namespace hy
