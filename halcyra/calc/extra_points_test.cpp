#include "halcyra/calc/extra_points.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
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
  SubsidiaryRequest().TypeParam2 = 5;
  SubsidiaryRequest().TypeParam3 = 6;

  const double jd_ut = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
  double sun[6], moon[6];
  Library(jd_ut + swe_deltat(jd_ut), SE_SUN, SEFLG_SWIEPH, sun);
  Library(jd_ut + swe_deltat(jd_ut), SE_MOON, SEFLG_SWIEPH, moon);
  const float k = static_cast<float>(360.0 / std::fabs(sun[0] - moon[0]));

  UserPointRecord fixed;
  fixed.PointType = UserPointType::kFixedPosition;
  fixed.FixedLongitude = 100.0;
  BodyPosition pos;
  CalcUserPointPosition(1, fixed, pos);
  EXPECT_NEAR(pos.Longitude, std::fmod(k * 100.0, 360.0), 1e-3);

  // Both points the same: no arc, the point stays where it is.
  ChartTable(1).Record.TypeParam3 = 3;
  CalcUserPointPosition(1, fixed, pos);
  EXPECT_NEAR(pos.Longitude, 100.0, 1e-9);
}

TEST_F(ExtraPointsTest, NodePointsReadTheirParameterRecord) {
  SetFolderPath(kFolderProgram, home() + "/prog/");
  RecordWriter w;
  for (int i = 0; i < 13; ++i) w.Double(1.0 + i);
  for (int i = 0; i < 13; ++i) w.Double(100.0 + i);
  WriteFile("prog/PLANPARM.FIL", w.data().substr(0, 13 * 8 + 12 * 8 + 4));  // second record cut short
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(1)[0], 1.0);
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(1)[12], 13.0);
  for (int planet : {0, 2, 3, -1}) EXPECT_EQ(ReadPlanetParameters(planet), (std::array<double, 13>{})) << planet;

  WriteFile("prog/PLANPARM.FIL", w.data());
  EXPECT_DOUBLE_EQ(ReadPlanetParameters(2)[5], 105.0);

  int planet_seen = 0;
  std::array<double, 13> seen{};
  ExtraPointHooks hooks;
  hooks.CalcPlanetaryNodePosition = [&](int planet, int, double T, double T2, double, double, double, double, double,
                                        const std::array<double, 13>& parameters, double& asc, double& desc,
                                        double& asc_speed, double& desc_speed) {
    planet_seen = planet;
    seen = parameters;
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
  EXPECT_DOUBLE_EQ(seen[12], 112.0);
  EXPECT_DOUBLE_EQ(pos.Longitude, 190.0);
  EXPECT_DOUBLE_EQ(pos.LongitudeSpeed, 0.2);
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
