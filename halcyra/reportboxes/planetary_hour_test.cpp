// The planetary day and hour of a chart: the rulers, the hour and its minutes from the Sun's hour
// angle and semi-diurnal arc (the centre of the Sun on the horizon, no refraction), and the periods
// box agreeing with the planetary hours table at every minute of a day.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy::test {
namespace {

// A slot holding only what the planetary hour reads: the moment (UT Julian day), the zone (hours
// west), the latitude, the RAMC and the Sun's right ascension and declination.
ChartSlot SunSlot(double jd_ut, float zone, float latitude, double hour_angle, double declination) {
  ChartSlot s;
  s.JulianDayET = jd_ut;
  s.DeltaTHours = 0.0;
  s.Record.Details.Zone.ZoneHours = zone;
  s.Record.Details.Latitude = latitude;
  s.RightAscension[kSun] = 100.0;
  s.RAMC = Norm360(100.0 + hour_angle);
  s.Declination[kSun] = declination;
  return s;
}

constexpr double kSunday2000Noon = 2451546.0;  // Sunday 2 Jan 2000 12:00 UT

class PlanetaryHourAsWrittenTest : public ReportTest {
 protected:
  void TearDown() override {
    ClearReportTable();
    ReportTest::TearDown();
  }
  // Edinburgh, 3°11'W 55°57'N, on GMT, at the given minute of 16 Dec 2026.
  static int CastEdinburgh(int minute, int slot = 0) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "Edinburgh";
    r.Details.Place = "Edinburgh";
    r.Details.Country = "Scotland";
    SetDate(2026, 12, 16, r.Details.Moment);
    SetTime(minute / 60, minute % 60, 0, r.Details.Moment);
    r.Details.Longitude = static_cast<float>(3.0 + 11.0 / 60.0);
    r.Details.Latitude = static_cast<float>(55.0 + 57.0 / 60.0);
    r.Details.Zone.ZoneHours = 0.0f;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    return CalcAndStoreChart(r, "", {}, "", 0, slot, 0);
  }
  static std::string Cells() {
    std::string out;
    for (int c = 1; c <= ReportTableData().CellCount; ++c) out += ReportTableData().Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
  // The hour the periods box names ("3rd Hour of Night" is 14), -1 when it names none.
  static int BoxHour(const std::string& cells) {
    for (const char* half : {" Hour of Day", " Hour of Night"}) {
      const std::size_t at = cells.find(half);
      if (at == std::string::npos) continue;
      std::size_t from = cells.rfind('|', at);
      from = from == std::string::npos ? 0 : from + 1;
      const int n = std::stoi(cells.substr(from, at - from));
      return n - 1 + (std::string(half) == " Hour of Night" ? 12 : 0);
    }
    return -1;
  }
};

TEST_F(PlanetaryHourAsWrittenTest, EdgeCasesOfTheHourAngleRule) {
  struct Case {
    const char* what;
    ChartSlot slot;
    int day_ruler, hour, hour_ruler, elapsed, remaining;
  };
  const Case cases[] = {
      // Sunday noon, the Sun just past the meridian on the equator at an equinox: the seventh hour
      // of the day (index 6), Mars's; just before the meridian the sixth, Jupiter's.
      {"Sunday after noon", SunSlot(kSunday2000Noon, 0, 0, 3.0, 0), kSun, 6, kMars, 12, 48},
      {"Sunday before noon", SunSlot(kSunday2000Noon, 0, 0, -3.0, 0), kSun, 5, kJupiter, 48, 12},
      // Monday 02:00 local time in London's winter: still Sunday's night, the 8th hour of the night.
      {"Monday 2 am", SunSlot(kSunday2000Noon + 14.0 / 24.0, 0, 51.5f, -150.0, -23.0), kSun, 19, kJupiter, -1, -1},
      // The same moment two hours east of Greenwich (zone -2): 04:00 local, still Sunday's night.
      {"Monday 4 am, zone -2", SunSlot(kSunday2000Noon + 14.0 / 24.0, -2, 51.5f, -150.0, -23.0), kSun, 19, kJupiter, -1, -1},
      // Monday 23:30 local in a zone 2 hours east is 21:30 UT: the local weekday counts, Monday.
      {"Monday night east", SunSlot(kSunday2000Noon + 33.5 / 24.0, -2, 51.5f, 150.0, -23.0), kMoon, -1, -1, -1, -1},
      // Monday 10:00 local twelve hours east is Sunday 22:00 UT: the local date's weekday, Monday,
      // in its 4th hour (Mars's).
      {"Monday morning, zone -12", SunSlot(kSunday2000Noon + 10.0 / 24.0, -12, 0, -35.0, 0), kMoon, 3, kMars, 40, 20},
      // Sunday 23:30 UT is Monday 01:30 two hours east: before noon and below the horizon, Sunday's.
      {"Sunday late UT, Monday east", SunSlot(kSunday2000Noon + 11.5 / 24.0, -2, 51.5f, 172.0, -23.0), kSun, -1, -1, -1, -1},
      // Exactly at sunset (HA = SDA = 90 on the equator): the day branch with index 12 and nothing
      // elapsed, the ruler of the first night hour (Jupiter's on a Sunday).
      {"at sunset", SunSlot(kSunday2000Noon + 0.25, 0, 0, 90.0, 0), kSun, 12, kJupiter, 0, 60},
      {"just after sunset", SunSlot(kSunday2000Noon + 0.25, 0, 0, 90.01, 0), kSun, 12, kJupiter, 0, 60},
      // Equator at an equinox: every hour 60 minutes, by day and by night.
      {"equator morning", SunSlot(kSunday2000Noon - 0.2, 0, 0, -72.0, 0), kSun, 1, kVenus, 12, 48},
      {"equator night", SunSlot(kSunday2000Noon + 0.4, 0, 0, 144.0, 0), kSun, 15, kVenus, 36, 24},
      // Half minutes go to the even minute: 22.5 gives 22 and 37.5 gives 38.
      {"half minutes", SunSlot(kSunday2000Noon - 0.23, 0, 0, -84.375, 0), kSun, 0, kSun, 22, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanetaryHour ph = CalcPlanetaryHour(c.slot);
    EXPECT_EQ(ph.DayRuler, c.day_ruler);
    if (c.hour >= 0) EXPECT_EQ(ph.Hour, c.hour);
    else EXPECT_GE(ph.Hour, 12);  // a night hour
    if (c.hour_ruler >= 0) EXPECT_EQ(ph.HourRuler, c.hour_ruler);
    if (c.elapsed >= 0) EXPECT_EQ(ph.MinutesElapsed, c.elapsed);
    if (c.remaining >= 0) EXPECT_EQ(ph.MinutesRemaining, c.remaining);
  }
  // The first hour of every weekday is its own ruler's; day rulers Sunday first: Sun, Moon, Mars,
  // Mercury, Jupiter, Venus, Saturn.
  const int rulers[7] = {kSun, kMoon, kMars, kMercury, kJupiter, kVenus, kSaturn};
  for (int d = 0; d < 7; ++d) {
    const PlanetaryHour ph = CalcPlanetaryHour(SunSlot(kSunday2000Noon + d - 0.24, 0, 0, -87.0, 0));
    EXPECT_EQ(ph.DayRuler, rulers[d]) << d;
    EXPECT_EQ(ph.Hour, 0) << d;
    EXPECT_EQ(ph.HourRuler, rulers[d]) << d;
  }
  // Above the polar circle at midwinter the Sun neither rises nor sets: no planetary day.
  const PlanetaryHour polar = CalcPlanetaryHour(SunSlot(kSunday2000Noon, 0, 78.2f, 0.0, -23.0));
  EXPECT_EQ(polar.DayRuler, 0);
  EXPECT_EQ(polar.HourRuler, 0);
}

// At every minute of a winter day in Edinburgh the periods box names the hour of the planetary hours
// table whose start is at or before the chart's clock time (within a second of each start), with
// that hour's ruler and the minutes since its start.
TEST_F(PlanetaryHourAsWrittenTest, BoxAgreesWithTheTableAtEveryMinute) {
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject box;
  box.InitFromType(*PageObjectTypes().Class(37));
  box.SetObjectClassID(37);
  const int slot = CastEdinburgh(0);
  constexpr double kSecond = 1.0 / 3600.0;
  for (int minute = 0; minute < 1440; ++minute) {
    SCOPED_TRACE(minute);
    CastEdinburgh(minute, slot);
    int day_ruler = 0;
    std::array<int, 24> rulers{};
    std::array<float, 24> starts{};
    ASSERT_TRUE(CalcPlanetaryHourTable(slot, day_ruler, rulers, starts));
    ClearReportTable();
    ASSERT_TRUE(FillReportBoxOfKind(31, slot, 1, page, box));
    const std::string cells = Cells();
    const int h = BoxHour(cells);
    ASSERT_GE(h, 0) << cells;
    const double t = minute / 60.0;
    const double start = starts[static_cast<std::size_t>(h)];
    const double end = h < 23 ? starts[static_cast<std::size_t>(h + 1)] : starts[0];
    // Clock time from the hour's start, cyclic over midnight: at or after the start, before the next.
    const double since = FMod(t - start + kSecond, 24.0) - kSecond;
    EXPECT_LE(since, FMod(end - start, 24.0) + kSecond) << cells;
    const PlanetaryHour ph = CalcPlanetaryHour(ChartTable(slot));
    EXPECT_EQ(ph.DayRuler, day_ruler);
    EXPECT_EQ(ph.HourRuler, rulers[static_cast<std::size_t>(h)]);
    EXPECT_NE(cells.find(Glyphs().Point(ph.HourRuler)), std::string::npos);
    EXPECT_NEAR(ph.MinutesElapsed, since * 60.0, 0.51);
    EXPECT_NE(cells.find("-" + std::to_string(ph.MinutesElapsed) + " mins"), std::string::npos) << cells;
  }
  // 16:58 is Wednesday's 2nd hour of the night, Venus's, begun at 4:56 pm (the Sun's centre set at
  // 3:30 pm).
  CastEdinburgh(16 * 60 + 58, slot);
  const PlanetaryHour ph = CalcPlanetaryHour(ChartTable(slot));
  EXPECT_EQ(ph.DayRuler, kMercury);
  EXPECT_EQ(ph.Hour, 13);
  EXPECT_EQ(ph.HourRuler, kVenus);
  EXPECT_EQ(ph.MinutesElapsed, 2);
}

}  // namespace
}  // namespace hy::test
