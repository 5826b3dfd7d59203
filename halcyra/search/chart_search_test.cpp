// The chart search: criteria codes and preparation, the evaluation of conditions on calculated
// charts, the combination of lines, the criteria texts, the chart shapes and the search of chart
// files with its counts and status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <tuple>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/search/criteria_combine.h"
#include "halcyra/search/criteria_text.h"
#include "halcyra/search/criterion_eval.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/search_test_charts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {
namespace {

class ChartSearchTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // The chart files these tests write go below the test's own home, never into the working folder.
    charts_folder_ = FolderPath(kFolderCharts);
    SetFolderPath(kFolderCharts, home() + "Charts/");
    QDir().mkpath(QString::fromStdString(home() + "Charts"));
    ResetChartTable();
    ResetSearchState();
    ResetAspectTables();
    ResetRulershipTables();
    RulershipTables().Sets = {ModernRulershipSet()};
    InitShapeNames();
    SetChartSearchWindowHooks({});
  }
  void TearDown() override {
    ResetSearchState();
    ResetRulershipTables();
    ResetAspectTables();
    SetChartSearchWindowHooks({});
    SetFolderPath(kFolderCharts, charts_folder_);
    CalcTest::TearDown();
  }
  std::string charts_folder_;
  // A work slot holding the given longitudes (other points not computed).
  int SlotWith(const std::vector<std::pair<int, double>>& points) {
    const int slot = AllocTempChartSlot();
    ChartSlot& s = ChartTable(slot);
    s.Clear();
    for (int p = 1; p <= kMaxPoints; ++p) s.Longitude[static_cast<std::size_t>(p)] = -1.0;
    for (const auto& [p, lon] : points) s.Longitude[static_cast<std::size_t>(p)] = lon;
    return slot;
  }
  bool Holds(int slot, SearchCriterion k) {
    double closeness = 0;
    return EvaluateCriterion(ChartTable(slot).Record, slot, 0, "", 1, k, closeness);
  }
};

SearchCriterion Line(int kind, int item1, int item2, int item3 = 0) {
  SearchCriterion k;
  k.Kind = kind;
  k.Item1 = item1;
  k.Item2 = item2;
  k.Item3 = item3;
  return k;
}

// ---- Codes and preparation ----

TEST_F(ChartSearchTest, CodesAndTheNeedsOfACriteriaSet) {
  int a = 0, b = 0;
  DecodeMidpointPair(305, a, b);
  EXPECT_EQ(std::pair(a, b), std::pair(3, 5));
  DecodeMidpointPair(EncodeMidpointPair(101, 3), a, b);
  EXPECT_EQ(std::pair(a, b), std::pair(101, 3));
  const PhaseParts p7 = PhaseFromListPosition(7);
  EXPECT_EQ(std::tuple(p7.Phase, p7.Phases, p7.Code), std::tuple(1, 8, 21));
  const PhaseParts p14 = DecodePhaseCode(14);
  EXPECT_EQ(std::pair(p14.Phase, p14.Phases), std::pair(4, 4));

  SearchCriteria c;
  SearchCriterion name = Line(kChartData, 1, 0);
  name.TextValue = "Ann";
  c.Items = {name};
  AnalyseCriteriaNeeds(c);
  EXPECT_FALSE(c.NeedsPositions);

  // Sun in Aries and Mars in the 10th: the bodies from the Sun to Mars and the houses.
  c.Items = {Line(kInSign, 3, 1), Line(kInHouse, 7, 10)};
  AnalyseCriteriaNeeds(c);
  EXPECT_TRUE(c.NeedsPositions);
  EXPECT_TRUE(c.NeedsHouses);
  EXPECT_FALSE(c.NeedsEquatorial);
  EXPECT_EQ(std::pair(c.FirstPoint, c.LastPoint), std::pair(3, 7));
  // Only those two bodies are calculated, placed as in the whole chart; the bodies between them are not.
  {
    const ChartRecord r = test::LondonNoonChart(100, "Sparse");
    ChartSlot whole, sparse;
    CalcChartForListing(r, whole);
    const long long before_calls = SwissLibraryCalls();
    CalcChartForListing(r, sparse, c.FirstPoint, c.LastPoint, c.NeedsEquatorial, c.NeedsHouses, &c.Points);
    // The Sun, Mars, the houses, and the obliquity the angles and the houses are turned by.
    EXPECT_EQ(SwissLibraryCalls() - before_calls, 4);
    for (int p : {3, 7}) EXPECT_NEAR(sparse.Longitude[p], whole.Longitude[p], 1e-9) << p;
    for (int p : {1, 4, 5, 6}) EXPECT_LT(sparse.Longitude[p], 0.0) << p;
    EXPECT_NEAR(sparse.Cusps[10], whole.Cusps[10], 1e-9);

    // Sun and Moon signs alone: the two bodies, and no sidereal time, obliquity or angles.
    c.Items = {Line(kInSign, 3, 1), Line(kInSign, 1, 101)};
    AnalyseCriteriaNeeds(c);
    const long long before_signs = SwissLibraryCalls();
    CalcChartForListing(r, sparse, c.FirstPoint, c.LastPoint, c.NeedsEquatorial, c.NeedsHouses, &c.Points);
    EXPECT_EQ(SwissLibraryCalls() - before_signs, 2);
    for (int p : {1, 3}) EXPECT_NEAR(sparse.Longitude[p], whole.Longitude[p], 1e-9) << p;
    for (int p : {22, 23, 26}) EXPECT_LT(sparse.Longitude[p], 0.0) << p;
  }

  // A radix condition removed from the list no longer asks for the radix chart.
  SearchCriterion radix = Line(kAspectBetween, 3, 1, 3);
  radix.OfRadix = true;
  c.Items = {radix};
  AnalyseCriteriaNeeds(c);
  EXPECT_TRUE(c.UsesRadix);
  c.Items = {Line(kInSign, 3, 1)};
  AnalyseCriteriaNeeds(c);
  EXPECT_FALSE(c.UsesRadix);

  // With no radix chart chosen, or one no longer listed, no slot is taken or loaded.
  const int before = ChartTableState().Slots[1].ChartId;
  c.RadixChartId = 0;
  PrepareSearch(c, "");
  EXPECT_EQ(c.RadixSlot, 0);
  c.RadixChartId = 7;
  PrepareSearch(c, "");
  EXPECT_EQ(c.RadixSlot, 0);
  EXPECT_EQ(ChartTableState().Slots[1].ChartId, before);

  // A radix condition without a radix chart does not hold, negated or not.
  const int slot = SlotWith({{3, 10.0}});
  EXPECT_FALSE(Holds(slot, radix));
  radix.Negate = true;
  EXPECT_FALSE(Holds(slot, radix));
}

// ---- Combination ----

TEST(CriteriaCombination, LinesJoinLeftToRightWithBrackets) {
  struct Case {
    const char* what;
    std::vector<bool> results;
    std::vector<int> brackets;
    std::vector<int> connectors;
    bool expected;
  };
  const bool T = true, F = false;
  const std::vector<Case> cases = {
      {"single line", {T}, {0}, {-1}, T},
      {"A AND B OR C = (A AND B) OR C", {F, T, T}, {0, 0, 0}, {-1, -1, 0}, T},
      {"A OR B AND C = (A OR B) AND C", {T, F, F}, {0, 0, 0}, {-1, 0, -1}, F},
      {"A AND (B OR C)", {T, F, T}, {0, 1, -1}, {-1, -1, 0}, T},
      {"A AND (B OR C), A false", {F, T, T}, {0, 1, -1}, {-1, -1, 0}, F},
      {"A AND B AND (C OR D)", {T, T, F, T}, {0, 0, 1, -1}, {-1, -1, -1, 0}, T},
      {"((A OR B) AND C) OR D", {F, T, T, F}, {2, -1, -1, 0}, {-1, 0, -1, 0}, T},
      {"((A OR B) AND C) OR D, C false", {F, T, F, F}, {2, -1, -1, 0}, {-1, 0, -1, 0}, F},
      {"unclosed (A AND B", {T, T}, {1, 0}, {-1, -1}, T},
      {"A XOR B", {T, T}, {0, 0}, {-1, 1}, F},
      {"a last line that only opens a group", {T, T}, {0, 1}, {-1, -1}, F},
  };
  for (const Case& c : cases) {
    std::vector<bool> r{false};
    std::vector<int> br{0}, cn{0};
    r.insert(r.end(), c.results.begin(), c.results.end());
    br.insert(br.end(), c.brackets.begin(), c.brackets.end());
    cn.insert(cn.end(), c.connectors.begin(), c.connectors.end());
    EXPECT_EQ(CombineResults(r, br, cn, 1, static_cast<int>(c.results.size())), c.expected) << c.what;
  }
}

// ---- Evaluation ----

TEST_F(ChartSearchTest, ConditionsOnPositions) {
  // The Sun at 125 (Leo), the Moon at 300 (Aquarius), Mars at 29.7 (the last of Aries' decans).
  const int slot = SlotWith({{3, 125.0}, {1, 300.0}, {7, 29.7}});
  ChartSlot& s = ChartTable(slot);
  for (int h = 1; h <= 12; ++h) s.Cusps[static_cast<std::size_t>(h)] = (h - 1) * 30.0;

  EXPECT_TRUE(Holds(slot, Line(kInSign, 3, 5)));
  EXPECT_TRUE(Holds(slot, Line(kInSign, 3, 101)));   // Fire
  EXPECT_FALSE(Holds(slot, Line(kInSign, 3, 102)));  // Earth
  EXPECT_TRUE(Holds(slot, Line(kInSign, 1, 202)));   // Aquarius is fixed: modality 2
  EXPECT_FALSE(Holds(slot, Line(kInSign, 1, 203)));
  SearchCriterion negated = Line(kInSign, 3, 1);
  negated.Negate = true;
  EXPECT_TRUE(Holds(slot, negated));

  // Phase 1 of 2: the first item 0 to 180 degrees ahead of the second.
  EXPECT_FALSE(Holds(slot, Line(kInPhase, 3, 1, 1)));  // the Sun 185 ahead of the Moon
  EXPECT_TRUE(Holds(slot, Line(kInPhase, 1, 1, 3)));  // the Moon 175 ahead of the Sun
  EXPECT_FALSE(Holds(slot, Line(kInPhase, 1, 2, 3)));

  // Mars at 29.7 of Aries is in the third decan (the rounded degree would put it in none).
  RulershipTables().Sets.front().DecanRulers[3] = 7;
  EXPECT_TRUE(Holds(slot, Line(kHasDignity, 7, 9, 1)));
  RulershipTables().Sets.front().DecanRulers[3] = 9;
  EXPECT_FALSE(Holds(slot, Line(kHasDignity, 7, 9, 1)));
  // The terms: "In Term (Ptolemy)" reads the degree's first byte, "In Term (Egyptian)" its second.
  RulershipTables().DegreeDignities[30] = {9, 7, 9, 0, 0};
  EXPECT_FALSE(Holds(slot, Line(kHasDignity, 7, 7, 1)));
  EXPECT_TRUE(Holds(slot, Line(kHasDignity, 7, 8, 1)));
  // The triplicities come from the triplicity table of the fire signs (a night chart: the Sun
  // below the Ascendant at 0 Aries): night rulers of the first two schemes, not the participating.
  SearchDignityHooks hooks;
  hooks.triplicity_entry = [](int, int element) {
    return element == 1 ? std::array<int, 10>{0, 3, 3, 3, 7, 7, 8, 9, 9, 9} : std::array<int, 10>{};
  };
  SetSearchDignityHooks(hooks);
  EXPECT_TRUE(Holds(slot, Line(kHasDignity, 7, 2, 1)));
  EXPECT_TRUE(Holds(slot, Line(kHasDignity, 7, 4, 1)));
  EXPECT_FALSE(Holds(slot, Line(kHasDignity, 7, 5, 1)));
  EXPECT_FALSE(Holds(slot, Line(kHasDignity, 7, 3, 1)));
  SetSearchDignityHooks({});

  // The speed of a cusp or an antiscion is no value to compare: such a position does not hold.
  SearchCriterion speed = Line(kPropertyCompare, 110, 1);
  speed.Comparison = 3;
  speed.Value = -100.0;
  EXPECT_FALSE(Holds(slot, speed));
  SearchCriterion antiscion_speed = Line(kPropertyCompare, 3, 1);
  antiscion_speed.Modifier1 = kAntisciaOf;
  antiscion_speed.Comparison = 3;
  antiscion_speed.Value = -100.0;
  EXPECT_FALSE(Holds(slot, antiscion_speed));
  // The longitude of the antiscion is there: 180 - 125 = 55.
  SearchCriterion antiscion = Line(kPropertyCompare, 3, 0);
  antiscion.Modifier1 = kAntisciaOf;
  antiscion.Comparison = 2;
  antiscion.Value = 55.0;
  double closeness = 0;
  EXPECT_TRUE(EvaluateCriterion(s.Record, slot, 0, "", 1, antiscion, closeness));
  EXPECT_NEAR(closeness, 0.0, 1e-9);

  // An aspect to a degree beyond the search set's longitude aspects never holds.
  SearchCriterion to_degree = Line(kAspectToDegree, 3, SearchAspects().Count() - 1);
  to_degree.Value = 125.0;
  EXPECT_FALSE(Holds(slot, to_degree));
  to_degree.Item2 = 1;  // conjunction
  EXPECT_TRUE(Holds(slot, to_degree));

  // Any aspect, negated: the pair holds exactly when the two make no enabled aspect.
  ChartTable(slot).Longitude[1] = 305.0;  // opposite the Sun
  SearchCriterion any = Line(kAspectBetween, 3, kAnyAspect, 1);
  EXPECT_TRUE(Holds(slot, any));
  any.Negate = true;
  EXPECT_FALSE(Holds(slot, any));
  for (AspectDefinition& a : AspectTables().Active.Aspects) a.Enabled = false;
  EXPECT_TRUE(Holds(slot, any));
  any.Negate = false;
  EXPECT_FALSE(Holds(slot, any));

  // A midpoint condition with modulus 0 is stored back with 360.
  SearchCriterion mid = Line(kMidpointModulus, 303, 0, 101);
  mid.Orb = 1.0;
  Holds(slot, mid);
  SearchCriterion stored = mid;
  double c2 = 0;
  EvaluateCriterion(s.Record, slot, 0, "", 1, stored, c2);
  EXPECT_EQ(stored.Modulus, 360.0);
}

// The conditions on the Ascendant have it calculated, though no criterion names it.
TEST_F(ChartSearchTest, ConditionsOnTheAscendantHaveItCalculated) {
  SearchCriteria c;
  c.Items = {Line(kChartCondition, 6, 0)};  // the Sun above the horizon
  AnalyseCriteriaNeeds(c);
  const ChartRecord noon = test::LondonNoonChart(0, "Noon");
  ChartRecord midnight = noon;
  midnight.Details.Moment.Hour = 0;
  EXPECT_TRUE(ChartMeetsCriteria(noon, 0, "", 1, c));
  EXPECT_FALSE(ChartMeetsCriteria(midnight, 0, "", 1, c));

  c.Items = {Line(kChartCondition, 5, 0)};  // the Ascendant within three degrees of a sign's cusp
  AnalyseCriteriaNeeds(c);
  int met = 0, expected = 0;
  for (int hour = 0; hour < 24; ++hour) {
    ChartRecord r = noon;
    r.Details.Moment.Hour = static_cast<std::uint8_t>(hour);
    ChartSlot whole;
    CalcChartForListing(r, whole);
    const double into_sign = std::fmod(whole.Longitude[22], 30.0);
    expected += into_sign > 27.0 || into_sign < 3.0;
    met += ChartMeetsCriteria(r, 0, "", 1, c);
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(met, expected);
}

TEST_F(ChartSearchTest, ChartDataTextsAndValues) {
  ChartRecord r = test::LondonNoonChart(0, "Ann Hudson");
  auto matches = [&](int column, int mode, const std::string& text) {
    SearchCriterion k = Line(kChartData, column, 0);
    k.TextMatch = mode;
    k.TextValue = text;
    double c = 0;
    return EvaluateCriterion(r, AllocTempChartSlot(), 0, "", 3, k, c);
  };
  EXPECT_FALSE(matches(1, 2, "son"));  // "son" ends the word "Hudson"
  EXPECT_TRUE(matches(1, 0, "son"));
  EXPECT_TRUE(matches(1, 1, "ann"));
  r.Details.Name = "Son of Ann";
  EXPECT_TRUE(matches(1, 2, "son"));
  r.Details.Name.clear();
  EXPECT_TRUE(matches(1, 1, "(No name)"));
  EXPECT_TRUE(matches(13, 0, ""));
  EXPECT_FALSE(matches(13, 0, "a"));

  // Values: a zone 5 hours west gives 5; the coordinate names are written out.
  r.Details.Zone.ZoneHours = 5.0f;
  EXPECT_EQ(ChartColumnValue(4, r, 1), 5.0);
  EXPECT_EQ(ChartColumnValue(15, r, 42), 42.0);
  r.Coordinates = 1;
  EXPECT_EQ(ChartRecordColumnText(9, r, "", "", "", "", 1), "Geocentric");
  r.Coordinates = 2;
  EXPECT_EQ(ChartRecordColumnText(9, r, "", "", "", "", 1), "Heliocentric");
  // The date compared as a number: 1 January 1990.
  SearchCriterion date = Line(kChartData, 2, 0);
  date.Comparison = 2;
  date.DateValue = r.Details.Moment;
  double c = 0;
  EXPECT_TRUE(EvaluateCriterion(r, AllocTempChartSlot(), 0, "", 1, date, c));
  EXPECT_EQ(ChartColumnSortKey(2, r, 1), 19900101);
  EXPECT_EQ(ChartColumnSortKey(3, r, 1), 12 * 3600);
}

// ---- Texts ----

TEST_F(ChartSearchTest, CriteriaTexts) {
  const std::string sun = Glyphs().Point(3), moon = Glyphs().Point(1);
  SearchCriterion negated = Line(kInSign, 3, 1);
  negated.Negate = true;
  negated.Brackets = 1;
  SearchCriteria c;
  c.Items = {Line(kInSign, 3, 1), negated};
  c.Items[1].AndWithPrevious = 1;
  EXPECT_EQ(CriterionListLine(c, 2, false), "(Not (" + sun + " in " + Glyphs().Sign(1) + ")");
  // Line 2 with connector 1 reads OR in the list, AND in the summary.
  EXPECT_EQ(CriterionListLine(c, 2, true).substr(0, 3), "OR\t");
  EXPECT_NE(CriteriaSummaryText(c).find("  AND  "), std::string::npos);
  EXPECT_EQ(CriteriaSummaryText(c).substr(0, 7), " FIND  ");

  SearchCriterion cusp = Line(kPropertyCompare, 101, 0);
  cusp.Modifier1 = kAntisciaOf;
  EXPECT_EQ(ResearchItemName(101, kAntisciaOf), "Antiscia of 1st Cusp");
  EXPECT_EQ(ResearchItemName(110, kAlmutenOf), "Almuten of 10th Cusp");

  // An aspect line has two blanks between the first item and the glyph.
  const std::string aspect = DescribeCriterion(Line(kAspectBetween, 3, 3, 1));
  EXPECT_EQ(aspect.substr(0, sun.size() + 2), sun + "  ");
  EXPECT_EQ(aspect.substr(aspect.size() - moon.size()), moon);

  EXPECT_EQ(DescribeCriterion(Line(kInSign, 3, 405)), sun + " in ");
  EXPECT_EQ(DescribeCriterion(Line(kInSign, 1, 101)), moon + " in Fire Signs");
  EXPECT_EQ(DescribeCriterion(Line(kInHouse, 7, 10)), Glyphs().Point(7) + " in 10th House");
  EXPECT_EQ(DescribeCriterion(Line(kInHouse, 7, 101)), Glyphs().Point(7) + " in Angular Houses");
  SearchCriterion mid = Line(kMidpointModulus, 303, 0, 305);
  EXPECT_EQ(DescribeCriterion(mid).substr(0, sun.size() + 5), sun + " (Mod");
  // The orb's plus-minus sign is text (UTF-8), not the glyph code 177 of a point.
  mid.Orb = 1.0;
  const std::string mid_text = DescribeCriterion(mid);
  EXPECT_NE(mid_text.find(" \u00B11"), std::string::npos) << mid_text;
  EXPECT_EQ(DescribeCriterion(Line(kHasShape, 7, 0)), "Chart contains Bucket");
  EXPECT_EQ(AspectSelectorText(-1, 1), " Any Applying Aspect");
  EXPECT_EQ(AspectSelectorText(-5, 0), " Radix Angle");
}

// ---- Chart shapes ----

TEST_F(ChartSearchTest, ChartShapes) {
  const int planets[10] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
  struct Case {
    const char* what;
    std::vector<double> longitudes;  // for the planets in the order above
    int code;
    std::vector<int> focal;
  };
  auto spread = [](double start, double step, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(start + step * i);
    return v;
  };
  auto join = [](std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The opposition's orb widened to 20 degrees, as a Bowl of 200 degrees asks.
  for (int kind = 1; kind <= 3; ++kind)
    for (int column = 0; column <= 1; ++column)
      for (int direction = 0; direction <= 1; ++direction)
        AspectTables().Active.At(2)->SetOrb(kind, column, direction, 20.0);
  const std::vector<Case> cases = {
      // No empty arc over 90 degrees: six consecutive planets within less than 60 make a Splash,
      // otherwise it is a Splay.
      {"ten planets 36 apart", spread(0, 36, 10), kShapeSplay, {}},
      {"six within 50, the rest spread", join(spread(0, 10, 6), {120, 200, 280, 345}), kShapeSplash, {}},
      {"largest gap exactly 90", spread(0, 30, 10), kShapeSplay, {}},
      {"within 118", spread(10, 118.0 / 9, 10), kShapeBundle, {}},
      {"within 125 with the ends in trine", join(spread(10, 13, 9), {10 + 125}), kShapeBundle, {}},
      {"200 degrees, ends in opposition within 20", join(spread(10, 20, 9), {210}), kShapeBowl, {1}},
      {"220 degrees", join(spread(10, 22.5, 9), {230}), kShapeLocomotive, {1}},
      {"gaps of 61 and 100, groups of 3 and 7", join({0, 10, 20}, spread(81, 179.0 / 6, 7)), kShapeSeesaw, {}},
      {"a conjunct pair as handle", join(spread(0, 115.0 / 7, 8), {215, 218}), kShapeSling, {11, 12}},
      {"nine within 115 and a handle splitting 245 into 100 and 145", join(spread(0, 115.0 / 8, 9), {215}),
       kShapeSling, {12}},
      {"nine within 170 and a handle splitting 190 into 95 and 95", join(spread(0, 170.0 / 8, 9), {265}),
       kShapeBucket, {12}},
      {"two lone planets", join(spread(0, 10, 8), {150, 250}), kShapeUnclassified, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, double>> points;
    for (int i = 0; i < 10 && i < static_cast<int>(c.longitudes.size()); ++i) {
      points.push_back({planets[i], std::fmod(c.longitudes[static_cast<std::size_t>(i)], 360.0)});
    }
    int slot = SlotWith(points);
    ChartShape shape;
    ClassifyChartShape(slot, shape);
    EXPECT_EQ(shape.Code, c.code) << c.what;
    if (!c.focal.empty() && shape.Code == c.code) {
      ASSERT_EQ(shape.FocalCount, static_cast<int>(c.focal.size())) << c.what;
      for (std::size_t i = 0; i < c.focal.size(); ++i) EXPECT_EQ(shape.Focal[i + 1], c.focal[i]) << c.what;
    }
    FreeTempChartSlot(slot);
  }
  // Without the trine the 125 degrees of the Bundle case make a Bowl led by the planet closing the gap.
  AspectTables().Active.At(3)->Enabled = false;
  std::vector<std::pair<int, double>> points;
  const auto bowl = join(spread(10, 13, 9), {135});
  for (int i = 0; i < 10; ++i) points.push_back({planets[i], bowl[static_cast<std::size_t>(i)]});
  const int slot = SlotWith(points);
  ChartShape shape;
  ClassifyChartShape(slot, shape);
  EXPECT_EQ(shape.Code, kShapeBowl);
  EXPECT_EQ(shape.Focal[1], 1);
  EXPECT_EQ(ShapeNameIndex(7), 7);
  EXPECT_EQ(ShapeNameIndex(12), 0);
  EXPECT_EQ(ShapeTables().ShapeNames[1], "Splash");
  EXPECT_EQ(ShapeTables().ShapeNames[8], "Splay");
}

// ---- The search of a file ----

TEST_F(ChartSearchTest, TenThousandDailyChartsSunInAriesAndMoonInFire) {
  const std::string path = FolderPath(kFolderCharts) + "Daily.HYcht";
  ASSERT_TRUE(test::WriteDailyChartFile(path, 10000));
  std::vector<std::string> statuses;
  std::string final_status;
  int rows = 0;
  ChartSearchWindowHooks hooks;
  hooks.status = [&](const std::string& s) { statuses.push_back(s); };
  hooks.add_row = [&](int) { ++rows; };
  hooks.finish = [&](const std::string& s) { final_status = s; };
  SetChartSearchWindowHooks(hooks);

  SearchCriteria& c = SearchState().Criteria;
  c.Items = {Line(kInSign, 3, 1)};
  const long long calls_before = SwissLibraryCalls();
  ASSERT_TRUE(SearchChartFiles({path}, "frmResearch"));
  EXPECT_EQ(SearchState().FoundCharts.size(), 854u);
  EXPECT_EQ(rows, 854);
  std::string line = CriterionListLine(c, 1, false);
  line.erase(0, line.find_first_not_of(' '));
  EXPECT_EQ(final_status, line + " :  Finished - Found 854 from 10000 searched (8.54%)");
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), "Now searching Daily.HYcht");
  // Only the Sun is calculated: with the nutation of the date, two library calls a chart (a whole
  // chart takes some thirty).
  EXPECT_LE(SwissLibraryCalls() - calls_before, 2 * 10000);
  EXPECT_FALSE(SearchState().SearchRunning);

  SearchCriterion moon = Line(kInSign, 1, 101);
  c.Items.push_back(moon);
  ASSERT_TRUE(SearchChartFiles({path}, "frmResearch"));
  EXPECT_EQ(SearchState().FoundCharts.size(), 216u);
  EXPECT_EQ(final_status, "2 criteria :  Finished - Found 216 from 10000 searched (2.16%)");
  const ChartListRow& first = SearchState().FoundCharts.front();
  EXPECT_EQ(first.FileName, "Daily.HYcht");
  EXPECT_EQ(first.Record.Details.Name, "Day " + std::to_string(first.RecordNumber));
}

TEST_F(ChartSearchTest, NameSearchStopsAtTheRequestAndSkipsMissingFiles) {
  const std::string folder = FolderPath(kFolderCharts) + "Search/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  ASSERT_TRUE(test::WriteDailyChartFile(folder + "A.HYcht", 30));
  ASSERT_TRUE(test::WriteDailyChartFile(folder + "B.HYcht", 20));
  std::vector<std::string> names;
  ListChartFiles(folder, names);
  ASSERT_EQ(names.size(), 2u);

  std::vector<std::string> statuses;
  std::string final_status;
  ChartSearchWindowHooks hooks;
  hooks.status = [&](const std::string& s) { statuses.push_back(s); };
  hooks.finish = [&](const std::string& s) { final_status = s; };
  SetChartSearchWindowHooks(hooks);
  // "Day 1" matches Day 1 and Day 10..19 in each file.
  ASSERT_TRUE(SearchChartNames("day 1", folder, "ChartDB"));
  EXPECT_EQ(SearchState().FoundCharts.size(), 22u);
  ASSERT_EQ(statuses.size(), 2u);
  // From the second file on, the counts already include the first file's charts.
  EXPECT_EQ(statuses[1], "Now searching B.HYcht : Found 11 from 30 searched (36.67%)");
  EXPECT_EQ(final_status.substr(final_status.find("Finished")), "Finished - Found 22 from 50 searched (44.00%)");

  // A stop request keeps what was found and counts every chart of the files opened.
  hooks.add_row = [&](int) { SearchState().SearchStopRequested = true; };
  SetChartSearchWindowHooks(hooks);
  SearchChartFiles({folder + "missing.HYcht", folder + "A.HYcht", folder + "B.HYcht"}, "ChartDB");
  EXPECT_EQ(SearchState().FoundCharts.size(), 1u);
  EXPECT_EQ(final_status.substr(final_status.find("Finished")),
            "Finished - Found 1 from 30 searched (3.33%) - chart file not found: missing.HYcht");
  EXPECT_FALSE(SearchState().SearchStopRequested);

  // A search of a file that is not there ends and says so; the file is not made.
  hooks.add_row = nullptr;
  SetChartSearchWindowHooks(hooks);
  final_status.clear();
  ASSERT_TRUE(SearchChartFiles({folder + "missing.HYcht"}, "ChartDB"));
  EXPECT_EQ(final_status, "Finished - no charts were searched - chart file not found: missing.HYcht");
  EXPECT_FALSE(SearchState().SearchRunning);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder + "missing.HYcht")));
}

}  // namespace
}  // namespace hy
