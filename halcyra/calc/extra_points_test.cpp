/*
 * Checks the positions of user-defined points by filling chart slot 1 by hand and calling
 * CalcUserPointPosition on it. Expected values come from direct ephemeris library calls, from
 * plain arithmetic or from hooks that return fixed numbers, so the route through a chart's rule is
 * tested apart from the subsystems behind the hooks. The chart table, hooks, cache and subsidiary
 * request outlive a single call, so the fixture clears them around the tests. The two tests that
 * step through chart rules also reset the cache and take a new chart id per row. A longitude of -1
 * means the point has no position.
 */
#include "halcyra/calc/extra_points.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/record_io.h"

namespace hy {
namespace {

class ExtraPointsTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetPointNames();
    ResetExtraPointCache();
    SetExtraPointHooks({});
    ClearSubsidiaryDetails();
  }
  void TearDown() override {
    // The hooks must go here because their lambdas capture locals of the test body by reference,
    // and those locals are already gone when TearDown runs.
    SetExtraPointHooks({});
    ResetExtraPointCache();
    ClearSubsidiaryDetails();
    CalcTest::TearDown();
  }
};

// An "Arc Transform" harmonic chart scales a point by 360 / (the arc between the chart's own two
// points in its base chart), whatever subsidiary request happens to be in force.
TEST_F(ExtraPointsTest, ArcTransformUsesTheChartsOwnTwoPoints) {
  ChartRecord r;
  r.ChartType = 6;
  r.Method = 38;
  r.Details.Name = "Arc";
  SetDate(2000, 1, 1, r.Details.Moment);
  SetTime(12, 0, 0, r.Details.Moment);
  r.Zodiac = 1;
  r.HouseSystem = 5;
  r.Coordinates = 1;
  r.TypeParam2 = 3;  // Sun
  r.TypeParam3 = 1;  // Moon
  ChartTable(1).Record = r;
  ChartTable(1).ChartId = 9;
  // A decoy: these two points differ from the chart's own 3 and 1, so taking the arc from the
  // request in force would give another factor and fail the check.
  SubsidiaryRequest().TypeParam2 = 5;
  SubsidiaryRequest().TypeParam3 = 6;

  // The library wants ephemeris time, hence the Delta T added below. It is about a minute in 2000;
  // leaving it out would move the Moon by nearly 0.01 degree and the scaled result by roughly 0.1,
  // far beyond the tolerance.
  const double jd_ut = swe::JulDay(2000, 1, 1, 12.0, SE_GREG_CAL);
  double sun[6], moon[6];
  Library(jd_ut + swe::DeltaT(jd_ut), SE_SUN, SEFLG_SWIEPH, sun);
  Library(jd_ut + swe::DeltaT(jd_ut), SE_MOON, SEFLG_SWIEPH, moon);
  // The arc is about 57 degrees, so k is about 6.31 and 100 degrees becomes 631, which folds to
  // about 271. Rounding k to float costs far less than the 1e-3 allowed below.
  const float k = static_cast<float>(360.0 / std::fabs(sun[0] - moon[0]));

  UserPointRecord fixed;
  fixed.PointType = UserPointType::kFixedPosition;
  fixed.FixedLongitude = 100.0;
  BodyPosition pos;
  CalcUserPointPosition(1, fixed, pos);
  EXPECT_NEAR(pos.Longitude, std::fmod(k * 100.0, 360.0), 1e-3);

  // Both points the same: no arc, the point stays where it is.
  ChartTable(1).Record.TypeParam3 = 3;
  // The record was changed in place under the same chart id, so the two points have to be read
  // again on this call. Their arc is now zero, and 360 / 0 must not reach the result.
  CalcUserPointPosition(1, fixed, pos);
  EXPECT_NEAR(pos.Longitude, 100.0, 1e-9);
}

TEST_F(ExtraPointsTest, NodePointsReadTheirParameterRecord) {
  SetFolderPath(kFolderProgram, home() + "/prog/");
  RecordWriter w;
  for (int i = 0; i < 13; ++i) w.Double(1.0 + i);
  for (int i = 0; i < 13; ++i) w.Double(100.0 + i);
  // A record is 13 * 8 = 104 bytes. This keeps 204 of the 208 bytes, so the second record ends
  // halfway through its last Double.
  WriteFile("prog/PLANPARM.FIL", w.data().substr(0, 13 * 8 + 12 * 8 + 4));  // second record cut short
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(1)[0], 1.0);
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(1)[12], 13.0);
  // Planet 2 has twelve whole values in the file and still reads as all zero: a partial record
  // counts as missing. The others lie before the first record or past the last.
  for (int planet : {0, 2, 3, -1}) EXPECT_EQ(ReadPlanetParameters(planet), (std::array<double, 13>{})) << planet;

  WriteFile("prog/PLANPARM.FIL", w.data());
  // The same planet read as zero a moment ago, so a missing record must not be remembered once the
  // file has changed. Index 5 of the second record holds 100 + 5.
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(2)[5], 105.0);

  int planet_seen = 0;
  std::array<double, 13> seen{};
  ExtraPointHooks hooks;
  hooks.CalcPlanetaryNodePosition = [&](int planet, int, double T, double T2, double, double, double, double, double,
                                        const std::array<double, 13>& parameters, double& asc, double& desc,
                                        double& asc_speed, double& desc_speed) {
    planet_seen = planet;
    seen = parameters;
    // T counts Julian centuries of 36525 days, so this difference is about 0.0417 day: the second
    // moment lies one hour after the first.
    EXPECT_NEAR(T2 - T, 1.1408e-6, 1e-12);
    asc = 10;
    desc = 190;
    asc_speed = 0.1;
    desc_speed = 0.2;
    return true;
  };
  SetExtraPointHooks(hooks);
  ChartTable(1).Record.ChartType = ChartTable(1).Record.Method = 1;
  ChartTable(1).JulianDayET = 2451545.0;
  UserPointRecord node;
  node.PointType = UserPointType::kNode;
  node.Param1 = 2;
  node.Param2 = 1;  // the descending node
  BodyPosition pos;
  CalcUserPointPosition(1, node, pos);
  EXPECT_EQ(planet_seen, 2);
  // 100 + 12 is the last Double of record 2, so the hook received the whole record of the planet
  // asked for.
  EXPECT_DOUBLE_EQ(seen[12], 112.0);
  EXPECT_DOUBLE_EQ(pos.Longitude, 190.0);
  EXPECT_DOUBLE_EQ(pos.LongitudeSpeed, 0.2);
}

// A chart record of 2000-01-01 12:00 UT at Greenwich.
ChartRecord NoonChart(int type, int method) {
  ChartRecord r;
  r.ChartType = type;
  r.Method = method;
  r.Details.Name = "Noon";
  SetDate(2000, 1, 1, r.Details.Moment);
  SetTime(12, 0, 0, r.Details.Moment);
  r.Zodiac = 1;
  r.HouseSystem = 5;
  r.Coordinates = 1;
  return r;
}

// Which chart a point is computed in, and how the chart's rule moves it.
TEST_F(ExtraPointsTest, FixedPositionsByChartRoute) {
  struct Row {
    int type, method, zodiac;
    double expected;  // -1: no position
  };
  // With the stored degree at 10, the two antiscia rows are plain reflections: 180 - 10 = 170 and
  // 360 - 10 = 350. In the first row the slot's offset is -23.9, so adding it by mistake would
  // give 346.1 instead of 10.
  const Row rows[] = {
      {1, 1, 2, 10.0},    // stored degree, no zodiac offset even in a sidereal chart
      {5, 15, 1, 10.0},   // Davison: own chart
      {5, 14, 1, -1.0},   // "Group - Drv Asc": no fixed positions
      {7, 12, 1, 170.0},  // antiscia about 0 Capricorn
      {7, 11, 1, 350.0},  // antiscia about 0 Aries
      {16, 1, 1, 10.0},   // Vedic: unchanged
  };
  UserPointRecord fixed;
  fixed.PointType = UserPointType::kFixedPosition;
  fixed.FixedLongitude = 10.0;
  int id = 20;
  for (const Row& row : rows) {
    // The cache keeps base charts by chart id. Clearing it and raising the id for each row keeps
    // one row's base charts from serving the next.
    ResetExtraPointCache();
    ChartTable(1).Record = NoonChart(row.type, row.method);
    ChartTable(1).Record.Zodiac = row.zodiac;
    ChartTable(1).ChartId = ++id;
    ChartTable(1).ZodiacOffset = row.zodiac == 1 ? 0.0 : -23.9;
    BodyPosition pos;
    CalcUserPointPosition(1, fixed, pos);
    EXPECT_NEAR(pos.Longitude, row.expected, 1e-9) << row.type << "/" << row.method;
  }
}

// Unlike a fixed degree, which is stored as the user gave it, a star's position is computed as a
// tropical longitude and so has to take the chart's zodiac offset.
TEST_F(ExtraPointsTest, FixedStarInASiderealChartCarriesTheOffset) {
  ExtraPointHooks hooks;
  hooks.LoadFixedStarFile = [](const std::string&, std::vector<FixedStarEntry>& stars) {
    stars = {{"Aldebaran", "alTau"}};
    return true;
  };
  SetExtraPointHooks(hooks);
  ChartSlot& chart = ChartTable(1);
  chart.Record = NoonChart(1, 1);
  chart.JulianDayET = 2451545.0;
  // The library writes the star's full name back into this buffer, so it must be a writable array
  // with room to spare, not a literal. The leading comma asks for a search by designation; the
  // table entry above holds the designation without it.
  char star[64] = ",alTau", serr[AS_MAXCH];
  double xx[6];
  swe::SetEphePath("/usr/share/libswe/ephe");
  ASSERT_GE(swe::FixStar2(star, chart.JulianDayET, SEFLG_SWIEPH, xx, serr), 0) << serr;
  UserPointRecord r;
  r.PointType = UserPointType::kFixedStar;
  r.Param1 = 1;
  r.DataFile = "stars";
  for (int zodiac : {1, 2}) {
    chart.Record.Zodiac = zodiac;
    // Only the longitude shifts: Aldebaran's 69.8 or so becomes about 45.1, while the latitude
    // must stay as the library gave it.
    chart.ZodiacOffset = zodiac == 1 ? 0.0 : -24.7;
    BodyPosition pos;
    CalcUserPointPosition(1, r, pos);
    EXPECT_NEAR(pos.Longitude, xx[0] + chart.ZodiacOffset, 1e-7) << zodiac;
    EXPECT_NEAR(pos.Latitude, xx[1], 1e-7);
  }
  r.Param1 = 2;  // beyond the table
  BodyPosition pos;
  CalcUserPointPosition(1, r, pos);
  EXPECT_EQ(pos.Longitude, -1.0);
}

TEST_F(ExtraPointsTest, ArabicPartsOfDayAndNightCharts) {
  int kind = 0;
  ExtraPointHooks hooks;
  hooks.LoadArabicPartsFile = [](const std::string&) { return true; };
  hooks.ArabicPartCount = [] { return 1; };
  // Reads `kind` by reference, so the loop below can change the part's day or night setting
  // without installing the hooks again.
  hooks.ArabicPartDayNight = [&](int) { return kind; };
  hooks.CalcArabicPart = [](int, int, BodyPosition& p) {
    p.Longitude = 42.0;
    return true;
  };
  SetExtraPointHooks(hooks);
  ChartSlot& chart = ChartTable(1);
  chart.Record = NoonChart(1, 1);
  // Entry 22 acts as the Ascendant here and entry 3 as the Sun. With 100 rising, the half circle
  // from 280 through 0 to 100 is above the horizon, so a Sun at 50 makes a day chart and one at
  // 200 a night chart.
  chart.Longitude[22] = 100.0;
  UserPointRecord part;
  part.PointType = UserPointType::kArabicPart;
  part.Param1 = 1;
  struct Row { int kind; double sun, expected; };
  const Row rows[] = {
      {2, 50.0, -1.0},   // night part, Sun above the horizon
      {2, 200.0, 42.0},  // night part, Sun below
      {1, 200.0, -1.0},  // day part at night
      {0, 200.0, 42.0},  // every chart
  };
  for (const Row& row : rows) {
    kind = row.kind;
    chart.Longitude[3] = row.sun;
    BodyPosition pos;
    CalcUserPointPosition(1, part, pos);
    EXPECT_EQ(pos.Longitude, row.expected) << row.kind << " " << row.sun;
  }
  // The last row left `kind` at 0, which suits every chart, so only the count of one part can
  // reject this number.
  part.Param1 = 2;
  BodyPosition pos;
  CalcUserPointPosition(1, part, pos);
  EXPECT_EQ(pos.Longitude, -1.0);
}

// Combined charts of both partners: the point is computed in each base chart and joined.
TEST_F(ExtraPointsTest, MidpointAndCoalescentCombinedCharts) {
  const double jd_first = swe::JulDay(2000, 1, 1, 12.0, SE_GREG_CAL);
  double first = 0, second = 0;
  ExtraPointHooks hooks;
  hooks.CalcPlanetaryNodePosition = [&](int, int, double T, double, double, double, double, double, double,
                                        const std::array<double, 13>&, double& asc, double& desc, double& asc_speed,
                                        double& desc_speed) {
    // Tells the two base charts apart by their moment, since the hook gets no slot. T = 1.0 gives
    // 2415020 + 36525 = 2451545, the first chart's noon; the partner's date is some 3500 days
    // earlier, so a day's tolerance absorbs Delta T without confusing them.
    asc = std::fabs(T * 36525 + 2415020 - jd_first) < 1.0 ? first : second;
    desc = asc + 180;
    asc_speed = desc_speed = 0;
    return true;
  };
  SetExtraPointHooks(hooks);
  UserPointRecord node;
  node.PointType = UserPointType::kNode;
  node.Param1 = 5;
  struct Row { int method; double first, second, expected; };
  // 350 and 10 are 20 degrees apart across 0 Aries, so their midpoint is 0; a plain average would
  // give 180.
  const Row rows[] = {
      {2, 350.0, 10.0, 0.0},     // midpoint on the shorter arc
      {37, 100.8, 100.2, 100.5},  // coalescent of nearly equal positions: their midpoint
  };
  int id = 30;
  for (const Row& row : rows) {
    ResetExtraPointCache();
    first = row.first;
    second = row.second;
    ChartRecord r = NoonChart(5, row.method);
    r.BaseDetails = r.Details;
    r.BaseDetails.Name = "Partner";
    SetDate(1990, 6, 1, r.BaseDetails.Moment);
    ChartTable(1).Record = r;
    ChartTable(1).ChartId = ++id;
    BodyPosition pos;
    CalcUserPointPosition(1, node, pos);
    // Taking the remainder compares on the circle: a result of 359.9999999999 counts as close to
    // 0, not as 360 degrees off.
    EXPECT_NEAR(std::remainder(pos.Longitude - row.expected, 360.0), 0.0, 1e-9) << row.method;
  }
}

TEST_F(ExtraPointsTest, PriorNewMoonGivesTheMoonsLongitudeThen) {
  ChartSlot& chart = ChartTable(1);
  chart.Record = NoonChart(1, 1);
  // The slot's moment is deliberately later than the record's date of 1 January. The search has to
  // start from the slot, because the new moon of 6 January falls between the two.
  chart.JulianDayET = swe::JulDay(2000, 1, 20, 12.0, SE_GREG_CAL);
  chart.ZodiacOffset = -23.85;
  double moon[6], sun[6];
  Library(chart.JulianDayET, SE_MOON, SEFLG_SWIEPH, moon);
  Library(chart.JulianDayET, SE_SUN, SEFLG_SWIEPH, sun);
  // The slot is not calculated by the driver, so the Moon and Sun it would hold are stored by
  // hand, offset included. This has to come before the bisection, which overwrites both arrays.
  chart.Longitude[1] = calc_math::Norm360(moon[0] + chart.ZodiacOffset);
  chart.Longitude[3] = calc_math::Norm360(sun[0] + chart.ZodiacOffset);
  // The library's last conjunction before the moment, by bisection of the elongation.
  auto elongation = [&](double jd) {
    Library(jd, SE_MOON, SEFLG_SWIEPH, moon);
    Library(jd, SE_SUN, SEFLG_SWIEPH, sun);
    // Signed elongation from -180 to 180: negative before the new moon and positive after it. The
    // sign also flips at full moon, so the bracket below may contain only the new moon.
    return std::remainder(moon[0] - sun[0], 360.0);
  };
  double lo = chart.JulianDayET - 20, hi = chart.JulianDayET - 10;  // 6 January 2000 lies between
  ASSERT_LT(elongation(lo), 0.0);
  ASSERT_GT(elongation(hi), 0.0);
  // Moves whichever end has the same sign as the middle. Sixty halvings of ten days go well below
  // the spacing of doubles at this Julian day, so lo and hi end up as close as they can get.
  for (int i = 0; i < 60; ++i) (elongation((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
  // Called for its side effect: the loop's last call was for a midpoint, and this one leaves
  // `moon` holding the position at the conjunction.
  elongation(lo);
  UserPointRecord r;
  r.PointType = UserPointType::kPriorLunarPhase;
  r.Param1 = 4;
  BodyPosition pos;
  CalcUserPointPosition(1, r, pos);
  // The Moon moves about 13 degrees a day, so 1e-4 degree means the phase must be found to within
  // about a second of time.
  EXPECT_NEAR(std::remainder(pos.Longitude - (moon[0] + chart.ZodiacOffset), 360.0), 0.0, 1e-4);
}

// An asteroid point named by its catalogue number needs no selection file; a number that is no
// 32-bit catalogue number gives no position (and no table sized by it).
TEST_F(ExtraPointsTest, AsteroidPointByNumberInItsName) {
  ChartSlot& chart = ChartTable(1);
  chart.Record.ChartType = chart.Record.Method = 1;
  chart.Record.Coordinates = 1;
  chart.JulianDayET = 2451545.0;
  double ceres[6];
  Library(chart.JulianDayET, SE_CERES, SEFLG_SWIEPH | SEFLG_SPEED, ceres);

  UserPointRecord r;
  r.PointType = UserPointType::kAsteroid;
  struct Row {
    const char* name;
    const char* abbreviation;
    bool computed;
  };
  // The number may end the name or stand alone as the abbreviation. 2147483000 still fits in 32
  // bits, but the library's asteroid numbers start from SE_AST_OFFSET (10000), and adding that
  // passes 2147483647. The next value does not fit at all, and the last is negative.
  for (const Row& row : {Row{"Ceres 1", "", true}, Row{"Ceres", "1", true}, Row{"Far 2147483000", "", false},
                         Row{"Far 9000000000000", "", false}, Row{"Far -4", "", false}}) {
    r.Name = row.name;
    r.Abbreviation = row.abbreviation;
    BodyPosition pos;
    CalcUserPointPosition(1, r, pos);
    if (row.computed) {
      EXPECT_NEAR(pos.Longitude, ceres[0], 1e-6) << row.name;
    } else {
      EXPECT_EQ(pos.Longitude, -1.0) << row.name;
    }
  }
}

}  // namespace
}  // namespace hy
