#include "halcyra/calc/equation_of_time.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"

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

}  // namespace
}  // namespace hy
