/*
 * Checks the eclipse search from end to end on small eclipse files written for the test, and the
 * result set on its own. The fixture puts process-wide switches, hooks and the folder override
 * into a known state, and a test that wants the hand-made files calls UseFixture before it
 * searches. Results are mostly compared as short codes such as "S1" or "L2", so one comparison
 * shows both what passed and in what order. The aspect tests replace the hooks with lambdas that
 * log their calls or judge a plain longitude difference. One test reads the built files instead
 * and compares them with the eclipses of 1999.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <string>
#include <vector>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/search/eclipse_file_writer.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_search.h"
#include "halcyra/search/eclipse_set.h"

namespace hy {
namespace {

// The casts match the narrow fields of the record; what is not set here keeps the record's own
// default.
DateTimeRecord Date(int y, int m, int d) {
  DateTimeRecord r;
  r.Year = static_cast<std::int16_t>(y);
  r.Month = static_cast<std::uint8_t>(m);
  r.Day = static_cast<std::uint8_t>(d);
  return r;
}

// Lets both kinds and all their types through. Saros stays 0 and both aspect tests stay off by the
// defaults of the struct, so a test switches on only the filter it is about.
EclipseSearchCriteria Everything(DateTimeRecord from, DateTimeRecord to) {
  EclipseSearchCriteria c;
  c.SolarTypes = {true, true, true, true};
  c.LunarTypes = {true, true, true};
  c.DateFrom = from;
  c.DateTo = to;
  return c;
}

// The switches and hooks live outside the fixture object and outlast a single test, so SetUp gives
// them known values and TearDown undoes them before the base class cleans up.
class EclipseSearchTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    EclipsePhaseTimes() = false;
    // One test raises this flag; lowering it here keeps the tests independent of their order.
    StopEclipseSearch() = false;
    SetEclipseAspectHooks({});
  }
  void TearDown() override {
    // Hooks installed by a test capture its local variables by reference, so they must be gone
    // before a later search could call them.
    SetEclipseAspectHooks({});
    SetEclipseFolderOverride("");
    EclipsePhaseTimes() = true;
    CalcTest::TearDown();
  }
  // 2000-01-01 is day 2451544 (its 0 h UT is JD 2451544.5).
  void UseFixture() {
    std::vector<SolarEclipseRecord> solar;
    std::vector<LunarEclipseRecord> lunar;
    // The moment is given as day number and hour: day 2451604 with hour 6 is 60 days after 1
    // January 2000, that is 1 March at 6 h UT.
    auto solar_at = [&](int day, int hour, int type, int saros) {
      SolarEclipseRecord r;
      r.Day = day;
      r.Hour = static_cast<std::uint8_t>(hour);
      r.TypeCode = static_cast<std::uint8_t>(type);
      // The field holds ten times the series plus a remainder: 145 is stored as 1453, and integer
      // division by ten must give 145 back.
      r.SarosTimesTen = static_cast<std::int16_t>(saros * 10 + 3);
      // In seconds; column 11 shows it as "2:05".
      r.Duration = 125;
      solar.push_back(r);
    };
    auto lunar_at = [&](int day, int hour, int type, int saros) {
      LunarEclipseRecord r;
      r.Day = day;
      r.Hour = static_cast<std::uint8_t>(hour);
      r.TypeCode = static_cast<std::uint8_t>(type);
      // Lunar records are written without a remainder, so 124 becomes 1240.
      r.SarosTimesTen = static_cast<std::int16_t>(saros * 10);
      lunar.push_back(r);
    };
    solar_at(2451544, 0, 2, 145);   // exactly 0 h UT of 1 Jan 2000
    solar_at(2451574, 12, 0, 150);
    solar_at(2451604, 6, 1, 145);   // at the same moment as a lunar eclipse
    solar_at(2451634, 6, 3, 140);   // the last solar record
    lunar_at(2451559, 3, 0, 124);
    lunar_at(2451604, 6, 2, 129);
    lunar_at(2451650, 9, 1, 145);   // the last lunar record
    std::string error;
    // ASSERT_TRUE may only stand in a function returning void, and it leaves this helper at once,
    // so the folder override is set only when both files were written.
    ASSERT_TRUE(WriteSolarEclipseFile(home() + kSolarEclipseFileName, solar, error)) << error;
    ASSERT_TRUE(WriteLunarEclipseFile(home() + kLunarEclipseFileName, lunar, error)) << error;
    SetEclipseFolderOverride(home());
  }
  // Codes an entry as the first letter of its kind text plus its record number, counted from 1
  // within its own file: "L2" is the second lunar record.
  static std::vector<std::string> Kinds(const EclipseSet& set) {
    std::vector<std::string> out;
    for (int i = 1; i <= set.Count(); ++i)
      out.push_back(set.Eclipse(i).TextDataIn(1, false).substr(0, 1) + std::to_string(set.Eclipse(i).Record()));
    return out;
  }
};

TEST_F(EclipseSearchTest, WalksBothFilesInTimeOrderWithinThePeriod) {
  UseFixture();
  EclipseSet set;
  std::vector<int> percents;
  std::vector<std::string> dates;
  EclipseSearchProgress progress;
  // Called once for each eclipse read in the period, which gives the seven values expected below.
  progress.SetValue = [&](int p) { percents.push_back(p); };
  progress.SetDate = [&](const std::string& d) { dates.push_back(d); };
  RunEclipseSearch(Everything(Date(2000, 1, 1), Date(2001, 1, 1)), set, progress);
  // Solar first at equal moments; the eclipse at 0 h of the first day and the last of each file are in.
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1", "L1", "S2", "S3", "L2", "S4", "L3"}));
  EXPECT_EQ(set.Eclipse(1).Saros(), 145) << "the series is the field divided by ten";
  // 125 seconds are two minutes and five seconds, with the seconds padded to two digits.
  EXPECT_EQ(set.Eclipse(1).TextDataIn(11, false), "2:05");
  EXPECT_EQ(percents.size(), 7u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_FALSE(dates.empty());

  // The end day's 0 h is excluded; From equal to To finds nothing (and divides by nothing).
  RunEclipseSearch(Everything(Date(2000, 1, 1), Date(2000, 3, 1)), set, progress);
  // The period ends at 0 h of 1 March, so S3 and L2 at 6 h that day are out, while S2 of 31
  // January is still in.
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1", "L1", "S2"}));
  RunEclipseSearch(Everything(Date(2000, 1, 1), Date(2000, 1, 1)), set, progress);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(EclipseSearchTest, FiltersByTypeAndSaros) {
  UseFixture();
  EclipseSet set;
  int reads = 0;
  EclipseSearchProgress progress;
  progress.SetValue = [&](int) { ++reads; };
  EclipseSearchCriteria c = Everything(Date(2000, 1, 1), Date(2001, 1, 1));
  // With no solar type wanted, only the lunar records can pass.
  c.SolarTypes = {false, false, false, false};
  RunEclipseSearch(c, set, progress);
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"L1", "L2", "L3"}));
  EXPECT_EQ(reads, 7) << "solar eclipses are read and counted even when none is kept";

  c = Everything(Date(2000, 1, 1), Date(2001, 1, 1));
  // The series filter covers both kinds: S1 and S3 carry 1453, L3 carries 1450, and all three give
  // 145.
  c.Saros = 145;
  RunEclipseSearch(c, set, progress);
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1", "S3", "L3"}));
  // Switches off partial lunar eclipses. L3 is of that type, so it drops out although its series
  // fits: an eclipse has to pass both filters.
  c.LunarTypes = {true, false, true};
  RunEclipseSearch(c, set, progress);
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1", "S3"}));
}

TEST_F(EclipseSearchTest, AspectTestsUseTheTemporaryAspectSetAndStopKeepsWhatWasFound) {
  UseFixture();
  std::vector<std::string> calls;
  EclipseAspectHooks hooks;
  // Logs the name as the search passes it on, which lets the test check both the trimming and the
  // order of the calls.
  hooks.SetTempAspects = [&](const std::string& name) {
    calls.push_back("temp " + name);
    return true;
  };
  hooks.ResetAspectFile = [&] { calls.push_back("reset"); };
  // Conjunction within 2 degrees only.
  hooks.FindAspect = [](int slot_a, int slot_b, int point_a, int point_b, float& orb) {
    // The remainder folds the difference into -180 to 180 degrees, so 359 against 1 gives -2 and
    // not 358.
    orb = static_cast<float>(std::remainder(ChartTable(slot_a).Longitude[point_a] - ChartTable(slot_b).Longitude[point_b], 360.0));
    return std::fabs(orb) <= 2 ? 1 : 0;
  };
  SetEclipseAspectHooks(hooks);
  EclipseSet set;
  EclipseSearchCriteria c = Everything(Date(2000, 1, 1), Date(2001, 1, 1));
  c.UseFixed = true;
  // Trailing blanks and a zero character must be cut off before the name reaches the hook, which
  // is expected to see just "standard".
  c.Aspects = std::string("standard  ") + '\0';
  // The Sun stands near 280 degrees on 1 Jan 2000.
  c.FixedPos = 281.0f;
  RunEclipseSearch(c, set, {});
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1"}));
  ASSERT_EQ(set.Eclipse(1).AspectCount(), 1);
  // Point 0 stands for the fixed longitude, since the points of a chart count from 1.
  EXPECT_EQ(set.Eclipse(1).AspectPoint(1), 0);
  // The hook returns a signed orb, here about -1 or 1, and the entry keeps its absolute value.
  EXPECT_NEAR(set.Eclipse(1).AspectOrb(1), std::fabs(set.Eclipse(1).Position() - 281.0), 1e-3);
  EXPECT_EQ(calls, (std::vector<std::string>{"temp standard", "reset"}));

  // A stop after the second eclipse read keeps the first and puts the aspect set back.
  calls.clear();
  int steps = 0;
  EclipseSearchProgress progress;
  // The flag goes up in the third call, when S1 and L1 have already been kept.
  progress.ProcessEvents = [&] {
    if (++steps == 3) StopEclipseSearch() = true;
  };
  c.UseFixed = false;
  c.UseRadix = true;  // no radix chart chosen: every eclipse passes
  RunEclipseSearch(c, set, progress);
  EXPECT_EQ(Kinds(set), (std::vector<std::string>{"S1", "L1"}));
  // The aspect set must be put back after a stopped search as well as after a completed one.
  EXPECT_EQ(calls.back(), "reset");
}

TEST_F(EclipseSearchTest, NamesThatAreNotPlainFileNamesAreNeverJoinedToTheirFolders) {
  UseFixture();
  std::vector<std::string> calls;
  EclipseAspectHooks hooks;
  hooks.SetTempAspects = [&](const std::string& name) {
    calls.push_back(name);
    return true;
  };
  // Reports an exact aspect for whatever it is asked, so this hook never rejects an eclipse.
  hooks.FindAspect = [](int, int, int, int, float& orb) {
    orb = 0;
    return 1;
  };
  SetEclipseAspectHooks(hooks);
  EclipseSet set;
  EclipseSearchCriteria c = Everything(Date(2000, 1, 1), Date(2001, 1, 1));
  c.UseRadix = true;
  // Parent folders and both kinds of path separator are tried, for the aspect set and the point
  // selection alike.
  for (const char* name : {"../outside", "..", "a/b", "..\\x"}) {
    c.Aspects = name;
    c.Points = name;
    messages().shown.clear();
    RunEclipseSearch(c, set, {});
    EXPECT_TRUE(calls.empty()) << name;
    EXPECT_TRUE(messages().shown.empty()) << name << ": no point file was opened";
  }
  // Only the aspect name changes; Points keeps the last name of the loop. The log was never
  // cleared, so its single entry also shows that the loop added nothing.
  c.Aspects = "standard";
  RunEclipseSearch(c, set, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"standard"}));
}

// The 1999 eclipses as published: 31 Jan penumbral lunar, 16 Feb annular solar, 28 Jul partial
// lunar, 11 Aug total solar (Saros 145).
TEST_F(EclipseSearchTest, FindsThe1999EclipsesInTheBuiltFiles) {
  SetEclipseFolderOverride(HY_BUILT_ECLIPSE_DIR);
  EclipseSet set;
  // The end day is excluded, so the period covers exactly the year 1999.
  RunEclipseSearch(Everything(Date(1999, 1, 1), Date(2000, 1, 1)), set, {});
  ASSERT_EQ(set.Count(), 4);
  const char* types[] = {"Appulse", "Annular", "Partial", "Total"};
  const char* dates[] = {"31 Jan 1999", "16 Feb 1999", "28 Jul 1999", "11 Aug 1999"};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(set.Eclipse(i).TextDataIn(2, false), types[i - 1]);
    EXPECT_EQ(set.Eclipse(i).TextDataIn(3, false), dates[i - 1]);
  }
  EXPECT_EQ(set.Eclipse(4).TextDataIn(6, false), "145");
  EXPECT_EQ(set.Eclipse(4).TextDataIn(7, false), "1 North");
  // 143 seconds of totality.
  EXPECT_EQ(set.Eclipse(4).TextDataIn(11, false), "2:23");
  // Leo begins at 120 degrees, so 18 Leo 21 is 138 degrees 21 minutes, or 138.35; the tolerance of
  // 0.05 degrees is 3 arc minutes.
  EXPECT_NEAR(set.Eclipse(4).Position(), 138.0 + 21.0 / 60, 0.05) << "the Sun at 18 Leo 21";
}

TEST_F(EclipseSearchTest, EclipseSetSortsSelectsAndWritesColumns) {
  EclipseSet set;
  set.AddSolarEclipse(1, 2451000.0, 2, 145, 0.5f, 1.02f, 10.0, 59);
  set.AddLunarEclipse(1, 2451001.0, 1, 124, -0.3f, 0.1234f, 2.0f, 20.0, 3600, 100);
  set.AddSolarEclipse(2, 2451002.0, 0, 150, 1.2f, 0.95f, 5.0, 0);
  set.AddLunarEclipse(2, 2451003.0, 0, 129, 0.9f, 9.5f, 10.5f, 1.0, 0, 0);
  auto records = [&set] {
    std::string out;
    for (int i = 1; i <= set.Count(); ++i) out += set.Eclipse(i).TextDataIn(1, false).substr(0, 1) + std::to_string(set.Eclipse(i).Record());
    return out;
  };
  set.SetSelected(3, true);
  // Selecting a selected entry again must not count it twice.
  set.SetSelected(3, true);
  EXPECT_EQ(set.NumberSelected(), 1);
  set.SetSelected(4, true);
  // With two entries selected there is no single selection; dropping one of them below must find
  // the remaining entry 3 again.
  EXPECT_EQ(set.SingleSelection(), 0);
  set.SetSelected(4, false);
  EXPECT_EQ(set.SingleSelection(), 3);

  set.SortBy(1);
  EXPECT_EQ(records(), "L1L2S1S2") << "lunar first, each kind in its order";
  EXPECT_EQ(set.SelectedEclipse()->Record(), 2) << "the selection moves with its entry";
  set.SortBy(2);
  // The key is kind times ten plus type: 10 and 12 for the solar entries, 20 and 21 for the lunar
  // ones.
  EXPECT_EQ(records(), "S2S1L2L1");
  set.SortBy(9);
  EXPECT_EQ(records(), "L1L2S2S1") << "magnitudes compare as text: 0.1234 < 9.5, 0.95 < 1.02";
  set.SortBy(5);
  EXPECT_EQ(records(), "L2S2S1L1");

  // The sort by position (1, 5, 10, 20 degrees) has left S1 third and L1 fourth, so the column
  // checks below read one solar and one lunar entry.
  EXPECT_EQ(set.Eclipse(3).TextDataIn(11, false), "0:59");
  // Minutes are not folded into hours: 3600 seconds stay "60:00".
  EXPECT_EQ(set.Eclipse(4).TextDataIn(12, false), "60:00");
  EXPECT_EQ(set.Eclipse(4).TextDataIn(13, false), "1:40");
  EXPECT_EQ(set.Eclipse(4).TextDataIn(7, false), "");
  EXPECT_EQ(set.Eclipse(4).TextDataIn(11, false), "");
  for (int c : {10, 12, 13}) EXPECT_EQ(set.Eclipse(3).TextDataIn(c, false), "") << c;
  EXPECT_EQ(set.Eclipse(3).TextDataIn(0, false), "");
  EXPECT_EQ(set.Eclipse(3).TextDataIn(14, false), "");
  EXPECT_EQ(set.GetSelectedEclipses().size(), 1u);
  set.Clear();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.SortKey(), 0);
  EXPECT_TRUE(set.GetSelectedEclipses().empty());
}

}  // namespace
}  // namespace hy
