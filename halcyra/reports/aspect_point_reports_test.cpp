#include <gtest/gtest.h>

#include <filesystem>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/extra_point_reports.h"
#include "halcyra/reports/midpoints.h"
#include "halcyra/reports/star_reports.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "platform/folders.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/calc/point_selection.h"
#include <cmath>

namespace hy::test {
namespace {

class AspectPointReportsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ResetMainSettings();
    ArabicPartsTable() = {};
    ReportVernalPoint() = false;
    saved_hooks_ = ExtraPointServices();
    InstallExtraPointFileServices();
    RegisterAspectAndPointReports();
    ReportStyleSwitches().GlyphsOn = false;  // abbreviations, so the rows read as text
    InitFolders(0);
    namespace fs = std::filesystem;
    const std::string shipped = SourceDataDir() + "defaults/";
    for (const auto& [folder, file] : {std::pair{kFolderPointsColors, "Points & Colors/allparts.arp"},
                                       std::pair{kFolderPointsColors, "Points & Colors/brady.fst"},
                                       std::pair{kFolderPointsColors, "Points & Colors/standard.pte"},
                                       std::pair{kFolderAspects, "Aspects/asteroid.asp"},
                                       std::pair{kFolderAspects, "Aspects/parts.asp"},
                                       std::pair{kFolderAspects, "Aspects/stars.asp"},
                                       std::pair{kFolderAspects, "Aspects/standard.asp"}}) {
      fs::create_directories(FolderPath(folder));
      fs::copy_file(shipped + file, FolderPath(folder) + fs::path(file).filename().string(),
                    fs::copy_options::overwrite_existing);
    }
  }
  void TearDown() override {
    SetExtraPointHooks(saved_hooks_);
    ArabicPartsTable() = {};
    ReportVernalPoint() = false;
    ResetMainSettings();
    ResetAspectManager();
    ResetFolderTable();
    ReportTest::TearDown();
  }
  static std::string Run(int number) {
    bool failed = true;
    RunReport(number, failed);
    EXPECT_FALSE(failed) << number;
    return AllText();
  }
  ExtraPointHooks saved_hooks_;

 public:
  static std::string Row(int r) { return RowText(r); }
};

// Rows that hold `text` (cells joined as drawn).
std::vector<std::string> RowsWith(const std::string& text) {
  std::vector<std::string> rows;
  for (int r = 1; r <= ReportLineBuffer().RowCount; ++r) {
    const std::string row = AspectPointReportsTest::Row(r);
    if (row.find(text) != std::string::npos) rows.push_back(row);
  }
  return rows;
}

// The London chart of 2000-01-01 12:00 UT, standard aspect set; the positions are the library's
// (Moon 13°Sc19', Sun 10°Cp22').
TEST_F(AspectPointReportsTest, AspectsListGroupsByPointAndTheSortedListKeepsTheReportOrb) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  std::string text = Run(4);
  EXPECT_EQ(RowText(1), "*** ASPECTS LIST REPORT ***");
  EXPECT_NE(text.find("Aspect Set: Standard Aspect Set\nAspects of Longitude and Declination\n"), std::string::npos);
  // Each pair under both of its points; the Moon separates from the sextile.
  EXPECT_NE(text.find("Aspects of Mon\nMonSxtSun2" + deg + "57' S"), std::string::npos) << text;
  EXPECT_NE(text.find("SunSxtMon2" + deg + "57' S"), std::string::npos);
  // Declination aspects come after the longitude aspect of the same pair.
  EXPECT_NE(text.find("SunCnjMC0" + deg + "51' A\nSunPllMC0" + deg + "03' A"), std::string::npos);

  text = Run(5);
  EXPECT_NE(text.find("Sorted by Orb - Maximum Aspect Orb 1" + deg + "00'"), std::string::npos);
  EXPECT_EQ(text.find("and Declination"), std::string::npos);
  EXPECT_EQ(text.find("Pll"), std::string::npos);
  EXPECT_EQ(text.find("MonSxtSun"), std::string::npos);  // 2°57' is beyond the report orb
  // Tightest first, down the columns: Sun trine Saturn (0°01') heads the first column.
  EXPECT_EQ(RowsWith("SunTriSat0" + deg + "01' A").size(), 1u);
  EXPECT_EQ(RowsWith("SunTriSat").front().rfind("SunTriSat", 0), 0u);

  // Full headers add the set's table; a pair lists chart B's points first.
  ReportStyleSwitches().HeaderOn = true;
  text = Run(4);
  EXPECT_NE(text.find("Abbr Angle Apply Sep Apply SepName"), std::string::npos) << text;
  EXPECT_NE(text.find("Sxt+60" + deg + "00'"), std::string::npos) << text;
  ReportStyleSwitches().HeaderOn = false;
  Reports().SecondChart = CastLondon("Later", 18);
  text = Run(4);
  EXPECT_EQ(RowText(1), "*** SYNASTRY ASPECTS LIST REPORT ***");
  EXPECT_NE(text.find("Aspects from Chart B to Chart A\nAspects from Chart B Mon"), std::string::npos) << text;
}

TEST_F(AspectPointReportsTest, MidpointListingInTheDialAndInTheZodiac) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  std::string text = Run(9);
  EXPECT_NE(text.find("In Planetary Sequence - Modulus 90" + deg + "00'"), std::string::npos);
  // One blank line between the chart header and the listing's heading.
  int sequence_row = 0;
  for (int r = 1; r <= ReportLineBuffer().RowCount && sequence_row == 0; ++r)
    if (RowText(r).rfind("In Planetary Sequence", 0) == 0) sequence_row = r;
  ASSERT_GT(sequence_row, 2);
  EXPECT_EQ(RowText(sequence_row - 1), "");
  EXPECT_NE(RowText(sequence_row - 2), "");
  EXPECT_NE(text.find("Mon/Sun71" + deg + "50'"), std::string::npos) << text;
  EXPECT_NE(text.find("*Sun*10" + deg + "22'"), std::string::npos);
  // 14 points selected less the opposite ones: 13 points give 91 items, four columns of 23 rows.
  MainSettings().RepModulus = 360;
  text = Run(9);
  EXPECT_NE(text.find("Mon/Sun11" + deg + "Sg50"), std::string::npos) << text;

  // Trees: the focal point, then its midpoints with signed orbs (Sun/Moon's tree of report 11).
  MainSettings().RepModulus = 90;
  text = Run(10);
  EXPECT_EQ(RowText(1), "*** MIDPOINT AXES ***");
  EXPECT_NE(text.find("Modulus 90" + deg + "00' - Max Orb 1" + deg + "00'"), std::string::npos) << text;
  text = Run(11);
  EXPECT_NE(text.find("(Orb)"), std::string::npos) << text;

  // Report 7: hard aspects in the 90 dial stand together (the Sun at 10 Capricorn next to the MC
  // at 9 Capricorn; Jupiter at 25 Aries and the Ascendant at 24 Aries).
  text = Run(7);
  EXPECT_EQ(RowText(1), "*** CHART POINT SORT ***");
  EXPECT_NE(text.find("Sort Modulus 90" + deg + "00'"), std::string::npos) << text;
  // One blank line, the two heading lines together, one blank line, then the points.
  int sort_row = 0;
  for (int r = 1; r <= ReportLineBuffer().RowCount && sort_row == 0; ++r)
    if (RowText(r).rfind("Sort Modulus", 0) == 0) sort_row = r;
  ASSERT_GT(sort_row, 0);
  EXPECT_EQ(RowText(sort_row + 1), "");
  EXPECT_EQ(RowText(sort_row + 2), "ChartModulusZodiacChartModulusZodiac");
  EXPECT_EQ(RowText(sort_row + 3), "PointPositionPositionPointPositionPosition");
  EXPECT_EQ(RowText(sort_row + 4), "");
  EXPECT_NE(RowText(sort_row + 5), "");
  // The Ascendant as the library gives it with the true obliquity: 24°01'55".
  EXPECT_NE(text.find("Asc24" + deg + "01'24" + deg + "Ar01"), std::string::npos) << text;

  // The modal sort: the Sun at 10°Cp is a cardinal point; the difference listing has p(p-1) items.
  text = Run(12);
  EXPECT_NE(text.find("Cardinal Points - "), std::string::npos);
  EXPECT_NE(text.find("Mutable Points - "), std::string::npos);
  text = Run(20);
  EXPECT_EQ(RowText(1), "*** DIFFERENCE LISTING ***");
  EXPECT_NE(text.find("Mon/Sun"), std::string::npos);
  EXPECT_NE(text.find("Sun/Mon"), std::string::npos);
}

TEST_F(AspectPointReportsTest, MidpointTreesMeetAcrossTheDialsWrapAndEndAtTheirFocalPoint) {
  ChartSlot& c = ChartTable(1);
  for (int p = 1; p <= kMaxPoints; ++p) c.Longitude[p] = -1;
  c.Longitude[1] = 89.8;   // Moon
  c.Longitude[3] = 0.1;    // Sun
  c.Longitude[5] = 0.5;    // Mercury: Sun/Mercury at 0.3
  c.Longitude[6] = 180.0;  // Venus
  ReportState& r = Reports();
  r.ReportPointSel[1].fill(false);
  for (int p : {1, 3, 5, 6}) r.ReportPointSel[1][p] = true;
  MidpointTrees trees;
  BuildMidpointTree(1, 1, 90.0f, 1.0f, trees, false, false, false);
  // The Moon's tree holds Sun/Mercury half a degree ahead across 0°.
  bool found = false;
  for (const MidpointTreeEntry& e : trees.Entries) {
    if (e.Focal == 1 && e.PointA == 3 && e.PointB == 5) {
      EXPECT_NEAR(e.Orb, 0.5f, 1e-4f);
      EXPECT_TRUE(e.Direct == false);  // 89.8 and 0.3 are a square apart in the circle
      found = true;
    }
  }
  EXPECT_TRUE(found);
  ASSERT_GE(trees.TreeCount(), 1);
  EXPECT_EQ(trees.TreeStart.back(), static_cast<int>(trees.Entries.size()));

  // An orb of half the modulus holds every item: each scan stops back at its focal point, and
  // every other item enters each tree at most once per direction.
  BuildMidpointTree(1, 1, 90.0f, 45.0f, trees, false, false, false);
  ASSERT_EQ(trees.TreeCount(), 4);
  const int items = 10;  // 4 points: 4 singles and 6 pairs
  for (int t = 0; t < trees.TreeCount(); ++t) EXPECT_LE(trees.TreeStart[t + 1] - trees.TreeStart[t], 2 * items);
  // Own midpoints stay out unless asked for.
  for (const MidpointTreeEntry& e : trees.Entries) EXPECT_TRUE(e.PointA != e.Focal && e.PointB != e.Focal);
}

TEST_F(AspectPointReportsTest, ArabicPartsListTheDayLinesOfADayChartWithTheirAspects) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  const std::string base_set = AspectTables().Active.Header.Description;
  const std::string text = Run(13);
  EXPECT_EQ(RowText(1), "*** ARABIC PARTS - MODERN RULERSHIPS ***");
  EXPECT_NE(text.find("Arabic Parts File: allparts.arp"), std::string::npos);
  EXPECT_NE(text.find("* Part of Fortune (DAY) *  26" + deg + "Aq59"), std::string::npos) << text;
  EXPECT_EQ(text.find("(NIGHT)"), std::string::npos);
  // One aspect sits on the part's own row; a part without any says so.
  EXPECT_EQ(RowsWith("* Part of Fortune (DAY) *").front().find("CnjMar0" + deg + "58'") != std::string::npos, true);
  EXPECT_EQ(RowsWith("No aspects in orb").size(), 3u);
  // The parts' aspect set was used and the base set is back.
  EXPECT_NE(text.find("Aspect Set: Arabic Parts"), std::string::npos);
  EXPECT_EQ(AspectTables().Active.Header.Description, base_set);

  // Six hours later the Sun is below the horizon: the night lines.
  CurrentChart() = CastLondon("Night", 22);
  const std::string night = Run(13);
  EXPECT_NE(night.find("* Part of Fortune (NIGHT) *"), std::string::npos);
  EXPECT_EQ(night.find("(DAY)"), std::string::npos);
  EXPECT_EQ(StripPartOfPrefix("PART OF Spirit "), "Spirit");
  EXPECT_EQ(StripPartOfPrefix("Parts"), "Parts");
}

TEST_F(AspectPointReportsTest, PlanetaryNodesOfMarsAndAStarFromTheShippedList) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  const std::string text = Run(16);
  EXPECT_EQ(RowText(1), "*** PLANETARY NODES ***");
  EXPECT_NE(text.find("Mar Ascending Node  07" + deg + "Ar40"), std::string::npos) << text;
  EXPECT_NE(text.find("Mar Descending Node  08" + deg + "Sg52"), std::string::npos);
  // A node moving backwards carries R; the fourth aspect of a node begins a second row.
  EXPECT_NE(text.find("Jup Ascending Node  10" + deg + "Cn29 R  Daily Travel -00" + deg + "14'"), std::string::npos);
  EXPECT_EQ(RowsWith("Mar Ascending Node").size(), 1u);

  // Regulus as a kind-3 point of the shipped star list.
  UserPointRecord star;
  star.PointType = UserPointType::kFixedStar;
  star.Param1 = 11;
  star.DataFile = "brady";
  BodyPosition pos;
  CalcExtraPoints(CurrentChart(), star, pos);
  EXPECT_EQ(FormatPosition(pos.Longitude, 1, 2, true, true, false, false, false, false), "29" + deg + "Le49'");
}

TEST_F(AspectPointReportsTest, NodesFromOrbitalElementsWrapAcrossAriesAndOpposeHeliocentrically) {
  // A body the ephemeris does not give (point 0): its elements put the node just before 0 Aries,
  // moving forward through it.
  std::array<double, 13> e{};
  e[0] = 40.0;     // semi-major axis
  e[1] = 0.25;     // eccentricity
  e[5] = 110.0;    // argument of perihelion
  e[9] = 359.999;  // node
  e[10] = 1000.0;  // degrees a century: about 0.027 a day
  double asc = 0, desc = 0, asc_speed = 0, desc_speed = 0;
  const double t1 = 0.0, t2 = t1 + 0.0000011408;
  ASSERT_TRUE(CalcPlanetaryNodePosition(0, 2, t1, t2, 0.0, 0, 1, 0, 1, e, asc, desc, asc_speed, desc_speed));
  EXPECT_NEAR(asc, 359.999, 1e-9);
  EXPECT_NEAR(desc, 179.999, 1e-9);
  EXPECT_NEAR(asc_speed, 1000.0 / 36525.0, 1e-6);  // a small forward motion, not -360 in an hour
  EXPECT_NEAR(desc_speed, asc_speed, 1e-6);
  // Seen from the Earth the two nodes are in general not opposite.
  ASSERT_TRUE(CalcPlanetaryNodePosition(0, 1, t1, t2, 0.0, 100, 1, 100.04, 1, e, asc, desc, asc_speed, desc_speed));
  EXPECT_GT(std::fabs(std::fmod(desc - asc + 360.0, 360.0) - 180.0), 0.01);
  e[0] = 0;
  EXPECT_FALSE(CalcPlanetaryNodePosition(0, 2, t1, t2, 0.0, 0, 1, 0, 1, e, asc, desc, asc_speed, desc_speed));
}


TEST_F(AspectPointReportsTest, StarAspectsAndParansOfTheShippedStarList) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  std::string text = Run(14);
  EXPECT_EQ(RowText(1), "*** ASPECTS TO FIXED STARS ***");
  EXPECT_NE(text.find("Star File: brady.fst (20 stars)"), std::string::npos) << text;
  EXPECT_NE(text.find("Aspects to Sun"), std::string::npos);
  // Every star entry carries its short text from the file.
  EXPECT_NE(text.find("Aspects to Mon13" + deg + "Sc19-10" + deg + "54'\nPll-11" + deg + "09'Spica ear of wheat "), std::string::npos) << text;

  text = Run(15);
  EXPECT_EQ(RowText(1), "*** PARANS TO FIXED STARS ***");
  EXPECT_NE(text.find("Paran Orb: 1" + deg + "00' (04m00s)"), std::string::npos) << text;
  EXPECT_NE(text.find("Parans Used:  Rise Upper Set Lower"), std::string::npos) << text;
  EXPECT_NE(text.find("Parans to Sun"), std::string::npos);
}

TEST_F(AspectPointReportsTest, ParanGeometryTimesAndTheOrbLimit) {
  double rise, upper, set, lower;
  CalcParanAngles(0, 1, 100, 0, rise, upper, set, lower);
  EXPECT_NEAR(rise, 10, 1e-9);
  EXPECT_NEAR(set, 190, 1e-9);
  EXPECT_NEAR(upper, 100, 1e-9);
  EXPECT_NEAR(lower, 280, 1e-9);
  const double s60 = std::sin(60 * M_PI / 180), c60 = std::cos(60 * M_PI / 180);
  CalcParanAngles(s60, c60, 100, 40, rise, upper, set, lower);
  EXPECT_EQ(rise, -1);
  EXPECT_EQ(FormatEventTimeText(1, rise), "+");
  CalcParanAngles(s60, c60, 100, -40, rise, upper, set, lower);
  EXPECT_EQ(rise, -999);
  EXPECT_EQ(FormatEventTimeText(1, set), "-");

  // 50 points and 99 stars keep an orb of 1 degree (4 minutes of time); 100 stars lower it.
  bool limited = true;
  float orb = ParanOrb(1.0, 50, 99, limited);
  EXPECT_FALSE(limited);
  EXPECT_EQ(ParanOrbTimeText(orb), " (04m00s)");
  orb = ParanOrb(1.0, 50, 100, limited);
  EXPECT_TRUE(limited);
  EXPECT_EQ(ParanOrbTimeText(orb), " (03m59s)");
  // Beyond 16-bit pair counts the limit still comes out.
  orb = ParanOrb(1.0, 100, 400, limited);
  EXPECT_TRUE(limited);
  EXPECT_GT(orb, 0.0f);

  EXPECT_EQ(StarShortText(std::string("\x01\x03") + "abcdef"), "abc");
  EXPECT_EQ(StarShortText(std::string("\x01\x28") + std::string(50, 'a')), "");
  EXPECT_EQ(StarShortText("plain text"), "");
}


TEST_F(AspectPointReportsTest, ExtraRingPointsByNameOrByZodiacWithTheirAspects) {
  CurrentChart() = CastLondon();
  const std::string deg = AngleMarkGlyphs().Degree;
  std::string text = Run(21);
  EXPECT_EQ(RowText(1), "*** EXTRA RING POINTS ***");
  EXPECT_NE(text.find("Extra Ring File: standard.pte"), std::string::npos) << text;
  // An abbreviation the name already holds is left out.
  EXPECT_NE(text.find("* Regulus29" + deg + "Le49"), std::string::npos) << text;
  EXPECT_NE(text.find("* Full Moon  FM00" + deg + "Cn24"), std::string::npos);
  EXPECT_NE(text.find("* Nth Node Mars07" + deg + "Ar40"), std::string::npos);
  // By day the night part has no position and is left out; names in alphabetical order.
  EXPECT_EQ(text.find("(NIGHT)"), std::string::npos);
  EXPECT_LT(text.find("* Aldebaran"), text.find("* Nth Node Mars"));
  AsteroidZodiacSort() = true;
  text = Run(21);
  AsteroidZodiacSort() = false;
  EXPECT_LT(text.find("* Nth Node Mars"), text.find("* Aldebaran"));  // 7 Aries before 9 Gemini
}

TEST_F(AspectPointReportsTest, EachPointListKeepsItsOwnFileAndAMissingFileGivesNoPoints) {
  const std::string shipped = FolderPath(kFolderPointsColors) + "standard.pte";
  PointRecordList a, b;
  LoadAsteroidList(shipped, a);
  ASSERT_EQ(a.Count(), 10);
  EXPECT_EQ(a.Points[0].Name, "Regulus");
  EXPECT_EQ(a.Points[0].DataFile, "brady");
  // A list that held another file reads its own; a missing file leaves it empty.
  LoadAsteroidList(home() + "missing.pte", b);
  EXPECT_EQ(b.Count(), 0);
  b = a;
  LoadAsteroidList(home() + "missing.pte", b);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(a.Count(), 10);
}


TEST_F(AspectPointReportsTest, AspectsAnalysisCountsEachPairOnceAndRatioMethodsExpectCounts) {
  CurrentChart() = CastLondon();
  const std::string text = Run(6);
  EXPECT_EQ(RowText(1), "*** ASPECTS ANALYSIS REPORT ***");
  EXPECT_NE(text.find("ASPECT DISTRIBUTION GRID"), std::string::npos);
  EXPECT_NE(text.find("AspectActualLikely\nTypeHitsHitsDif"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTotal"), std::string::npos) << text;
  // Each pair counts once although the search meets it twice: the five conjunctions and eight
  // sextiles that report 4 lists under both points.
  EXPECT_EQ(RowsWith("Cnj5").size(), 1u);
  EXPECT_EQ(RowsWith("Sxt8").size(), 1u);
  EXPECT_NE(text.find("Unaspected Points\nNone"), std::string::npos);
  EXPECT_NE(text.find("Inners10\n\nOuters1020\n\nAngles770"), std::string::npos);

  AspectSet& set = AspectTables().Active;
  set.Ratios.fill(1.0f);
  set.Header.OrbType = 1;
  const float by_ratio = ExpectedAspectCount(1, 1, 1);
  EXPECT_GT(by_ratio, 0.0f);
  // Method 3 has bit 1 set: the ratio orbs, not an empty table.
  set.Header.OrbType = 3;
  EXPECT_FLOAT_EQ(ExpectedAspectCount(1, 1, 1), by_ratio);
  set.Header.OrbType = 5;
  EXPECT_FLOAT_EQ(ExpectedAspectCount(1, 1, 1), by_ratio);
  // By sign: 30 degrees a pair for the major aspects, none for the others.
  set.Header.OrbType = 2;
  EXPECT_GT(ExpectedAspectCount(4, 1, 1), 0.0f);
  int minor = 0;
  for (int n = 1; n <= 24 && !minor; ++n)
    if (!IsMajorAspectCode(n)) minor = n;
  EXPECT_EQ(ExpectedAspectCount(minor, 1, 1), 0.0f);
}


// A grand trine placed by hand (Sun 10 Aries, Jupiter 10 Leo, Saturn 13 Sagittarius; the other
// points as cast) is named under ASPECT PATTERNS with its points and how tight its orbs are.
TEST_F(AspectPointReportsTest, AspectsAnalysisNamesAGrandTrineWithItsOrbTightness) {
  int count = 0;
  std::vector<AspectPattern> table;
  ASSERT_TRUE(ReadAspectPatterns(SourceDataDir() + "AspPat.ini", count, table));
  PatternTable().Patterns = table;
  CurrentChart() = CastLondon();
  ChartSlot& chart = ChartTable(CurrentChart());
  chart.Longitude[3] = 10;
  chart.Longitude[8] = 130;
  chart.Longitude[9] = 253;
  const std::string text = Run(6);
  const std::size_t at = text.find("ASPECT PATTERNS");
  ASSERT_NE(at, std::string::npos);
  const std::size_t trine = text.find("\nGrand Trine\n", at);
  ASSERT_NE(trine, std::string::npos) << text;
  EXPECT_LT(trine, text.find("POINTS USED")) << text;
  // The trine's instances, each place with the points conjunct to it (Jupiter with the Node,
  // Saturn with Pluto and Chiron); the tightness is 1 less the mean orb ratio of the chain:
  // Sun-Jupiter exact, Jupiter-Saturn and Saturn-Sun 3 of 9 degrees, so 1 - 2/9 = 78%.
  const std::string after = text.substr(trine + 1);
  EXPECT_NE(after.find("\nSun Jup,Nod Sat,Plu,ChiOrb Tightness = 78%\n"), std::string::npos) << text;
  EXPECT_LT(after.find("Sun Jup,Nod Sat,Plu,Chi"), after.find("\nT-Square\n")) << text;
  PatternTable().Patterns.clear();
}

TEST_F(AspectPointReportsTest, MidpointWeightingCountsHarmonicContactsOfTheirOwnOrder) {
  const std::vector<MwaHarmonic> eighth{{8, 1.0f, 1.0f}};
  double dev = 0;
  // In harmonic 8 a point 45 degrees from a midpoint counts; at 90 degrees it belongs to harmonic 4.
  EXPECT_TRUE(MwaContact(45.3, 8, eighth, 1.0f, dev));
  EXPECT_NEAR(dev, 0.3, 1e-9);
  EXPECT_TRUE(MwaContact(135.0, 8, eighth, 1.0f, dev));
  EXPECT_FALSE(MwaContact(90.0, 8, eighth, 1.0f, dev));
  EXPECT_FALSE(MwaContact(0.2, 8, eighth, 1.0f, dev));  // multiple 0
  // An odd harmonic without its double is taken doubled: 3 counts 60 and 120 as 6ths and 3rds.
  const std::vector<MwaHarmonic> third{{3, 1.0f, 1.0f}};
  EXPECT_TRUE(MwaContact(120.0, 3, third, 1.0f, dev));
  EXPECT_TRUE(MwaContact(60.0, 3, third, 1.0f, dev));
  EXPECT_FALSE(MwaContact(90.0, 3, third, 1.0f, dev));

  const std::string ini = WriteFile("MWA.INI", "[Harm1]\r\nHarmonic=1,2\r\nWeight=3\r\nOrb=2\r\n[Harm2]\r\nHarmonic=8\r\n"
                                               "Weight=1\r\nOrb=1\r\n[Harm3]\r\nHarmonic=\r\n[Harm4]\r\nHarmonic=4\r\n");
  const std::vector<MwaHarmonic> read = ReadMwaHarmonics(ini);
  ASSERT_EQ(read.size(), 3u);  // reading stops at the first empty Harmonic
  EXPECT_EQ(read[2].Harmonic, 8);
  EXPECT_FLOAT_EQ(read[0].Weight, 3.0f);
  EXPECT_FLOAT_EQ(read[2].Orb, 1.0f);

  // The shipped settings (the program folder's "MWA.INI") drive report 19.
  CurrentChart() = CastLondon();
  const std::string text = Run(19);
  EXPECT_EQ(RowText(1), "*** DAZADUVI MIDPOINT WEIGHTING ANALYSIS ***");
  EXPECT_NE(text.find("Total Hits: "), std::string::npos);
  EXPECT_NE(text.find("Midpoints in Weighted OrderPlanets in Weighted Order"), std::string::npos) << text;
  EXPECT_NE(text.find("Harmonic Weights"), std::string::npos);
  // One row a line: the first midpoint row holds the strongest midpoint and the strongest point.
  EXPECT_NE(text.find("\nNo.WgtHtsMPPosnHsPointWgtHts\n1"), std::string::npos) << text;
}

TEST_F(AspectPointReportsTest, PageBoxAspectListsHideWhatTheAspectFilterHides) {
  const int slot = CastLondon();
  Reports().ReportPointSel[1].fill(false);
  for (int p = 1; p <= 13; ++p) Reports().ReportPointSel[1][static_cast<std::size_t>(p)] = true;
  ChartAspectList all;
  ListChartAspects(slot, slot, 99.0f, false, false, true, all, true, false);
  ASSERT_GE(all.Codes.size(), 5u);
  const AspectSet& set = AspectTables().Active;
  int opposition = 0;
  for (int i = 1; i <= set.Count(); ++i)
    if (std::abs(set.At(i)->Angle - 180.0) < 1e-9) opposition = i;
  ASSERT_GT(opposition, 0);

  struct Case {
    int algorithm;
    float max_orb;
  };
  for (const Case c : {Case{5, 0}, Case{3, 2.0f}}) {
    SCOPED_TRACE(c.algorithm);
    ResetAspectFilter();
    AspectFilter().Algorithm = c.algorithm;
    AspectFilter().Aspect = static_cast<std::uint8_t>(opposition);
    AspectFilter().MaxOrb = c.max_orb;
    ChartAspectList kept;
    ListChartAspects(slot, slot, 99.0f, false, false, true, kept, true, false);
    EXPECT_LT(kept.Codes.size(), all.Codes.size());
    for (std::size_t k = 0; k < kept.Codes.size(); ++k) {
      if (c.algorithm == 5) EXPECT_EQ(std::abs(kept.Codes[k]), opposition);
      if (c.algorithm == 3) EXPECT_LT(kept.Orbs[k], 2.0f);
    }
    // The reports' own lists do not filter.
    ChartAspectList unfiltered;
    ListChartAspects(slot, slot, 99.0f, false, false, true, unfiltered, false, false);
    EXPECT_GE(unfiltered.Codes.size(), all.Codes.size());
  }
  ResetAspectFilter();
}

}  // namespace
}  // namespace hy::test
