// Primary directions through the dynamic report: a run of "Directions to Radix" with the method
// "Primary Mundane" over 2034 stores the Naibod-dated line of Jupiter to the conjunction of Mars.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/primary/van_dam_directions.h"

namespace hy {
namespace {

class PrimaryDynamicTest : public test::CalcTest {
 protected:
  void SetUp() override {
    test::CalcTest::SetUp();
    ResetChartTable();
    ResetAspectTables();
    AspectSet& set = AspectTables().Active;
    for (int k = 1; k <= set.Count(); ++k) set.At(k)->Enabled = k == 1;
    DynamicServices services;
    services.ShowMessage = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
    services.PrimaryDirections = RunPrimaryDirectionsForReport;
    services.VanDamStep = VanDamDynamicStep;
    SetDynamicServices(services);
    DynamicRunMode() = 0;
    ChartSlot& s = ChartTable(1);
    s.Clear();
    InitDefaultChartRecord(s.Record);
    s.Record.Zodiac = 1;
    s.Record.Coordinates = 1;
    auto& d = s.Record.Details;
    d.Name = "Reference";
    d.Place = "London";
    d.Longitude = 7.0f / 60.0f;
    d.Latitude = 51.5f;
    d.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
    d.Zone = ZoneRecord{0.0f, "GMT"};
    CalcNatalPositions(1, 1, 2000, 12, 0, 0, 0.0f, d.Latitude, d.Longitude, s.Record.HouseSystem, 1);
    s.ChartId = 1;
    CurrentChart() = 1;
    DynamicPointTables& tables = DynamicPointSelections();
    tables = DynamicPointTables{};
    for (int p : {7, 8}) {
      tables.Radix.Set(p, 1, true);
      tables.Progressed.Set(p, 1, true);
    }
    DynamicRequestRecord& r = DynamicRequest(0);
    r = DynamicRequestRecord{};
    r.StartDate.Year = 2034;
    r.StartDate.Month = 1;
    r.StartDate.Day = 1;
    r.Period = 1;
    r.OptDMY = JoinNibbles(2, 1);
    r.EventFlags[6] = -1;  // directions to radix
    r.EntryOptions = 0;
    PrimaryDirections().PrimaryRateKey = 2;  // Naibod
    PrimaryDirections().PrimaryDirectionMethod = 1;
  }
  void TearDown() override {
    SetDynamicServices({});
    PrimaryDirections().PrimaryRateKey = 1;
    test::CalcTest::TearDown();
  }
  std::vector<std::string> messages_;
};

TEST_F(PrimaryDynamicTest, PrimaryMundaneRunStoresTheNaibodDatedLine) {
  DynamicRequest(0).DirnMethod = 5;
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  DynamicReportClass& report = DynamicReport(0);
  bool found = false;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    if (!p || !q || p->P1() != 8 || q->P1() != 7 || e.TrEventSym != 'X') continue;
    found = true;
    EXPECT_EQ(e.TrType, 7);
    EXPECT_NEAR(e.TrJulDay + report.JulDayTrOffSet(), JulianDayAtTime(6, 7, 2034, 12.0), 1.0);
  }
  EXPECT_TRUE(found);
}

// Only the chosen progressing point is directed, and each of its directions is listed once: the
// run appends twelve chart points after the chosen ones for its own use, and those are not
// directed.
TEST_F(PrimaryDynamicTest, EachDirectionOfTheChosenPointIsListedOnce) {
  DynamicPointTables& tables = DynamicPointSelections();
  tables = DynamicPointTables{};
  for (int p : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) tables.Radix.Set(p, 1, true);
  tables.Progressed.Set(4, 1, true);  // Mercury only
  AspectSet& aspects = AspectTables().Active;
  for (int k = 1; k <= aspects.Count(); ++k) aspects.At(k)->Enabled = k <= 5;
  DynamicRequestRecord& r = DynamicRequest(0);
  r.StartDate.Year = 1990;
  r.Period = 20;
  for (int method : {5, 8}) {
    SCOPED_TRACE(method == 5 ? "Primary Mundane" : "Primary Zodiacal");
    r.DirnMethod = static_cast<std::uint8_t>(method);
    ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
    DynamicReportClass& report = DynamicReport(0);
    std::set<std::tuple<int, int, int, char, long>> seen;
    int conjunctions = 0;
    ASSERT_GT(report.TranEvents(), 0);
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
      const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(p->P1(), 4) << "line " << i << " directs point " << p->P1();
      if (e.TrAspect == 1) ++conjunctions;
      const auto key = std::make_tuple(p->P1(), q->P1(), static_cast<int>(e.TrAspect), e.TrEventSym,
                                       std::lround(e.TrJulDay * 100));
      EXPECT_TRUE(seen.insert(key).second)
          << "twice: point " << p->P1() << " to " << q->P1() << " aspect " << e.TrAspect;
    }
    EXPECT_GT(conjunctions, 0);
  }
}

// A van Dam run dates every line at the moment its directed point stands at the aspect to the
// radix point: recomputed there, the directed longitude is the radix longitude plus the aspect's
// angle, for conjunctions and the other aspects alike, and for lines found in the run's first
// step, which begins on the day of birth before the birth itself. The lines of each point to its
// own radix place fall on the birth in universal time, not ΔT later.
TEST_F(PrimaryDynamicTest, VanDamLinesStandAtTheirAspectAtTheListedMoment) {
  struct Case { int Day, Month, Year, Hour, Minute; };
  for (const Case c : {Case{1, 1, 2000, 12, 0}, Case{16, 12, 2026, 12, 32}}) {
    SCOPED_TRACE(std::to_string(c.Day) + "." + std::to_string(c.Month) + "." + std::to_string(c.Year));
    ChartSlot& s = ChartTable(1);
    auto& d = s.Record.Details;
    d.Moment = DateTimeRecord{static_cast<std::int16_t>(c.Year), static_cast<std::uint8_t>(c.Month),
                              static_cast<std::uint8_t>(c.Day), static_cast<std::uint8_t>(c.Hour),
                              static_cast<std::uint8_t>(c.Minute), 0};
    CalcNatalPositions(c.Day, c.Month, c.Year, c.Hour, c.Minute, 0, 0.0f, d.Latitude, d.Longitude,
                       s.Record.HouseSystem, 1);
    DynamicPointTables& tables = DynamicPointSelections();
    tables = DynamicPointTables{};
    for (int p : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23}) tables.Radix.Set(p, 1, true);
    for (int p : {3, 4, 5, 6, 7, 8, 22, 23}) tables.Progressed.Set(p, 1, true);
    AspectSet& aspects = AspectTables().Active;
    for (int k = 1; k <= aspects.Count(); ++k) aspects.At(k)->Enabled = aspects.At(k)->ID <= 12;
    DynamicRequestRecord& r = DynamicRequest(0);
    r.StartDate.Year = static_cast<std::int16_t>(c.Year);
    r.StartDate.Month = static_cast<std::uint8_t>(c.Month);
    r.StartDate.Day = static_cast<std::uint8_t>(c.Day);
    r.Period = 30;
    r.DirnMethod = 7;
    ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    DynamicReportClass& report = DynamicReport(0);
    ASSERT_GT(report.TranEvents(), 10);
    const double base = JulianDayAtTime(c.Day, c.Month, c.Year, c.Hour + c.Minute / 60.0);
    const double base_et = base + GetDeltaT(base);
    PrimaryVanDamClass& v = PrimaryVanDam();
    v.PD_InitializeRadix(1, ChartTable(1).LatitudeUsed);
    int checked = 0;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      if (e.TrType != 7) continue;
      const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
      const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(q, nullptr);
      double angle = -1;
      for (int k = 1; k <= aspects.Count(); ++k)
        if (aspects.At(k)->ID == e.TrAspect) angle = aspects.At(k)->Angle;
      ASSERT_GE(angle, 0);
      const double jd = e.TrJulDay + report.JulDayTrOffSet();
      const double years = (jd + GetDeltaT(jd) - base_et) / kPrimaryYearLength;
      // The radix moment is age 0: each point meets its own radix place at the birth itself (an
      // event is kept one second past its last half-second bracket, so within two seconds after).
      if (e.TrAspect == 1 && p->P1() == q->P1()) {
        EXPECT_GE(jd, base - 1.0 / 86400) << "point " << p->P1();
        EXPECT_LE(jd, base + 2.0 / 86400) << "point " << p->P1();
      }
      const double lon = v.DirectedLongitude(p->P1(), jd, years);
      const double sep = std::fabs(Norm180(lon - std::fabs(q->Longitude())));
      EXPECT_NEAR(sep, angle, 0.0001) << "point " << p->P1() << " aspect " << e.TrAspect << " to " << q->P1()
                                      << " at " << jd << " age " << (jd - base) / kPrimaryYearLength;
      ++checked;
    }
    EXPECT_GT(checked, 10);
  }
}

}  // namespace
}  // namespace hy
