#include "halcyra/calc/equation_of_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <swephexp.h>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"

namespace hy {
namespace {

using EquationOfTimeTest = test::CalcTest;

TEST_F(EquationOfTimeTest, PublishedValueOf13October1992) {
  // 1992 October 13.0 TD: +13m 42.6s, with the Sun's apparent right ascension and true obliquity.
  const double jd = 2448908.5;
  double sun[6], nut[6];
  Library(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, sun);
  Library(jd, SE_ECL_NUT, SEFLG_SWIEPH, nut);
  const double minutes = EquationOfTime(jd, sun[0], nut[0]);
  EXPECT_NEAR(minutes * 60.0, 13 * 60 + 42.6, 0.5);
}

TEST_F(EquationOfTimeTest, LocalApparentOffsetFollowsTheEquationAndLongitude) {
  ResetChartTable();
  const double jd = 2448908.5;
  const double at_greenwich = LocalApparentTimeOffset(jd, 0.0);
  EXPECT_NEAR(at_greenwich * 60.0, -(13 + 42.6 / 60.0), 0.5 / 60.0 + 0.02);
  EXPECT_NEAR(LocalApparentTimeOffset(jd, 15.0) - at_greenwich, 1.0, 1e-9);
}

// Where no ephemeris file places the Sun (the year 6000 lies beyond the installed files), the offset
// still holds the equation of time of a Sun placed by its mean elements: a few minutes, never the
// hours that a Sun left at longitude -1 would give.
TEST_F(EquationOfTimeTest, LocalApparentOffsetWhereNoFilePlacesTheSun) {
  ResetChartTable();
  const double jd = JulianDayAtTime(1, 1, 6000, 12.0);
  const double at_greenwich = LocalApparentTimeOffset(jd, 0.0);
  EXPECT_LT(std::fabs(at_greenwich) * 60.0, 17.0);
  EXPECT_NEAR(LocalApparentTimeOffset(jd, 15.0) - at_greenwich, 1.0, 1e-9);
  // Early January of a date the files cover, for comparison: the same sign and size as on 1 Jan 2000
  // (-3m17s), so apparent time runs behind mean time and the offset is positive.
  const double y2000 = LocalApparentTimeOffset(JulianDayAtTime(1, 1, 2000, 12.0), 0.0);
  EXPECT_NEAR(y2000 * 60.0, 3.0 + 17.0 / 60.0, 0.05);
}

}  // namespace
}  // namespace hy
