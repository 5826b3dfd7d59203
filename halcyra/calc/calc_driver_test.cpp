/*
 * Runs the chart driver from end to end: records go in through CalcAndStoreChart or
 * CalcChartFromDetails, and the checks read back the slot, the chart list and the reserved slots.
 * The tests share process-wide state (chart table, list, point names, hooks), so the fixture
 * resets it around each one. Positions are compared with a direct library call or a known
 * lunation, so the engine is not checked against itself.
 */
#include "halcyra/calc/calc_driver.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {
namespace {

class DriverTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    ResetExtraPointCache();
    SetDriverHooks({});
  }
  void TearDown() override {
    // Hooks outlive the test body, and a lambda in them may capture its locals by reference, so
    // they must go before anything else can call them.
    SetDriverHooks({});
    ResetPointNames();
    CalcTest::TearDown();
  }
  static ChartRecord Natal(int year, int month, int day, int hour) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "Test";
    SetDate(year, month, day, r.Details.Moment);
    SetTime(hour, 0, 0, r.Details.Moment);
    r.Details.Latitude = 51.5f;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    return r;
  }
};

// Reading the date as Julian would move it ten days, to 2305457.5, so an unchanged value for flags
// 1 and 2 shows that no second conversion takes place.
TEST_F(DriverTest, CalendarFlagDoesNotShiftTheStoredDate) {
  ChartDetails d;
  SetDate(1600, 1, 1, d.Moment);
  const double plain = ChartDetailsJulianDay(d);
  EXPECT_DOUBLE_EQ(plain, 2305447.5);  // 1600-01-01 Gregorian, 0h UT
  for (std::uint8_t flag : {1, 2}) {
    d.CalendarFlag = flag;
    EXPECT_DOUBLE_EQ(ChartDetailsJulianDay(d), plain);
  }
}

// Covers three values of the slot argument: 0 lists a new chart, -1 lists one that also occupies a
// temporary slot, and 5 recalculates that slot without adding a row.
TEST_F(DriverTest, NewChartsAndRecalculationInPlace) {
  StoringNewChart() = true;
  const int slot = CalcAndStoreChart(Natal(2000, 1, 1, 12), "note", {}, " file.chr ", 3, 0, 0);
  ASSERT_TRUE(IsListSlot(slot));
  EXPECT_EQ(CurrentChart(), slot);
  EXPECT_EQ(ChartTable(slot).ChartId, 1);
  EXPECT_FALSE(ChartTable(slot).Saved);
  EXPECT_EQ(ChartTable(slot).FileName, "file.chr");
  EXPECT_EQ(ChartNames(slot), "note");
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  // An ordinary new chart must leave no temporary slot marked as taken.
  for (int t = kFirstTempSlot; t <= kLastTempSlot; ++t) EXPECT_FALSE(ChartTableState().TempSlotFlags[t - kFirstTempSlot]);
  // The Sun agrees with the library at the chart's ephemeris time.
  double sun[6];
  Library(ChartTable(slot).JulianDayET, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
  EXPECT_NEAR(ChartTable(slot).Longitude[3], sun[0], 1e-7);

  const int slot2 = CalcAndStoreChart(Natal(2001, 1, 1, 12), "", {}, "", 0, -1, 0);
  // Stays 0 unless some temporary slot carries the same ChartId as the listed chart.
  int reserved = 0;
  for (int t = kFirstTempSlot; t <= kLastTempSlot; ++t)
    if (ChartTable(t).ChartId == ChartTable(slot2).ChartId) reserved = t;
  EXPECT_NE(reserved, 0);

  // A planted id makes the check for 0 below meaningful, since an untouched slot could hold 0
  // already.
  ChartTable(5).ChartId = 99;
  EXPECT_EQ(CalcAndStoreChart(Natal(1990, 6, 1, 0), "", {}, "", 0, 5, 0), 5);
  EXPECT_EQ(ChartTable(5).ChartId, 0);  // cleared first; the caller puts back what it keeps
  EXPECT_EQ(ChartList().NumListCharts(), 2);
}

TEST_F(DriverTest, CombinedChartWithFullListIsRefusedAndKeepsTheUsersCharts) {
  SetUserPointCount(1);  // with user points the list holds at most 100 charts
  StoringNewChart() = true;
  // The remainder keeps the day valid for January: i = 99 gives day 16, where 1 + i would give
  // 100.
  for (int i = 0; i < 100; ++i) CalcAndStoreChart(Natal(2000, 1, 1 + i % 28, 12), "", {}, "", 0, 0, 0);
  ASSERT_EQ(ChartList().NumListCharts(), 100);
  // The count alone would still be 100 if one chart were dropped and another added; the last id
  // exposes such a swap.
  const std::int16_t last_id = ChartList().ListChartIds.back();
  bool composite_called = false;
  DriverHooks hooks;
  hooks.CalcCompositeChart = [&](const int*, int, const std::string&, const std::string&, int) {
    composite_called = true;
  };
  SetDriverHooks(hooks);
  ChartRecord combined = Natal(2000, 1, 1, 12);
  combined.ChartType = ChartType::kCombined;
  combined.Method = 2;
  combined.BaseDetails = combined.Details;
  messages().shown.clear();
  EXPECT_FALSE(CalcChartFromDetails(combined, "", {}, "", 0, 7));
  EXPECT_FALSE(composite_called);
  EXPECT_EQ(ChartList().NumListCharts(), 100);
  EXPECT_EQ(ChartList().ListChartIds.back(), last_id);
}

// The file, its folder, the name without extension and the count are all set before the chart is
// calculated. The two records then become points 51 and 52 in file order.
TEST_F(DriverTest, UserPointsFixedPositionAndPriorNewMoon) {
  std::vector<UserPointRecord> records(2);
  records[0].PointType = UserPointType::kFixedPosition;
  records[0].FixedLongitude = 123.25;
  records[0].Name = "Fixed";
  records[1].PointType = UserPointType::kPriorLunarPhase;
  records[1].Param1 = 4;  // the Moon at the last New Moon
  records[1].Name = "Lunation";
  ASSERT_TRUE(WriteUserPointFile(WriteFile("Points/mine.ptu", ""), records));
  SetFolderPath(kFolderPointsColors, home() + "/Points/");
  PointSelections().UDPFileName = "mine";
  SetUserPointCount(2);
  StoringNewChart() = true;
  const int slot = CalcAndStoreChart(Natal(2024, 6, 15, 0), "", {}, "", 0, 0, 0);
  const ChartSlot& s = ChartTable(slot);
  EXPECT_DOUBLE_EQ(s.Longitude[51], 123.25);
  EXPECT_EQ(PointName(52), "Lunation");
  // 2024-06-06 12:38 UT new Moon at 16°18' Gemini (published).
  EXPECT_NEAR(s.Longitude[52], 60 + 16 + 18 / 60.0, 0.02);
  // With a count of two, the next user point stays at zero.
  EXPECT_EQ(s.Longitude[53], 0.0);
}

}  // namespace
}  // namespace hy
