/*
 * Checks grid stepping as plain arithmetic, then drives a working copy loaded from a chart cast
 * for the test: change a time or angle, let the other side follow, apply, and look at the chart
 * table. CalcAnglesAtTime serves as the independent reference for the angles. An angle change
 * takes two steps, writing the wanted longitude into Work() and then calling the matching
 * Apply…Change.
 */
#include "halcyra/primary/rectify.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {
namespace {

// Resets the chart table, chart list and point names before each test, so slots and chart counts
// do not carry over. Cast stores a calculated chart and turns the id it gets back into a slot; its
// longitude is west positive, so 0.1167 lies just west of Greenwich.
class RectifyTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    SetDriverHooks({});
    DriverOptions().AutoSave = false;
  }
  void TearDown() override {
    ResetPointNames();
    CalcTest::TearDown();
  }
  static int Cast(const std::string& name, int y, int mo, int d, int h, int mi, int s, float lon, float lat) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = name;
    r.Details.Place = "London";
    SetDate(y, mo, d, r.Details.Moment);
    SetTime(h, mi, s, r.Details.Moment);
    r.Details.Longitude = lon;
    r.Details.Latitude = lat;
    r.Details.Zone.ZoneAbbrev = "GMT";
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    StoringNewChart() = true;
    return GetChartSlot(CalcAndStoreChart(r, "", {}, "", 0, 0, 0));
  }
};

TEST(RectifyGrid, TimeAndAngleStepsGoToTheNextGridPoint) {
  struct Case { long long t; int dir; long long step; long long want; };
  // 10:05:30 is 36330 seconds: a 60-second step gives 36360 up and 36300 down. Zero down gives
  // -60, neither clamped nor wrapped, so the change of day is left to the caller.
  const Case cases[] = {
      {10 * 3600 + 5 * 60 + 30, -1, 60, 10 * 3600 + 6 * 60}, {10 * 3600 + 5 * 60 + 30, +1, 60, 10 * 3600 + 5 * 60},
      {10 * 3600 + 5 * 60, -1, 60, 10 * 3600 + 6 * 60},      {10 * 3600 + 5 * 60, +1, 60, 10 * 3600 + 4 * 60},
      {20, +1, 60, 0},                                       {0, +1, 60, -60},
  };
  for (const Case& c : cases) EXPECT_EQ(StepToGrid(c.t, c.dir, c.step), c.want) << c.t << " " << c.dir;
  // 29.5 degrees Up by "10 degrees arc" is 30, not 40; on the grid a whole step.
  EXPECT_NEAR(RectifyModel::StepAngle(29.5, -1, 36000), 30.0001, 1e-9);
  // Results sit 0.0001 degree past the grid point, so 30.0001 must count as being on 30; otherwise
  // a step down would stop at 30.0001 again.
  EXPECT_NEAR(RectifyModel::StepAngle(30.0001, -1, 36000), 40.0001, 1e-9);
  EXPECT_NEAR(RectifyModel::StepAngle(30.0001, +1, 36000), 20.0001, 1e-9);
  EXPECT_NEAR(RectifyModel::StepAngle(29.5, +1, 36000), 20.0001, 1e-9);
  // A grid point read back from a box, without the 0.0001 (16 Cancer 00'00" typed, or shown), or
  // found again a hair below it, steps a whole interval both ways.
  for (double on_grid : {106.0, 106.0 - 0.2 / 3600, 106.0001}) {
    EXPECT_NEAR(RectifyModel::StepAngle(on_grid, -1, 600), 106 + 10.0 / 60 + 0.0001, 1e-9) << on_grid;
    EXPECT_NEAR(RectifyModel::StepAngle(on_grid, +1, 600), 105 + 50.0 / 60 + 0.0001, 1e-9) << on_grid;
  }
  // 359 59'50" Up by a minute of arc wraps to 0.
  EXPECT_NEAR(RectifyModel::StepAngle(359 + 59.0 / 60 + 50.0 / 3600, -1, 60), 0.0001, 1e-9);
}

TEST_F(RectifyTest, TimeStepsAcrossMidnightMoveTheDate) {
  const int slot = Cast("Night", 2000, 1, 1, 23, 59, 30, 0.1167f, 51.5f);
  RectifyModel m;
  m.Load(slot);
  // 23:59:30 goes up to 24:00:00, which is 0:00:00 on 2 January.
  m.StepTime(-1, 60);
  const RectifyWork& w = m.Work();
  EXPECT_EQ(w.Hour, 0);
  EXPECT_EQ(w.Minute, 0);
  EXPECT_EQ(w.Second, 0);
  EXPECT_EQ(w.Day, 2);
  EXPECT_EQ(w.Month, 1);
  EXPECT_EQ(w.Year, 2000);
  // Down from midnight gives 23:59:00, not the original 23:59:30, because steps land on whole
  // minutes. The reference w shows the change without being fetched again.
  m.StepTime(+1, 60);
  EXPECT_EQ(w.Hour, 23);
  EXPECT_EQ(w.Minute, 59);
  EXPECT_EQ(w.Day, 1);
  // The angles follow the moment.
  double asc = 0, mc = 0;
  CalcAnglesAtTime(1, 1, 2000, 23, 59, 0, w.Latitude, w.Longitude, w.ZoneHours, 0, asc, mc);
  EXPECT_NEAR(w.Ascendant, asc, 1e-9);
  EXPECT_NEAR(w.MC, mc, 1e-9);
}

// An Ascendant change finds the moment on the working date; Apply keeps the moment found.
TEST_F(RectifyTest, AscendantChangeMovesTheDateAndApplyKeepsIt) {
  const int slot = Cast("Late", 2000, 1, 1, 23, 50, 0, 0.1167f, 51.5f);
  const int count = ChartList().NumListCharts();
  RectifyModel m;
  m.Load(slot);
  RectifyWork& w = m.Work();
  double asc = 0, mc = 0;
  CalcAnglesAtTime(1, 1, 2000, 0, 20, 0, w.Latitude, w.Longitude, w.ZoneHours, 0, asc, mc);
  w.Ascendant = asc;
  // The same Ascendant returns after about 23 h 56 min, near 0:16 on 2 January, which is closer to
  // 23:50. Expecting day 1 and minute 20 rules that moment out.
  m.ApplyAscendantChange();
  EXPECT_EQ(w.Day, 1);
  EXPECT_EQ(w.Hour, 0);
  // Minutes and seconds are joined so that a result of 19:58 passes as well as 20:02.
  EXPECT_NEAR(w.Minute + w.Second / 60.0, 20, 0.1);
  const int applied = m.Apply();
  ASSERT_GT(applied, 0);
  EXPECT_NE(applied, slot);
  const ChartSlot& s = ChartTable(applied);
  EXPECT_EQ(s.Record.Details.Moment.Day, 1);
  EXPECT_EQ(s.Record.Details.Moment.Hour, 0);
  // Norm180 keeps the difference small when the two longitudes lie on either side of 0 degrees.
  EXPECT_NEAR(Norm180(s.Longitude[22] - asc), 0, 0.01);
  EXPECT_EQ(ChartTable(slot).Record.Details.Moment.Hour, 23);  // the chart it was opened on is unchanged
  EXPECT_EQ(ChartList().NumListCharts(), count + 1);
  // A second Apply changes that chart in place.
  m.StepTime(-1, 60);
  EXPECT_EQ(m.Apply(), applied);
  EXPECT_EQ(ChartList().NumListCharts(), count + 1);
}

TEST_F(RectifyTest, MidheavenChangeFindsItsTimeAndANewPlaceIsAdjusted) {
  const int slot = Cast("Transits now", 2000, 1, 1, 12, 0, 0, 0.1167f, 51.5f);
  RectifyModel m;
  m.Load(slot);
  RectifyWork& w = m.Work();
  const double target = Norm360(w.MC + 15);
  w.MC = target;
  m.ApplyMCChange();
  double asc = 0, mc = 0;
  CalcAnglesAtTime(w.Day, w.Month, w.Year, w.Hour, w.Minute, w.Second, w.Latitude, w.Longitude, w.ZoneHours, 0, asc,
                   mc);
  // The MC is recalculated from the time found, not read back from the working copy. One second of
  // time moves it about 0.004 degree, so 0.02 allows roughly five seconds.
  EXPECT_NEAR(Norm180(mc - target), 0, 0.02);
  EXPECT_NEAR(Norm180(asc - w.Ascendant), 0, 0.05);
  m.StepLatitude(-1, 3600);
  // 51.5 goes to the next whole degree, 52, not to 52.5.
  EXPECT_NEAR(w.Latitude, 52.0, 1e-4);
  const int applied = m.Apply();
  const ChartSlot& s = ChartTable(applied);
  EXPECT_EQ(s.Record.Details.Place, "Adjusted");
  // Only the start of the name is fixed here; the check below requires that the rest has changed.
  EXPECT_EQ(s.Record.Details.Name.rfind("Transits ", 0), 0u);
  EXPECT_NE(s.Record.Details.Name, "Transits now");
}

}  // namespace
}  // namespace hy
