/*
 * Calculates chart records into work slots and compares the results with the ephemeris library
 * asked directly. London() supplies the reference record, which tests alter where they need to,
 * and CalcChartForListing fills a slot from it. The sorting test instead fills a slot by hand,
 * since display order depends only on longitudes, selections and settings. The last two tests
 * cover the limits of the calculable range, first the refused records, then the edge days.
 * Settings, chart table, point selections and ephemeris run state outlive a call, which is why
 * table and selections are reset around their use.
 */
#include "halcyra/calc/work_slot_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <limits>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_scales.h"

namespace hy {
namespace {

using test::CalcTest;

// The remainder lies between -180 and 180, so 359.9999 and 0.0001 count as 0.0002 apart, not
// 359.9998.
double AngleDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class WorkSlotCalcTest : public CalcTest {
 protected:
  // London, 51°30'N 0°07'W, at 1 January 2000 11:58:56 UT (close to 12:00 TT).
  static ChartRecord London() {
    ChartRecord r;
    r.ChartType = 1;
    r.Method = 1;
    r.HouseSystem = 5;  // Placidus
    r.Zodiac = 1;
    r.Coordinates = 1;
    r.Details.Name = "J2000 London";
    r.Details.Latitude = 51.5f;
    // West is positive in a chart record, so 0°07'W is stored as +7/60. The library counts east as
    // positive, hence the -7/60 given to HousesEx below.
    r.Details.Longitude = static_cast<float>(7.0 / 60.0);
    r.Details.Moment = DateTimeRecord{2000, 1, 1, 11, 58, 56};
    // Zone hours are added to the clock time to reach universal time; with 0 the moment is already
    // UT.
    r.Details.Zone.ZoneHours = 0.0f;
    return r;
  }
};

TEST_F(WorkSlotCalcTest, J2000LondonBodiesAreTheLibrarys) {
  auto slot = NewSlot();
  CalcChartForListing(London(), *slot);
  // Delta T is about 64 seconds in 2000, which takes 11:58:56 UT to 12:00:00 TT, Julian day
  // 2451545.0. The tolerance is one second.
  EXPECT_NEAR(slot->JulianDayET, 2451545.0, 1.0 / 86400.0);
  // The library takes a UT day and answers in days, so Delta T is first taken off the ephemeris
  // day again and the answer is turned into seconds.
  EXPECT_NEAR(slot->DeltaTHours * 3600.0, swe::DeltaT(slot->JulianDayET - slot->DeltaTHours / 24) * 86400, 1e-6);
  // Pairs of chart point and library body. The two numberings differ: the Sun is point 3 here, the
  // Moon point 1.
  for (auto [point, body] : {std::pair{3, SE_SUN}, {1, SE_MOON}, {5, SE_MERCURY}}) {
    double xx[6];
    Library(slot->JulianDayET, body, SEFLG_SPEED, xx);
    EXPECT_NEAR(slot->Longitude[point], xx[0], 1e-6) << point;
    EXPECT_NEAR(slot->Latitude[point], xx[1], 1e-6) << point;
  }
  // The whole point set: only the four bodies without shipped files are left out.
  for (int p = 1; p <= 50; ++p) {
    if (p == 18 || p == 19 || p == 49 || p == 50)
      EXPECT_EQ(slot->Longitude[p], -1.0) << p;
    else
      EXPECT_GE(slot->Longitude[p], 0.0) << p;
  }
}

TEST_F(WorkSlotCalcTest, LondonCuspsAndAnglesAreTheLibrarys) {
  CalcOptions().UseTrueObliquity = true;  // the library's houses use the true obliquity
  auto slot = NewSlot();
  CalcChartForListing(London(), *slot);

  double xx[6];
  // For SE_ECL_NUT the library returns the true obliquity in the first element, not a position.
  Library(slot->JulianDayET, SE_ECL_NUT, 0, xx);
  EXPECT_DOUBLE_EQ(slot->Obliquity, xx[0]);

  // At the chart's own RAMC and obliquity the library gives the same cusps and angles.
  double cusps[37], ascmc[10];
  // 'P' asks for Placidus, the system London() selects with 5. Passing the slot's RAMC and
  // obliquity leaves only the house arithmetic to differ, so the tolerance can be as small as
  // 1e-9.
  swe::HousesArmc(slot->RAMC, 51.5, slot->Obliquity, 'P', cusps, ascmc);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngleDiff(slot->Cusps[i], cusps[i]), 1e-9) << i;
  // Points 22, 23 and 24 are the Ascendant, the Midheaven and the Vertex.
  EXPECT_LT(AngleDiff(slot->Longitude[22], ascmc[SE_ASC]), 1e-9);
  EXPECT_LT(AngleDiff(slot->Longitude[23], ascmc[SE_MC]), 1e-9);
  EXPECT_LT(AngleDiff(slot->Longitude[24], ascmc[SE_VERTEX]), 1e-9);

  // From the moment alone the library gives the same houses: the chart reckons with apparent
  // sidereal time, as the library does.
  const double jd_ut = slot->JulianDayET - slot->DeltaTHours / 24.0;
  swe::HousesEx(jd_ut, 0, 51.5, -7.0 / 60.0, 'P', cusps, ascmc);
  // Here the library works out sidereal time and obliquity itself, so the tolerance is wider: 1e-5
  // degrees is 0.036 arc seconds.
  EXPECT_LT(AngleDiff(slot->RAMC, ascmc[SE_ARMC]), 1e-5);
  for (int i = 1; i <= 12; ++i) EXPECT_LT(AngleDiff(slot->Cusps[i], cusps[i]), 1e-5) << i;
  EXPECT_LT(AngleDiff(slot->Longitude[22], ascmc[SE_ASC]), 1e-5);
  EXPECT_LT(AngleDiff(slot->Longitude[23], ascmc[SE_MC]), 1e-5);
  EXPECT_LT(AngleDiff(slot->Longitude[24], ascmc[SE_VERTEX]), 1e-5);

  // Houses of the points by the chart's own cusps.
  EXPECT_EQ(slot->House[3], HouseOfLongitude(slot->Longitude[3], slot->Cusps));
  // In Placidus the Ascendant is cusp 1 and the Midheaven cusp 10. A point exactly on a cusp must
  // fall in the house that begins there, not the one before.
  EXPECT_EQ(slot->House[22], 1);
  EXPECT_EQ(slot->House[23], 10);
  EXPECT_TRUE(messages().shown.size() <= 1u);  // at most the one note of missing asteroid files
}

TEST_F(WorkSlotCalcTest, NothingOfThePreviousChartSurvivesButItsIdentity) {
  auto slot = NewSlot();
  slot->ChartId = 7;
  slot->FileName = "charts.hyc";
  slot->RecordNumber = 3;
  slot->SelectionName = "old";
  slot->StationData[5].Flags = 7;
  slot->StationData[5].HasStations = true;
  slot->SortedPoints[1] = 12;
  slot->DisplayedCount = 9;
  // Both points get a plausible old position that the calculation will not overwrite: 60 is
  // user-defined and 18 has no ephemeris file. Only the reset to -1 can remove them.
  slot->Longitude[60] = 5.0;
  slot->Longitude[18] = 77.0;
  CalcChartForListing(London(), *slot);
  EXPECT_EQ(slot->ChartId, 7);
  EXPECT_EQ(slot->FileName, "charts.hyc");
  EXPECT_EQ(slot->RecordNumber, 3);
  EXPECT_TRUE(slot->SelectionName.empty());
  EXPECT_EQ(slot->StationData[5], StationRecord{});
  EXPECT_EQ(slot->SortedPoints[1], 0);
  EXPECT_EQ(slot->DisplayedCount, 0);
  EXPECT_EQ(slot->Longitude[60], -1.0);  // user-defined points are not calculated here
  EXPECT_EQ(slot->Longitude[18], -1.0);
}

TEST_F(WorkSlotCalcTest, ByTableSlotNumberAndGeocentricLatitude) {
  ResetChartTable();
  // The chart's identity must survive in a table slot too, so it is set before the calculation.
  ChartTable(105).ChartId = 4;
  CalcOptions().GeocentricLatitude = true;
  CalcChartForListing(London(), 105);
  const ChartSlot& s = ChartTable(105);
  EXPECT_EQ(s.ChartId, 4);
  EXPECT_EQ(s.HouseSourceSlot, 105);
  EXPECT_TRUE(s.GeocentricLat);
  // The correction is added to the geographic latitude before angles and houses are calculated,
  // and the slot keeps the corrected value.
  EXPECT_NEAR(s.LatitudeUsed, 51.5 + GeocentricLatitudeCorrection(51.5), 1e-12);
  ResetChartTable();
}

TEST_F(WorkSlotCalcTest, SortedAndDisplayedPoints) {
  ResetPointSelections();
  auto slot = NewSlot();
  slot->Record.Coordinates = 1;
  PointSelection& sel = PointSelections().DisplayedPoints;
  for (int p : {1, 3, 5, 6, 18, 22, 39}) sel.Set(p, 1, true);
  slot->Longitude[1] = 200.0;
  slot->Longitude[3] = 50.0;
  slot->Longitude[5] = 50.0;  // same longitude as the Sun: point order kept
  slot->Longitude[6] = 10.0;
  slot->Longitude[18] = -1.0;
  slot->Longitude[22] = 100.0;
  slot->Longitude[39] = 280.0;
  slot->CuspOneIsAscendant = true;
  // The sort takes in points that were not computed: 18 with its -1 comes first and is counted
  // among the seven. Leaving it out is the display list's task.
  int count = SortPointsByLongitude(*slot, false);
  ASSERT_EQ(count, 7);
  const std::int16_t expected[] = {18, 6, 3, 5, 22, 1, 39};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(slot->SortedPoints[i + 1], expected[i]) << i;

  BuildDisplayedPoints(*slot, false);
  ASSERT_EQ(slot->DisplayedCount, 4);  // no Hygeia (not computed), no Ascendant or Descendant
  const std::int16_t shown[] = {6, 3, 5, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slot->DisplayList[i + 1], shown[i]);
  // With the setting on, 22 and 39 join the four points already listed, making six. Point 18 still
  // has no position and stays out.
  CalcOptions().AlwaysShowAsc = true;
  BuildDisplayedPoints(*slot, false);
  EXPECT_EQ(slot->DisplayedCount, 6);
  CalcOptions().AlwaysShowAsc = false;
  // Which of the Ascendant (22) and the Descendant (39) are listed.
  struct Row { bool cusp_one_is_asc; double descendant; bool asc_shown, dsc_shown; };
  // The Ascendant stays at 100, so its exact opposition is 280. Each Descendant tried remains the
  // highest longitude, so the order sorted above still holds.
  for (const Row& row : {Row{false, 280.0, true, true},       // 0 Aries houses: both
                         Row{true, 280.009, false, false},    // within 0.01 of the opposition
                         Row{true, 280.02, false, true}}) {   // a Descendant of its own
    slot->CuspOneIsAscendant = row.cusp_one_is_asc;
    slot->Longitude[39] = row.descendant;
    BuildDisplayedPoints(*slot, false);
    const auto listed = [&](int p) {
      // The lists are filled from element 1, and only the first DisplayedCount entries belong to
      // the current list. A point entered twice would not count as listed.
      return std::count(slot->DisplayList.begin() + 1, slot->DisplayList.begin() + 1 + slot->DisplayedCount, p) == 1;
    };
    EXPECT_EQ(listed(22), row.asc_shown) << row.descendant;
    EXPECT_EQ(listed(39), row.dsc_shown) << row.descendant;
  }
  ResetPointSelections();

  // Elements are numbered from 1, so 101 entries describe 100 points. The hundredth symbol is
  // expected as a10, the first three characters of a100.
  auto records = BuildPointDescriptions(UserPointType::kAsteroid, "a", "ast.dat", 100,
                                        std::vector<std::string>(101, "Ceres"), std::vector<std::string>(101, "1"));
  EXPECT_EQ(records[99].Symbol, "a99");
  EXPECT_EQ(records[100].Symbol, "a10");
  EXPECT_EQ(records[1].Name, "Ceres 1");
  // An entry of "1" in the last list was appended to the name above; "U1" must not be.
  records = BuildPointDescriptions(UserPointType::kAsteroid, "a", "ast.dat", 1, {"", "Ceres"}, {"", "U1"});
  EXPECT_EQ(records[1].Name, "Ceres");
}


// Records from damaged files or wild moments: refused before any library call, every point left
// not computed, one message a run.
TEST_F(WorkSlotCalcTest, MomentsTheLibraryCannotTakeLeaveEveryPointNotComputed) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    DateTimeRecord moment;
    float zone, latitude, longitude;
  };
  // Each case spoils one part of a valid record. The years 32767 and -32768 fail the coarse year
  // limit, while 5399 and -5401 pass it and fail on the Julian day. 1900 has no 29 February under
  // the Gregorian rule.
  const Case cases[] = {
      {"year 32767", {32767, 1, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"year -32768", {-32768, 1, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"after the files", {5399, 6, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"before the files", {-5401, 6, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"month 0", {2000, 0, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"month 13", {2000, 13, 1, 12, 0, 0}, 0, 51.5f, 0},
      {"day 0", {2000, 1, 0, 12, 0, 0}, 0, 51.5f, 0},
      {"day 32", {2000, 1, 32, 12, 0, 0}, 0, 51.5f, 0},
      {"29 February 1900", {1900, 2, 29, 12, 0, 0}, 0, 51.5f, 0},
      {"hour 24", {2000, 1, 1, 24, 0, 0}, 0, 51.5f, 0},
      {"hour 255", {2000, 1, 1, 255, 0, 0}, 0, 51.5f, 0},
      {"minute 60", {2000, 1, 1, 12, 60, 0}, 0, 51.5f, 0},
      {"second 200", {2000, 1, 1, 12, 0, 200}, 0, 51.5f, 0},
      {"NaN zone", {2000, 1, 1, 12, 0, 0}, kNaN, 51.5f, 0},
      {"zone 1e30", {2000, 1, 1, 12, 0, 0}, 1e30f, 51.5f, 0},
      {"NaN latitude", {2000, 1, 1, 12, 0, 0}, 0, kNaN, 0},
      {"latitude 91", {2000, 1, 1, 12, 0, 0}, 0, 91.0f, 0},
      {"infinite longitude", {2000, 1, 1, 12, 0, 0}, 0, 51.5f, kInf},
      {"longitude -181", {2000, 1, 1, 12, 0, 0}, 0, 51.5f, -181.0f},
  };
  for (const Case& c : cases) {
    ChartRecord r = London();
    r.Details.Moment = c.moment;
    r.Details.Zone.ZoneHours = c.zone;
    r.Details.Latitude = c.latitude;
    r.Details.Longitude = c.longitude;
    EXPECT_FALSE(IsCalculableMoment(r.Details)) << c.what;

    auto slot = NewSlot();
    slot->ChartId = 3;
    // An old position is planted so that finding -1 afterwards proves it was overwritten.
    slot->Longitude[3] = 45.0;
    EXPECT_FALSE(CalcChartForListing(r, *slot)) << c.what;
    EXPECT_EQ(slot->ChartId, 3) << c.what;
    for (int p = 1; p <= kMaxPoints; ++p) ASSERT_EQ(slot->Longitude[p], -1.0) << c.what << " point " << p;

    ResetChartTable();
    ChartTable(105).Longitude[3] = 45.0;
    const DateTimeRecord& m = c.moment;
    // The same moment goes in by the second route, as separate numbers into a table slot, and must
    // be refused there as well.
    CalcNatalPositions(m.Day, m.Month, m.Year, m.Hour, m.Minute, m.Second, c.zone, c.latitude, c.longitude, 5, 105);
    for (int p = 1; p <= kMaxPoints; ++p) ASSERT_EQ(ChartTable(105).Longitude[p], -1.0) << c.what << " point " << p;
  }
  ResetChartTable();
  EXPECT_FALSE(SwissEphState().PathSet);  // the library was never asked
  // Nineteen cases by two routes give 38 refusals but one message, because MarkChartNotCalculable
  // shows its text only when it is new to ReportedMessages.
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, kMomentOutOfRangeText);
}

TEST_F(WorkSlotCalcTest, TheCalculableDaysLieWithinTheInstalledFiles) {
  // The first and last calculable moments are taken, and the library answers them from its files
  // rather than from its built-in theory.
  struct Edge {
    DateTimeRecord moment;
    bool calculable;
  };
  // Years are astronomical: 0 is 1 BC, so -5400 is 5401 BC. The limits are 19 October 5401 BC and
  // 28 December 5398, and each is tried a day inside and a day outside.
  const Edge edges[] = {
      {{-5400, 10, 20, 0, 0, 0}, true},   // 5401 BC, Julian calendar
      {{-5400, 10, 18, 0, 0, 0}, false},
      {{5398, 12, 27, 0, 0, 0}, true},
      {{5398, 12, 29, 0, 0, 0}, false},
      {{2000, 2, 29, 0, 0, 0}, true},
      {{1500, 2, 29, 0, 0, 0}, true},     // a Julian leap year
  };
  for (const Edge& e : edges) {
    ChartRecord r = London();
    r.Details.Moment = e.moment;
    auto slot = NewSlot();
    EXPECT_EQ(CalcChartForListing(r, *slot), e.calculable) << e.moment.Year << "-" << int{e.moment.Day};
    if (!e.calculable) continue;
    EXPECT_GE(slot->Longitude[3], 0.0);
    double xx[6];
    char serr[AS_MAXCH];
    const int flags = swe::Calc(slot->JulianDayET, SE_MOON, SEFLG_SWIEPH, xx, serr);
    // The returned flags name the ephemeris really used, and the library can fall back on its
    // built-in theory without failing. The sign is tested first because an error code of -1 has
    // every bit set.
    EXPECT_TRUE(flags >= 0 && (flags & SEFLG_SWIEPH)) << e.moment.Year << " " << serr;
  }
}

}  // namespace
}  // namespace hy
