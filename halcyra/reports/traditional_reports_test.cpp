// Reports 2 and 3 and the dignity engine: the London chart of 2000-01-01 12:00 UT against published
// sunrise and sunset and the classical tables of dignities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "halcyra/program/rulerships.h"
#include "tests/test_support.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/temperaments.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/message_backend.h"

namespace hy::test {
namespace {

class TraditionalReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    UseShippedDignityTables();
    RegisterTraditionalReports();
  }
  void TearDown() override {
    RegisterReportWriter(2, {});
    RegisterReportWriter(3, {});
    ResetRulershipTables();
    ResetDignityTableCache();
    ReportTest::TearDown();
  }
  static void Run(int number, int a, int b = 0) {
    CurrentChart() = a;
    Reports().SecondChart = b;
    bool failed = true;
    RunReport(number, failed);
    ASSERT_FALSE(failed);
  }
};

TEST_F(TraditionalReportTest, LondonIsASaturdayInTheSixthHourOfMercury) {
  const int a = CastLondon();
  const ChartSlot& s = ChartTable(a);
  EXPECT_FALSE(IsNightChart(s));
  const PlanetaryHour ph = CalcPlanetaryHour(s);
  EXPECT_EQ(ph.DayRuler, kSaturn);
  EXPECT_EQ(ph.HourRuler, kMercury);
  EXPECT_EQ(ph.Hour, 5);
  // Winter day hours of about 40 minutes.
  EXPECT_NEAR(ph.MinutesElapsed + ph.MinutesRemaining, 40, 1);

  Run(3, a);
  const std::string text = AllText();
  EXPECT_NE(text.find("*** ESSENTIAL DIGNITIES REPORT ***"), std::string::npos);
  EXPECT_NE(text.find("6th Hour of Day"), std::string::npos) << text;
  EXPECT_NE(text.find("Almutens of Houses"), std::string::npos);
  EXPECT_NE(text.find("Hyleg (Ptolemy):"), std::string::npos);
  EXPECT_NE(text.find("   The Sun 10"), std::string::npos) << text;  // the Sun at 10 Capricorn 22

  // At 22:00 the same day it is the fifth hour of the night (sunset 16:01, next sunrise 08:06).
  const int night = CastLondon("London night", 22);
  const PlanetaryHour nh = CalcPlanetaryHour(ChartTable(night));
  EXPECT_EQ(nh.DayRuler, kSaturn);
  EXPECT_EQ(nh.Hour, 16);
  Run(3, night);
  EXPECT_NE(AllText().find("5th Hour of Night"), std::string::npos);
}

TEST_F(TraditionalReportTest, NoPlanetaryDayWhereTheSunDoesNotRise) {
  ChartRecord r;
  r.ChartType = r.Method = 1;
  r.Details.Name = "Polar night";
  SetDate(2000, 12, 21, r.Details.Moment);
  SetTime(12, 0, 0, r.Details.Moment);
  r.Details.Longitude = -15.6f;  // 15 deg 36' E
  r.Details.Latitude = 78.2f;
  r.Zodiac = 1;
  r.HouseSystem = 5;
  r.Coordinates = 1;
  const int a = CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  EXPECT_EQ(CalcPlanetaryHour(ChartTable(a)).DayRuler, 0);
  Run(3, a);
  EXPECT_NE(AllText().find("No Planetary Day or Hour (Sun does not cross horizon)"), std::string::npos);
}

TEST_F(TraditionalReportTest, HylegIsTheSunAtTenCapricorn) {
  const int a = CastLondon();
  const auto schemes = DefaultHylegSchemes();
  for (int m : {0, 2}) {
    const HylegResult h = CalcHylegCandidates(ChartTable(a), m, schemes[static_cast<std::size_t>(m)], schemes[3]);
    EXPECT_EQ(h.Code, kSun) << m;
    EXPECT_EQ(h.Name, "The Sun");
    const double in_sign = h.Position - 270.0;
    EXPECT_EQ(static_cast<int>(in_sign), 10);
    EXPECT_EQ(static_cast<int>((in_sign - 10.0) * 60.0), 22);
  }
  EXPECT_EQ(CalcHylegCandidates(ChartTable(a), 0, schemes[0], schemes[3]).MethodName, "Ptolemy");
  EXPECT_EQ(CalcHylegCandidates(ChartTable(a), 2, schemes[2], schemes[3]).MethodName, "Sect Light");
}

// Hand-made charts in equal houses from the Ascendant, every point not named left uncalculated so
// that only the named dignitaries can aspect a degree. The scheme tests the sign ruler alone.
ChartSlot HylegChart(double asc, double sun, double moon, std::initializer_list<std::pair<int, double>> others) {
  ChartSlot s;
  s.JulianDayET = 2451545.0;  // 2000-01-01 12:00, for the prenatal lunations
  for (auto& l : s.Longitude) l = -1.0;
  s.Longitude[kAscendantPoint] = asc;
  s.Longitude[kSun] = sun;
  s.Longitude[kMoon] = moon;
  for (const auto& [p, l] : others) s.Longitude[p] = l;
  const bool night = std::fmod(sun - asc + 720.0, 360.0) <= 180.0;
  s.Longitude[ChartPoint::kPartOfFortune] = std::fmod(night ? asc + sun - moon + 720.0 : asc + moon - sun + 720.0, 360.0);
  for (int h = 1; h <= 12; ++h) s.Cusps[static_cast<std::size_t>(h)] = std::fmod(asc + 30.0 * (h - 1), 360.0);
  return s;
}

TEST_F(TraditionalReportTest, HylegMethodsPickByTheirRules) {
  AlmutenScheme ruler_only;
  ruler_only.SchemeName = "Test";
  ruler_only.DignityWeights[1] = 1;
  ruler_only.RulershipSetNo = 2;  // the traditional rulers
  struct Case {
    const char* what;
    ChartSlot chart;
    int method;
    int expected;
  };
  const Case cases[] = {
      // Day chart (Asc 0 Aries), Sun 15 Capricorn in the 10th, Moon 10 Taurus in the 2nd.
      {"day, Sun in the 10th, method 0 takes it without aspects", HylegChart(0, 285, 40, {}), 0, kSun},
      {"day, Sun in the 10th, method 2 sect light", HylegChart(0, 285, 40, {}), 2, kSun},
      {"method 1: Saturn trine its ruler qualifies the Sun", HylegChart(0, 285, 40, {{kSaturn, 165}}), 1, kSun},
      {"method 1: the Sun unaspected, Venus sextile the Moon", HylegChart(0, 285, 40, {{kVenus, 100}}), 1, kMoon},
      {"method 1: lights unaspected, waxing, Mars square the Ascendant",
       HylegChart(0, 285, 40, {{kMars, 90}}), 1, kAscendantPoint},
      // Night chart, Sun 10 Cancer in the 4th.
      {"night, Moon 15 Scorpio in the 8th (feminine, not cadent)", HylegChart(0, 100, 225, {}), 0, kMoon},
      {"night, Moon 15 Sagittarius: masculine, so Mars trine the Ascendant decides",
       HylegChart(0, 100, 255, {{kMars, 120}}), 0, kAscendantPoint},
      {"night, waxing, no Ascendant dignitary: Venus sextile the Part of Fortune (25 Libra)",
       HylegChart(0, 100, 255, {{kVenus, 145}}), 0, ChartPoint::kPartOfFortune},
      {"night, Moon in the 9th: method 2 takes the sect light", HylegChart(0, 100, 255, {}), 2, kMoon},
      {"waning Moon in Gemini: the Part of Fortune (0 Taurus) before the Ascendant",
       HylegChart(0, 100, 70, {{kVenus, 90}, {kMars, 120}}), 0, ChartPoint::kPartOfFortune},
      {"waning, the Part unaspected: the Ascendant", HylegChart(0, 100, 70, {{kMars, 120}}), 0, kAscendantPoint},
      // Sun in the 8th: a candidate in Leo (masculine), not in Taurus.
      {"Sun in Leo in the 8th", HylegChart(270, 130, 100, {}), 0, kSun},
      {"Sun in Taurus in the 8th, the Moon in Cancer in the 10th", HylegChart(180, 40, 100, {}), 0, kMoon},
      // Night, neither light in 1, 7, 9, 10, 11: the almuten of Sun, Moon, Ascendant and Part is Mars.
      {"method 2 falls to the chart's almuten", HylegChart(0, 100, 225, {{kMars, 150}}), 2, kMars},
  };
  for (const Case& c : cases) {
    const HylegResult h = CalcHylegCandidates(c.chart, c.method, ruler_only, ruler_only);
    EXPECT_EQ(h.Code, c.expected) << c.what;
    if (h.Code > 0) {
      EXPECT_DOUBLE_EQ(h.Position, c.chart.Longitude[h.Code]) << c.what;
    }
  }
  // A Sun 2 degrees before the 10th cusp (8 Capricorn) counts in the 10th with an angular orb of 5.
  const ChartSlot before_cusp = HylegChart(10, 278, 130, {});
  EXPECT_NE(CalcHylegCandidates(before_cusp, 0, ruler_only, ruler_only).Code, kSun);
  AlmutenScheme orb = ruler_only;
  orb.CuspOffsets = {5.0f, 0.0f, 0.0f};
  EXPECT_EQ(CalcHylegCandidates(before_cusp, 0, orb, orb).Code, kSun);
  // A scheme taking the day formula by night as well: the night chart's Part moves from 0 Taurus
  // (Asc + Sun - Moon) to 0 Pisces (Asc + Moon - Sun), where Jupiter squares it.
  AlmutenScheme day_part = ruler_only;
  day_part.FortuneByDayFormula = true;
  const ChartSlot waning = HylegChart(0, 100, 70, {{kJupiter, 240}});
  const HylegResult by_day = CalcHylegCandidates(waning, 0, day_part, day_part);
  EXPECT_EQ(by_day.Code, ChartPoint::kPartOfFortune);
  EXPECT_DOUBLE_EQ(by_day.Position, 330.0);
  EXPECT_NE(CalcHylegCandidates(waning, 0, ruler_only, ruler_only).Code, ChartPoint::kPartOfFortune);
  // Waxing Moon, no light, Ascendant or Part qualifying: the Moon's degree at the last New Moon
  // (7 December 1999 22:32 UT, 15 deg 22' Sagittarius by swetest) with Jupiter trine it.
  const ChartSlot lunation = HylegChart(0, 100, 160, {{kJupiter, 15.37}});
  const HylegResult nm = CalcHylegCandidates(lunation, 0, ruler_only, ruler_only);
  EXPECT_EQ(nm.Code, -1);
  EXPECT_EQ(nm.Name, "Prenatal NM");
  EXPECT_NEAR(nm.Position, 255.37, 0.05);
  // The name is the point's long name from the point tables.
  EXPECT_EQ(CalcHylegCandidates(HylegChart(0, 100, 70, {{kVenus, 90}}), 0, ruler_only, ruler_only).Name,
            "Pt Fortune");
}

TEST_F(TraditionalReportTest, TriplicityRulersComeFromTheSchemesColumnSet) {
  // 10 Cancer in a day chart, Mars trine it: Venus rules water by day in set 0, Mars in set 2.
  const ChartSlot day = HylegChart(0, 285, 40, {{kMars, 220}});
  AlmutenScheme sect_only;
  sect_only.DignityWeights[3] = 3;
  sect_only.RulershipSetNo = 2;
  const AspectSet& aspects = AspectTables().Active;
  EXPECT_FALSE(IsAspectedByDignitary(day, 100, sect_only, aspects, 0));
  sect_only.TriplicityScheme = 2;
  EXPECT_TRUE(IsAspectedByDignitary(day, 100, sect_only, aspects, 0));
}

TEST_F(TraditionalReportTest, HylegSchemeRecordsDecode) {
  std::string r(kAlmutenSchemeSize, '\0');
  r.replace(0, 9, "  Custom ");
  r.replace(20, 12, "Some scheme ");
  r[315] = 5;                 // kind 1
  r[315 + 2 * 7] = static_cast<char>(-5);  // detriment
  r[315 + 2 * 7 + 1] = static_cast<char>(0xFF);
  r[347 + 2 * 9] = 4;         // house 10
  r[385] = 1;                 // all points
  r[387] = 22;                // factor 1: the Ascendant
  r[389] = static_cast<char>(1022 & 0xFF);
  r[390] = static_cast<char>(1022 >> 8);
  r[461] = 1;                 // the day Part by night as well
  r[463] = 2;
  const float angular = 4.5f;
  std::memcpy(&r[467], &angular, sizeof angular);
  r[479] = 3;
  r[481] = 1;
  r[483] = static_cast<char>(-5);
  r[484] = static_cast<char>(0xFF);
  r[371] = 2;
  AlmutenScheme s;
  ASSERT_TRUE(ParseAlmutenScheme(r, s));
  EXPECT_EQ(s.SchemeName, "Custom");
  EXPECT_EQ(s.SchemeDescription, "Some scheme");
  EXPECT_EQ(s.DignityWeights[1], 5);
  EXPECT_EQ(s.DignityWeights[2], 0);
  EXPECT_EQ(s.DignityWeights[8], -5);
  EXPECT_EQ(s.HouseWeights[10], 4);
  EXPECT_TRUE(s.AllPoints);
  EXPECT_EQ(s.FactorCodes[1], 22);
  EXPECT_EQ(s.FactorCodes[2], 1022);
  EXPECT_TRUE(s.FortuneByDayFormula);
  EXPECT_EQ(s.RulershipSetNo, 2);
  EXPECT_FLOAT_EQ(s.CuspOffsets[0], 4.5f);
  EXPECT_EQ(s.SignShift, 3);
  EXPECT_EQ(s.SectRule, 1);
  EXPECT_EQ(s.PeregrineWeight, -5);
  EXPECT_EQ(s.TriplicityScheme, 2);
  EXPECT_FALSE(ParseAlmutenScheme(r.substr(0, 100), s));

  // The shipped schemes say what the built-in ones say.
  const std::string shipped = ReadFile(SourceDataDir() + "hyleg.alm");
  ASSERT_EQ(shipped.size(), 4 * kAlmutenSchemeSize);
  const auto defaults = DefaultHylegSchemes();
  for (std::size_t i = 0; i < 4; ++i) {
    AlmutenScheme one;
    ASSERT_TRUE(ParseAlmutenScheme(shipped.substr(i * kAlmutenSchemeSize, kAlmutenSchemeSize), one));
    EXPECT_EQ(one.SchemeName, defaults[i].SchemeName) << i;
    EXPECT_EQ(one.DignityWeights, defaults[i].DignityWeights) << i;
    EXPECT_EQ(one.CuspOffsets, defaults[i].CuspOffsets) << i;
    EXPECT_EQ(one.RulershipSetNo, defaults[i].RulershipSetNo) << i;
    EXPECT_EQ(one.SectRule, defaults[i].SectRule) << i;
    EXPECT_FALSE(one.FortuneByDayFormula);
  }
}

// The dignity tables as the program reads them: a rulership set of rulers2.fil, tripdig2.fil and
// degdig2.fil, at the places the sign shift moves.
TEST_F(TraditionalReportTest, DignitariesOfAPlaceFollowTheTablesAndTheSignShift) {
  DignityTableSet t;
  ASSERT_TRUE(LoadDignityTables(2, t));
  AlmutenScheme scheme;
  struct Case {
    double longitude;
    int shift;
    bool day;
    std::array<int, 10> expected;  // kinds 1..9
  };
  const Case cases[] = {
      // 10 Capricorn 22 by day: Saturn, Mars, Venus (Moon, Mars), Mercury's term (Ptolemaic), Mars's
      // face (the Chaldean faces); the Moon in detriment, Jupiter in fall.
      {280.37, 0, true, {0, kSaturn, kMars, kVenus, kMoon, kMars, kMercury, kMars, kMoon, kJupiter}},
      // 0.5 Taurus by night: Venus, the Moon, the Moon by night, term Venus, first face Mercury.
      {30.5, 0, false, {0, kVenus, kMoon, kMoon, kVenus, kMars, kVenus, kMercury, kMars, 0}},
      // A shift of one degree puts it in Aries' third decan (Venus's face) with degree 30's term
      // (Saturn).
      {30.5, 1, false, {0, kMars, kSun, kJupiter, kSun, kSaturn, kSaturn, kVenus, kVenus, kSaturn}},
      // 0 Aries shifted one degree is the last degree of Pisces.
      {0.0, 1, true, {0, kJupiter, kVenus, kVenus, kMars, kMoon, kSaturn, kMars, kMercury, kMercury}},
      // 24 Aries 02 (the London Ascendant) by day.
      {24.03, 0, true, {0, kMars, kSun, kSun, kJupiter, kSaturn, kMars, kVenus, kVenus, kSaturn}},
  };
  for (const Case& c : cases) {
    scheme.SignShift = c.shift;
    EXPECT_EQ(DignitariesAt(t, scheme, c.longitude, c.day), c.expected) << c.longitude << " shift " << c.shift;
  }
  // Out-of-range codes in a damaged table are no dignitary.
  const std::string rulers = ReadFile(SourceDataDir() + "defaults/Settings/rulers2.fil");
  std::string damaged = rulers.substr(0, 163);
  damaged[55] = static_cast<char>(200);  // Aries' ruler
  WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "rulers2.fil", damaged);
  ASSERT_TRUE(LoadDignityTables(1, t));
  EXPECT_EQ(t.Signs[1][1], 0);
  // A set beyond the file reads as empty tables, not as another set.
  ASSERT_TRUE(LoadDignityTables(5, t));
  EXPECT_EQ(t.Signs[10][1], 0);
}

// The shipped schemes over London 2000-01-01 12:00 UT (a day chart, Ascendant 24 Aries 02).
TEST_F(TraditionalReportTest, ShippedSchemesScoreTheLondonChart) {
  const int a = CastLondon();
  AlmutenScheme essential;
  ASSERT_TRUE(ReadFirstScheme(SourceDataDir() + "essdig.alm", essential));
  EXPECT_TRUE(essential.AllPoints);
  AlmutenResult r;
  const int saved_set = RulershipTables().RulershipLevel = 1;
  ASSERT_TRUE(CalcAlmutens(ChartTable(a), essential, r, a));
  EXPECT_EQ(RulershipTables().RulershipLevel, saved_set);  // put back after the scheme's own set
  const auto& sun = r.Dignitaries[kSun];
  const int kinds[7] = {1, 2, 3, 6, 7, 8, 9};
  const int sun_dignitaries[7] = {kSaturn, kMars, kVenus, kMercury, kMars, kMoon, kJupiter};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(sun[static_cast<std::size_t>(kinds[i])], sun_dignitaries[i]) << kinds[i];
  struct Score {
    int point, score;
    char mark_column;  // 0: none
    char mark;
  };
  const Score scores[] = {
      {kSun, -5, 10, 'p'},       // peregrine in Capricorn
      {kMoon, -9, 9, '-'},       // in fall in Scorpio, and peregrine
      {kMercury, -5, 10, 'p'},   // in Venus's term of early Capricorn (Ptolemaic): peregrine
      {kAscendantPoint, -99, 0, 0},
  };
  for (const Score& s : scores) {
    EXPECT_EQ(r.Scores[static_cast<std::size_t>(s.point)], s.score) << s.point;
    if (s.mark_column) EXPECT_EQ(r.Marks[static_cast<std::size_t>(s.point)][static_cast<std::size_t>(s.mark_column)], s.mark) << s.point;
  }
  EXPECT_EQ(r.Marks[kMoon][10], 'p');
  ASSERT_FALSE(r.Ranking.empty());
  EXPECT_EQ(r.Scores[static_cast<std::size_t>(r.Ranking[0])], *std::max_element(r.Scores.begin() + 1, r.Scores.end()));

  // The house almutens: the Ascendant at 24 Aries 02 has Mars (ruler 5, term 2) and the Sun
  // (exaltation 4, triplicity 3), 7 each; Capricorn's tenth degree has Saturn 5 and Mars 4 + 1 (its
  // face) against Venus 3 and Mercury 2 (its term).
  AlmutenScheme house;
  ASSERT_TRUE(ReadFirstScheme(SourceDataDir() + "house.alm", house));
  EXPECT_EQ(CalcDignityScores(ChartTable(a), ChartTable(a).Cusps[1], house), (std::vector<int>{kSun, kMars}));
  EXPECT_EQ(CalcDignityScores(ChartTable(a), 280.4, house), (std::vector<int>{kMars, kSaturn}));
  EXPECT_EQ(CalcDignityScores(ChartTable(a), ChartTable(a).Cusps[1], house, 1), (std::vector<int>{kSun}));

  // A scheme for night charts only leaves a day chart alone.
  AlmutenScheme night_only = essential;
  night_only.SectRule = 2;
  AlmutenResult untouched;
  EXPECT_FALSE(CalcAlmutens(ChartTable(a), night_only, untouched, a));
  EXPECT_TRUE(untouched.Ranking.empty());
  // The Ascendant's almuten as a factor, with the house weight of where the planets stand.
  AlmutenScheme asc = house;
  asc.FactorCodes[1] = kAscendantPoint;
  asc.HouseWeights[10] = 10;  // the Sun culminates
  ASSERT_TRUE(CalcAlmutens(ChartTable(a), asc, r = AlmutenResult{}, a));
  EXPECT_EQ(r.Ranking[0], kSun);
  EXPECT_EQ(r.Scores[kSun], 17);
  EXPECT_EQ(r.Scores[kMars], 7);
  // Modifier 1: the ruler of the Ascendant (Mars in Aquarius) is the factor.
  asc.FactorCodes[1] = 1000 + kAscendantPoint;
  asc.HouseWeights = {};
  ASSERT_TRUE(CalcAlmutens(ChartTable(a), asc, r = AlmutenResult{}, a));
  EXPECT_EQ(r.Dignitaries[1][1], kSaturn);
}

// The house-almuten tables stay loaded, and a scheme naming another rulership set reloads them.
TEST_F(TraditionalReportTest, HouseAlmutensReloadForAnotherRulershipSet) {
  const int a = CastLondon();
  AlmutenScheme house;
  ASSERT_TRUE(ReadFirstScheme(SourceDataDir() + "house.alm", house));
  ResetDignityTableCache();
  // 17 Scorpio by day: Mars rules it traditionally, Pluto in the modern set; Venus holds the
  // triplicity and the term (5) either way.
  const double scorpio = 227.0;
  house.RulershipSetNo = 2;
  EXPECT_EQ(CalcDignityScores(ChartTable(a), scorpio, house), (std::vector<int>{kVenus, kMars}));
  house.RulershipSetNo = 1;
  EXPECT_EQ(CalcDignityScores(ChartTable(a), scorpio, house), (std::vector<int>{kVenus, 12}));
  house.DignityWeights[3] = 0;
  EXPECT_EQ(CalcDignityScores(ChartTable(a), scorpio, house), (std::vector<int>{12}));
  // Set 0 reads as set 1.
  house.RulershipSetNo = 0;
  EXPECT_EQ(CalcDignityScores(ChartTable(a), scorpio, house), (std::vector<int>{12}));
  // A missing scheme file is reported and not created.
  AlmutenScheme none;
  EXPECT_FALSE(ReadFirstScheme(home() + "missing.alm", none));
  EXPECT_FALSE(FileExists(home() + "missing.alm"));
  EXPECT_FALSE(messages().shown.empty());
}

TEST_F(TraditionalReportTest, FinalDispositorAndItsCycles) {
  const RulershipSet set = ModernRulershipSet();
  std::array<int, 13> sign{};
  sign.fill(1);  // everything in Aries, ruled by Mars
  auto sign_of = [&](int p) { return p >= 1 && p <= 12 ? sign[static_cast<std::size_t>(p)] : 1; };
  EXPECT_EQ(FinalDispositor(set, sign_of, 1, kMars), kMars);
  EXPECT_EQ(FinalDispositor(set, sign_of, 2, kMars), 0);  // two points in their own signs
  sign[kVenus] = 9;    // Venus in Sagittarius, ruled by Jupiter
  sign[kJupiter] = 2;  // Jupiter in Taurus, ruled by Venus
  EXPECT_EQ(FinalDispositor(set, sign_of, 1, kMars), 0);
}

TEST_F(TraditionalReportTest, HousesRuledIncludeInterceptedSigns) {
  const RulershipSet set = ModernRulershipSet();
  ChartSlot s;
  // Cusps: Aries on 1, Taurus 2, Cancer 3 (Gemini intercepted in 2), then signs in order.
  const double cusps[13] = {0, 5, 35, 95, 125, 155, 185, 215, 245, 275, 305, 335, 350};
  for (int h = 1; h <= 12; ++h) s.Cusps[h] = cusps[h];
  // Pisces is on cusp 12 only after Aquarius on 11; Mercury rules Gemini (intercepted in 2) and
  // Virgo on cusp 5 (155).
  HouseRulings mercury = HouseSignRulers(s, kMercury, set);
  EXPECT_EQ(mercury.Cusps, std::vector<int>({5}));
  EXPECT_EQ(mercury.Intercepted, std::vector<int>({2}));
  HouseRulings moon = HouseSignRulers(s, kMoon, set);
  EXPECT_EQ(moon.Cusps, std::vector<int>({3}));
  EXPECT_TRUE(HouseSignRulers(s, 20, set).Cusps.empty());
}

TEST_F(TraditionalReportTest, RulershipsOfAPairKeepChartBsOwnHouses) {
  const int a = CastLondon("Chart A");
  const int b = CastLondon("Chart B", 3);
  const auto b_houses = ChartTable(b).House;
  Run(2, a);
  std::string text = AllText();
  EXPECT_NE(text.find("RULERSHIPS REPORT ***"), std::string::npos);
  EXPECT_NE(text.find("In Rulership: "), std::string::npos);
  EXPECT_NE(text.find("(X) Denotes that rulership is of an intercepted sign in house X."), std::string::npos);
  EXPECT_EQ(text.find("CHART B"), std::string::npos);
  Run(2, a, b);
  text = AllText();
  EXPECT_NE(text.find("CHART B"), std::string::npos);
  EXPECT_NE(text.find("House positions are relative to Chart A"), std::string::npos);
  EXPECT_EQ(ChartTable(b).House, b_houses);
  EXPECT_TRUE(ReportLineBuffer().Ended);
}


std::string Ymd(double jd) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd, day, month, year, false);
  char buf[32];
  const int minutes = static_cast<int>(std::lround((day - std::floor(day)) * 1440.0));
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", year, month, static_cast<int>(day), minutes / 60,
                minutes % 60);
  return buf;
}

TEST_F(TraditionalReportTest, ReleasingFromSpiritOfLondon) {
  ResetReleasing();
  const int a = CastLondon();
  const ChartSlot& s = ChartTable(a);
  ASSERT_TRUE(IsReleasingDayChart(s));
  const double spirit = LotOfSpirit(s);
  EXPECT_EQ(static_cast<int>(spirit / 30.0) + 1, 3);  // Gemini
  EXPECT_EQ(static_cast<int>(std::fmod(spirit, 30.0)), 21);
  EXPECT_EQ(static_cast<int>((std::fmod(spirit, 30.0) - 21.0) * 60.0), 4);

  ClearReleasingSelection();
  CalcReleasingPeriods(s, DefaultReleasingTarget(s));
  const ReleasingState& r = Releasing();
  const ReleasingLevel& l1 = r.Levels[1];
  ASSERT_GE(l1.Count, 3);
  // Counted from the universal-time moment: 2000-01-01 12:00 UT, never a minute late by delta T.
  EXPECT_EQ(l1.Periods[1].Sign, 3);
  EXPECT_EQ(Ymd(l1.Periods[1].Start), "2000-01-01 12:00");
  EXPECT_EQ(l1.Periods[2].Sign, 4);
  EXPECT_EQ(Ymd(l1.Periods[2].Start).substr(0, 10), "2019-09-18");
  EXPECT_EQ(l1.Periods[3].Sign, 5);
  EXPECT_EQ(Ymd(l1.Periods[3].Start).substr(0, 10), "2044-05-09");
  EXPECT_EQ(l1.Selected, 3);
  const ReleasingLevel& l2 = r.Levels[2];
  ASSERT_GE(l2.Selected, 1);
  EXPECT_EQ(l2.Periods[l2.Selected].Sign, 9);
  EXPECT_EQ(Ymd(l2.Periods[l2.Selected].Start).substr(0, 10), "2049-06-12");
  const ReleasingLevel& l3 = r.Levels[3];
  ASSERT_GE(l3.Selected, 1);
  EXPECT_EQ(l3.Periods[l3.Selected].Sign, 12);
  EXPECT_EQ(Ymd(l3.Periods[l3.Selected].Start), "2049-12-02 00:00");
  EXPECT_GE(r.Levels[4].Selected, 1);

  // A click on a level-1 period: level 2 inside it with nothing selected, nothing on levels 3 and 4.
  SelectReleasingPeriod(2, 2 + 2);
  CalcReleasingPeriods(s, DefaultReleasingTarget(s));
  EXPECT_EQ(r.Levels[1].Selected, 2);
  EXPECT_EQ(r.Levels[2].Periods[1].Sign, 4);
  EXPECT_EQ(r.Levels[2].Selected, 0);
  EXPECT_EQ(r.Levels[3].Count, 0);
  EXPECT_EQ(r.Levels[4].Count, 0);
}

TEST_F(TraditionalReportTest, ReleasingStartsAndTheLoosingOfTheBond) {
  ResetReleasing();
  // Fortune 12 deg 30 Taurus, Spirit 17 deg 00 Taurus by day: from Spirit the releasing starts in Gemini.
  ChartSlot s;
  s.Longitude[22] = 44.75;
  s.Longitude[3] = 244.75;
  s.Longitude[1] = 242.5;
  EXPECT_DOUBLE_EQ(LotOfFortune(s), 42.5);
  EXPECT_DOUBLE_EQ(LotOfSpirit(s), 47.0);
  EXPECT_EQ(ReleasingStartSign(s), 3);
  EXPECT_TRUE(ParseReleasingStart("Fortune"));
  EXPECT_EQ(ReleasingStartSign(s), 2);
  EXPECT_FALSE(ParseReleasingStart("spirit"));  // names are exact
  EXPECT_EQ(ReleasingStartName(0), "Spirit");
  // The Sun on the Descendant is a night chart.
  s.Longitude[3] = 224.75;
  EXPECT_FALSE(IsReleasingDayChart(s));

  // Level 2 from Cancer: period 13 is Capricorn by the loosing of the bond.
  EXPECT_TRUE(ParseReleasingStart("Cancer"));
  ClearReleasingSelection();
  CalcReleasingPeriods(s, 1.0);  // the first level-1 period holds the target
  const ReleasingLevel& l1 = Releasing().Levels[2];
  ASSERT_EQ(Releasing().Levels[1].Selected, 1);
  ASSERT_GE(l1.Count, 13);
  EXPECT_EQ(l1.Periods[13].Sign, 10);
  EXPECT_TRUE(l1.Periods[13].Loosed);
  // Aries, Taurus, Libra and Scorpio keep their sign.
  for (int sign : {1, 2, 7, 8}) {
    int after = sign;
    EXPECT_EQ(LoosingOfTheBond(after), 0);
    EXPECT_EQ(after, sign);
  }
  int pisces = 12;
  EXPECT_EQ(LoosingOfTheBond(pisces), 1);
  EXPECT_EQ(pisces, 6);
  ResetReleasing();
}


TEST_F(TraditionalReportTest, TemperamentFactorsAndBalance) {
  struct Case {
    int hot, cold, wet, dry;
    const char* text;
  };
  for (const Case& c : {Case{3, 3, 2, 2, "All Balanced"}, Case{3, 3, 1, 4, "Choleric - Hot and Dry"},
                        Case{3, 3, 4, 1, "Sanguine - Hot and Wet"}, Case{1, 4, 2, 2, "Phlegmatic - Cold and Wet"},
                        Case{4, 1, 2, 2, "Sanguine - Hot and Wet"}, Case{1, 4, 1, 4, "Melancholy - Cold and Dry"}})
    EXPECT_EQ(TemperamentBalanceText(c.hot, c.wet, c.cold, c.dry), c.text) << c.hot << c.cold << c.wet << c.dry;
  InitQualityPatterns();
  EXPECT_EQ(QualityPatterns[static_cast<std::size_t>(SignQualityPattern(8))], ",X,X,");  // Scorpio
  EXPECT_EQ(QualityPatterns[static_cast<std::size_t>(PhaseQualityPattern(1))], "X,,X,");  // New Moon

  // London: Ascendant in Aries, its ruler Mars in Aquarius (327.96), the Moon in Scorpio (223.3).
  const int a = CastLondon();
  CalcTemperaments(a, 1);
  const auto& rows = TemperamentFactors();
  EXPECT_EQ(rows[1].Label, "Sign Of Ascendant");
  EXPECT_EQ(rows[1].Sign, "1");
  EXPECT_EQ(rows[1].Pattern, "X,,,X");
  EXPECT_EQ(rows[2].Label, "Ruler of As. in (" + rows[1].Name + ")");
  EXPECT_EQ(rows[2].Sign, "11");
  EXPECT_EQ(rows[2].Pattern, "X,,X,");
  EXPECT_EQ(rows[3].Sign, "8");
  EXPECT_EQ(rows[3].Pattern, ",X,X,");
  EXPECT_EQ(rows[4].Sign, "1");
  for (int r = 5; r <= 8; ++r)
    if (!rows[static_cast<std::size_t>(r)].Label.empty()) {
      EXPECT_EQ(rows[static_cast<std::size_t>(r)].Label.substr(0, 2), "1|");
    } else {
      EXPECT_TRUE(rows[static_cast<std::size_t>(r)].Sign.empty());
    }
}


TEST_F(TraditionalReportTest, AshtkootMoonsAndKootas) {
  // A tropical Moon at 2 deg 00 Aries with the offset -24.10: 7.90 in Pisces.
  const AshtkootMoon pisces = AshtkootMoonOf(2.0, -24.10);
  EXPECT_EQ(pisces.Sign, 12);
  EXPECT_NEAR(pisces.Position, 7.90, 1e-9);
  // Minutes as hundredths: 30' is .50, 59' is .98.
  EXPECT_NEAR(AshtkootMoonOf(40.5, 0).Position, 10.50, 1e-9);
  EXPECT_NEAR(AshtkootMoonOf(40.0 + 59.0 / 60.0, 0).Position, 10.98, 1e-9);
  // The nakshatra from the full position: 13 deg 20' Aries is Bharani (13.33 would say Ashwini).
  EXPECT_EQ(NakshatraOf(AshtkootMoonOf(13.0 + 20.0 / 60.0, 0).Longitude), 2);
  EXPECT_EQ(NakshatraOf(13.3), 1);
  EXPECT_EQ(NakshatraOf(359.9), 27);
  EXPECT_EQ(NakshatraName(2), "Bharani");

  // Yoni: Horse male with Hare female 3, the reverse 1; Buffalo with Lion 1, the reverse 2.
  EXPECT_EQ(YoniPoints(1, 11), 3);
  EXPECT_EQ(YoniPoints(11, 1), 1);
  EXPECT_EQ(YoniPoints(9, 13), 1);
  EXPECT_EQ(YoniPoints(13, 9), 2);

  // Sagittarius at 15 deg 00 is its first half (Biped), at 15 deg 01 the second (Quadruped).
  const AshtkootScore first = ScoreAshtkoot(AshtkootMoonOf(255.0, 0), AshtkootMoonOf(255.0, 0));
  ASSERT_TRUE(first.Ok);
  EXPECT_EQ(first.Names[6][1], "BiPed/Dwipada");
  EXPECT_EQ(ScoreAshtkoot(AshtkootMoonOf(255.0 + 1.0 / 60.0, 0), AshtkootMoonOf(255.0, 0)).Names[6][1],
            "Quadruped/Chatushpada");
  EXPECT_EQ(first.Points[7], 7);  // the same sign
  EXPECT_EQ(first.Points[8], 0);  // the same nadi
  EXPECT_LE(first.Total, 28);
  EXPECT_EQ(ScoreAshtkoot(AshtkootMoonOf(5, 0), AshtkootMoonOf(35, 0)).Points[7], 0);   // neighbours
  EXPECT_EQ(ScoreAshtkoot(AshtkootMoonOf(5, 0), AshtkootMoonOf(95, 0)).Points[7], 7);   // three apart
  // Varna: a Sudra male (Taurus) with a Brahmin female (Cancer) 0; the reverse 1.
  EXPECT_EQ(ScoreAshtkoot(AshtkootMoonOf(35, 0), AshtkootMoonOf(95, 0)).Points[1], 0);
  EXPECT_EQ(ScoreAshtkoot(AshtkootMoonOf(95, 0), AshtkootMoonOf(35, 0)).Points[1], 1);
  // A missing Moon is said, never scored.
  const AshtkootScore none = ScoreAshtkoot(AshtkootMoon{}, AshtkootMoonOf(35, 0));
  EXPECT_FALSE(none.Ok);
  EXPECT_FALSE(none.Error.empty());

  // Reports 22 and 23 for the stored pair; one chart alone is refused in the report.
  const int a = CastLondon("Him");
  const int b = CastLondon("Her", 23);
  ClearAshtkootNames();
  SetAshtkootCharts(a, true, "Male");
  SetAshtkootCharts(b, true, "Female");
  ChosenChartCount() = 1;
  Run(22, a);
  EXPECT_NE(AllText().find("Ashtkoot Compatibility requires two charts for comparision"), std::string::npos);
  ChosenChartCount() = 2;
  Run(22, a, b);
  std::string text = AllText();
  EXPECT_NE(text.find("*** Ashtkoot Summary Report ***"), std::string::npos) << text;
  EXPECT_NE(text.find("Total .................."), std::string::npos);
  Run(23, a, b);
  text = AllText();
  EXPECT_NE(text.find("*** Ashtkoot Detailed Report ***"), std::string::npos);
  EXPECT_NE(text.find("Graha Maitri"), std::string::npos);
}

}  // namespace
}  // namespace hy::test

#include <set>

#include "halcyra/reports/sabian_oracle.h"
#include "platform/file_io.h"

namespace hy::test {
namespace {

TEST(SabianOracleTest, RichTextIsReadAndSplitAtWholeWordMarkers) {
  EXPECT_EQ(RtfToText(R"({\rtf1\ansi{\fonttbl{\f0 Verdana;}}{\*\generator x;}\f0 Degree 1\par A caf\'e9 \{x\}\u8217?s.})"),
            "Degree 1\nA caf\xC3\xA9 {x}\xE2\x80\x99s.");
  // Degree 2's marker is not found inside "Degree 20".
  const std::string text = "Degree 1 one Degree 20 not two Degree 2 two";
  EXPECT_EQ(FindWholeWord(text, "Degree 2", 0), text.rfind("Degree 2"));
  // Every text keeps its first character, the second one too.
  const std::vector<std::string> d = SplitOracleText("Degree 1\nAlpha\nDegree 2\nBeta\nDegree 3\nGamma");
  EXPECT_EQ(d[1], "\nAlpha\n");
  EXPECT_EQ(d[2], "\nBeta\n");
  EXPECT_EQ(d[3], "\nGamma");
  EXPECT_TRUE(d[4].empty());  // markers that stop early leave the rest empty
  // A draw is the whole degree it falls in, written with the sign's glyph: 359.7 is degree 360,
  // 29 degree_mark 00' to 29 degree_mark 59' Pisces.
  EXPECT_EQ(OracleDegreeOf(359.7), 360);
  EXPECT_EQ(OracleDegreeOf(0.0), 1);
  const auto sign_glyph = AngleMarkGlyphs().Sign;
  AngleMarkGlyphs().Sign = {};  // the zodiac symbols themselves
  const std::string degree_mark = AngleMarkGlyphs().Degree, minute_mark = AngleMarkGlyphs().Minute;
  struct Span {
    double position;
    int start;
    const char* glyph;
  };
  for (const Span& c : {Span{0.0, 0, "\u2648"}, Span{149.2, 29, "\u264C"}, Span{359.7, 29, "\u2653"}}) {
    const std::string degree = (c.start < 10 ? "0" : "") + std::to_string(c.start) + degree_mark + c.glyph;
    EXPECT_EQ(OracleSpanText(c.position), "Degree: " + degree + "00" + minute_mark + " - " + degree + "59" + minute_mark + "\n\n")
        << c.position;
  }
  AngleMarkGlyphs().Sign = sign_glyph;
  EXPECT_EQ(OraclePopupDateText(2026, 3, 7), "2026/03/7");
}

TEST_F(TraditionalReportTest, TheShippedOracleHoldsThreeHundredSixtyTexts) {
  const std::optional<std::string> bytes = ReadWholeFile(test::SourceDataDir() + "Sabian.Oracle.bin");
  ASSERT_TRUE(bytes);
  const std::string text = RtfToText(*bytes);
  EXPECT_EQ(text.rfind("Degree 1", 0), 0u);
  const std::vector<std::string> d = SplitOracleText(text);
  std::set<std::string> distinct;
  for (int n = 1; n <= 360; ++n) {
    ASSERT_GT(d[static_cast<std::size_t>(n)].size(), 40u) << n;
    EXPECT_EQ(d[static_cast<std::size_t>(n)].find("Degree "), std::string::npos) << n;
    distinct.insert(d[static_cast<std::size_t>(n)]);
  }
  EXPECT_EQ(distinct.size(), 360u);
  EXPECT_NE(d[360].find("Pisces"), std::string::npos);
  EXPECT_NE(d[2].find("\nA child"), std::string::npos);  // its first character kept
}

}  // namespace
}  // namespace hy::test
