#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/time_searches.h"

namespace hy {
namespace {

using EpochTrialTest = test::CalcTest;

// The moment a body stands on a chart angle, checked against the library's own houses and body
// positions at the moment found.
TEST_F(EpochTrialTest, MovingPointMeetsTheAngleOfAChartCastForThatMoment) {
  ResetChartTable();
  const double latitude = 51.5, west_longitude = 0.13;  // London
  swe::SetEphePath("/usr/share/libswe/ephe");
  const double start_ut = swe::JulDay(2024, 6, 1, 0.0, SE_GREG_CAL);
  const double start = start_ut + swe::DeltaT(start_ut);
  struct Case {
    int moving, reference;
    double offset;
    int direction;
    bool half;
  };
  const Case cases[] = {
      {3, 22, 0.0, 1, false},   // sunrise on the ecliptic
      {3, 22, 0.0, -1, false},  // the previous one
      {3, 23, 0.0, 0, false},   // the Sun culminates
      {1, 23, 0.0, 1, false},   // the Moon culminates
      {3, 22, 90.0, 1, false},  // the Sun 90 degrees past the Ascendant
      {3, 22, 0.0, 0, true},    // Ascendant or Descendant, whichever is nearer
  };
  for (const Case& c : cases) {
    double jd = 0;
    bool failed = true;
    CalcEpochTrialPositions(c.moving, start, c.reference, c.offset, c.direction, c.half, 0.0, latitude,
                            west_longitude, 0.0f, jd, failed);
    ASSERT_FALSE(failed) << c.moving << " " << c.reference;
    if (c.direction == 1) EXPECT_GT(jd, start);
    if (c.direction == -1) EXPECT_LT(jd, start);
    EXPECT_LT(std::fabs(jd - start), 1.1);
    char serr[AS_MAXCH];
    double body[6], cusps[13], ascmc[10];
    swe::Calc(jd, c.moving == 1 ? SE_MOON : SE_SUN, SEFLG_SWIEPH, body, serr);
    swe::Houses(jd - swe::DeltaT(jd), latitude, -west_longitude, 'P', cusps, ascmc);
    const double angle = c.reference == 22 ? ascmc[0] : ascmc[1];
    const double modulus = c.half ? 180.0 : 360.0;
    double diff = std::fmod(body[0] - angle - c.offset + 720.0 + modulus / 2, modulus) - modulus / 2;
    EXPECT_LT(std::fabs(diff), 0.01) << c.moving << " on " << c.reference << " + " << c.offset;
  }
  for (int t = kFirstTempSlot; t <= kLastTempSlot; ++t) EXPECT_FALSE(ChartTableState().TempSlotFlags[t - kFirstTempSlot]);
}

}  // namespace
}  // namespace hy
