/*
 * Pins down the chart wording, the type predicates, the calculated-charts list and new-file
 * creation by comparing results with literal texts and row numbers. Much of the code under test
 * works on process-wide state (chart table, list, point names, view callbacks, superimposition),
 * so the fixture resets that state before and after a test. A typical case fills a slot through
 * Chart() or sets up a bare ChartRecord, calls one function and compares the result. The list
 * tests also register callbacks that log what the list windows would be told, which shows the
 * order of notifications as well as the final rows.
 */
#include "halcyra/calc/chart_descriptions.h"

#include <gtest/gtest.h>

#include <QDate>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartDescriptionsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    SetChartListViews({});
  }
  void TearDown() override {
    // The views go first: callbacks registered by a test hold references to locals of its body,
    // which has already returned here, so the resets below must not be able to reach them.
    SetChartListViews({});
    SetSignRulerSource({});
    // Superimposition() hands out the shared settings by reference, so assigning a default value
    // puts Mode back to 0 for the next test.
    Superimposition() = {};
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    TempHomeTest::TearDown();
  }
  // Sets only the id, type, method and name; other fields keep what the slot already held. Slot
  // and id are separate numbers: the list stores ids, while the functions under test mostly take
  // slots. The returned reference lets a test fill in further fields in the same statement.
  ChartSlot& Chart(int slot, int id, int type, int method, const std::string& name) {
    ChartSlot& s = ChartTable(slot);
    s.ChartId = static_cast<std::int16_t>(id);
    s.Record.ChartType = static_cast<std::uint8_t>(type);
    s.Record.Method = static_cast<std::uint8_t>(method);
    s.Record.Details.Name = name;
    return s;
  }
};

TEST_F(ChartDescriptionsTest, ListTextOfACombinedChartUsesBothSurnames) {
  // Type 5 with method 2 is a combined chart, so the list name joins the last word of the chart's
  // own name with that of the base name: "John Smith" and "Mary Jones" give "Smith/Jones".
  Chart(3, 12, 5, 2, "John Smith").Record.BaseDetails.Name = "Mary Jones";
  std::string list, combo;
  ChartListText(3, list, combo);
  EXPECT_EQ(list, "Composite\t12 Smith/Jones");
  EXPECT_EQ(combo, "Composite 12 Smith/Jones");

  // For a natal type the event type picks the kind word, and the blanks around the name are
  // trimmed off.
  Chart(4, 7, 1, 1, "  Ann Lee  ").Record.EventType = EventType::kFemale;
  ChartListText(4, list, combo);
  EXPECT_EQ(list, "Female\t7 Ann Lee");
}

TEST_F(ChartDescriptionsTest, ListFullWithUserPointsRefusesAndLeavesTheList) {
  int appended = 0;
  SetChartListViews({[&](int, const std::string&, const std::string&) { ++appended; }, {}, {}});
  Chart(1, 1, 1, 1, "A");
  // The same chart is added again and again: adding does not look for an existing row, so each
  // call returns the next row number.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(AddChartToList(1, false), i + 1);
  EXPECT_EQ(appended, 100);

  // Without user-defined points there is no limit.
  EXPECT_EQ(AddChartToList(1, false), 101);
  // Takes row 101 out of the data directly, which brings the list back to exactly 100 without any
  // remove notification.
  ChartList().ListChartIds.pop_back();

  // One user-defined point is enough to switch the limit on; with 100 rows listed, the next add
  // returns 0.
  SetUserPointCount(1);
  EXPECT_EQ(AddChartToList(1, false), 0);
  EXPECT_TRUE(ChartList().ChartListFull);
  EXPECT_EQ(ChartList().NumListCharts(), 100);
  // 100 rows from the loop plus the one added without a limit; the refused add reached no view.
  EXPECT_EQ(appended, 101);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Maximum Calculated Charts Reached");
  EXPECT_EQ(messages().shown[0].style, kMbIconExclamation);
  EXPECT_EQ(messages().beeps, 0);  // the box comes up without the message beep
  // Chart 1 does have rows here, so the 0 comes from the full list and not from a missing row.
  EXPECT_EQ(AddChartToList(1, true), 0);  // an update is refused too
}

TEST_F(ChartDescriptionsTest, UpdateRewritesTheChartsRowAndRemoveClosesTheGap) {
  std::vector<std::string> calls;
  // The initializers follow the member order of ChartListViews: append, replace, remove, record
  // step. Swapping two of the same signature would compile and mislabel the log.
  SetChartListViews({[&](int row, const std::string& t, const std::string&) { calls.push_back("add " + std::to_string(row) + " " + t); },
                     [&](int row, const std::string& t, const std::string&) { calls.push_back("set " + std::to_string(row) + " " + t); },
                     [&](int row) { calls.push_back("del " + std::to_string(row)); },
                     [&](int id) { calls.push_back("task step: delete chart " + std::to_string(id)); }});
  Chart(1, 1, 1, 1, "A");
  Chart(2, 2, 1, 1, "B");
  Chart(3, 3, 1, 1, "C");
  for (int s = 1; s <= 3; ++s) AddChartToList(s, false);
  // Changing the slot does not touch the listed text; the update call below makes the row follow.
  ChartTable(2).Record.Details.Name = "Bee";
  EXPECT_EQ(AddChartToList(2, true), 2);
  EXPECT_EQ(calls.back(), "set 2 Natal\t2 Bee");

  RemoveChartFromList(1);
  EXPECT_EQ(ChartList().ListChartIds, (std::vector<std::int16_t>{2, 3}));
  ASSERT_GE(calls.size(), 2u);
  // The delete step is recorded before the view drops its row, and it names the chart id, not the
  // row.
  EXPECT_EQ(calls[calls.size() - 2], "task step: delete chart 1");
  EXPECT_EQ(calls.back(), "del 1");
  // Two rows are left, so 0 and 3 lie just outside 1..2 on either side.
  RemoveChartFromList(0);
  RemoveChartFromList(3);
  EXPECT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_EQ(ChartListRowOf(3), 2);
  EXPECT_EQ(ChartListRowOf(1), 0);
}

TEST_F(ChartDescriptionsTest, ColumnTexts) {
  ChartSlot& s = Chart(5, 42, 1, 1, "Ann Lee");
  s.Record.Details.Place = " Leeds ";
  s.Record.Coordinates = CoordinateCode::kGeocentric;
  s.Record.Zodiac = ZodiacCode::kLahiri;
  s.Record.HouseSystem = HouseSystemCode::kPlacidus;
  s.FileName = "/home/u/charts/family.HYcht";
  // A birth date 30 years before tomorrow puts the next birthday one day ahead, whatever day the
  // test runs.
  const QDate tomorrow = QDate::currentDate().addDays(1);
  s.Record.Details.Moment = {static_cast<std::int16_t>(tomorrow.year() - 30), static_cast<std::uint8_t>(tomorrow.month()),
                             static_cast<std::uint8_t>(tomorrow.day()), 12, 0, 0};
  ChartNames(5) = "a comment";
  EXPECT_EQ(ChartColumnText(0, 5), "Natal");
  EXPECT_EQ(ChartColumnText(1, 5), "Ann Lee");
  EXPECT_EQ(ChartColumnText(5, 5), "Leeds");
  EXPECT_EQ(ChartColumnText(10, 5), "Lahiri");
  EXPECT_EQ(ChartColumnText(11, 5), "Placidus");
  EXPECT_EQ(ChartColumnText(13, 5), "family.HYcht");
  EXPECT_EQ(ChartColumnText(15, 5), "42");
  // With tomorrow on 29 February the birth year is no leap year (2028 - 30 = 1998), so the stored
  // date would not exist and the check is left out.
  if (!(tomorrow.month() == 2 && tomorrow.day() == 29)) EXPECT_EQ(ChartColumnText(16, 5), "1");
  EXPECT_EQ(ChartColumnText(17, 5), "a comment");
  EXPECT_EQ(ChartColumnText(99, 5), "");
  EXPECT_EQ(ChartColumnHeader(16), "Days to B'day");
  EXPECT_EQ(ChartColumnDefaultWidth(14), 200);
}

TEST_F(ChartDescriptionsTest, ChartKindNames) {
  struct Case {
    int type, method, event;
    const char* text;
  };
  // Types 0 and 99 both fall back to "Natal". Within type 5, methods 15 and 37 have words of their
  // own, while method 2 gives "Composite".
  for (const Case& c : {Case{1, 1, 0, "Natal"}, Case{1, 1, 4, "Horary"}, Case{0, 0, 0, "Natal"},
                        Case{13, 5, 0, "Progressed"}, Case{5, 15, 0, "Davison"}, Case{5, 37, 0, "Coalescent"},
                        Case{5, 2, 0, "Composite"}, Case{6, 75, 0, "Analogue"}, Case{6, 38, 0, "Harmonic"},
                        Case{7, 13, 0, "Contrascia"}, Case{17, 1, 0, "Transits"}, Case{99, 1, 0, "Natal"}}) {
    EXPECT_EQ(ChartKindName(c.type, c.method, c.event), c.text) << c.type << "/" << c.method;
  }
}

TEST_F(ChartDescriptionsTest, ChartTypeTexts) {
  ChartRecord r;
  EXPECT_EQ(ChartTypeText(r), "");
  struct Case {
    int type, method, p1, p2, p3, harmonic;
    double rate;
    const char* text;
  };
  // Columns are type, method, the three type parameters, harmonic and rate. A directed rate of 1.0
  // is left unsaid while 2.5 appends "x2.5"; for a harmonic chart 5 becomes the ordinal "5th" but
  // 2.5 stays a plain number.
  const Case cases[] = {
      {1, 1, 0, 0, 0, 0, 0, "Natal Chart"},
      {2, 2, 1, 0, 0, 0, 0, "Sec.Prog. Bija SA in RA"},
      {2, 5, 1, 0, 0, 0, 0, "Sec.Prog. Q1 Mean Quotidian"},
      {3, 8, 0, 0, 0, 0, 1.0, "Directed - Solar Arc"},
      {3, 8, 0, 0, 0, 0, 2.5, "Directed - Solar Arc x2.5"},
      {4, 5, 0, 0, 0, 0, 0, "Solar Return"},
      {4, 5, 0, 0, 0, 4, 0, "4th Harm. Solar Return"},
      {4, 7, 0, 3, 1, 0, 0, "Sun/Moon Phase Return"},
      {5, 15, 0, 0, 0, 0, 0, "Relationship - Davison"},
      {5, 2, 0, 0, 0, 0, 0, "Composite - Midpoints"},
      {6, 38, 0, 3, 1, 0, 0, "Sun-Moon Arc Transform"},
      {6, 1, 0, 0, 0, 0, 5, "5th Harmonic Chart"},
      {6, 1, 0, 0, 0, 0, 2.5, "2.5 Harmonic Chart"},
      {6, 72, 0, 0, 0, 0, 0, "Z-Analogue Latitude"},
      {7, 13, 0, 0, 0, 0, 0, "Contrascia - 0\u00b0 Ari"},
      {13, 3, 0, 0, 0, 0, 1.5, "Prog 1.5 Naibod in Long"},
      {14, 43, 0, 0, 0, 0, 0, "Relocated"},
  };
  // One record serves all cases, so each pass must overwrite every field the table covers, or a
  // value would leak into the next text.
  for (const Case& c : cases) {
    r.ChartType = static_cast<std::uint8_t>(c.type);
    r.Method = static_cast<std::uint8_t>(c.method);
    r.TypeParam1 = static_cast<std::uint8_t>(c.p1);
    r.TypeParam2 = static_cast<std::uint8_t>(c.p2);
    r.TypeParam3 = static_cast<std::uint8_t>(c.p3);
    r.Harmonic = static_cast<std::uint8_t>(c.harmonic);
    r.Rate = c.rate;
    EXPECT_EQ(ChartTypeText(r), c.text) << c.type << "/" << c.method;
  }
  r.ChartType = 3;
  r.Method = 11;
  r.Rate = 1.0;
  EXPECT_TRUE(ChartTypeText(r).ends_with("/yr"));
}

TEST_F(ChartDescriptionsTest, ChartTypeDescriptions) {
  // The single point code packs two points: 301 is 3 * 100 + 1, Sun and Moon, while a plain 3
  // names the Sun alone.
  EXPECT_EQ(ChartTypeDescription("2nd", 4, 7, 301), "2nd Sun/Moon Phase Return");
  EXPECT_EQ(ChartTypeDescription("", 4, 7, 3), "Sun Return");
  EXPECT_EQ(ChartTypeDescription("", 4, 6, 0), "Lunar Return");
  EXPECT_EQ(ChartTypeDescription("", 10, 9, 0), "Lun Eclipse");
  EXPECT_EQ(ChartTypeDescription("", 10, 1, 0), "Lun.Phase");
  EXPECT_EQ(ChartTypeDescription("", 11, 4, 0), "Tert.Prog. Naibod in RA");
  EXPECT_EQ(ChartTypeDescription("", 6, 38, 0), "Harmonic Arc Transform");
  // Type 0 reads as a natal chart here, whereas ChartTypeText gives "" for it.
  EXPECT_EQ(ChartTypeDescription("", 0, 0, 0), "Natal Chart");
}

TEST_F(ChartDescriptionsTest, ModifierRateAndSuperimposeTexts) {
  ChartRecord r;
  r.Options = ChartOption::kConverse | ChartOption::kPrecessionCorrected;
  EXPECT_EQ(ChartModifierText(r), "Converse Precession Corrected");
  // The rate is in seconds and the unit grows with it: 90 / 60 = 1.5 is shown as 2 mins, 7200 /
  // 3600 as 2.0 hrs.
  for (auto [rate, text] : {std::pair{30.0, "(\u00b130 secs)"}, {90.0, "(\u00b12 mins)"},
                            {7200.0, "(\u00b12.0 hrs)"}, {0.0, ""}}) {
    ChartTable(1).Record.Rate = rate;
    EXPECT_EQ(ChartRateText(1), text) << rate;
  }
  EXPECT_EQ(SuperimposeText(), "");
  // The second point is named first: FirstPoint 3 (Sun) and SecondPoint 1 (Moon) read "Mon to
  // Sun". Equal points, as in the next case, give one name.
  Superimposition() = {2, 3, 1};
  EXPECT_EQ(SuperimposeText(), "Superimposed Mon to Sun by Position");
  Superimposition() = {1, 22, 22};
  EXPECT_EQ(SuperimposeText(), "Superimposed Asc by Sign");
}

TEST_F(ChartDescriptionsTest, Predicates) {
  EXPECT_FALSE(IsSavableChartType(5, 14));
  EXPECT_FALSE(IsSavableChartType(5, 3));
  EXPECT_TRUE(IsSavableChartType(5, 2));
  EXPECT_FALSE(IsMomentChart(4, 44));
  EXPECT_TRUE(IsMomentChart(4, 1));
  EXPECT_TRUE(IsMomentChart(5, 15));
  EXPECT_FALSE(IsMomentChart(17, 1));
  Chart(1, 1, 5, 14, "x");
  EXPECT_FALSE(CanSaveChart(1, false));
  Chart(2, 2, 1, 1, "x");
  EXPECT_TRUE(CanSaveChart(2, false));
  EXPECT_FALSE(CanSaveChart(2, true));
}

TEST_F(ChartDescriptionsTest, InterpretationKinds) {
  Chart(1, 1, 1, 1, "Natal person");
  Chart(2, 2, 17, 1, "Transits for today");
  Chart(3, 3, 2, 1, "Progressed");
  Chart(4, 4, 3, 8, "Directed");
  Chart(5, 5, 1, 1, "Other person");
  // All four are passed by reference and may come back swapped, so they are set again where a case
  // depends on their order.
  int a = 1, b = 1, oa = 10, ob = 20;
  EXPECT_EQ(GetInterpretationKind(a, b, oa, ob), 1);

  a = 1, b = 2;
  EXPECT_EQ(GetInterpretationKind(a, b, oa, ob), 7);
  // The transits chart is moved into slot_a, and the companion values move with it, so oa now
  // holds the 20 that belonged to b.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(oa, 20);

  a = 1, b = 3, oa = 10, ob = 20;
  EXPECT_EQ(GetInterpretationKind(a, b, oa, ob), 8);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(oa, 20);

  a = 4, b = 1;
  EXPECT_EQ(GetInterpretationKind(a, b, oa, ob), 9);
  a = 1, b = 5;
  EXPECT_EQ(GetInterpretationKind(a, b, oa, ob), 6);
}

TEST_F(ChartDescriptionsTest, HousesRuledByPointWithAnInterceptedSign) {
  // Cusps 1..12 at 15 deg of Aries..Pisces, except that house 3 spans Gemini to Leo, so Cancer
  // is intercepted in it.
  ChartSlot& s = ChartTable(1);
  for (int h = 1; h <= 12; ++h) s.Cusps[h] = (h - 1) * 30 + 15;
  // Moves cusp 4 from 105 to 125, so house 3 runs from 75 to 125 and holds all of 90..120 with no
  // cusp in it.
  s.Cusps[4] = 125;  // Leo
  // 99 matches neither point asked for below, so the other signs add no houses.
  SetSignRulerSource([](int sign, int) { return sign == 4 ? 1 : sign == 5 ? 3 : 99; });  // Cancer Moon, Leo Sun
  std::vector<int> houses;
  int intercept = -1;
  HousesRuledByPoint(1, 1, houses, intercept, 1);
  EXPECT_TRUE(houses.empty());
  EXPECT_EQ(intercept, 3);
  HousesRuledByPoint(1, 3, houses, intercept, 1);
  // Cusps 4 (125) and 5 (135) both fall in 120..150, so one sign yields two houses.
  EXPECT_EQ(houses, (std::vector<int>{4, 5}));
  // The 3 left by the first call is overwritten, so callers need not clear it.
  EXPECT_EQ(intercept, 0);
}

TEST_F(ChartDescriptionsTest, CreateNewChartFileChoosesFormatAndName) {
  std::vector<std::string> created;
  SetChartFileCreator([&](const std::string& name, int format, const std::string& description) {
    created.push_back(name + " " + std::to_string(format) + " " + description);
    return true;
  });
  EXPECT_TRUE(CreateNewChartFile("/u/charts/family.cht", ".cht"));
  EXPECT_TRUE(CreateNewChartFile("/u/charts/old.dat", ".dat"));
  // Besides testing the unset case, this drops the lambda that refers to `created`; the fixture
  // does not clear the creator.
  SetChartFileCreator({});
  EXPECT_FALSE(CreateNewChartFile("/u/charts/none.cht", ".cht"));
  EXPECT_EQ(created, (std::vector<std::string>{"/u/charts/family.HYcht 3 New Chart File",
                                               "/u/charts/old.dat 0 New Chart File"}));
}

}  // namespace
}  // namespace hy
