/*
 * Pins the calendar and time-scale functions to known values and to each other. Fixed Julian days
 * anchor the conversions, the reform gap of 1582 and the turn of the year test the carrying, and
 * the remaining checks cover sidereal time, the latitude correction, progression rates and the
 * progressed date.
 */
#include "halcyra/calc/time_scales.h"

#include <gtest/gtest.h>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"

namespace hy {
namespace {

// The calendar dates 4 and 15 October 1582 must be one day apart, and noon on 1 January -4712 must
// be day zero.
TEST(TimeScales, JulianDayOfCalendarDates) {
  struct Case { int d, m, y; double hours, jd; };
  const Case cases[] = {
      {15, 10, 1582, 0, 2299160.5},  // first Gregorian day
      {4, 10, 1582, 0, 2299159.5},   // the Julian day before it
      {1, 1, 2000, 12, 2451545.0},
      {1, 1, -4712, 12, 0.0},
      {31, 12, 1999, 23.5, 2451544.479166667},
  };
  // The tolerance of 1e-8 days is a little under a millisecond.
  for (const Case& c : cases) EXPECT_NEAR(JulianDayAtTime(c.d, c.m, c.y, c.hours), c.jd, 1e-8) << c.y;
}

TEST(TimeScales, JulianDayBackToDateAndInvertedCalendar) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(2451545.0, day, month, year, false);
  EXPECT_DOUBLE_EQ(day, 1.5);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(year, 2000);
  // The same day read in the other calendar falls 13 days earlier, on 19 December.
  JulianDayToDate(2451545.0, day, month, year, true);
  EXPECT_DOUBLE_EQ(day, 19.5);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(year, 1999);
  // 1 January 1600 Old Style lies ten days after 1 January 1600 New Style.
  EXPECT_DOUBLE_EQ(JulianDayEx(1, 1, 1600, true) - JulianDayEx(1, 1, 1600, false), 10.0);
}

TEST(TimeScales, DateShifts) {
  int d = 1, m = 1, y = 2000;
  double hours = 0.5;
  // One hour back from 0:30 on New Year's Day has to change the hour, day, month and year
  // together.
  AddHoursToDate(-1.0, hours, d, m, y);
  EXPECT_DOUBLE_EQ(hours, 23.5);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(y, 1999);

  DateTimeRecord r{1999, 12, 31, 23, 0, 0};
  EXPECT_EQ(AddDaysToDateTime(r, 2.0 / 24.0), (DateTimeRecord{2000, 1, 1, 1, 0, 0}));
  // The day before 15 October 1582 is the 4th.
  EXPECT_EQ(AddDaysToDateTime(DateTimeRecord{1582, 10, 15, 0, 0, 0}, -1.0), (DateTimeRecord{1582, 10, 4, 0, 0, 0}));

  EXPECT_EQ(DaysToAnniversary(DateTimeRecord{1990, 3, 10}, DateTimeRecord{2021, 3, 10}), 0);
  EXPECT_EQ(DaysToAnniversary(DateTimeRecord{1990, 3, 9}, DateTimeRecord{2021, 3, 10}), 364);
  // 2021 has no 29 February; the day count runs on to 1 March, which is 31 + 28 = 59 days after 1
  // January.
  EXPECT_EQ(DaysToAnniversary(DateTimeRecord{1992, 2, 29}, DateTimeRecord{2021, 1, 1}), 59);
}

TEST(TimeScales, LocalTimeRoundingCarriesIntoTheDate) {
  // 23:59:59.7 on 31 December 1999 rounds to midnight of the next day, not of the same day.
  DateTimeRecord r;
  // Only 0.3 seconds short of midnight, so rounding to the second must move the date as well.
  JulianDayToDateTime(2451544.5 - 0.3 / 86400.0, r);
  EXPECT_EQ(r, (DateTimeRecord{2000, 1, 1, 0, 0, 0}));
  JulianDayToLocalDateTime(2451545.0, -2.0f, r, false);  // two hours east of Greenwich
  EXPECT_EQ(r, (DateTimeRecord{2000, 1, 1, 14, 0, 0}));
}

TEST(TimeScales, SiderealTimeAcrossMidnight) {
  // 28.5 hours on 1 January and 4.5 hours on 2 January are the same instant, so both routes must
  // give the same sidereal time, within 1e-6 hours or 3.6 milliseconds.
  double st_today = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(1, 1, 2000)), 28.5);
  double st_next = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(2, 1, 2000)), 4.5);
  EXPECT_NEAR(st_today, st_next, 1e-6);
  EXPECT_DOUBLE_EQ(HourAngle(1.0, 20.0), 355.0);
}

// The correction vanishes at the equator and the poles and is close to its largest at 45 degrees.
// The values at 30 and 60 differ slightly because of the 4 * latitude term.
TEST(TimeScales, GeocentricLatitudeCorrection) {
  struct Case { double lat, expected, tolerance; };
  const Case cases[] = {{45, -0.19243, 1e-5}, {30, -0.166368, 1e-6}, {60, -0.166928, 1e-6}, {0, 0, 1e-12},
                        {90, 0, 1e-9}, {-90, 0, 1e-9}};
  for (const Case& c : cases) EXPECT_NEAR(GeocentricLatitudeCorrection(c.lat), c.expected, c.tolerance) << c.lat;
}

TEST(TimeScales, ProgressionRatesAndWrap) {
  // The options are shared, so they are reset before the fallback rate is tested and again after
  // the user's rate has been changed.
  ResetCalcSettings();
  EXPECT_DOUBLE_EQ(ProgressionRate(4, 0), 0.002737909);
  CalcOptions().UserProgRate = 0.5;
  EXPECT_DOUBLE_EQ(ProgressionRate(4, 0), 0.5);
  ResetCalcSettings();
  EXPECT_DOUBLE_EQ(ProgressionRate(12, 1), 1.0);
  EXPECT_DOUBLE_EQ(ProgressionRate(1, 0), 1.0 / 365.24219907);
  EXPECT_DOUBLE_EQ(ProgressionRate(2, 1), 0.99726956633 / 27.32264580745);
  EXPECT_EQ(WrapInteger(-3, 12, 1), 9);
  EXPECT_EQ(WrapInteger(13, 12, 1), 1);
  // The two values differ by 1000 whole turns of 12, so they must wrap to the same number.
  EXPECT_EQ(WrapInteger(-2000000000, 12, 1), WrapInteger(-2000000000 + 12 * 1000, 12, 1));
}

// With noon set, a birth at 12:00 needs no shift and keeps its date. Without it the shift is
// -182.625 + 365.25 = 182.625 days, which leads to 2 July.
TEST(TimeScales, ChartDateShiftOfAProgressedChart) {
  ChartSlot slot;
  slot.Record.Details.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
  slot.JulianDayET = 2451545.0;
  // Born at noon UT: the 0h date lies half a year of days back, turned forward by a year.
  DateTimeRecord d = ChartDateShift(slot, true);
  EXPECT_EQ(d, (DateTimeRecord{2000, 1, 1, 0, 0, 0}));
  d = ChartDateShift(slot, false);
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(2451545.0 - 12 * 365.25 / 24 + 365.25, day, month, year, false);
  EXPECT_EQ(d.Month, month);
  EXPECT_EQ(d.Day, static_cast<int>(day));
}

}  // namespace
}  // namespace hy
