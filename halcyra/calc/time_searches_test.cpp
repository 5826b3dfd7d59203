/*
 * Checks the time searches against three outside measures: published clock times of returns and an
 * equinox, the Swiss Ephemeris library's own positions at the moments found, and chart angles
 * recast at the clock time found. The fixture resets the shared chart table, chart list and cancel
 * flag before each test, because the searches and slots work on them. Return tests scan a window
 * for crossings and then refine each one in a temporary slot. The searches run in ephemeris time,
 * so results are converted with Delta T before they are compared with clock times.
 */
#include "halcyra/calc/time_searches.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"

namespace hy {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

class TimeSearchTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    // The flag is shared by the whole program and CancelStopsTheScan leaves it set, so without
    // this reset a later scan would stop at once.
    CancelRequested() = false;
  }
  // The natal chart of 2000-01-01 12:00 UT in London, stored as a listed chart.
  int LondonChart() {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "Millennium";
    SetDate(2000, 1, 1, r.Details.Moment);
    SetTime(12, 0, 0, r.Details.Moment);
    r.Details.Latitude = 51.5072f;
    // Positive is west here: London lies 0.1276 degrees west of Greenwich.
    r.Details.Longitude = 0.1276f;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    StoringNewChart() = true;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  }
  // All returns of `point` to the natal longitude near `start_ut`, in universal time.
  std::vector<double> Returns(int natal, int point, double start_ut) {
    int temp = AllocTempChartSlot();
    ChartTable(temp).Record.Zodiac = 1;
    ChartTable(temp).Record.Coordinates = 1;
    const double target = ChartTable(natal).Longitude[point];
    // The scan expects ephemeris time, which is universal time plus Delta T.
    const double start = start_ut + GetDeltaT(start_ut);
    int count = 0;
    std::vector<double> times;
    ScanReturnWindow(start, point, target, temp, count, times, false, 51.5, 0.1);
    std::vector<double> out;
    for (int i = 1; i <= count; ++i) {
      double jd = times[i];
      double diff = 0;  // already refined to the scan's limit
      bool failed = false;
      RefineReturnTime(temp, point, jd, diff, OrbitalPeriodOfPoint(point), 1.0, target, 0, false, failed);
      // A fatal assertion would need a void function and would also leave before the slot is
      // freed.
      EXPECT_FALSE(failed);
      // Delta T is looked up at the ephemeris moment instead of the universal one; it changes so
      // slowly that about a minute's shift makes no measurable difference.
      out.push_back(jd - GetDeltaT(jd));
    }
    FreeTempChartSlot(temp);
    return out;
  }
};

TEST_F(TimeSearchTest, SolarAndMercuryReturnsMatchPublishedMoments) {
  const int natal = LondonChart();
  ASSERT_GE(natal, 1);
  const double solar_expected = JulianDayAtTime(31, 12, 2025, 19 + 17 / 60.0 + 48 / 3600.0);
  auto solar = Returns(natal, 3, JulianDayAtTime(20, 12, 2025, 0));
  ASSERT_EQ(solar.size(), 1u);  // one return in the window, stored once
  double best = 1e9;
  for (double jd : solar) best = std::min(best, std::fabs(jd - solar_expected));
  EXPECT_LT(best, kSecond);

  const double mercury_expected = JulianDayAtTime(9, 1, 2025, 18 + 12 / 60.0 + 19 / 3600.0);
  auto mercury = Returns(natal, 5, JulianDayAtTime(1, 1, 2025, 0));
  ASSERT_FALSE(mercury.empty());
  best = 1e9;
  // Mercury can cross the same longitude up to three times around a retrograde loop, so the return
  // nearest to the published moment is the one compared.
  for (double jd : mercury) best = std::min(best, std::fabs(jd - mercury_expected));
  EXPECT_LT(best, kSecond);
  // A gap of over a day shows that the times are in order and that no crossing was stored twice.
  for (std::size_t i = 1; i < mercury.size(); ++i) EXPECT_GT(mercury[i], mercury[i - 1] + 1.0);
}

TEST_F(TimeSearchTest, MarchEquinox2000) {
  double jd_et = 0;
  // This universal time is passed as ephemeris time; the error of about a minute is harmless in a
  // start 19 days before the equinox.
  const double start = JulianDayAtTime(1, 3, 2000, 0);
  ASSERT_TRUE(SearchPointLongitudeTime(3, start, 0.0, 1, 0, false, 0, 0, jd_et, -1));
  const double ut = jd_et - GetDeltaT(jd_et);
  EXPECT_NEAR(ut, JulianDayAtTime(20, 3, 2000, 7 + 35 / 60.0 + 15 / 3600.0), kSecond);
}

// The moment the library's own apparent longitude of `body` crosses `target` between `before` and
// `after`, by bisection on its calculation alone (no step of ours).
double LibraryCrossing(int body, double target, double before, double after) {
  auto off = [&](double jd) {
    double x[6];
    char err[256];
    swe::Calc(jd, body, SEFLG_SWIEPH, x, err);
    // Wraps the distance to -180..180, so that 359.9 against a target of 0 gives -0.1 and the sign
    // changes at the crossing.
    return std::remainder(x[0] - target, 360.0);
  };
  // The side at the early end decides the direction, so a backward crossing is bisected as well.
  const bool rising = off(before) < 0;
  double lo = before, hi = after;
  // Doubles near Julian day 2.4 million lie about 4.7e-10 apart, so the width can stick above
  // 1e-10; the cap of 60 halvings then ends the loop.
  for (int i = 0; i < 60 && hi - lo > 1e-10; ++i) {
    const double mid = (lo + hi) / 2;
    ((off(mid) < 0) == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST_F(TimeSearchTest, SeasonsAndIngressesWithinATenthOfASecond) {
  // Every equinox and solstice of 1900-2100, and ten years of the Moon's sign ingresses, each found
  // within 0.1 s of the library's crossing.
  struct Case { int point, body; double division; int count; };
  // The 804 seasons are four for each of 201 years. Point numbers are the program's own and differ
  // from the library's: the Sun is point 3.
  const Case cases[] = {{3, SE_SUN, 90, 804}, {1, SE_MOON, 30, 1630}};
  for (const Case& c : cases) {
    double jd = JulianDayAtTime(1, 1, 1900, 0);
    double worst = 0;
    for (int i = 0; i < c.count; ++i) {
      double x[6];
      char err[256];
      swe::Calc(jd, c.body, SEFLG_SWIEPH, x, err);
      // The next multiple of the division: a Sun at 280 gives 270 + 90 = 360, which becomes 0.
      const double target = std::fmod(std::floor(x[0] / c.division) * c.division + c.division, 360.0);
      double found = 0;
      ASSERT_TRUE(SearchPointLongitudeTime(c.point, jd, target, 1, 0, false, 0, 0, found, -1)) << c.point << " " << i;
      // Were the crossing outside this half day, the bisection would run to one end and show an
      // error of a quarter day, failing the test.
      const double exact = LibraryCrossing(c.body, target, found - 0.25, found + 0.25);
      worst = std::max(worst, std::fabs(found - exact));
      // One day clears the crossing just found without skipping the next, as the Moon needs about
      // two days or more for a sign.
      jd = std::max(found, jd) + 1.0;
    }
    EXPECT_LT(worst * 86400.0, 0.1) << "point " << c.point;
  }
}

TEST_F(TimeSearchTest, LunarPhasesAgreeWithTheLibrary) {
  // The library's own elongation at the found moments: new Moon forward, full Moon backward.
  const double start = JulianDayAtTime(15, 6, 2024, 0);
  struct Case { double target; bool backward; bool half; };
  for (const Case c : {Case{0, false, false}, Case{180, true, false}, Case{0, false, true}}) {
    double jd = 0, ml = 0, mb = 0, sl = 0, sb = 0;
    ASSERT_TRUE(SearchLunarPhase(start, 0, 0, -1, c.target, c.backward, 0, 0, c.half, jd, ml, mb, sl, sb));
    EXPECT_EQ(jd < start, c.backward);
    // The phase cycle averages 29.5 days, and half of it when new and full Moon count alike.
    EXPECT_LT(std::fabs(jd - start), c.half ? 15.0 : 30.0);
    double moon[6], sun[6];
    Library(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, moon);
    Library(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
    const double m = c.half ? 180.0 : 360.0;
    // Adding 720 keeps the fmod argument positive. With m = 360 and target 0, an elongation of
    // 359.999 gives 1259.999, then 179.999, then -0.001; with m = 180, an elongation of 180 gives
    // 0.
    double r = std::fmod(moon[0] - sun[0] - c.target + 720.0 + m / 2, m) - m / 2;
    EXPECT_LT(std::fabs(r), 1e-5);  // under 0.1 s of the Moon's gain on the Sun
  }
}

TEST_F(TimeSearchTest, StationaryBodyEndsTheSearchWithFailure) {
  // The Ascendant is no body: its speed stays zero, and the bounded search ends and says so.
  double jd = 0;
  EXPECT_FALSE(SearchPointLongitudeTime(22, 2451545.0, 10.0, 1, 0, false, 0, 0, jd, -1));
}

TEST_F(TimeSearchTest, EphemerisToleranceTable) {
  EXPECT_FLOAT_EQ(EphemerisTolerance(9, 1750), 3.0f);
  EXPECT_FLOAT_EQ(EphemerisTolerance(9, 1500), 30.0f);
  EXPECT_FLOAT_EQ(EphemerisTolerance(1, 1900), 0.9f);
  for (int p : {1, 3, 5, 12}) EXPECT_FLOAT_EQ(EphemerisTolerance(p, 2010), 0.01f);
  EXPECT_FLOAT_EQ(EphemerisTolerance(13, 2010), 30.0f);
}

TEST_F(TimeSearchTest, AngleTimeStaysOnTheRequestedDayAndHitsTheTarget) {
  // Zones far east and west push the raw clock result outside 0..24 hours for some targets.
  for (float zone : {-10.0f, 10.0f}) {
    for (double target : {0.0, 90.0, 200.0, 300.0}) {
      double jd = JulianDayAtTime(10, 5, 2024, 12);
      double mc = 100.0;
      int day = 0, month = 0, year = 0;
      float hours = 0;
      bool failed = true;
      const double lon = zone * 15.0;  // west positive, as the zone
      SearchAngleTime(target, lon, 40.0, jd, mc, 0.0, zone, day, month, year, hours, failed);
      ASSERT_FALSE(failed);
      EXPECT_EQ(day, 10);
      EXPECT_EQ(month, 5);
      EXPECT_GE(hours, 0.0f);
      EXPECT_LT(hours, 24.0f);
      // Recast the angles at the clock time found: the Ascendant is on the target.
      const int h = static_cast<int>(hours);
      const int m = static_cast<int>((hours - h) * 60);
      // Hours of 13.5125 split into 13, 30 and 45. Rounding can yield 60 seconds, hence the cap at
      // 59 below; the 0.02 degree limit leaves room for whole seconds.
      const int s = static_cast<int>(std::lround(((hours - h) * 60 - m) * 60));
      double asc = 0, midheaven = 0;
      CalcAnglesAtTime(day, month, year, h, m, std::min(s, 59), 40.0, lon, zone, 0.0, asc, midheaven);
      EXPECT_LT(std::fabs(std::remainder(asc - target, 360.0)), 0.02) << zone << " " << target;
    }
  }
}

TEST_F(TimeSearchTest, RefinedReturnsMeetTheirTolerance) {
  const double jd0 = 2451545.0;
  double sun[6];
  Library(jd0, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
  const double target = sun[0];
  int temp = AllocTempChartSlot();
  ChartTable(temp).Record.Zodiac = 1;
  ChartTable(temp).Record.Coordinates = 1;
  for (double tolerance : {100.0, 0.0}) {
    // The Sun moves about a degree a day, so the search starts some 1.5 degrees past the target
    // and has to go back.
    double jd = jd0 + 1.5;
    Library(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
    double diff = std::remainder(sun[0] - target, 360.0);
    bool failed = true;
    RefineReturnTime(temp, 3, jd, diff, OrbitalPeriodOfPoint(3), 1.0, target, tolerance, false, failed);
    ASSERT_FALSE(failed) << tolerance;
    Library(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
    // Zero stands for the default of 0.1 arc seconds; 100 arc seconds is about 40 minutes of solar
    // motion.
    const double limit = std::max(tolerance, 0.1) / 3600.0;
    EXPECT_LE(std::fabs(std::remainder(sun[0] - target, 360.0)), limit * 1.01) << tolerance;
    EXPECT_LT(std::fabs(jd - jd0), 1.0) << tolerance;
  }
  FreeTempChartSlot(temp);
}

TEST_F(TimeSearchTest, CancelStopsTheScan) {
  int temp = AllocTempChartSlot();
  ChartTable(temp).Record.Zodiac = 1;
  CancelRequested() = true;
  // The Sun stands near 280.4 degrees at this start, so a crossing of 280 is close by and a count
  // of 0 comes from the cancel; -1 shows that the count was written.
  int count = -1;
  std::vector<double> times;
  ScanReturnWindow(2451545.0, 3, 280.0, temp, count, times, false, 0, 0);
  EXPECT_EQ(count, 0);
  FreeTempChartSlot(temp);
}

}  // namespace
}  // namespace hy
