// The electional search: the step it takes, the combination of one step's changes, the moments it
// lists for a month at London, and the criteria files.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/search/criteria_file.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include <cmath>

namespace hy {
namespace {

SearchCriterion Line(int kind, int item1, int item2, int item3 = 0, int connector = -1) {
  SearchCriterion k;
  k.Kind = kind;
  k.Item1 = item1;
  k.Item2 = item2;
  k.Item3 = item3;
  k.AndWithPrevious = connector;
  return k;
}

class ElectionalSearchTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetSearchState();
    ResetAspectTables();
    SetElectionalWindowHooks({});
  }
  void TearDown() override {
    SetElectionalWindowHooks({});
    ResetSearchState();
    ResetAspectTables();
    CalcTest::TearDown();
  }

  // London, fixed zone GMT, January 2025.
  static ElectionalRequest LondonJanuary(std::vector<SearchCriterion> lines) {
    ElectionalRequest r;
    r.Criteria.Items = std::move(lines);
    r.Settings.Placename = "London";
    r.Settings.Country = "England";
    r.Settings.Lati = 51.5;
    r.Settings.Longi = 7.0 / 60.0;
    r.Settings.Zone = {0.0f, "GMT"};
    r.Settings.UseFixedTimeZone = true;
    SetDate(2025, 1, 1, r.Start);
    SetDate(2025, 2, 1, r.End);
    return r;
  }

  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const ElectionalEvent& e : ElectionalEvents()) {
      rows.push_back(ElectionalRowText(e, ElectionalMixedMode()) + "|" + DateText(e.Moment, e.CalendarFlag) + "|" +
                     TimeText(e.Moment));
    }
    return rows;
  }

  // Seconds between an event and a UT moment of January 2025.
  static double SecondsFrom(const ElectionalEvent& e, int day, int hour, int minute, int second) {
    const double jd = JulianDayAt0h(day, 1, 2025) + (hour + minute / 60.0 + second / 3600.0) / 24.0;
    return std::fabs(e.JulianDay - jd) * 86400.0;
  }
};

// The step of an aspect follows the orbs of the aspect set the criteria name, read from its file.
TEST_F(ElectionalSearchTest, StepFollowsTheOrbsOfTheNamedAspectSet) {
  SetFolderPath(kFolderAspects, home() + "aspects/");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home() + "aspects")));
  AspectSet narrow;
  LoadStandardAspectSet(narrow);
  ASSERT_NE(narrow.At(4), nullptr);
  narrow.At(4)->Orbs.fill(3.0);  // the square: 3 + 3 degrees
  ASSERT_TRUE(WriteAspectSetFile(home() + "aspects/narrow.asp", narrow));
  SearchCriteria c;
  c.Items = {Line(kAspectBetween, 1, 4, 7)};  // Moon square Mars: a day times 6 over 30
  c.AspectSetName = "narrow";
  EXPECT_NEAR(ChooseSearchStep(c), 6.0 / 30.0, 1e-9);
  // A set that cannot be read leaves the set in force to decide.
  c.AspectSetName = "missing";
  EXPECT_NEAR(ChooseSearchStep(c), 18.0 / 30.0, 1e-9);
}

TEST_F(ElectionalSearchTest, StepFollowsTheFastestItemAndTheOrbs) {
  SearchCriteria c;
  c.Items = {Line(kInSign, 3, 1)};  // the Sun: a week
  EXPECT_DOUBLE_EQ(ChooseSearchStep(c), 7.0);
  c.Items.push_back(Line(kInSign, 1, 101));  // the Moon: a day
  EXPECT_DOUBLE_EQ(ChooseSearchStep(c), 1.0);
  c.Items.push_back(Line(kInHouse, 1, 1));  // houses: 15 minutes
  EXPECT_DOUBLE_EQ(ChooseSearchStep(c), 1.0 / 96.0);
  // Moon square Mars: a day times the square's orbs (9 + 9) over 30.
  c.Items = {Line(kAspectBetween, 1, 4, 7)};
  EXPECT_NEAR(ChooseSearchStep(c), 18.0 / 30.0, 1e-9);
  // The Moon's declination: an hour; a ruler of the Moon's sign never steps below a day.
  c.Items = {Line(kPropertyCompare, 1, 6)};
  EXPECT_DOUBLE_EQ(ChooseSearchStep(c), 1.0 / 24.0);
  SearchCriterion ruled = Line(kInSign, 22, 1);
  ruled.Modifier1 = 1;
  c.Items = {ruled};
  EXPECT_DOUBLE_EQ(ChooseSearchStep(c), 1.0);
  EXPECT_EQ(ItemCodeGroup(1), 1);
  EXPECT_EQ(ItemCodeGroup(10), 5);
  EXPECT_EQ(ItemCodeGroup(22), 0);
  EXPECT_EQ(ItemCodeGroup(104), 0);
}

TEST_F(ElectionalSearchTest, MixedModeNeedsAnAndBetweenExactAndOtherConditions) {
  SearchCriteria c;
  bool and_present = false;
  c.Items = {Line(kAspectBetween, 1, 4, 7), Line(kInSign, 1, 101, 0, 0)};
  EXPECT_FALSE(HasMixedExactCriteria(c, and_present));
  EXPECT_FALSE(and_present);
  c.Items[1].AndWithPrevious = -1;
  EXPECT_TRUE(HasMixedExactCriteria(c, and_present));
  EXPECT_TRUE(and_present);
  c.Items = {Line(kAspectBetween, 1, 4, 7), Line(kAspectBetween, 3, 1, 7)};
  EXPECT_FALSE(HasMixedExactCriteria(c, and_present));
}

TEST_F(ElectionalSearchTest, OneStepsChangesAreCombinedInTimeOrder) {
  // p = 0, t = 10; A enters at 3, B leaves at 6.
  auto ev = [](int kind, double jd) {
    ElectionalEvent e;
    e.Kind = kind;
    e.JulianDay = jd;
    return e;
  };
  const EventPair a{ev(kEnters, 3), ev(kLeavesAfter, 10)};
  const EventPair b{ev(kEnteredBefore, 1e-9), ev(kLeaves, 6)};
  SearchCriteria c;
  c.Items = {Line(kInSign, 1, 1), Line(kInSign, 3, 1)};
  // AND: only the "Enters" of the combination is seen in this step (the leaving criterion still
  // counts at its own moment, so the combination never turns false within the step).
  auto results = CombineStepEvents({a, b}, c, 1e-9, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Start.Kind, kEnters);
  EXPECT_DOUBLE_EQ(results[0].Start.JulianDay, 3);
  EXPECT_EQ(results[0].Finish.Kind, kLeavesAfter);
  // OR: A entering while B holds opens a combined period too.
  c.Items[1].AndWithPrevious = 0;
  results = CombineStepEvents({a, b}, c, 1e-9, 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Start.Kind, kEnters);
  // Nothing changing: nothing listed.
  EXPECT_TRUE(CombineStepEvents({EventPair{}, EventPair{}}, c, 0, 10).empty());
}

TEST_F(ElectionalSearchTest, JanuaryAtLondonListsIngressesAndExactSquares) {
  ElectionalRequest aries = LondonJanuary({Line(kInSign, 1, 1)});
  ASSERT_TRUE(SearchTimePeriods(aries));
  EXPECT_FLOAT_EQ(aries.Step, 1.0f);
  const auto& events = ElectionalEvents();
  ASSERT_GE(events.size(), 2u) << ::testing::PrintToString(Rows());
  // The first ingress of the month and its end.
  EXPECT_EQ(ElectionalRowText(events[0], false), "Enters");
  EXPECT_LE(SecondsFrom(events[0], 5, 19, 0, 56), 1.0) << Rows()[0];
  EXPECT_EQ(ElectionalRowText(events[1], false), "  Leaves");
  EXPECT_LE(SecondsFrom(events[1], 7, 22, 11, 16), 1.0) << Rows()[1];
  EXPECT_EQ(TimeText(events[0].Moment).substr(0, 4), "7:00");
  EXPECT_EQ(events[0].Zone.ZoneAbbrev, "GMT");

  ElectionalRequest square = LondonJanuary({Line(kAspectBetween, 1, 4, 7)});
  ASSERT_TRUE(SearchTimePeriods(square));
  std::vector<ElectionalEvent> exact;
  for (const ElectionalEvent& e : ElectionalEvents()) {
    if (e.Kind == kIsExact) exact.push_back(e);
  }
  ASSERT_EQ(exact.size(), 2u) << ::testing::PrintToString(Rows());
  EXPECT_EQ(ElectionalRowText(exact[0], false), "Is Exact");
  EXPECT_EQ(ElectionalCopyText(exact[0]), "[0] Is Exact");
  EXPECT_LE(SecondsFrom(exact[0], 7, 21, 15, 55), 1.0);
  EXPECT_LE(SecondsFrom(exact[1], 21, 4, 33, 36), 1.0);
  EXPECT_FALSE(SearchState().SearchRunning);
}

TEST_F(ElectionalSearchTest, ExactMomentsOfSeveralConditionsAreNumberedOnlyWithoutAnd) {
  ElectionalRequest either = LondonJanuary({Line(kAspectBetween, 1, 4, 7), Line(kAspectBetween, 1, 4, 5, 0)});
  ASSERT_TRUE(SearchTimePeriods(either));
  int numbered = 0;
  for (const ElectionalEvent& e : ElectionalEvents()) {
    if (e.Kind == kIsExact) {
      ++numbered;
      EXPECT_EQ(ElectionalRowText(e, false).front(), '[');
    }
  }
  EXPECT_GE(numbered, 4);
  ElectionalRequest both = LondonJanuary({Line(kAspectBetween, 1, 4, 7), Line(kAspectBetween, 1, 4, 5)});
  ASSERT_TRUE(SearchTimePeriods(both));
  for (const ElectionalEvent& e : ElectionalEvents()) EXPECT_NE(e.Kind, kIsExact);
}

TEST_F(ElectionalSearchTest, AnEndBeforeTheStartListsNothingAndTheStopButtonEndsTheSearch) {
  ElectionalRequest r = LondonJanuary({Line(kInSign, 1, 1)});
  std::swap(r.Start, r.End);
  ASSERT_TRUE(SearchTimePeriods(r));
  EXPECT_TRUE(ElectionalEvents().empty());

  // A stop request made while the window shows the first step ends the walk after it.
  ElectionalWindowHooks hooks;
  int rows = 0;
  hooks.add_row = [&](int) {
    ++rows;
    SearchState().SearchStopRequested = true;
  };
  SetElectionalWindowHooks(hooks);
  SetDate(2025, 12, 31, r.End);
  SetDate(2025, 1, 1, r.Start);
  ASSERT_TRUE(SearchTimePeriods(r));
  EXPECT_LE(rows, 2);
  EXPECT_FALSE(SearchState().SearchStopRequested);
}

TEST_F(ElectionalSearchTest, FullLookFaultOneMatchIsCountedAsMatches) {
  // 5 January holds the Moon's entry into Aries and nothing else of the condition.
  ElectionalRequest r = LondonJanuary({Line(kInSign, 1, 1)});
  SetDate(2025, 1, 5, r.Start);
  SetDate(2025, 1, 6, r.End);
  ElectionalWindowHooks hooks;
  std::string finished;
  hooks.finish = [&](const std::string& status, const std::string&) { finished = status; };
  SetElectionalWindowHooks(hooks);
  ASSERT_TRUE(SearchTimePeriods(r));
  ASSERT_EQ(ElectionalEvents().size(), 1u) << ::testing::PrintToString(Rows());
  EXPECT_EQ(finished, "Finished - 1 matches ");
}

// ---- Criteria files ----

class CriteriaFileTest : public ElectionalSearchTest {};

TEST_F(CriteriaFileTest, ConditionsSurviveAndTakeTheirFixedSize) {
  SearchCriteria c;
  c.Items = {Line(kInSign, 1, 1), Line(kChartData, 1, 0, 0, 0)};
  c.Items[0].Reserved[0] = 7;
  c.Items[0].Reserved[79] = 9;
  c.Items[0].Brackets = 1;
  c.Items[1].Brackets = -1;
  c.Items[1].Negate = true;
  c.Items[1].TextValue = "Zoë";
  c.Items[1].Value = 2.5;
  // The connector is stored as it stands: OR, and the exclusive or of the combination.
  c.Items[0].AndWithPrevious = 0;
  c.Items[1].AndWithPrevious = 1;
  c.AspectSetName = "Harmonics";
  SearchCriteria empty_text;
  empty_text.Items = {Line(kInSign, 1, 1)};
  // Count, one 160-byte condition, the aspect-set name's length and no characters.
  EXPECT_EQ(SearchCriteriaBytes(empty_text).size(), 2 + kStoredCriterionSize + 4);

  QTemporaryDir dir;
  const std::string path = dir.filePath("mine.HYcri").toStdString();
  ASSERT_TRUE(SaveSearchCriteria(c, path));
  SearchCriteria back;
  ASSERT_TRUE(LoadSearchCriteria(back, path));
  EXPECT_EQ(back.Items, c.Items);
  EXPECT_EQ(back.AspectSetName, "Harmonics");
  // A connector the program does not know reads as AND.
  std::string odd = SearchCriteriaBytes(c);
  odd[2 + 4] = 7;
  ASSERT_TRUE(ParseSearchCriteria(odd, back));
  EXPECT_EQ(back.Items[0].AndWithPrevious, -1);

  // Saving a shorter set over it leaves none of the old bytes behind.
  ASSERT_TRUE(SaveSearchCriteria(empty_text, path));
  EXPECT_EQ(ReadWholeFile(path)->size(), SearchCriteriaBytes(empty_text).size());
  // An empty aspect-set name reads as the program's current set.
  ASSERT_TRUE(LoadSearchCriteria(back, path));
  EXPECT_EQ(back.AspectSetName, AspectManager().AspectFile());
  EXPECT_EQ(back.Count(), 1);

  // A count of 0 keeps the conditions in memory.
  SearchCriteria none;
  ASSERT_TRUE(SaveSearchCriteria(none, path));
  ASSERT_TRUE(LoadSearchCriteria(c, path));
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(SearchCriteriaBytes(none).substr(0, 2), std::string(2, '\0'));
}

TEST_F(CriteriaFileTest, DamagedFilesAreRefusedWithAMessageAndTheListStays) {
  SearchCriteria c;
  c.Items = {Line(kInSign, 1, 1)};
  const std::string good = SearchCriteriaBytes(c);
  std::string huge_count = good;
  huge_count[0] = '\x10';
  huge_count[1] = '\x27';  // 10000 conditions in a 166-byte file
  std::string long_text = good;
  long_text[2 + 56] = '\x7f';  // the condition's text length far past the end
  SearchCriteria foreign;
  foreign.AspectSetName = "../../etc/passwd";
  const std::string escaping = SearchCriteriaBytes(foreign);
  QTemporaryDir dir;
  int n = 0;
  for (const std::string& bytes : {huge_count, long_text, good.substr(0, 100), escaping}) {
    const std::string path = dir.filePath(QString("bad%1.HYcri").arg(++n)).toStdString();
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    SearchCriteria kept;
    kept.Items = {Line(kHasShape, 3, 0)};
    kept.AspectSetName = "kept";
    EXPECT_FALSE(LoadSearchCriteria(kept, path)) << n;
    EXPECT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept.Items[0].Kind, kHasShape);
    EXPECT_EQ(kept.AspectSetName, "kept");
  }
  EXPECT_EQ(messages().shown.size(), 4u);
  // A missing file says nothing.
  SearchCriteria kept;
  EXPECT_FALSE(LoadSearchCriteria(kept, dir.filePath("none.HYcri").toStdString()));
  EXPECT_EQ(messages().shown.size(), 4u);
}

}  // namespace
}  // namespace hy
