#include <gtest/gtest.h>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"

namespace hy {
namespace {

class SuperimposeTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    SuperimposeBaseCache() = {};
    DriverOptions().UseRadixPoint = false;
  }
  void TearDown() override {
    DriverOptions() = DriverSettings{};
    SuperimposeBaseCache() = {};
    CalcTest::TearDown();
  }
  static ChartDetails Moment(int year, int month, int day, int hour) {
    ChartDetails d;
    d.Name = "M";
    SetDate(year, month, day, d.Moment);
    SetTime(hour, 0, 0, d.Moment);
    d.Latitude = 40.0f;
    d.Longitude = 75.0f;
    return d;
  }
  static ChartRecord Record(int type, int method, const ChartDetails& details, const ChartDetails& base) {
    ChartRecord r;
    r.ChartType = static_cast<std::uint8_t>(type);
    r.Method = static_cast<std::uint8_t>(method);
    r.Details = details;
    r.BaseDetails = base;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    return r;
  }
  // A natal chart of `details` calculated into `slot`.
  static double SunOf(const ChartDetails& details, int slot) {
    CalcAndStoreChart(Record(1, 1, details, {}), "", {}, "", 0, slot, 0);
    return ChartTable(slot).Longitude[3];
  }
};

TEST_F(SuperimposeTest, RadixPointTakesTheBaseChartsPointAndCachesIt) {
  const ChartDetails inner = Moment(1980, 3, 1, 6), radix = Moment(1970, 8, 15, 12), derived = Moment(2000, 1, 1, 0);
  const double sun_inner = SunOf(inner, 1);
  const double sun_radix = SunOf(radix, 60);
  // Slot 2 holds a directed chart (not a moment chart) of the radix; its own Sun is what the wheel shows.
  CalcAndStoreChart(Record(3, 8, derived, radix), "", {}, "", 0, 2, 0);
  ChartTable(2).Record = Record(3, 8, derived, radix);
  const double sun_outer = ChartTable(2).Longitude[3];

  EXPECT_NEAR(SuperimposeRotation(1, 2, 2, 3, 3), calc_math::Norm360(sun_outer - sun_inner), 1e-9);
  EXPECT_EQ(SuperimposeBaseCache().Calculations, 0);

  DriverOptions().UseRadixPoint = true;
  EXPECT_NEAR(SuperimposeRotation(1, 2, 2, 3, 3), calc_math::Norm360(sun_radix - sun_inner), 1e-9);
  EXPECT_EQ(SuperimposeBaseCache().Calculations, 1);  // the natal inner chart needs no base
  const int sign_turn = (calc_math::SignOfLongitude(sun_radix) - calc_math::SignOfLongitude(sun_inner) + 12) % 12;
  EXPECT_DOUBLE_EQ(SuperimposeRotation(1, 2, 1, 3, 3), sign_turn * 30.0);
  EXPECT_EQ(SuperimposeBaseCache().Calculations, 1);  // same base, same point: cached
  SuperimposeRotation(1, 2, 2, 22, 3);                // another point: calculated again
  EXPECT_EQ(SuperimposeBaseCache().Calculations, 2);

  // The base calculation leaves no work slot taken, the list alone and the caller's flag as it was.
  for (int t = kFirstTempSlot; t <= kLastTempSlot; ++t) EXPECT_FALSE(ChartTableState().TempSlotFlags[t - kFirstTempSlot]);
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  EXPECT_EQ(SuperimposeRotation(1, 2, 0, 3, 3), 0.0);
}

}  // namespace
}  // namespace hy
