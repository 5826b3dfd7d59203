#include "halcyra/subsidiary/subsidiary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <swephexp.h>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// Positions from swetest 2.10 (apparent geocentric, Swiss ephemeris files):
//   natal: swetest -b1.1.2000 -ut12:00 -p0123456789 -fPl
//   progressed: swetest -bj2451575.002748635 -p0123456789 -fPl (ephemeris time), that is the base
//   moment 2451545.000738761 ET plus (2462503.000801814 - 2451545.000738761) / 365.24219907 days.
struct BodyValue {
  int point;
  double natal;
  double progressed;
};
constexpr BodyValue kBodies[] = {
    {3, 280.3689187, 310.9132123},  {1, 223.3237512, 255.6787451}, {5, 271.8892770, 321.6790168},
    {6, 241.5657884, 278.1973664},  {7, 327.9633026, 351.1598591}, {8, 25.2530878, 27.8821388},
    {9, 40.3956635, 40.6355751},    {10, 314.8091867, 316.4614711}, {11, 303.1930118, 304.3136359},
    {12, 251.4547772, 252.3582737}};
constexpr double kTolerance = 2e-4;  // degrees (under a second of arc)

double Diff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class SubsidiaryTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    ResetExtraPointCache();
    SetDriverHooks({});
    SubsidiaryOptions() = SubsidiarySettings{};
    DriverOptions().AutoSave = false;
  }
  void TearDown() override {
    ResetPointNames();
    CalcTest::TearDown();
  }
  // 2000-01-01 12:00 UT, London.
  static int CastLondon2000(int zodiac = 1) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "Millennium";
    r.Details.Place = "London";
    r.Details.Country = "England";
    SetDate(2000, 1, 1, r.Details.Moment);
    SetTime(12, 0, 0, r.Details.Moment);
    r.Details.Longitude = 0.1167f;  // 0W07
    r.Details.Latitude = 51.5f;
    r.Details.Zone.ZoneAbbrev = "GMT";
    r.Zodiac = static_cast<std::uint8_t>(zodiac);
    r.HouseSystem = 5;
    r.Coordinates = 1;
    StoringNewChart() = true;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  }
  static void Request(int type, int method, int year, double rate = 1.0, int options = 0) {
    const ChartDetails base = ChartTable(CurrentChart()).Record.Details;
    ClearSubsidiaryDetails();
    SubsidiaryRequestRecord& r = SubsidiaryRequest();
    r.ChartType = static_cast<std::uint8_t>(type);
    r.Method = static_cast<std::uint8_t>(method);
    r.Details = base;
    r.Details.Name = "Target";
    SetDate(year, 1, 1, r.Details.Moment);
    SetTime(12, 0, 0, r.Details.Moment);
    r.Rate = rate;
    r.Options = static_cast<std::uint8_t>(options);
  }
};

TEST_F(SubsidiaryTest, SecondaryProgressionHasThePlanetsOfTheProgressedMoment) {
  const int natal = CastLondon2000();
  for (const BodyValue& b : kBodies) EXPECT_LT(Diff(ChartTable(natal).Longitude[b.point], b.natal), kTolerance) << b.point;
  Request(ChartType::kSecondaryProgressed, 2, 2030);
  CalcSubsidiaryChart(natal, 0);
  const int prog = CurrentChart();
  ASSERT_NE(prog, natal);
  const ChartSlot& p = ChartTable(prog);
  for (const BodyValue& b : kBodies) EXPECT_LT(Diff(p.Longitude[b.point], b.progressed), kTolerance) << b.point;
  EXPECT_EQ(p.Record.ChartType, ChartType::kSecondaryProgressed);
  EXPECT_EQ(p.Record.BaseDetails.Name, "Millennium");
  EXPECT_NEAR(p.Record.Rate, 1.0 / 365.24219907, 1e-12);
  EXPECT_EQ(p.ChartId, LastChartId());
  EXPECT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_EQ(ChartList().ListChartIds.back(), p.ChartId);
}

TEST_F(SubsidiaryTest, SolarArcMovesEveryPointByTheProgressedSunsArc) {
  const int natal = CastLondon2000();
  const double arc = 310.9132123 - 280.3689187;
  // Multipliers: the arc is scaled with its sign, so the converse half arc is half the arc back.
  struct Case {
    double rate;
    int options;
  };
  for (const Case c : {Case{1.0, 0}, Case{-1.0, 0}, Case{0.5, 0}, Case{-0.5, 0}}) {
    Request(ChartType::kDirected, ChartMethod::kSolarArc, 2030, c.rate, c.options);
    CalcSubsidiaryChart(natal, 0);
    const ChartSlot& d = ChartTable(CurrentChart());
    for (const BodyValue& b : kBodies)
      EXPECT_LT(Diff(d.Longitude[b.point], b.natal + arc * c.rate), kTolerance) << b.point << " x" << c.rate;
    for (int h = 1; h <= 12; ++h)
      EXPECT_LT(Diff(d.Cusps[h], ChartTable(natal).Cusps[h] + arc * c.rate), 1e-6);
    EXPECT_DOUBLE_EQ(d.Record.Rate, c.rate);
  }
  // Converse: the progressed Sun lies before birth; half of that arc is a small arc back, not
  // half of its complement to 360.
  Request(ChartType::kDirected, ChartMethod::kSolarArc, 2030, 0.5, ChartOption::kConverse);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& d = ChartTable(CurrentChart());
  const double back = SignedMod(d.Longitude[3] - ChartTable(natal).Longitude[3], 360.0);
  EXPECT_LT(back, 0.0);
  EXPECT_GT(back, -16.0);
}

TEST_F(SubsidiaryTest, HarmonicFiveMultipliesEveryLongitude) {
  const int natal = CastLondon2000();
  Request(ChartType::kHarmonic, 1, 2000, 5.0);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& h = ChartTable(CurrentChart());
  for (const BodyValue& b : kBodies) EXPECT_LT(Diff(h.Longitude[b.point], std::fmod(b.natal * 5.0, 360.0)), 1e-3) << b.point;
  EXPECT_EQ(h.Record.ChartType, ChartType::kHarmonic);
  EXPECT_DOUBLE_EQ(h.Record.Rate, 5.0);
  // Equal houses from the harmonic Ascendant.
  EXPECT_EQ(h.Record.HouseSystem, HouseSystemCode::kEqual);
}

TEST_F(SubsidiaryTest, TransformsAndDivisionsOfKnownLongitudes) {
  const int natal = CastLondon2000();
  ChartTable(natal).Longitude[3] = 10.0;    // Aries 10
  ChartTable(natal).Longitude[1] = 5.0;     // Aries 5
  ChartTable(natal).Longitude[5] = 145.0;   // Leo 25
  ChartTable(natal).Longitude[6] = 37.0;    // Taurus 7
  struct Case {
    int type, method, point;
    double expected;
  };
  const Case cases[] = {
      {7, 12, 3, 170.0},  {7, 13, 3, 350.0},  {16, 50, 1, 140.0}, {16, 51, 5, 15.0},
      {16, 57, 1, 45.0},  {16, 65, 6, 150.00003}, {16, 69, 1, 355.0}};  // D11 Iyers: Pisces
  for (const Case& c : cases) {
    Request(c.type, c.method, 2000);
    CalcSubsidiaryChart(natal, 0);
    EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[c.point], c.expected, 1e-6) << c.method;
  }
}

// The diurnal-arc analogue puts each point at 360 minus its place on its own diurnal circle
// (0 rising, 90 culminating, 180 setting), worked out here from meridian distance and
// ascensional difference rather than the library's semi-arc routine.
TEST_F(SubsidiaryTest, DiurnalArcAnalogueOfEveryPointFromItsSemiArcs) {
  const int natal = CastLondon2000();
  const ChartSlot base = ChartTable(natal);
  Request(ChartType::kHarmonic, 80, 2000);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& z = ChartTable(CurrentChart());
  EXPECT_EQ(z.Record.HouseSystem, HouseSystemCode::kZeroAries);
  const double rad = std::acos(-1.0) / 180.0;
  for (const BodyValue& b : kBodies) {
    const int p = b.point;
    const double md = std::remainder(base.RAMC - base.RightAscension[p], 360.0);  // negative east
    const double dsa = 90.0 + std::asin(std::tan(base.LatitudeUsed * rad) * std::tan(base.Declination[p] * rad)) / rad;
    const double nsa = 180.0 - dsa;
    double mundane;
    if (std::fabs(md) <= dsa) {
      mundane = 90.0 + md * 90.0 / dsa;  // above the horizon
    } else if (md > 0) {
      mundane = 180.0 + (md - dsa) * 90.0 / nsa;  // below, after setting
    } else {
      mundane = 360.0 - (-md - dsa) * 90.0 / nsa;  // below, before rising
    }
    EXPECT_LT(Diff(z.Longitude[p], 360.0 - mundane), 2e-3) << p;
  }
}

// Known places on a diurnal circle at latitude 50 N, declination 20 N (semi-arc 115.7066), the
// meridians, and a circumpolar point, which is marked -1.
TEST_F(SubsidiaryTest, DiurnalArcAnalogueOfKnownMeridianDistances) {
  const int natal = CastLondon2000();
  struct Case {
    double latitude, declination, meridian_distance, expected;
  };
  const Case cases[] = {{50, 20, 60, 360 - 136.670},   {50, 20, 150, 360 - 228.005},
                        {50, 20, -150, 360 - 311.995}, {50, 20, -115.7066, 0.0},
                        {50, 20, 0, 270.0},            {0, 10, 150, 360 - 240.0},
                        {-30, 15, 180, 90.0},          {60, 40, 30, -1.0}};
  for (const Case& c : cases) {
    ChartSlot& base = ChartTable(natal);
    base.LatitudeUsed = c.latitude;
    base.RAMC = 100.0;
    base.RightAscension[3] = FMod(100.0 - c.meridian_distance, 360.0);
    base.Declination[3] = c.declination;
    Request(ChartType::kHarmonic, 80, 2000);
    CalcSubsidiaryChart(natal, 0);
    const double l = ChartTable(CurrentChart()).Longitude[3];
    if (c.expected < 0) {
      EXPECT_EQ(l, -1.0) << c.latitude << " " << c.declination;
    } else {
      EXPECT_LT(Diff(l, c.expected), 2e-3) << c.latitude << " " << c.declination << " " << c.meridian_distance;
    }
  }
}

TEST_F(SubsidiaryTest, UnknownVedicMethodTakesNoChartId) {
  const int natal = CastLondon2000();
  const int ids = LastChartId();
  Request(ChartType::kVedic, 49, 2000);
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(LastChartId(), ids);
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  ASSERT_FALSE(messages().shown.empty());
}

TEST_F(SubsidiaryTest, VedicNatalIsOneNewChartInTheSiderealZodiac) {
  const int natal = CastLondon2000();
  Request(ChartType::kVedic, 1, 2000);
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(LastChartId(), 2);  // no id left unused behind it
  EXPECT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Zodiac, SubsidiaryOptions().SidAyanamsa);
}

TEST_F(SubsidiaryTest, StoredRequestCodesOutsideTheirRangesAreRefused) {
  const int natal = CastLondon2000();
  struct Case {
    int type, method, param1, param2;
  };
  for (const Case c : {Case{0, 1, 0, 0}, Case{19, 1, 0, 0}, Case{2, 9, 0, 0}, Case{3, 12, 0, 0},
                       Case{14, 8, 0, 0}, Case{2, 2, 2, 0}, Case{6, 38, 0, 101}, Case{6, 1, 0, 0}}) {
    Request(c.type, c.method, 2010);
    SubsidiaryRequest().TypeParam1 = static_cast<std::uint8_t>(c.param1);
    SubsidiaryRequest().TypeParam2 = static_cast<std::uint8_t>(c.param2);
    std::string reason;
    const bool ok = CheckSubsidiaryRequest(SubsidiaryRequest(), reason);
    EXPECT_EQ(ok, c.type == 6 && c.method == 1) << c.type << "/" << c.method;
  }
  const int before = ChartList().NumListCharts();
  Request(14, 9, 2010);
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(ChartList().NumListCharts(), before);
}

TEST_F(SubsidiaryTest, RelocatedChartForItsOwnPlaceKeepsTheAnglesAndIsNatal) {
  const int natal = CastLondon2000();
  Request(ChartType::kLocality, 1, 2000);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& r = ChartTable(CurrentChart());
  EXPECT_EQ(r.Record.ChartType, ChartType::kNatal);
  EXPECT_EQ(r.Record.Method, ChartMethod::kRelocated);
  EXPECT_NEAR(r.RAMC, ChartTable(natal).RAMC, 1e-9);
  EXPECT_LT(Diff(r.Longitude[22], ChartTable(natal).Longitude[22]), 1e-6);
  EXPECT_EQ(r.Record.Details.Moment.Hour, 12);
  EXPECT_EQ(r.Record.Details.Moment.Minute, 0);
  // 15 degrees further west: a RAMC 15 degrees smaller.
  Request(ChartType::kLocality, 1, 2000);
  SubsidiaryRequest().Details.Longitude += 15.0f;
  CalcSubsidiaryChart(natal, 0);
  EXPECT_LT(Diff(ChartTable(CurrentChart()).RAMC, ChartTable(natal).RAMC - 15.0), 1e-4);
}

TEST_F(SubsidiaryTest, BaseChartChecksAndMethodCodes) {
  const int natal = CastLondon2000();
  std::string message;
  ChartTable(natal).Record.ChartType = 4;
  ChartTable(natal).Record.Method = 44;
  EXPECT_FALSE(CheckSubsidiaryBase(natal, 2, 2, message));
  EXPECT_EQ(message, "The subsidiary chart cannot be calculated because the base chart is not of a natal type.");
  ChartTable(natal).Record.ChartType = 6;
  EXPECT_FALSE(CheckSubsidiaryBase(natal, 6, 1, message));
  ChartTable(natal).Record.ChartType = 7;
  EXPECT_TRUE(CheckSubsidiaryBase(natal, 6, 1, message));
  ChartTable(natal).Record.Coordinates = 2;
  EXPECT_FALSE(CheckSubsidiaryBase(natal, 14, 1, message));
  EXPECT_EQ(message, "The subsidiary chart cannot be calculated because the base chart is not Geocentric.");
  int type = 0, method = 0;
  ProgressionMethodChartType(12, type, method);
  EXPECT_EQ(type, 17);
  EXPECT_EQ(method, 0);
  SubsidiaryOptions().ProgAngles = 4;
  ProgressionMethodChartType(1, type, method);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(method, 4);
  EXPECT_EQ(Near28thDivision(12.9f, 0.1f), 1);
  EXPECT_EQ(Near28thDivision(20.0f, 7.0f), 1);
  EXPECT_EQ(Near28thDivision(20.0f, 5.0f), 0);
  EXPECT_EQ(Near28thDivision(359.0f, 7.0f), -1);
  EXPECT_EQ(Near28thDivision(100.0f, 7.0f), -1);
}

TEST_F(SubsidiaryTest, TransitsAndProfectionAndUserArc) {
  const int natal = CastLondon2000();
  Request(ChartType::kTransits, 0, 2000);  // the base moment itself
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& t = ChartTable(CurrentChart());
  for (const BodyValue& b : kBodies) EXPECT_LT(Diff(t.Longitude[b.point], b.natal), kTolerance);
  EXPECT_EQ(t.Record.Method, 1);
  Request(ChartType::kDirected, 46, 2040, 10.0);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& u = ChartTable(CurrentChart());
  for (const BodyValue& b : kBodies) EXPECT_LT(Diff(u.Longitude[b.point], b.natal + 10.0), kTolerance);
  EXPECT_DOUBLE_EQ(u.LongitudeSpeed[1], u.LongitudeSpeed[3]);
}

TEST_F(SubsidiaryTest, VanDamAtTheBaseMomentReturnsTheBasePositions) {
  const int natal = CastLondon2000();
  Request(ChartType::kVanDam, 1, 2000);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& v = ChartTable(CurrentChart());
  EXPECT_EQ(v.Record.ChartType, ChartType::kVanDam);
  for (int p : {1, 3, 5, 6, 7, 8, 9, 22, 23}) EXPECT_LT(Diff(v.Longitude[p], ChartTable(natal).Longitude[p]), 1e-4) << p;
  // Thirty years on: the MC is directed by the secondary solar arc (swetest values above).
  Request(ChartType::kVanDam, 1, 2030);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& w = ChartTable(CurrentChart());
  EXPECT_LT(Diff(w.Longitude[23], ChartTable(natal).Longitude[23] + (310.9132123 - 280.3689187)), 1e-3);
  double f = 0, x = 0;
  bool below = false;
  const ChartSlot& n = ChartTable(natal);
  ProportionalAscensionFactor(n.RAMC, n.LatitudeUsed, n.Longitude[23], n.Longitude[22], n.Obliquity, f, x, below);
  EXPECT_NEAR(f, 0.0, 1e-6);
  ProportionalAscensionFactor(n.RAMC, n.LatitudeUsed, n.Longitude[22] - 0.001, n.Longitude[22], n.Obliquity, f, x, below);
  EXPECT_NEAR(f, 1.0, 1e-3);
  EXPECT_FALSE(below);
}

TEST_F(SubsidiaryTest, StoredSubsidiaryChartsAreRecalculatedFromTheirRecordThroughTheEngine) {
  DriverHooks hooks;
  AddSubsidiaryDriverHooks(hooks);
  SetDriverHooks(std::move(hooks));
  const int natal = CastLondon2000();
  struct Case {
    int type, method;
    double rate;
  };
  for (const Case c : {Case{ChartType::kSecondaryProgressed, 2, 1.0}, Case{ChartType::kDirected, 8, 0.5},
                       Case{ChartType::kHarmonic, 1, 7.0}, Case{ChartType::kVedic, 57, 1.0},
                       Case{ChartType::kVanDam, 1, 1.0}}) {
    Request(c.type, c.method, 2030, c.rate);
    CalcSubsidiaryChart(natal, 0);
    const ChartSlot made = ChartTable(CurrentChart());
    ChartTable(kReportSlot).ChartId = 77;
    ASSERT_TRUE(CalcChartFromDetails(made.Record, "", {}, "", 0, kReportSlot));
    const ChartSlot& again = ChartTable(kReportSlot);
    for (int p : {1, 3, 5, 9, 23}) EXPECT_LT(Diff(again.Longitude[p], made.Longitude[p]), 1e-6) << c.type << " " << p;
    EXPECT_EQ(again.Record.ChartType, made.Record.ChartType);
    if (c.type != ChartType::kVanDam) EXPECT_EQ(again.ChartId, 77);
  }
  SetDriverHooks({});
}

TEST_F(SubsidiaryTest, CombinedChartsOfTwoAndThreeCharts) {
  const int a = CastLondon2000();
  const int id_a = ChartTable(a).ChartId;
  ChartRecord second = ChartTable(a).Record;
  second.Details.Name = "Partner";
  SetDate(2002, 6, 1, second.Details.Moment);
  second.Details.Zone.ZoneHours = 5.0f;  // born five hours west
  second.Details.Longitude = 75.0f;
  second.Details.Latitude = 40.0f;
  const int b = CalcAndStoreChart(second, "", {}, "", 0, 0, 0);
  const int id_b = ChartTable(b).ChartId;
  const int third_slot = CalcAndStoreChart(second, "", {}, "", 0, 0, 0);
  // Known longitudes: 350 and 10 meet at 0; with 300 the group midpoint is 350.
  ChartTable(a).Longitude[5] = 350.0;
  ChartTable(b).Longitude[5] = 10.0;
  ChartTable(a).Longitude[6] = 10.0;
  ChartTable(b).Longitude[6] = 20.0;
  ChartTable(third_slot).Longitude[6] = 300.0;
  ChartTable(a).Longitude[7] = 100.0;
  ChartTable(b).Longitude[7] = 40.0;
  const int ids[3] = {id_a, id_b, ChartTable(third_slot).ChartId};

  ClearSubsidiaryDetails();
  SubsidiaryRequest().ChartType = ChartType::kCombined;
  SubsidiaryRequest().Method = 1;
  CalcCompositeChart(ids, 2, "Us", "Them", 0);
  const ChartSlot& m = ChartTable(CurrentChart());
  EXPECT_EQ(m.Record.Method, 2);
  EXPECT_EQ(m.Record.Details.Name, "Us");
  EXPECT_EQ(m.Record.BaseDetails.Name, "Them");
  EXPECT_NEAR(m.Longitude[5], 0.0, 1e-9);
  EXPECT_NEAR(m.Longitude[7], 70.0, 1e-9);

  SubsidiaryRequest().Method = 3;
  SubsidiaryRequest().Details.Latitude = 51.5f;
  CalcCompositeChart(ids, 3, "Group", "", 0);
  EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[6], 350.0, 1e-9);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Method, 14);

  SubsidiaryRequest().Method = 5;
  CalcCompositeChart(ids, 2, "Coalescent", "", 0);
  EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[7], 240.0, 1e-9);

  SubsidiaryRequest().Method = 4;
  CalcCompositeChart(ids, 2, "Davison", "", 0);
  const ChartSlot& r = ChartTable(CurrentChart());
  EXPECT_EQ(r.Record.Method, 15);
  EXPECT_EQ(r.Record.Details.Place, "Midpoint");
  EXPECT_EQ(r.Record.Details.Zone.ZoneAbbrev, "GMT");
  // The mean of 2000-01-01 12:00 UT and 2002-06-01 17:00 UT (JD 2451545.0 and 2452427.208333).
  const double jm = (2451545.0 + 2452426.5 + 17.0 / 24.0) / 2.0;
  EXPECT_NEAR(r.JulianDayET - r.DeltaTHours / 24.0, jm, 1e-5);
  // The great-circle midpoint of London (0W07, 51N30) and 75W, 40N by the navigators' midpoint
  // formula: 52.193079 N, 42.083786 W (the plain means, 45.75 N 37.56 W, lie far off the route).
  EXPECT_NEAR(r.Record.Details.Latitude, 52.193079, 1e-4);
  EXPECT_NEAR(r.Record.Details.Longitude, 42.083786, 1e-4);
}

TEST_F(SubsidiaryTest, MinorAndTertiaryProgressionsMatchSwetestAtTheirMoments) {
  const int natal = CastLondon2000();
  // swetest -bj<JD> -p0135 -fPl (ephemeris time) at base + elapsed x rate, elapsed 10958.000063 days:
  // minor rate 27.32158648147 / 365.24219907 gives JD 2452364.703246162,
  // tertiary rate 1 / 27.32158648147 gives JD 2451946.075547154.
  struct Case {
    int type;
    double sun, moon, venus, jupiter;
  };
  for (const Case c : {Case{ChartType::kMinorProgressed, 10.2980459, 224.4980818, 28.6744009, 97.0086112},
                       Case{ChartType::kTertiaryProgressed, 316.8293744, 98.4236648, 2.3479513, 61.4026205}}) {
    Request(c.type, 2, 2030);
    CalcSubsidiaryChart(natal, 0);
    const ChartSlot& p = ChartTable(CurrentChart());
    EXPECT_LT(Diff(p.Longitude[3], c.sun), kTolerance) << c.type;
    EXPECT_LT(Diff(p.Longitude[1], c.moon), kTolerance) << c.type;
    EXPECT_LT(Diff(p.Longitude[6], c.venus), kTolerance) << c.type;
    EXPECT_LT(Diff(p.Longitude[8], c.jupiter), kTolerance) << c.type;
  }
}

// The true tertiary progression counts lunar returns to the base chart's Moon: in the base chart's
// own zodiac, whatever the program's default zodiac. A Fagan-Allen chart and a tropical one of the
// same moment progress to the same moment (the sidereal returns lie within minutes of the tropical
// ones); searched in the default (tropical) zodiac the sidereal Moon's longitude would be reached
// about two days off.
TEST_F(SubsidiaryTest, TrueTertiaryProgressionFindsTheLunarReturnsInTheBaseChartsZodiac) {
  ASSERT_EQ(CalcOptions().Ayanamsa, 1);
  double progressed[2] = {0, 0};
  const int zodiacs[2] = {1, 2};
  for (int i = 0; i < 2; ++i) {
    const int natal = CastLondon2000(zodiacs[i]);
    Request(ChartType::kTertiaryProgressedTrue, 2, 2030);
    CalcSubsidiaryChart(natal, 0);
    progressed[i] = ChartTable(CurrentChart()).JulianDayET;
  }
  EXPECT_NEAR(progressed[1], progressed[0], 0.005);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Returns: the Sun or Moon regains its natal longitude (checked by recomputing the body at the
// found moment, one second after the crossing), and the moments agree with swetest.
class ReturnTest : public SubsidiaryTest {
 protected:
  void SetUp() override {
    SubsidiaryTest::SetUp();
    ReturnRequest() = ReturnChoices{};
    ReturnWindowHooks() = ReturnSearchHooks{};
  }
  // The hooks a test set may hold its locals: none outlives it.
  void TearDown() override {
    ReturnWindowHooks() = ReturnSearchHooks{};
    SubsidiaryTest::TearDown();
  }
  // Longitude of `point` at `jd` (ephemeris time) by the engine in a scratch slot.
  static double LongitudeAt(int point, double jd) {
    int slot = AllocTempChartSlot();
    ChartTable(slot).Record.Zodiac = 1;
    ChartTable(slot).Record.Coordinates = 1;
    CalcPlanetPositions(slot, point, point, JulianCenturies1900(jd), 0.0);
    const double lon = ChartTable(slot).Longitude[point];
    FreeTempChartSlot(slot);
    return lon;
  }
};

TEST_F(ReturnTest, SolarAndLunarReturnsFallWithinASecondOfTheNatalLongitude) {
  // swetest 2.10 (apparent geocentric, bisection to 0.01 s) puts the natal Sun 280.3689187 on
  // 2029-12-31 18:30:18.05 UT (JD 2462502.2710423) and the natal Moon 223.3237512 on 2029-12-03
  // 14:17:08.2 UT (JD 2462474.0952337); the charts are cast one second after the crossing.
  struct Case {
    int method, point, day;
    double swetest_seconds, speed_deg_per_s;
  };
  for (const Case c : {Case{1, 3, 31, 66618.05, 1.0 / 86400}, Case{2, 1, 3, 14.285609789 * 3600, 12.0 / 86400}}) {
    const int natal = CastLondon2000();
    const double natal_lon = ChartTable(natal).Longitude[c.point];
    Request(ChartType::kReturn, c.method, 2029);
    SetDate(2029, 12, 1, SubsidiaryRequest().Details.Moment);
    const int before = LastChartId();
    CalcSubsidiaryChart(natal, 0);
    ASSERT_EQ(LastChartId(), before + 1) << c.method;
    const ChartSlot& ret = ChartTable(CurrentChart());
    EXPECT_EQ(ret.Record.ChartType, ChartType::kReturn);
    EXPECT_EQ(ret.Record.Method, c.method == 1 ? ChartMethod::kSolar : ChartMethod::kLunar);
    // The engine's body at the crossing (the chart moment less a second) is on the natal
    // longitude to within what it moves in a second.
    const double crossing = ret.JulianDayET - 1.0 / 86400;
    const double off = std::remainder(LongitudeAt(c.point, crossing) - natal_lon, 360.0);
    EXPECT_LT(std::fabs(off), c.speed_deg_per_s) << "method " << c.method << " off " << off * 3600 << "\"";
    // The chart's own body is that of its moment, and its houses are cast.
    EXPECT_LT(Diff(ret.Longitude[c.point], LongitudeAt(c.point, ret.JulianDayET)), 1e-9);
    EXPECT_GT(ret.Cusps[1] + ret.Cusps[10], 0.0);
    // The local (GMT) date and time against swetest's moment.
    const DateTimeRecord& m = ret.Record.Details.Moment;
    EXPECT_EQ(m.Year, 2029);
    EXPECT_EQ(m.Month, 12);
    EXPECT_EQ(m.Day, c.day);
    EXPECT_NEAR(m.Hour * 3600 + m.Minute * 60 + m.Second, c.swetest_seconds + 1, 1.5) << c.method;
    ResetChartTable();
    ResetChartList();
  }
}

// With the parallax Moon the lunar return is the topocentric Moon's: the chart's Moon (cast with
// parallax) a second after the crossing stands on the natal (topocentric) Moon.
TEST_F(ReturnTest, LunarReturnWithTheParallaxMoonRegainsTheTopocentricMoon) {
  CalcOptions().ParallaxMoonFlag = true;
  const int natal = CastLondon2000();
  const double natal_moon = ChartTable(natal).Longitude[1];
  EXPECT_GT(Diff(natal_moon, 223.3237512), 0.1);  // the parallax moves the Moon by about a degree
  Request(ChartType::kReturn, 2, 2029);
  SetDate(2029, 12, 1, SubsidiaryRequest().Details.Moment);
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& ret = ChartTable(CurrentChart());
  EXPECT_EQ(ret.Record.ChartType, ChartType::kReturn);
  EXPECT_LT(Diff(ret.Longitude[1], natal_moon), 2 * 15.0 / 86400);  // two seconds of the Moon's motion
  CalcOptions().ParallaxMoonFlag = false;
}

TEST_F(ReturnTest, AriesIngressOf2000AndATransitOfAPosition) {
  const int natal = CastLondon2000();
  Request(ChartType::kReturn, 5, 2000);
  SetDate(2000, 3, 1, SubsidiaryRequest().Details.Moment);
  SubsidiaryRequest().TypeParam2 = 3;
  SubsidiaryRequest().Harmonic = 4;  // an ingress forces harmonic 1
  ReturnRequest().UserPosition = 0;
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& c = ChartTable(CurrentChart());
  EXPECT_EQ(TrimBlanks(c.Record.Details.Name), "Aries Ingress of " + TrimBlanks(PointNameState().PointLongNames[3]));
  EXPECT_EQ(c.Record.Harmonic, 1);
  EXPECT_EQ(c.Record.Method, ChartMethod::kSolar);
  const DateTimeRecord& m = c.Record.Details.Moment;
  EXPECT_EQ(m.Month, 3);
  EXPECT_EQ(m.Day, 20);
  // Published equinox: 2000-03-20 07:35:15 UT (the chart is one second after the crossing).
  EXPECT_NEAR(m.Hour * 3600 + m.Minute * 60 + m.Second, 7 * 3600 + 35 * 60 + 15 + 1, 1.5);

  ReturnRequest().UserPosition = 15.5;
  SubsidiaryRequest().TypeParam2 = 7;  // Mars
  SubsidiaryRequest().Harmonic = 1;     // a transit keeps the harmonic asked for
  SubsidiaryRequest().Details.Name = "Target";
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& t = ChartTable(CurrentChart());
  EXPECT_NE(TrimBlanks(t.Record.Details.Name).find("Transiting"), std::string::npos) << t.Record.Details.Name;
  EXPECT_EQ(t.Record.Method, ChartMethod::kAdvancedOptions);
  EXPECT_LT(Diff(t.Longitude[7], 15.5), 1.0 / 3600);
}

// The ingress chart is stored a second after libswe's crossing (20:24:41.7 UT) and its clock is
// cut down to the second, never rounded up.
TEST_F(ReturnTest, AriesIngressOf2027ReadsTheSecondAfterTheCrossingCutDown) {
  char error[AS_MAXCH] = {};
  const double crossing = swe::SolCross(0.0, swe::JulDay(2027, 3, 1, 0.0, SE_GREG_CAL), SEFLG_SWIEPH, error);
  ASSERT_GT(crossing, 2461450.0) << error;
  const int natal = CastLondon2000();
  Request(ChartType::kReturn, 5, 2027);
  SetDate(2027, 3, 1, SubsidiaryRequest().Details.Moment);
  SubsidiaryRequest().TypeParam2 = 3;
  ReturnRequest().UserPosition = 0;
  CalcSubsidiaryChart(natal, 0);
  const ChartSlot& c = ChartTable(CurrentChart());
  EXPECT_NEAR((c.JulianDayET - (crossing + 1.0 / 86400)) * 86400, 0.0, 0.1);
  const DateTimeRecord& m = c.Record.Details.Moment;
  EXPECT_EQ(std::vector<int>({m.Year, m.Month, m.Day, m.Hour, m.Minute, m.Second}),
            std::vector<int>({2027, 3, 20, 20, 24, 42}));
}

TEST_F(ReturnTest, NewAndFullMoonChartsFallOnTheSecondOfSwetest) {
  // swetest 2.10 (apparent geocentric, bisection of the Moon-Sun elongation): new moon
  // 2000-01-06 18:13:38.4 UT, full moon 2000-01-21 04:40:26.7 UT. Charts are cast at the moment
  // itself, the clock cut down to the whole second (GMT at the London chart's place).
  struct Case {
    int method, which, day, hour, minute, second;
    int start_day;
    const char* name;
  };
  const Case cases[] = {
      {10, 2, 6, 18, 13, 38, 1, "New Moon"},   // next after 1 January
      {10, 0, 6, 18, 13, 38, 10, "New Moon"},  // current on 10 January
      {10, 1, 6, 18, 13, 38, 3, "New Moon"},   // nearest: elongation above 180, forwards
      {11, 2, 21, 4, 40, 26, 1, "Full Moon"},  // next
      {11, 1, 21, 4, 40, 26, 25, "Full Moon"}, // nearest: just past full, backwards
      {12, 1, 6, 18, 13, 38, 1, "New Moon"},   // syzygy: waning crescent, the new moon ahead
      {12, 2, 21, 4, 40, 26, 10, "Full Moon"}, // syzygy: next after the new moon is the full moon
  };
  for (const Case& c : cases) {
    const int natal = CastLondon2000();
    Request(ChartType::kLunarPhase, c.method, 2000);
    SetDate(2000, 1, c.start_day, SubsidiaryRequest().Details.Moment);
    ReturnRequest().WhichOne = c.which;
    const int before = LastChartId();
    CalcSubsidiaryChart(natal, 0);
    ASSERT_EQ(LastChartId(), before + 1) << c.method << "/" << c.which;
    const ChartSlot& ch = ChartTable(CurrentChart());
    EXPECT_EQ(ch.Record.ChartType, ChartType::kNatal);
    const DateTimeRecord& m = ch.Record.Details.Moment;
    EXPECT_EQ(m.Month, 1) << c.method << "/" << c.which;
    EXPECT_EQ(m.Day, c.day) << c.method << "/" << c.which;
    EXPECT_EQ(m.Hour * 3600 + m.Minute * 60 + m.Second, c.hour * 3600 + c.minute * 60 + c.second)
        << c.method << "/" << c.which;
    EXPECT_EQ(TrimBlanks(ch.Record.Details.Name).rfind(c.name, 0), 0u) << ch.Record.Details.Name;
    // The chart is cast: the Moon stands on (or opposite) the Sun.
    const double e = std::remainder(ch.Longitude[1] - ch.Longitude[3], 360.0);
    EXPECT_LT(std::fabs(std::fabs(e) - (c.name[0] == 'F' ? 180.0 : 0.0)), 0.01) << e;
    EXPECT_GT(ch.Cusps[1] + ch.Cusps[10], 0.0);
  }
  EXPECT_EQ(LunarPhaseSearchDirection(12, 1, 90.0), -1);
  EXPECT_EQ(LunarPhaseSearchDirection(12, 1, 90.1), 1);
  EXPECT_EQ(LunarPhaseSearchDirection(10, 1, 180.0), 1);
  EXPECT_EQ(LunarPhaseSearchDirection(11, 1, 180.0), 1);
}

TEST_F(ReturnTest, SeveralReturnsInARowAndTheCurrentReturn) {
  const int natal = CastLondon2000();
  Request(ChartType::kReturn, 5, 2010);
  SubsidiaryRequest().TypeParam2 = 3;
  ReturnRequest().ReturnCount = 3;
  std::vector<std::string> progress;
  ReturnWindowHooks().progress = [&](const std::string& text) { progress.push_back(text); };
  const int before = LastChartId();
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(LastChartId(), before + 3);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Moment.Year, 2012);
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[2], "Calculating Return 3 of 3\r\nPlease Wait...");

  // The return in force on 2010-06-01 is the one of 2009-12-31.
  Request(ChartType::kReturn, 1, 2010);
  SetDate(2010, 6, 1, SubsidiaryRequest().Details.Moment);
  ReturnRequest() = ReturnChoices{};
  ReturnRequest().WhichOne = 0;
  CalcSubsidiaryChart(GetChartSlot(ChartTable(natal).ChartId), 0);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Moment.Year, 2009);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Moment.Month, 12);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Moment.Day, 31);
}

TEST_F(ReturnTest, WynnKeyAndProgressedSolarReturnInterpolateBetweenTheBracketingReturns) {
  const int natal = CastLondon2000();
  const int natal_id = ChartTable(natal).ChartId;
  // The two solar returns around 2030-06-30 12:00 GMT: 2029-12-31 and 2030-12-31.
  double jd[2], ramc[2];
  for (int k = 0; k < 2; ++k) {
    Request(ChartType::kReturn, 1, 2030);
    SetDate(2030, 6, 30, SubsidiaryRequest().Details.Moment);
    ReturnRequest().WhichOne = k == 0 ? 0 : 2;
    CalcSubsidiaryChart(GetChartSlot(natal_id), 0);
    jd[k] = ChartTable(CurrentChart()).JulianDayET - 1.0 / 86400;
    ramc[k] = ChartTable(CurrentChart()).RAMC;
  }
  ASSERT_NEAR(jd[1] - jd[0], 365.24, 0.05);
  ReturnRequest() = ReturnChoices{};
  for (int method : {3, 4}) {
    Request(ChartType::kReturn, method, 2030);
    SetDate(2030, 6, 30, SubsidiaryRequest().Details.Moment);
    CalcSubsidiaryChart(GetChartSlot(natal_id), 0);
    const ChartSlot& c = ChartTable(CurrentChart());
    EXPECT_EQ(c.Record.Method, method == 3 ? 44 : 45);
    EXPECT_EQ(c.Record.Details.Moment.Month, 6);  // stored with the event moment
    const double jev = c.JulianDayET;
    const double f = (jev - jd[0]) / (jd[1] - jd[0]);
    // Each search returns its moment one second on; the interpolation is made between those.
    const double dr = std::fmod(ramc[1] - ramc[0] + 720.0, 360.0) + (method == 4 ? 360.0 : 0.0);
    EXPECT_LT(Diff(c.RAMC, ramc[0] + f * dr), 0.01) << method;
    if (method == 3) {
      EXPECT_LT(Diff(c.Longitude[3], LongitudeAt(3, jev)), 1e-9);
    } else {
      // The progressed moment: a day of motion for each year since the return.
      const double jp = jd[0] + (jev - jd[0]) / 365.24219907;
      EXPECT_LT(Diff(c.Longitude[3], LongitudeAt(3, jp)), 1e-4);
      EXPECT_LT(Diff(c.Longitude[3], ChartTable(GetChartSlot(natal_id)).Longitude[3]), 1.0);
    }
  }
}

TEST_F(ReturnTest, MercuryReturnWithRetrogradePassesAsksWhichAndCancelMakesNone) {
  const int natal = CastLondon2000();
  Request(ChartType::kReturn, 5, 2001);
  SubsidiaryRequest().TypeParam2 = 5;
  ReturnRequest().ReturnCount = 1;
  std::vector<std::string> offered;
  ReturnWindowHooks().choose = [&](const std::vector<std::string>& lines, std::vector<int>& chosen) {
    offered = lines;
    chosen = {0, 1, 2};
    return true;
  };
  // Mercury at 271.9 degrees: in late 2001/2002 it passes three times (direct, retrograde, direct)
  // only in some years; whatever the count, each line offered becomes a chart.
  const int before = LastChartId();
  CalcSubsidiaryChart(natal, 0);
  const int made = LastChartId() - before;
  if (offered.empty()) {
    EXPECT_EQ(made, 1);
  } else {
    EXPECT_EQ(made, static_cast<int>(std::min<std::size_t>(offered.size(), 3)));
    EXPECT_NE(offered[0].find("\tDirect"), std::string::npos);
    EXPECT_NE(offered[1].find("\tRetrograde"), std::string::npos);
  }
  for (int id = before + 1; id <= LastChartId(); ++id)
    EXPECT_LT(Diff(ChartTable(GetChartSlot(id)).Longitude[5], ChartTable(natal).Longitude[5]), 0.01);
  ReturnWindowHooks().choose = [](const std::vector<std::string>&, std::vector<int>&) { return false; };
  const int before2 = LastChartId();
  CalcSubsidiaryChart(GetChartSlot(ChartTable(natal).ChartId), 0);
  if (!offered.empty()) EXPECT_EQ(LastChartId(), before2);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST_F(ReturnTest, SunRiseSetAndCulminationChartsFallOnTheSecondOfSwetest) {
  // swetest 2.10 -rise / -metr, London 0W07 51N30, 1 January 2000 (visual: upper limb with
  // refraction): anticulmination 00:03:30.9, rise 08:06:12.9, set 16:01:28.3 UT.
  const std::vector<RiseSetEvent> events = FindRiseSetEvents(3, 1, 1, 2000, 0.0, 51.5f, 0.1167f, true);
  // Listed in event order (culmination, anticulmination, rising, setting), not by time.
  ASSERT_EQ(events.size(), 4u);
  const double jd0 = JulianDayAt0h(1, 1, 2000);
  auto seconds = [&](const RiseSetEvent& e) { return (e.Ut - jd0) * 86400.0; };
  EXPECT_EQ(events[0].Name, PointName(3) + " Culminating");
  EXPECT_EQ(events[1].Name, PointName(3) + " Anticulminating");
  EXPECT_NEAR(seconds(events[1]), 3 * 60 + 30.9, 1.0);
  EXPECT_EQ(events[2].Name, PointName(3) + " Rising");
  EXPECT_NEAR(seconds(events[2]), 8 * 3600 + 6 * 60 + 12.9, 1.0);
  EXPECT_EQ(events[3].Name, PointName(3) + " Setting");
  EXPECT_NEAR(seconds(events[3]), 16 * 3600 + 1 * 60 + 28.3, 1.0);

  // Through the dispatcher: the events are offered by their local clock; a chart for each one
  // picked, each a moment chart on the local clock.
  const int natal = CastLondon2000();
  Request(ChartType::kRiseSet, 3, 2000);
  SetDate(2000, 1, 1, SubsidiaryRequest().Details.Moment);
  SubsidiaryRequest().TypeParam1 = 1;
  ChoiceListRequest offered;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest& request, std::vector<int>& chosen) {
    offered = request;
    chosen = {0, 2, 3};
    return true;
  };
  const int before = LastChartId();
  CalcSubsidiaryChart(natal, 0);
  ASSERT_EQ(LastChartId(), before + 3);
  EXPECT_EQ(offered.caption, "Chart Selection");
  EXPECT_EQ(offered.heading, "1 Jan 2000 London");
  ASSERT_EQ(offered.lines.size(), 4u);
  {
    DateTimeRecord rise;
    SetTime(8, 6, 12, rise);  // 08:06:12.9 cut down
    EXPECT_EQ(offered.lines[2], TimeText(rise) + "\t" + PointName(3) + " Rising");
  }
  EXPECT_EQ(ChartTable(CurrentChart() - 2).Record.Details.Name, PointName(3) + " Culminating");
  EXPECT_EQ(ChartTable(CurrentChart() - 1).Record.Details.Name, PointName(3) + " Rising (Visual)");
  const ChartSlot& set = ChartTable(CurrentChart());
  EXPECT_EQ(set.Record.ChartType, ChartType::kNatal);
  EXPECT_EQ(set.Record.Details.Name, PointName(3) + " Setting (Visual)");
  const DateTimeRecord& m = set.Record.Details.Moment;
  EXPECT_EQ(m.Hour * 3600 + m.Minute * 60 + m.Second, 16 * 3600 + 1 * 60 + 28);

  // The true horizon (the centre on the geometric horizon, no refraction): swetest -norefrac
  // -disccenter rise 08:13:01.1, set 15:54:40.0 UT. Cancel in the list makes nothing.
  const std::vector<RiseSetEvent> geometric = FindRiseSetEvents(3, 1, 1, 2000, 0.0, 51.5f, 0.1167f, false);
  ASSERT_EQ(geometric.size(), 4u);
  EXPECT_NEAR(seconds(geometric[2]), 8 * 3600 + 13 * 60 + 1.1, 1.0);
  EXPECT_NEAR(seconds(geometric[3]), 15 * 3600 + 54 * 60 + 40.0, 1.0);
  SubsidiaryRequest().TypeParam1 = 0;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest&, std::vector<int>& chosen) {
    chosen = {2};
    return true;
  };
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, PointName(3) + " Rising (True)");
  const int made = LastChartId();
  ReturnWindowHooks().choose_list = [](const ChoiceListRequest&, std::vector<int>&) { return false; };
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(LastChartId(), made);
  EXPECT_TRUE(SubsidiaryCancelled());

  // The Moon (parallax and semi-diameter by the library): swetest rise 02:40:53.1, set 13:12:52.9 UT.
  const std::vector<RiseSetEvent> moon = FindRiseSetEvents(1, 1, 1, 2000, 0.0, 51.5f, 0.1167f, true);
  int found = 0;
  for (const RiseSetEvent& e : moon) {
    if (e.Name == PointName(1) + " Rising") {
      EXPECT_NEAR(seconds(e), 2 * 3600 + 40 * 60 + 53.1, 1.0);
      ++found;
    }
    if (e.Name == PointName(1) + " Setting") {
      EXPECT_NEAR(seconds(e), 13 * 3600 + 12 * 60 + 52.9, 1.0);
      ++found;
    }
  }
  EXPECT_EQ(found, 2) << moon.size() << " " << (moon.empty() ? "" : moon[0].Name);

  // The Sun never rises at 80N in January: only the two meridian passages.
  EXPECT_EQ(FindRiseSetEvents(3, 1, 1, 2000, 0.0, 80.0, 0.0, true).size(), 2u);
}

// A day outside the ephemeris is refused as such, before any search, for either end of it.
TEST_F(ReturnTest, RiseSetOutsideTheEphemerisSaysSo) {
  const int natal = CastLondon2000();
  bool asked = false;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest&, std::vector<int>&) {
    asked = true;
    return false;
  };
  for (int year : {7000, 5399, -5401, -6000}) {
    SCOPED_TRACE(year);
    Request(ChartType::kRiseSet, 3, 2000);
    SetDate(year, year == 5399 ? 12 : 1, year == 5399 ? 31 : 1, SubsidiaryRequest().Details.Moment);
    messages().shown.clear();
    const int before = LastChartId();
    CalcSubsidiaryChart(natal, 0);
    EXPECT_EQ(LastChartId(), before);
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].prompt, "Date for calculation is outside the range of the ephemeris.");
    EXPECT_EQ(messages().shown[0].title, "Cannot Calculate");
    EXPECT_EQ(messages().shown[0].style, 16);
  }
  EXPECT_FALSE(asked);
  ReturnWindowHooks().choose_list = {};
}

// Prenatal searches of the London 2000 chart (waning Moon above the horizon: the Bailey rule 2).
// The moments are checked against swetest 2.10 (London 0W07 51N30, Placidus), each found by
// bisection on the condition its stage ends on: the Ascendant on the natal Moon's opposite point
// (223.3237512 + 180) for the conception, on the natal Ascendant (24.0318942) for the quickening,
// the Sun on the IC for "Jayne Isis", the Moon on the Ascendant for "Jayne Moon".
TEST_F(ReturnTest, PrenatalSearchesFallOnSwetestMoments) {
  const int natal = CastLondon2000();
  const double lat = 51.5, lon = 0.1167, birth = ChartTable(natal).JulianDayET;
  std::vector<PrenatalCandidate> found;
  constexpr double kSecond = 1.0 / 86400.0;

  // Bailey conception, male: four epochs pass the sex test, listed by the gestation's deviation;
  // the rule proposes the smallest positive deviation, of two equal ones the smaller rectification.
  EXPECT_EQ(BaileyEpochSearch(natal, 16, 10, 1, lat, lon, 0.0f, found), 3);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].Deviation, -13);
  EXPECT_EQ(found[3].Deviation, 15);
  EXPECT_LT(found[3].Rectification, found[2].Rectification);
  EXPECT_EQ(found[2].Line.substr(0, 30), "+15 Days - Rectified Time 11:5");
  EXPECT_NEAR(found[0].JdUt, 2451284.7393384, 2 * kSecond);
  // "Jayne Uranus (C)" keeps every epoch whatever the sex: eight.
  EXPECT_EQ(BaileyEpochSearch(natal, 21, 10, 1, lat, lon, 0.0f, found), 4);
  EXPECT_EQ(found.size(), 8u);
  // A woman's chart takes the other four, and proposes by the same rule.
  EXPECT_EQ(BaileyEpochSearch(natal, 16, 10, -1, lat, lon, 0.0f, found), 2);
  EXPECT_EQ(found.size(), 4u);

  // Quickening: one moment, about ten cycles of 27.3252 days back, with the natal Ascendant rising.
  EXPECT_EQ(QuickeningSearch(natal, 10, lat, lon, 0.0f, found), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].JdUt, 2451271.7481376, kSecond);

  // Jayne: eight candidates in mode 1, four in modes 2 and 3, later before earlier per stage.
  EXPECT_EQ(JaynePrenatalSearch(natal, 20, birth, lat, lon, 0.0f, found), 0);
  EXPECT_EQ(found.size(), 8u);
  EXPECT_GT(found[0].JdUt, found[1].JdUt);
  EXPECT_EQ(JaynePrenatalSearch(natal, 23, birth, lat, lon, 0.0f, found), 0);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_NEAR(found[0].JdUt, 2451317.4978361, kSecond);
  EXPECT_EQ(found[0].Line, "-0.8 Days / +7.1 Degs");
  EXPECT_EQ(JaynePrenatalSearch(natal, 31, birth, lat, lon, 0.0f, found), 0);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_NEAR(found[2].JdUt, 2451063.2763199, kSecond);
}

TEST_F(ReturnTest, PrenatalChartsAreMadeFromTheChosenCandidatesAndKeepTheBirth) {
  const int natal = CastLondon2000();
  const int natal_id = ChartTable(natal).ChartId;
  const double birth = ChartTable(natal).JulianDayET;
  auto request = [&](int method, int cycles, int sex) {
    Request(ChartType::kPreNatal, method, 2000);
    SubsidiaryRequest().Harmonic = static_cast<std::uint8_t>(cycles);
    SubsidiaryRequest().TypeParam1 = static_cast<std::uint8_t>(sex);
  };
  ChoiceListRequest offered;
  std::vector<int> pick;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest& r, std::vector<int>& chosen) {
    offered = r;
    chosen = pick;
    return true;
  };

  // One epoch chosen: the summary is shown, one prenatal chart keeps the birth moment.
  request(21, 10, 0);
  pick = {4};
  messages().shown.clear();
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(offered.caption, "Prenatal Selection");
  EXPECT_EQ(offered.heading.rfind("Original Natal Chart:\n1 Jan 2000", 0), 0u) << offered.heading;
  EXPECT_EQ(offered.proposed, 4);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Prenatal Chart Found");
  EXPECT_NE(messages().shown[0].prompt.find("Derived Details: "), std::string::npos);
  const int epoch = CurrentChart();
  ASSERT_NE(epoch, natal);
  const ChartSlot& e = ChartTable(epoch);
  EXPECT_EQ(e.Record.ChartType, ChartType::kPreNatal);
  EXPECT_EQ(e.Record.Method, 21);
  EXPECT_EQ(TrimBlanks(e.Record.Details.Name), "Millennium");
  EXPECT_DOUBLE_EQ(e.Record.Rate, birth);
  // The epoch's Ascendant stands on the natal Moon's axis.
  EXPECT_LT(std::fabs(std::remainder(e.Longitude[22] - ChartTable(natal).Longitude[1], 180.0)), 0.01);

  // A method built on an earlier prenatal chart counts its period from the birth, never from the
  // epoch chart's own moment (its angles are the epoch's).
  std::vector<PrenatalCandidate> from_birth, from_epoch_moment;
  EXPECT_DOUBLE_EQ(PrenatalBirthJulianDay(epoch), birth);
  EXPECT_DOUBLE_EQ(PrenatalBirthJulianDay(natal), birth);
  JaynePrenatalSearch(epoch, 22, birth, 51.5, 0.1167, 0.0f, from_birth);
  JaynePrenatalSearch(epoch, 22, e.JulianDayET, 51.5, 0.1167, 0.0f, from_epoch_moment);
  ASSERT_EQ(from_birth.size(), 8u);
  EXPECT_NE(from_birth[0].JdUt, from_epoch_moment[0].JdUt);
  request(22, 10, 0);
  pick = {0, 1, 2};
  const int before = LastChartId();
  messages().shown.clear();
  CalcSubsidiaryChart(epoch, 0);
  EXPECT_EQ(LastChartId(), before + 3);
  EXPECT_TRUE(messages().shown.empty());  // several charts: no summary
  ASSERT_EQ(offered.lines.size(), 8u);
  for (std::size_t i = 0; i < from_birth.size(); ++i) EXPECT_EQ(offered.lines[i], from_birth[i].Line);
  EXPECT_DOUBLE_EQ(ChartTable(CurrentChart()).Record.Rate, birth);

  // A prenatal chart that holds no birth moment cannot serve.
  ChartTable(epoch).Record.Rate = 0;
  messages().shown.clear();
  CalcSubsidiaryChart(epoch, 0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Cannot Proceed");
  ChartTable(epoch).Record.Rate = birth;

  // The birth chart from the epoch: the sex is confirmed first; the result is a natal chart.
  request(18, 10, 0);
  pick = {0};
  messages().shown.clear();
  CalcSubsidiaryChart(GetChartSlot(ChartTable(epoch).ChartId), 0);
  ASSERT_GE(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Confirm Sex");
  EXPECT_EQ(ChartTable(CurrentChart()).Record.ChartType, ChartType::kNatal);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Method, 1);

  // Cancel in the list makes nothing and leaves the dialog open.
  ReturnWindowHooks().choose_list = [](const ChoiceListRequest&, std::vector<int>&) { return false; };
  const int kept = LastChartId();
  request(16, 10, 0);
  CalcSubsidiaryChart(GetChartSlot(natal_id), 0);
  EXPECT_EQ(LastChartId(), kept);
  EXPECT_TRUE(SubsidiaryCancelled());
  // So does Cancel in the progress window while the search runs; nothing is offered.
  bool offered_list = false;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest&, std::vector<int>&) { return offered_list = true; };
  ReturnWindowHooks().progress = [](const std::string& text) {
    EXPECT_EQ(text, "Searching for Prenatal Charts\r\nPlease Wait...");
    CancelRequested() = true;
  };
  request(20, 10, 0);
  CalcSubsidiaryChart(GetChartSlot(natal_id), 0);
  EXPECT_FALSE(offered_list);
  EXPECT_EQ(LastChartId(), kept);
  EXPECT_TRUE(SubsidiaryCancelled());
  EXPECT_FALSE(CancelRequested());
}

// The lunar phase lists of the London 2000 chart against swetest 2.10 (apparent geocentric Moon
// and Sun, bisection of the elongation): the natal phase angle 302.9548325 is regained
// 1999-12-02 18:32:17.5 UT (JD 2451515.2724253) and at the birth itself; new moon 2000-01-06
// 18:13:38.4 UT and 2000-02-05 13:03:16.1 UT (JD 2451580.0439369); full moon 2001-07-05
// 15:03:46.4 UT (JD 2452096.1276204).
TEST_F(ReturnTest, LunarPhaseListsFallOnSwetestMoments) {
  const int natal = CastLondon2000();
  constexpr double kSecond = 1.0 / 86400.0;
  auto ut = [](double jd_et) { return jd_et - GetDeltaT(jd_et); };
  std::string heading;

  // Phase returns from a month before the request (the birth moment). The choice window is made
  // ready under its caption, its list emptied, before the search.
  Request(ChartType::kLunarPhase, 3, 2000);
  std::vector<std::string> begun;
  ReturnWindowHooks().begin = [&](const std::string& caption) { begun.push_back(caption); };
  std::vector<LunarPhaseMoment> list = FindLunarPhaseList(natal, 3, 3, heading);
  ReturnWindowHooks().begin = nullptr;
  EXPECT_EQ(begun, std::vector<std::string>{"Chart Selection"});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(heading, "Lunar Phase Returns\nMillennium");
  EXPECT_NEAR(ut(list[0].JdEt), 2451515.2724253, kSecond);
  EXPECT_NEAR(ut(list[1].JdEt), 2451545.0, kSecond);

  // The phase family of the next new moon: the new moon, then a quarter each 9.25 lunations.
  ReturnRequest().WhichOne = 2;
  list = FindLunarPhaseList(natal, 4, 0, heading);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Name, "New");
  EXPECT_EQ(list[1].Name, "1st Q");
  EXPECT_EQ(list[2].Name, "Full");
  EXPECT_NEAR(ut(list[0].JdEt), 2451550.2594730, kSecond);
  EXPECT_NEAR(ut(list[2].JdEt), 2452096.1276204, kSecond);
  // The family in progress (current) on the full moon of July 2001 begins with the same new moon.
  Request(ChartType::kLunarPhase, 5, 2001);
  SetDate(2001, 7, 5, SubsidiaryRequest().Details.Moment);
  SetTime(16, 0, 0, SubsidiaryRequest().Details.Moment);
  ReturnRequest().WhichOne = 0;
  list = FindLunarPhaseList(natal, 5, 0, heading);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_NEAR(ut(list[0].JdEt), 2451550.2594730, kSecond);
  EXPECT_NEAR(ut(list[2].JdEt), 2452096.1276204, kSecond);

  // Progressed phases for 2030: the progressed Moon's eight phases, from the 45-degree boundary
  // before the one last passed; the progressed new moon of 5 February 2000 falls in life at the
  // birth plus its distance in days times a year.
  Request(ChartType::kLunarPhase, 1, 2030);
  list = FindLunarPhaseList(natal, 1, 5, heading);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(heading, "Progressed Lunar Phases\nMillennium");
  EXPECT_EQ(list[0].Name, "Disseminating");
  ASSERT_EQ(list[3].Name, "New Moon");
  const double b = ChartTable(natal).JulianDayET;
  const double new_moon_et = 2451580.0439369 + GetDeltaT(2451580.0439369);
  EXPECT_NEAR(list[3].JdEt, b + (new_moon_et - b) * 365.24219907, 365.24219907 * kSecond);

  // Through the dispatcher: the chosen progressed phase becomes a secondary progression named
  // after the phase, and the count typed is what is listed.
  ChoiceListRequest offered;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest& r, std::vector<int>& chosen) {
    offered = r;
    chosen = {3};
    return true;
  };
  ReturnRequest().ReturnCount = 5;
  CalcSubsidiaryChart(natal, 0);
  EXPECT_EQ(offered.caption, "Chart Selection");
  EXPECT_EQ(offered.lines.size(), 5u);
  const ChartSlot& progressed = ChartTable(CurrentChart());
  EXPECT_EQ(progressed.Record.ChartType, ChartType::kSecondaryProgressed);
  EXPECT_EQ(TrimBlanks(progressed.Record.Details.Name), "Lunar Phase: New Moon");
  EXPECT_LT(Diff(progressed.Longitude[1], progressed.Longitude[3]), 0.01);
  // A count of 0 lists nothing and makes nothing.
  const int made = LastChartId();
  ReturnRequest().ReturnCount = 0;
  CalcSubsidiaryChart(natal, 0);
  EXPECT_TRUE(offered.lines.empty());
  EXPECT_EQ(LastChartId(), made);
  // The list's progress shows each entry; Cancel there stops the search and makes nothing.
  std::vector<std::string> progress;
  ReturnWindowHooks().progress = [&](const std::string& text) {
    progress.push_back(text);
    if (progress.size() == 2) CancelRequested() = true;
  };
  offered = ChoiceListRequest{};
  ReturnRequest().ReturnCount = 5;
  CalcSubsidiaryChart(natal, 0);
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0], "Calculating Lunar Phase 1 of 5\r\nPlease Wait...");
  EXPECT_TRUE(offered.caption.empty());  // nothing was offered
  EXPECT_TRUE(SubsidiaryCancelled());
  EXPECT_EQ(LastChartId(), made);
}

}  // namespace
}  // namespace hy
