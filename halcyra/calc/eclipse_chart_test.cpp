/*
 * Checks the eclipse search and the charts made from its results. The first test compares times,
 * types and magnitudes with known eclipses; the other two turn an eclipse record into a listed
 * chart, once at the default place and once at the place of a stored chart. The chart table, chart
 * list, driver hooks and default zone are shared by the whole run, so the fixture resets them
 * around the tests.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/resource_strings.h"

namespace hy {
namespace {

class EclipseChartTest : public test::CalcTest {
 protected:
  // The base fixture is set up first and torn down last, so the chart state here is changed only
  // while it is in place. Zone hours count positive to the west: 5 means UT minus 5 hours.
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    SetDriverHooks({});
    DefaultPlaceZone() = ZoneRecord{5.0f, "EST"};
  }
  void TearDown() override {
    SetDriverHooks({});
    DefaultPlaceZone() = ZoneRecord{};
    CalcTest::TearDown();
  }
  static double Jd(int y, int m, int d, double h) { return swe::JulDay(y, m, d, h, SE_GREG_CAL); }
};

// Published circumstances (greatest eclipse, UT): 2024-04-08 total solar, 18:17, magnitude 1.057;
// 2023-10-14 annular, 18:00; 2022-11-08 total lunar, 10:59, umbral magnitude 1.36; 2023-05-05
// penumbral lunar, 17:23.
TEST_F(EclipseChartTest, LibrarySearchAgreesWithPublishedEclipses) {
  // Kind 1 is solar and 2 is lunar. With latest set, the search runs backwards from the start
  // date; otherwise it finds the next eclipse after it. In these cases type 2 is total, 1 annular
  // and 0 penumbral.
  struct Case {
    double from;
    int kind;
    bool latest;
    double max_ut;
    int type;
    double magnitude;
  };
  const Case cases[] = {
      {Jd(2024, 3, 1, 0), 1, false, Jd(2024, 4, 8, 18 + 17 / 60.0), 2, 1.057},
      {Jd(2024, 4, 1, 0), 1, true, Jd(2023, 10, 14, 18 + 0 / 60.0), 1, 0.95},
      {Jd(2022, 11, 1, 0), 2, false, Jd(2022, 11, 8, 10 + 59 / 60.0), 2, 1.36},
      {Jd(2023, 5, 10, 0), 2, true, Jd(2023, 5, 5, 17 + 23 / 60.0), 0, 0.96},
  };
  for (const Case& c : cases) {
    EclipseRecord e;
    int found = 0;
    ASSERT_TRUE(LibraryEclipseSearch(c.from, c.kind, false, c.latest, e, found));
    EXPECT_EQ(found, c.kind);
    // A Julian day counts in days, so 2.0 / 1440 allows two minutes.
    EXPECT_NEAR(e.JulianDayUT, c.max_ut, 2.0 / 1440) << c.max_ut;
    EXPECT_EQ(e.Type, c.type) << c.max_ut;
    EXPECT_NEAR(e.Magnitude, c.magnitude, 0.01) << c.max_ut;
    EXPECT_GT(e.Duration, 0.05);
  }
  // Of either kind, the latest before 2024-04-01 is the penumbral lunar eclipse of 2024-03-25.
  EclipseRecord e;
  int found = 0;
  // Kind 0 accepts both sorts, and found then reports which one it was, here 2 for lunar.
  ASSERT_TRUE(LibraryEclipseSearch(Jd(2024, 4, 1, 0), 0, false, true, e, found));
  EXPECT_NEAR(e.JulianDayUT, Jd(2024, 3, 25, 7 + 13 / 60.0), 2.0 / 1440);  // penumbral lunar
  EXPECT_EQ(found, 2);
  double jd = 0;
  // The partial solar eclipse of 2022-10-25 is passed over for the total one of 2021-12-04 (07:33 UT).
  ASSERT_TRUE(LibraryEclipseBefore(Jd(2022, 12, 1, 0), 1, false, jd, found));
  EXPECT_NEAR(jd, Jd(2022, 10, 25, 11 + 0 / 60.0), 3.0 / 1440);
  // Only the flag differs from the call before: set, it skips the partial eclipse and goes back
  // almost a year further.
  ASSERT_TRUE(LibraryEclipseBefore(Jd(2022, 12, 1, 0), 1, true, jd, found));
  EXPECT_NEAR(jd, Jd(2021, 12, 4, 7 + 33 / 60.0), 3.0 / 1440);
}

TEST_F(EclipseChartTest, EclipseBecomesANewListedChartAtTheDefaultPlaceInLocalTime) {
  EclipseRecord solar, lunar;
  int found = 0;
  ASSERT_TRUE(LibraryEclipseSearch(Jd(2024, 3, 1, 0), 1, false, false, solar, found));
  StoringNewChart() = false;
  int kind = 1;
  // The last argument is the id of the chart that supplies the place; 0 takes the default place
  // and its zone.
  const int slot = CalcEclipseChart(kind, solar, lunar, 0);
  ASSERT_TRUE(IsListSlot(slot));
  const ChartSlot& s = ChartTable(slot);
  EXPECT_EQ(s.ChartId, 1);
  EXPECT_FALSE(s.Saved);  // a new chart: no chart file holds it
  EXPECT_EQ(CurrentChart(), slot);
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  const DateTimeRecord& m = s.Record.Details.Moment;
  EXPECT_EQ(m.Year, 2024);
  EXPECT_EQ(m.Month, 4);
  EXPECT_EQ(m.Day, 8);
  EXPECT_EQ(m.Hour, 13);  // 18:17 UT in a zone 5 hours west
  EXPECT_EQ(m.Minute, 17);
  // No hooks are registered here, so the name comes from the built-in type text and the resource
  // strings.
  EXPECT_EQ(s.Record.Details.Name, GetResString(1300, 4) + " Solar " + GetResString(1300, 10));
  EXPECT_NE(ChartNames(slot).find("magnitude 1.05"), std::string::npos) << ChartNames(slot);
  // At maximum the Moon stands on the Sun.
  EXPECT_LT(std::fabs(calc_math::Norm180(s.Longitude[1] - s.Longitude[3])), 0.5);
  // The chart's Sun is calculated anew for the stored moment, so agreement with the search result
  // also confirms the conversion from UT to local time and back.
  EXPECT_NEAR(s.Longitude[3], solar.Longitude, 0.01);
}

TEST_F(EclipseChartTest, LunarEclipseAtAChartsPlaceWithRegisteredTexts) {
  ChartRecord natal;
  InitDefaultChartRecord(natal);
  natal.Details.Name = "Home";
  natal.Details.Place = "Sydney";
  natal.Details.Latitude = -33.87f;
  // East longitudes are negative, as are zones east of Greenwich, so -11 means UT plus 11 hours.
  natal.Details.Longitude = -151.2f;
  natal.Details.Zone = ZoneRecord{-11.0f, "AEDT"};
  SetDate(1990, 1, 1, natal.Details.Moment);
  StoringNewChart() = true;
  const int natal_slot = CalcAndStoreChart(natal, "", {}, "", 0, 0, 0);
  // CalcAndStoreChart returns a slot, while CalcEclipseChart expects a chart id, so the id is read
  // from the table.
  const int natal_id = ChartTable(natal_slot).ChartId;

  DriverHooks hooks;
  // The type text comes in two parts, the returned one and the one set through second. They are
  // joined as they are, which gives "Big-Lunar", and the resource text follows after a space.
  hooks.EclipseTypeText = [](int kind, const EclipseRecord&, std::string& second) {
    second = kind == 2 ? "-Lunar" : "-Solar";
    return std::string("Big");
  };
  hooks.EclipseDescription = [](int kind, const EclipseRecord&, const EclipseRecord&) {
    return "described " + std::to_string(kind);
  };
  SetDriverHooks(hooks);
  EclipseRecord solar, lunar;
  // Only the moment is filled in, and the solar record stays empty: with kind 2 the chart is built
  // from the lunar one.
  lunar.JulianDayUT = Jd(2022, 11, 8, 10 + 59 / 60.0);
  int kind = 2;
  const int slot = CalcEclipseChart(kind, solar, lunar, natal_id);
  ASSERT_TRUE(IsListSlot(slot));
  const ChartSlot& s = ChartTable(slot);
  EXPECT_EQ(s.Record.Details.Place, "Sydney");
  EXPECT_EQ(s.Record.Details.Name, "Big-Lunar " + GetResString(1300, 10));
  EXPECT_EQ(ChartNames(slot), "described 2");
  EXPECT_EQ(s.Record.Details.Moment.Day, 8);
  // 10:59 plus 11 hours is 21:59, still on the 8th, so the date does not roll over.
  EXPECT_EQ(s.Record.Details.Moment.Hour, 21);  // 10:59 UT + 11 hours
  EXPECT_EQ(s.Record.Details.Moment.Minute, 59);
  // The Moon opposes the Sun.
  EXPECT_LT(std::fabs(calc_math::Norm180(s.Longitude[1] - s.Longitude[3] - 180.0)), 1.0);

  int bad_kind = 3;
  // A kind other than 1 or 2 returns 0, which is no list slot, and adds nothing: the list still
  // holds just the natal chart and the lunar eclipse.
  EXPECT_EQ(CalcEclipseChart(bad_kind, solar, lunar, 0), 0);
  EXPECT_EQ(ChartList().NumListCharts(), 2);
}

}  // namespace
}  // namespace hy
