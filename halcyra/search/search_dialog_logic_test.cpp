// The search dialog's rules: brackets, deleting, merging, the aspect-set change with its
// re-coding, the typed values and the midpoint boxes.
#include <gtest/gtest.h>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/search/criteria_text.h"
#include "halcyra/search/search_dialog_logic.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

SearchCriteria Lines(std::vector<int> brackets) {
  SearchCriteria c;
  for (int b : brackets) {
    SearchCriterion k;
    k.Brackets = b;
    c.Items.push_back(k);
  }
  return c;
}

std::vector<int> Brackets(const SearchCriteria& c) {
  std::vector<int> b;
  for (const SearchCriterion& k : c.Items) b.push_back(k.Brackets);
  return b;
}

using SearchDialogLogicTest = test::CalcTest;

TEST_F(SearchDialogLogicTest, BracketsAreToggledOverRunsAndKeptBalanced) {
  struct Case {
    std::vector<int> before;
    int first, last;
    std::vector<int> after;
    std::string message;
  };
  const std::string all = "Cannot apply brackets because all records are selected.";
  const std::string nesting =
      "Cannot apply or remove brackets because selected records are at varying levels of nesting.";
  const Case cases[] = {
      {{0, 0, 0}, 2, 3, {0, 1, -1}, ""},          // one level in three conditions stays
      {{0, 1, -1}, 2, 3, {0, 0, 0}, ""},          // pressing again removes the pair
      {{0, 0, 0}, 1, 3, {0, 0, 0}, all},
      {{0, 0, 0}, 2, 2, {0, 0, 0}, ""},           // a single condition takes none
      {{0, 1, -1, 0}, 3, 4, {0, 1, -1, 0}, nesting},
      {{0, 1, -1}, 1, 2, {1, 0, -1}, ""},         // then around 1 and 2: one pair around all three
      {{1, 0, -1}, 2, 3, {0, 0, 0}, ""},          // two levels in three conditions: all removed
      {{0, 0, 1, -1, 0}, 1, 2, {1, -1, 1, -1, 0}, ""},
  };
  for (const Case& c : cases) {
    SearchCriteria s = Lines(c.before);
    EXPECT_EQ(ToggleBrackets(s, c.first, c.last), c.message);
    EXPECT_EQ(Brackets(s), c.after) << c.first << ".." << c.last;
  }
  SearchCriteria open = Lines({2, 0, -3, 0});
  NormalizeBrackets(open);
  EXPECT_EQ(Brackets(open), (std::vector<int>{2, 0, -2, 0}));  // the surplus closing is dropped
  SearchCriteria unclosed = Lines({1, 0, 0, 0, 0});
  NormalizeBrackets(unclosed);
  EXPECT_EQ(Brackets(unclosed), (std::vector<int>{1, 0, 0, 0, -1}));
}

TEST_F(SearchDialogLogicTest, DeletingMovesBracketsToTheNeighbours) {
  SearchCriteria s = Lines({0, 1, 0, -1});
  DeleteCriterion(s, 2);
  EXPECT_EQ(Brackets(s), (std::vector<int>{0, 1, -1}));
  DeleteCriterion(s, 3);
  EXPECT_EQ(Brackets(s), (std::vector<int>{0, 0}));
  s.Items[0].Kind = kHasShape;
  DeleteCriterion(s, 1);
  ASSERT_EQ(s.Count(), 1);
  EXPECT_EQ(CriterionListLine(s, 1, true).substr(0, 5), "FIND\t");
}

TEST_F(SearchDialogLogicTest, MergingAppendsAndRefusesAnEscapingAspectSetName) {
  SearchCriteria into = Lines({0});
  into.AspectSetName = "standard";
  SearchCriteria from = Lines({0, 0});
  from.AspectSetName = "Harmonics";
  EXPECT_TRUE(MergeCriteria(into, from));
  EXPECT_EQ(into.Count(), 3);
  EXPECT_EQ(into.AspectSetName, "Harmonics");
  from.AspectSetName = "../secret";
  EXPECT_FALSE(MergeCriteria(into, from));
  EXPECT_EQ(into.AspectSetName, "Harmonics");
}

TEST_F(SearchDialogLogicTest, AChangedAspectSetAsksAndRecodesTheDeclinationAspects) {
  AspectSet s26;
  LoadStandardAspectSet(s26);
  ASSERT_EQ(s26.Count(), 26);
  for (AspectDefinition& a : s26.Aspects) a.Enabled = true;
  AspectSet s28 = s26;
  s28.Aspects.insert(s28.Aspects.begin() + 24, 2, s26.Aspects[10]);
  SearchCriteria c;
  for (int code : {26, 25, 3, static_cast<int>(kAnyAspect), static_cast<int>(kRadixAngle)}) {
    SearchCriterion k;
    k.Kind = kAspectBetween;
    k.Item2 = code;
    c.Items.push_back(k);
  }
  EXPECT_FALSE(AspectSetConflict(c, s26, s28));
  EXPECT_EQ(RecodeAspectConditions(c, 26, 28), (std::vector<int>{0, 1}));
  EXPECT_EQ(c.Items[0].Item2, 28);
  EXPECT_EQ(c.Items[1].Item2, 27);
  EXPECT_EQ(c.Items[2].Item2, 3);
  // Back from 28 to 26: the further aspects 25 and 26 of the bigger set always ask.
  c.Items[2].Item2 = 25;
  EXPECT_TRUE(AspectSetConflict(c, s28, s26));
  RecodeAspectConditions(c, 28, 26);
  EXPECT_EQ(c.Items[0].Item2, 26);
  EXPECT_EQ(c.Items[1].Item2, 25);
  EXPECT_EQ(c.Items[2].Item2, kAnyAspect);
  // A disabled aspect in the new set asks; the code stays.
  AspectSet off = s26;
  off.Aspects[4].Enabled = false;
  SearchCriteria five;
  five.Items = {c.Items[0]};
  five.Items[0].Item2 = 5;
  EXPECT_TRUE(AspectSetConflict(five, s26, off));
  EXPECT_TRUE(RecodeAspectConditions(five, 26, 26).empty());
  EXPECT_EQ(five.Items[0].Item2, 5);
}

TEST_F(SearchDialogLogicTest, TypedValuesAndMidpointBoxes) {
  SearchCriterion k;
  std::string shown;
  EXPECT_TRUE(ParseConditionValue(kFmtNumber, "abc", k, shown));
  EXPECT_EQ(k.Value, 0.0);
  EXPECT_EQ(shown, "0");
  EXPECT_TRUE(ParseConditionValue(kFmtNumber, "12.5 days", k, shown));
  EXPECT_EQ(shown, "12.5");
  EXPECT_FALSE(ParseConditionValue(kFmtDate, "99 Zzz", k, shown));
  EXPECT_TRUE(ParseConditionValue(kFmtTime, "9:30 pm", k, shown));
  EXPECT_EQ(k.TimeValue.Hour, 21);
  // A rejected angle keeps the value and reports no failure.
  k.Value = 12.0;
  EXPECT_TRUE(ParseConditionValue(kFmtSignedAngle, "xyz", k, shown));
  EXPECT_EQ(k.Value, 12.0);
  EXPECT_EQ(ValueFormatOf(kPropertyCompare, 1, 6), kFmtDeclination);
  EXPECT_EQ(ValueFormatOf(kChartData, 3, 0), kFmtTime);
  EXPECT_EQ(ValueFormatOf(kChartData, 1, 0), kFmtText);
  EXPECT_EQ(ValuePlaceholder(kFmtNumber), "0");

  EXPECT_DOUBLE_EQ(LimitModulus(400), 40.0);
  EXPECT_DOUBLE_EQ(LimitModulus(0), 0.16667);
  EXPECT_DOUBLE_EQ(LimitOrb(45), 30.0);
  EXPECT_EQ(PlainAngleText(LimitModulus(400)).substr(0, 2), "40");
  // Zones count hours west of Greenwich, as the longitude does: local mean time at 138E34 is
  // 9:14:16 ahead of Greenwich, "-9:14:16", and the zone read back is that of the place.
  EXPECT_EQ(LmtZoneText(-(138.0 + 34.0 / 60.0)), "LMT -9:14:16");
  EXPECT_EQ(LmtZoneText(75.0), "LMT +5:00:00");
  EXPECT_EQ(LmtZoneText(0.0), "LMT +0:00:00");
  for (const double longitude : {-(138.0 + 34.0 / 60.0), 75.0, -0.5, 122.25}) {
    float hours = 0;
    std::string abbreviation;
    bool failed = true;
    ParseZone(LmtZoneText(longitude), hours, abbreviation, failed, false);
    ASSERT_FALSE(failed) << LmtZoneText(longitude);
    EXPECT_NEAR(hours, longitude / 15.0, 1.0 / 3600.0) << LmtZoneText(longitude);
  }
}

}  // namespace
}  // namespace hy
