// Results that once came out wrong without any sign of it: the degree table's term rulers under each
// term scheme, the aspects two transiting points make when their separation passes 0 degrees, and
// the places of eclipse lines in a report on a heliocentric sidereal chart.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/reports_test_fixture.h"

namespace hy::test {
namespace {

class WrongResultsFoundLaterTest : public ReportTest {
 protected:
  void TearDown() override {
    SetDynamicServices({});
    DynamicReport(0).Clear();
    ResetDignityTableCache();
    ReportTest::TearDown();
  }
  // A radix chart in slot 1 for the dynamic engine: equal houses from 0 Aries.
  static void PlainRadix(int zodiac, int coordinates) {
    ResetChartTable();
    ChartSlot& radix = ChartTable(1);
    InitDefaultChartRecord(radix.Record);
    radix.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
    radix.Record.Coordinates = static_cast<std::uint8_t>(coordinates);
    for (int k = 1; k <= 12; ++k) radix.Cusps[static_cast<std::size_t>(k)] = 30.0 * (k - 1);
    radix.ChartId = 1;
  }
  static int AspectOfAngle(double angle) {
    const AspectSet& active = AspectTables().Active;
    for (int k = 1; k <= active.Count() - 2; ++k)
      if (const AspectDefinition* def = active.At(k); def && def->Enabled && def->Angle == angle) return def->ID;
    return 0;
  }

 public:
  // The degree table: byte 1 the Ptolemaic terms, byte 2 the Egyptian, byte 3 the user's (shipped as
  // the Ptolemaic); every reader takes the byte of its scheme.
  void TermBytesFollowTheirSchemes() {
    UseShippedDignityTables();
    DignityTableSet t;
    ASSERT_TRUE(LoadDignityTables(2, t));
    // Each sign holds a term of each of the five planets in both tables, and the Egyptian terms add
    // up to the planets' years: Saturn 57, Jupiter 79, Mars 66, Venus 82, Mercury 76.
    std::array<int, 10> egyptian_degrees{};
    for (int sign = 0; sign < 12; ++sign)
      for (std::size_t byte : {1u, 2u, 3u}) {
        std::set<int> rulers;
        int changes = 0;
        for (int d = 1; d <= 30; ++d) {
          const int ruler = t.Degrees[static_cast<std::size_t>(30 * sign + d)][byte];
          rulers.insert(ruler);
          if (d > 1 && ruler != t.Degrees[static_cast<std::size_t>(30 * sign + d - 1)][byte]) ++changes;
          if (byte == 2) ++egyptian_degrees[static_cast<std::size_t>(ruler)];
        }
        EXPECT_EQ(rulers, (std::set<int>{kMercury, kVenus, kMars, kJupiter, kSaturn})) << sign << " byte " << byte;
        EXPECT_EQ(changes, 4) << sign << " byte " << byte;
      }
    EXPECT_EQ(egyptian_degrees[kSaturn], 57);
    EXPECT_EQ(egyptian_degrees[kJupiter], 79);
    EXPECT_EQ(egyptian_degrees[kMars], 66);
    EXPECT_EQ(egyptian_degrees[kVenus], 82);
    EXPECT_EQ(egyptian_degrees[kMercury], 76);
    struct Term {
      double longitude;
      int ptolemaic, egyptian;
    };
    const Term terms[] = {
        {111.57, kVenus, kJupiter},   // 21 Cancer 34
        {6.5, kVenus, kVenus},        // 6 Aries 30
        {13.9, kVenus, kMercury},     // 13 Aries 54
        {280.37, kMercury, kJupiter}, // 10 Capricorn 22
        {56.5, kMars, kSaturn},       // 26 Taurus 30
        {184.0, kSaturn, kSaturn},    // 4 Libra
        {200.0, kMercury, kJupiter},  // 20 Libra
        {222.0, kJupiter, kMercury},  // 12 Scorpio
        {355.0, kMars, kMars},        // 25 Pisces
        {359.9, kSaturn, kSaturn},    // 29 Pisces 54
    };
    AlmutenScheme scheme;
    for (const Term& term : terms) {
      SCOPED_TRACE(term.longitude);
      for (const int s : {0, 1, 2, 7}) {
        scheme.TermScheme = s;
        EXPECT_EQ(DignitariesAt(t, scheme, term.longitude, true)[6], s == 1 ? term.egyptian : term.ptolemaic) << s;
      }
    }
    // The Direction of Divisions of an Ascendant at 21 Cancer 34 begins in Venus's term under the
    // Ptolemaic terms and in Jupiter's under the Egyptian.
    const int slot = CastLondon();
    ChartTable(slot).Longitude[kAscendantPoint] = 111.57;
    const std::vector<DasaRow> ptolemaic = TermDirectionRows(slot, 1, t, 0);
    const std::vector<DasaRow> egyptian = TermDirectionRows(slot, 1, t, 1);
    ASSERT_FALSE(ptolemaic.empty());
    ASSERT_FALSE(egyptian.empty());
    EXPECT_EQ(ptolemaic[0].Lord, kVenus);
    EXPECT_EQ(egyptian[0].Lord, kJupiter);
  }

  // Mercury passes the Sun on 1 Jan 2027 at 17:07:30 UT (swetest: both at 281.0476): the step
  // from 12:00 to 18:00 takes their separation from 359.87 over 0 to 0.02 degrees. Only the
  // conjunction lies on that arc; the opposition is not also found there.
  void ASeparationOverZeroIsAConjunctionOnly() {
    PlainRadix(1, CoordinateCode::kGeocentric);
    const int conjunction = AspectOfAngle(0), opposition = AspectOfAngle(180);
    ASSERT_GT(conjunction, 0);
    ASSERT_GT(opposition, 0);
    const double jd1 = JulianDayAtTime(1, 1, 2027, 12.0), jd2 = JulianDayAtTime(1, 1, 2027, 18.0);
    for (const bool enter_leave : {false, true}) {
      SCOPED_TRACE(enter_leave ? "entering and leaving" : "exact only");
      DynamicReportClass& report = DynamicReport(0);
      report.Clear();
      report.SetChartSlots(1, 1, 1, 1);
      report.SetPeriod(jd1 - 10, jd2 + 10, 2027);
      DynamicPointSet& set = report.PointSet();
      set.AddDynamicUserPoint(kDynChartPoint, kMercury, 0, 0, 0, 0, 0, "Mercury", "Mer", "");
      set.AddDynamicUserPoint(kDynChartPoint, kSun, 0, 0, 0, 0, 0, "Sun", "Sun", "");
      set.SetPositionCount(2);
      DynamicDataClass data;
      data.SetMethod(17);
      data.FromTP = 1;
      data.ToTP = 2;
      data.FPointT = kSun;
      data.LPointT = kMercury;
      int work = AllocTempChartSlot();
      ChartTable(work).Record = ChartTable(1).Record;
      CalcDynamicPositions(set, true, jd1, data, 1, 0, work);
      CalcDynamicPositions(set, false, jd2, data, 1, 1, work);
      EXPECT_GT(Norm360(set.DynPos(0, 1)->Longitude - set.DynPos(0, 2)->Longitude), 359.0);
      EXPECT_LT(Norm360(set.DynPos(1, 1)->Longitude - set.DynPos(1, 2)->Longitude), 1.0);
      DynamicStep step{&report, &data, 0, 1, jd2 - jd1, jd2, work, 0};
      FindAspectHits(step, 1, 2, enter_leave, 3);
      FreeTempChartSlot(work);
      ASSERT_EQ(report.TranEvents(), 1);
      const DynamicEvent& e = report.Event(1);
      EXPECT_EQ(e.TrAspect, conjunction);
      EXPECT_NE(e.TrAspect, opposition);
      EXPECT_EQ(e.TrEventSym, 'X');
      EXPECT_NEAR(e.TrJulDay, JulianDayAtTime(1, 1, 2027, 17.0 + 7.5 / 60.0), 5.0 / 86400.0);
      EXPECT_NEAR(e.TranPos, 281.0476, 0.001);
    }
  }

  // Eclipse lines of a report on a heliocentric Lahiri chart: each at the eclipse's own place in
  // that zodiac (swetest -sid1: the Sun at 141.1602 at the lunar eclipse of 7 Sep 2025 18:11:50 UT,
  // at 154.8602 at the solar eclipse of 21 Sep 2025 19:41:59 UT), not at the chart's Sun.
  void EclipseLinesStandAtTheEclipse() {
    PlainRadix(3, CoordinateCode::kHeliocentric);
    DynamicReportClass& report = DynamicReport(0);
    report.Clear();
    report.SetChartSlots(1, 1, 1, 1);
    const double lunar = 2460926.258221, solar = 2460940.320821;
    report.SetPeriod(lunar - 30, solar + 30, 2025);
    for (int p = 1; p <= 12; ++p) report.PointSet().AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, "", "", "");
    DynamicServices services;
    services.FindEclipseInRange = [&](double a, double b, bool& found, int& kind, double& jd) {
      for (const double e : {lunar, solar})
        if (a <= e && e <= b) {
          found = true;
          kind = e == lunar ? 2 : 1;
          jd = e;
        }
    };
    SetDynamicServices(services);
    const double helio_sun = 13.97;  // what a heliocentric chart holds for the Sun, whatever the day
    for (const double e : {lunar, solar}) {
      DynamicStep step{&report, nullptr, 0, 1, 1.0, e + 0.4, 0, 0};
      FindEclipseEvents(step, helio_sun, helio_sun, 2, report.JulDayStart(), 365.24219907, 1.0, 1.0);
    }
    ASSERT_EQ(report.TranEvents(), 2);
    EXPECT_EQ(report.Event(1).TrEventSym, 'O');
    EXPECT_NEAR(report.Event(1).TranPos, 141.1602 + 180.0, 0.02);  // the Moon, opposite the Sun
    EXPECT_NEAR(report.Event(2).TranPos, 154.8602, 0.02);
  }
};

TEST_F(WrongResultsFoundLaterTest, EachResultAsTheTablesAndTheSkyGiveIt) {
  const struct {
    const char* what;
    void (WrongResultsFoundLaterTest::*check)();
  } cases[] = {
      {"term rulers of the degree table", &WrongResultsFoundLaterTest::TermBytesFollowTheirSchemes},
      {"aspect walk over 0 degrees", &WrongResultsFoundLaterTest::ASeparationOverZeroIsAConjunctionOnly},
      {"eclipse places on a heliocentric sidereal chart", &WrongResultsFoundLaterTest::EclipseLinesStandAtTheEclipse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (this->*c.check)();
  }
}

}  // namespace
}  // namespace hy::test
