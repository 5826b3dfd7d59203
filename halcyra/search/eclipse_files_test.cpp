/*
 * Checks the eclipse file reader against three sources: the list the swetest program prints,
 * published circumstances of single eclipses, and small files the tests write themselves. A test
 * that reads files first points the reader at a folder, then looks eclipses up by date or record
 * number and compares times, types and numbers. That folder and the phase times switch are
 * program-wide state, so the fixture sets both before a test and resets them after it. The
 * comparison with swetest runs the command through a shell and needs its ephemeris files at the
 * path given there.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/search/eclipse_file_writer.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_services.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// Julian day of a date and a decimal hour UT. The Gregorian calendar is used for early years too,
// so dates before 1582 are proleptic.
double Jd(int y, int m, int d, double h = 0) { return swe::JulDay(y, m, d, h, SE_GREG_CAL); }

// Gives each test the same start: no folder override and tabulated times. Tests then choose the
// built files or a pair of their own.
class EclipseFilesTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    // With the switch off, a record's date is the maximum stored in it, which is what swetest and
    // the published times can be compared with. With it on, the same record would give the new or
    // full moon, some minutes away.
    EclipsePhaseTimes() = false;
    SetEclipseFolderOverride("");
  }
  void TearDown() override {
    // Both settings outlive the test object. A folder left set here would send later tests in the
    // same process to this test's files.
    SetEclipseFolderOverride("");
    EclipsePhaseTimes() = true;
    CalcTest::TearDown();
  }
  // The files the build made.
  void UseBuiltFiles() { SetEclipseFolderOverride(HY_BUILT_ECLIPSE_DIR); }
  // A small pair of files in the temporary home.
  void UseFixture(const std::vector<SolarEclipseRecord>& solar, const std::vector<LunarEclipseRecord>& lunar) {
    // A failed assertion here leaves only this helper, not the test that called it, so the test
    // would run on without the override set below.
    std::string error;
    // The file name is joined directly to the folder, so home() has to end in a separator.
    ASSERT_TRUE(WriteSolarEclipseFile(home() + kSolarEclipseFileName, solar, error)) << error;
    ASSERT_TRUE(WriteLunarEclipseFile(home() + kLunarEclipseFileName, lunar, error)) << error;
    SetEclipseFolderOverride(home());
  }
};

// Builds a record with only its moment and type set; the other fields keep their zero defaults.
// The record type cannot be deduced from the arguments, so callers have to name it.
template <typename Record>
Record At(std::int32_t day, int hour, int minute, int type = 0) {
  Record r;
  r.Day = day;
  r.Hour = static_cast<std::uint8_t>(hour);
  r.Minute = static_cast<std::uint8_t>(minute);
  r.TypeCode = static_cast<std::uint8_t>(type);
  return r;
}

// One line of swetest's list, with the type already turned into the code the eclipse files use.
struct SwetestEclipse {
  double jd = 0;
  bool timed = true;  // swetest prints a few grazing eclipses at Julian day 0
  int type = 0;
  int saros = 0;
};

// swetest's own list of eclipses: "total solar\t11.08.1999\t  11: 3: 5.9\t... saros 145/21 ...".
std::vector<SwetestEclipse> RunSwetest(const std::string& option, int count) {
  const std::string command = "swetest -edir/usr/share/libswe/ephe " + option + " -b1.1.1900 -n" +
                              std::to_string(count) + " 2>/dev/null";
  std::vector<SwetestEclipse> out;
  // The shell starts even when swetest is missing, and its error text is discarded. The result is
  // then an empty list, which the caller has to catch by checking the count.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  // Groups: 1 type, 2 to 4 day, month and year, 5 to 7 hour, minute and decimal seconds, 8 the
  // Saros series before the slash. The year and the series may be negative.
  const std::regex line(
      R"(^(total|ann-tot|annular|partial|penumb\.)\s.*?(\d+)\.(\d+)\.(-?\d+)\S*\s+(\d+):\s*(\d+):\s*([\d.]+).*saros (-?\d+)/)");
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::cmatch m;
    // Lines that do not open with an eclipse type or lack a series, such as headings and further
    // details, are passed over.
    if (!std::regex_search(buffer, m, line)) continue;
    SwetestEclipse e;
    const std::string kind = m[1];
    // "total" and "partial" stand for different codes in the two lists: total is 2 in both, but
    // partial is 1 for the Moon and 0 for the Sun.
    const bool lunar = option == "-lunecl";
    if (lunar) {
      e.type = kind == "total" ? 2 : kind == "partial" ? 1 : 0;
    } else {
      e.type = kind == "ann-tot" ? 3 : kind == "total" ? 2 : kind == "annular" ? 1 : 0;
    }
    // The time becomes decimal hours: 11: 3: 5.9 gives 11 + 0.05 + 0.00164 = 11.05164.
    e.jd = Jd(std::stoi(m[4]), std::stoi(m[3]), std::stoi(m[2]),
              std::stoi(m[5]) + std::stoi(m[6]) / 60.0 + std::stod(m[7]) / 3600.0);
    e.saros = std::stoi(m[8]);
    // Julian day 0 falls in the Gregorian year -4713, so that year marks a line without a usable
    // time.
    e.timed = std::stoi(m[4]) != -4713;
    out.push_back(e);
  }
  pclose(pipe);
  return out;
}

// Every eclipse swetest lists for 1900-2100 is in the built files within a minute, with its type
// and Saros series, and the files hold no other eclipse in those years.
TEST_F(EclipseFilesTest, BuiltFilesListEveryEclipseOf1900To2100AsSwetestDoes) {
  UseBuiltFiles();
  const double from = Jd(1900, 1, 1), to = Jd(2101, 1, 1);
  for (const int kind : {kSolarEclipseKind, kLunarEclipseKind}) {
    std::vector<SwetestEclipse> expected;
    // Untimed lines are kept although their date is near Julian day 0, because their place in the
    // list still tells which eclipse they are. The 480 lines have to reach past 2100, or the files
    // would seem to hold extra eclipses.
    for (const auto& e : RunSwetest(kind == 1 ? "-solecl" : "-lunecl", 480))
      if ((e.jd >= from && e.jd < to) || !e.timed) expected.push_back(e);
    // An untimed eclipse beyond the years asked for is dropped with its neighbours' help.
    while (!expected.empty() && !expected.back().timed) expected.pop_back();
    while (!expected.empty() && !expected.front().timed) expected.erase(expected.begin());
    // Stops here with a clear message if swetest gave nothing, before the list is indexed.
    ASSERT_GT(expected.size(), 400u) << "swetest gave too few eclipses";
    SCOPED_TRACE(kind == 1 ? "solar" : "lunar");
    double jd = 0;
    std::int32_t number = 0;
    bool failed = true;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    if (kind == 1) {
      FindSolarEclipseNear(from, jd, solar, number, failed, false);
    } else {
      FindLunarEclipseNear(from, jd, lunar, number, failed, false);
    }
    ASSERT_FALSE(failed);
    std::size_t matched = 0;
    // The search only supplies the starting number; from there the records are read one by one.
    // The first pass reads the found record again, so it is compared like the rest.
    for (; jd < to; ++number) {
      ReadEclipseRecord(number, kind, solar, lunar, failed);
      ASSERT_FALSE(failed) << "record " << number;
      jd = EclipseRecordJD(kind, solar, lunar);
      if (jd >= to) break;
      // Has to be fatal, since the next line indexes the list with this count.
      ASSERT_LT(matched, expected.size()) << "an extra eclipse at " << jd;
      const SwetestEclipse& e = expected[matched++];
      if (e.timed) {
        EXPECT_NEAR(jd, e.jd, 1.0 / 1440) << "eclipse of JD " << e.jd;
      } else {
        // Without a time of its own, the eclipse must lie over 20 days from both neighbours, which
        // fits since eclipses of one kind are at least a lunation apart. Here matched is already
        // one ahead, so matched - 2 is the line before and matched the line after. Both exist
        // because untimed lines were trimmed from the two ends.
        EXPECT_GT(jd, expected[matched - 2].jd + 20);
        EXPECT_LT(jd, expected[matched].jd - 20);
      }
      EXPECT_EQ(kind == 1 ? solar.TypeCode : lunar.TypeCode, e.type) << "eclipse of JD " << e.jd;
      // The series is stored times ten, and the integer division drops the last digit: 1453 would
      // give 145.
      EXPECT_EQ((kind == 1 ? solar.SarosTimesTen : lunar.SarosTimesTen) / 10, e.saros) << "eclipse of JD " << e.jd;
    }
    EXPECT_EQ(matched, expected.size());
  }
}

// Published circumstances: 1999-08-11 total solar, greatest eclipse 11:03 UT, Saros 145, gamma
// 0.5062, magnitude 1.0286, central duration 2m23s; 2000-01-21 total lunar, 04:44 UT, Saros 124,
// gamma -0.2957, partial phase 203 min, totality 77 min.
TEST_F(EclipseFilesTest, BuiltFilesCarryPublishedCircumstances) {
  UseBuiltFiles();
  double jd = 0;
  std::int32_t number = 0;
  bool failed = true;
  SolarEclipseRecord solar;
  // The search starts at 0 h of the day and looks forward, so it meets the maximum at 11:03 of the
  // same day.
  FindSolarEclipseNear(Jd(1999, 8, 11), jd, solar, number, failed, false);
  ASSERT_FALSE(failed);
  EXPECT_NEAR(jd, Jd(1999, 8, 11, 11 + 3 / 60.0), 1.5 / 1440);
  EXPECT_EQ(solar.TypeCode, 2);
  EXPECT_EQ(solar.SarosTimesTen / 10, 145);
  EXPECT_NEAR(solar.Gamma, 0.5062, 0.0005);
  EXPECT_NEAR(solar.Magnitude, 1.0286, 0.002);
  // 2m23s is 143 seconds. The text check below is tighter than this one: 143 / 60 gives 2.38,
  // while 142 would give 2.37 and 144 would give 2.40.
  EXPECT_NEAR(solar.Duration, 143, 1);
  const std::string text = EclipseDescription(kSolarEclipseKind, solar, LunarEclipseRecord{}, false);
  EXPECT_NE(text.find("Solar Total Eclipse\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Saros No (van den Bergh): 145\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Saros No (Jansky/Brady): 1 North\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("11 Aug 1999 11:03"), std::string::npos) << text;
  EXPECT_NE(text.find("Duration Total (mins): 2.38"), std::string::npos) << text;

  LunarEclipseRecord lunar;
  FindLunarEclipseNear(Jd(2000, 1, 20), jd, lunar, number, failed, false);
  ASSERT_FALSE(failed);
  EXPECT_NEAR(jd, Jd(2000, 1, 21, 4 + 44 / 60.0), 1.5 / 1440);
  EXPECT_EQ(lunar.TypeCode, 2);
  EXPECT_EQ(lunar.SarosTimesTen / 10, 124);
  EXPECT_NEAR(lunar.Gamma, -0.2957, 0.0005);
  // The file holds half durations in whole minutes, so 203 / 2 = 101.5 may be stored as 101 or
  // 102, and 77 / 2 = 38.5 as 38 or 39.
  EXPECT_NEAR(lunar.SemiDurationPartial, 203 / 2.0, 1);
  EXPECT_NEAR(lunar.SemiDurationTotal, 77 / 2.0, 1);
  // Penumbral eclipses carry the published negative umbral magnitude: 10 Jan 2020 penumbral
  // magnitude 0.8957, umbral -0.1146; 23 Mar 2016 0.7755 and -0.3107.
  for (const auto& [day, penumbral, umbral] : {std::tuple{Jd(2020, 1, 9), 0.8957, -0.1146},
                                               std::tuple{Jd(2016, 3, 22), 0.7755, -0.3107}}) {
    LunarEclipseRecord appulse;
    FindLunarEclipseNear(day, jd, appulse, number, failed, false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(appulse.TypeCode, 0);
    EXPECT_NEAR(appulse.PenumbralMagnitude, penumbral, 0.002);
    EXPECT_NEAR(appulse.UmbralMagnitude, umbral, 0.005);
  }
  const std::string lunar_text = EclipseDescription(kLunarEclipseKind, SolarEclipseRecord{}, lunar, false);
  // Only the first line is compared. The word order is the reverse of the solar text, which begins
  // "Solar Total Eclipse".
  EXPECT_EQ(lunar_text.substr(0, lunar_text.find('\r')), "Total Lunar Eclipse");
  EXPECT_EQ(lunar_text.find("Jansky"), std::string::npos);
}

// The files reach the whole installed ephemeris: the first and last records lie in its first and
// last years, and eclipses before the library's Saros tables still carry a series.
TEST_F(EclipseFilesTest, BuiltFilesSpanTheInstalledEphemeris) {
  UseBuiltFiles();
  SolarEclipseRecord first, last;
  bool failed = true;
  ReadSolarEclipseRecord(1, first, failed);
  ASSERT_FALSE(failed);
  EXPECT_LT(SolarEclipseRecordJD(first), Jd(-5398, 1, 1));
  double jd = 0;
  std::int32_t number = 0;
  // A date past the end of the file, searched backwards, yields the last record without its number
  // being known.
  FindSolarEclipseNear(Jd(6000, 1, 1), jd, last, number, failed, true);
  ASSERT_FALSE(failed);
  EXPECT_GT(jd, Jd(5397, 1, 1));
  EXPECT_NE(first.SarosTimesTen, 0);
  // The flag is false from the search before, so this call has to set it itself.
  FindSolarEclipseNear(Jd(6000, 1, 1), jd, last, number, failed, false);
  EXPECT_TRUE(failed) << "nothing after the last eclipse";
}

// The prior eclipse of the extra points, from the files: 2000 had partial solar eclipses only
// (the last on 25 Dec), the last one not partial before it was the total one of 11 Aug 1999; the
// last lunar one of 2000 was the total eclipse of 16 Jul.
TEST_F(EclipseFilesTest, PriorEclipseComesFromTheFiles) {
  UseBuiltFiles();
  const double end_of_2000 = Jd(2000, 12, 31);
  // Kind 0 asks for either kind, and found_kind tells which one won: on 31 Dec 2000 the solar
  // eclipse of 25 Dec is later than the lunar one of 16 Jul.
  struct Case {
    int kind;
    bool non_partial;
    double expected;
    int found_kind;
  };
  const Case cases[] = {
      {0, false, Jd(2000, 12, 25, 17 + 35 / 60.0), 1},
      {1, false, Jd(2000, 12, 25, 17 + 35 / 60.0), 1},
      {1, true, Jd(1999, 8, 11, 11 + 3 / 60.0), 1},
      {2, false, Jd(2000, 7, 16, 13 + 56 / 60.0), 2},
  };
  for (const Case& c : cases) {
    double jd = 0;
    int kind = 0;
    ASSERT_TRUE(FileEclipseBefore(end_of_2000, c.kind, c.non_partial, jd, kind));
    EXPECT_NEAR(jd, c.expected, 2.0 / 1440) << c.kind << " " << c.non_partial;
    EXPECT_EQ(kind, c.found_kind);
  }
}

TEST_F(EclipseFilesTest, WalkFindsTheEclipseOnEachSide) {
  // Records a lunation or more apart, the third solar and the second lunar at the same minute.
  std::vector<SolarEclipseRecord> solar;
  // 177 days is about six lunations. Record number n sits at index n - 1.
  for (int i = 0; i < 20; ++i) solar.push_back(At<SolarEclipseRecord>(2451000 + 177 * i, 10, 30, i % 4));
  std::vector<LunarEclipseRecord> lunar;
  for (int i = 0; i < 20; ++i) lunar.push_back(At<LunarEclipseRecord>(2450883 + 177 * i, 10, 30, i % 3));
  // Moves the fourth lunar record from day 2451414 to 2451354, the day of the third solar one. It
  // still lies between its neighbours at 2451237 and 2451591, so the file stays in time order.
  lunar[3].Day = solar[2].Day;
  UseFixture(solar, lunar);
  const double third = SolarEclipseRecordJD(solar[2]);
  ASSERT_DOUBLE_EQ(third, LunarEclipseRecordJD(lunar[3]));

  struct Case {
    double target;
    bool before;
    bool failed;
    int number;
  };
  // The solar records run from 354 days before the third to 3009 days after it, so -2000 and +9000
  // lie outside the file. At 177 days a record, 1e7 days is some 56,000 records away, far beyond
  // the 20 there are, and the walk must still end on a real one. The number 0 in failing cases is
  // not compared.
  const Case cases[] = {
      {third, true, false, 3},           {third, false, false, 3},     // exactly at an eclipse: both sides
      {third + 1, true, false, 3},       {third + 1, false, false, 4},
      {third - 1, true, false, 2},       {third - 1, false, false, 3},
      {third - 2000, true, true, 0},     {third - 2000, false, false, 1},  // before the first
      {third + 9000, true, false, 20},   {third + 9000, false, true, 0},   // after the last
      {third - 1e7, false, false, 1},    {third + 1e7, true, false, 20},   // far outside both ends
  };
  for (const Case& c : cases) {
    double jd = 0;
    std::int32_t number = 0;
    bool failed = false;
    SolarEclipseRecord record;
    FindSolarEclipseNear(c.target, jd, record, number, failed, c.before);
    SCOPED_TRACE(std::to_string(c.target - third) + (c.before ? " before" : " after"));
    EXPECT_EQ(failed, c.failed);
    if (!c.failed) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(record.Day, solar[c.number - 1].Day);
      EXPECT_DOUBLE_EQ(jd, SolarEclipseRecordJD(solar[c.number - 1]));
    }
  }

  // Equal moments: solar on the side before, lunar on the side after.
  double jd = 0;
  std::int32_t kind = 0, number = 0;
  bool failed = true;
  SolarEclipseRecord s;
  LunarEclipseRecord l;
  FindNearestEclipse(third, jd, kind, s, l, number, failed, true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(kind, kSolarEclipseKind);
  FindNearestEclipse(third, jd, kind, s, l, number, failed, false);
  EXPECT_EQ(kind, kLunarEclipseKind);
  EXPECT_EQ(number, 4);
  // Otherwise the nearer one on the side asked.
  FindNearestEclipse(third + 200, jd, kind, s, l, number, failed, true);
  EXPECT_EQ(kind, kSolarEclipseKind);
  EXPECT_EQ(number, 4);
  FindNearestEclipse(third + 200, jd, kind, s, l, number, failed, false);
  EXPECT_EQ(kind, kLunarEclipseKind);
  EXPECT_EQ(number, 5);

  // Within one day, counted inclusively.
  EXPECT_TRUE(IsEclipseNearDate(third + 1.0, kSolarEclipseKind));
  EXPECT_TRUE(IsEclipseNearDate(third - 1.0, kSolarEclipseKind));
  EXPECT_FALSE(IsEclipseNearDate(third + 1.01, kSolarEclipseKind));
  // Both kinds have an eclipse at this very moment, so only the unknown kind can make the answer
  // false.
  EXPECT_FALSE(IsEclipseNearDate(third, 3));

  bool found = false;
  int range_kind = 0;
  double range_jd = 0;
  FindEclipseInRange(third - 0.5, third + 0.5, found, range_kind, range_jd);
  EXPECT_TRUE(found);
  EXPECT_EQ(range_kind, kLunarEclipseKind) << "a lunar eclipse wins over a solar one";
  // The flag is still true from the call before, so the call has to clear it.
  FindEclipseInRange(third + 2, third + 3, found, range_kind, range_jd);
  EXPECT_FALSE(found);
}

TEST_F(EclipseFilesTest, MissingOrDamagedFileFailsWithOneMessage) {
  SetEclipseFolderOverride(home() + "nowhere/");
  double jd = 0;
  std::int32_t number = 0;
  bool failed = false;
  SolarEclipseRecord record;
  FindSolarEclipseNear(Jd(2000, 1, 1), jd, record, number, failed, true);
  EXPECT_TRUE(failed);
  FindSolarEclipseNear(Jd(2000, 1, 1), jd, record, number, failed, false);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(IsEclipseNearDate(Jd(2000, 1, 1), kSolarEclipseKind));
  // Three lookups have failed by now, two searches and one nearness check, yet only one message is
  // shown.
  EXPECT_EQ(messages().shown.size(), 1u) << "a missing file is reported once";

  // A header that claims more records than the file holds, and a file cut inside a record.
  WriteFile("cut/SEclipse.bin", EncodeEclipseHeader({50, 2451000, 2460000}) + std::string(15, '\0') +
                                    EncodeSolarEclipseRecord(At<SolarEclipseRecord>(2451000, 1, 0)) + "abc");
  SetEclipseFolderOverride(home() + "cut/");
  FindSolarEclipseNear(Jd(2010, 1, 1), jd, record, number, failed, true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(number, 1);
  ReadSolarEclipseRecord(2, record, failed);
  EXPECT_TRUE(failed);
  // Records are numbered from 1; position 0 is the header's slot.
  ReadSolarEclipseRecord(0, record, failed);
  EXPECT_TRUE(failed);

  // A header whose first and last days lie further apart than a 32-bit day count reaches: the walk
  // still finds the one record.
  WriteFile("wide/SEclipse.bin", EncodeEclipseHeader({1, -2000000000, 2000000000}) + std::string(15, '\0') +
                                     EncodeSolarEclipseRecord(At<SolarEclipseRecord>(2451000, 1, 0)));
  SetEclipseFolderOverride(home() + "wide/");
  FindSolarEclipseNear(Jd(2010, 1, 1), jd, record, number, failed, true);
  EXPECT_FALSE(failed);
  EXPECT_EQ(number, 1);
}

TEST_F(EclipseFilesTest, TextsAndTimesFollowThePhaseTimesSwitch) {
  const SolarEclipseRecord solar = At<SolarEclipseRecord>(2451401, 11, 3, 2);
  const LunarEclipseRecord lunar = At<LunarEclipseRecord>(2451564, 4, 43, 0);
  // Starts non-empty to show that the call clears the suffix when the switch is off.
  std::string suffix = "x";
  EXPECT_EQ(SolarEclipseTypeText(2, suffix, true), "Total Solar");
  EXPECT_EQ(suffix, "");
  EXPECT_EQ(SolarEclipseTypeText(3, suffix, false), "Solar Hybrid");
  EXPECT_EQ(LunarEclipseTypeText(0, suffix, true), "Lunar Appulse");
  EXPECT_EQ(LunarEclipseTypeText(1, suffix, false), "Partial Lunar");
  // The extra 0.00001 day puts the moment 0.86 seconds past the minute. A double resolves about 40
  // microseconds at this size, so rounding cannot pull the time back to 11:02.
  EXPECT_DOUBLE_EQ(SolarEclipseRecordJD(solar), 2451401 + 0.50001 + 11 / 24.0 + 3 / 1440.0);
  std::string date, time;
  EclipseDateTimeText(SolarEclipseRecordJD(solar), date, time);
  EXPECT_EQ(time.substr(0, 5), "11:03");
  EXPECT_EQ(time.find("11:03:"), std::string::npos) << "tabulated times have no seconds";
  EXPECT_EQ(EclipseRecordJD(0, solar, lunar), 0);
  EXPECT_EQ(EclipseRecordJD(3, solar, lunar), 0);
  EXPECT_EQ(EclipseDescription(0, solar, lunar, false), "");
  EXPECT_EQ(EclipseDescription(3, solar, lunar, true), "");

  // From here on the same two records are read with the switch on, so their stored times lead to
  // the lunation instead of being the answer.
  EclipsePhaseTimes() = true;
  EXPECT_EQ(SolarEclipseTypeText(2, suffix, true), "Total Solar");
  EXPECT_EQ(suffix, " (NM)");
  LunarEclipseTypeText(2, suffix, true);
  EXPECT_EQ(suffix, " (FM)");
  EXPECT_EQ(EclipseDescription(1, solar, lunar, true), "Solar Total Eclipse (NM)");
  // The time is the new moon itself: the library's Sun and Moon share a longitude then.
  const double jd = SolarEclipseRecordJD(solar);
  EXPECT_NEAR(jd, 2451401.5 + 11 / 24.0, 0.1);
  // The library writes its error text here and expects room for AS_MAXCH characters; each position
  // call likewise fills six doubles.
  char serr[AS_MAXCH];
  double sun[6], moon[6];
  swe::CalcUt(jd, SE_SUN, SEFLG_SWIEPH, sun, serr);
  swe::CalcUt(jd, SE_MOON, SEFLG_SWIEPH, moon, serr);
  // The remainder brings the difference into -180 to 180, so longitudes on either side of 0
  // degrees, such as 359.999 and 0.001, count as close.
  EXPECT_NEAR(std::remainder(moon[0] - sun[0], 360.0), 0.0, 0.5 / 3600 * 30) << "within a second of time";
  const double full = LunarEclipseRecordJD(lunar);
  swe::CalcUt(full, SE_SUN, SEFLG_SWIEPH, sun, serr);
  swe::CalcUt(full, SE_MOON, SEFLG_SWIEPH, moon, serr);
  // At full moon the remainder may come out near +180 or -180, hence the absolute value.
  EXPECT_NEAR(std::fabs(std::remainder(moon[0] - sun[0], 360.0)), 180.0, 0.01);
  EclipseDateTimeText(jd, date, time);
  // The new moon comes about five minutes after the tabulated maximum of 11:03.
  EXPECT_EQ(time.substr(0, 6), "11:08:") << "seconds are shown for computed lunations: " << time;
}

TEST_F(EclipseFilesTest, SarosSeriesTexts) {
  // Series 109, 110, 112 and 113 lie between numbered ones yet have no number, so a plain range
  // check would not do; 107 and 157 lie just outside. Series 108 and 146 share "12 South", so the
  // text does not lead back to one series.
  const std::map<int, std::string> cases = {{145, "1 North"}, {150, "1 South"}, {146, "12 South"}, {108, "12 South"},
                                            {156, "13 South"}, {111, "9 North"}, {109, "-"},        {110, "-"},
                                            {112, "-"},        {113, "-"},       {107, "-"},        {157, "-"},
                                            {0, "-"}};
  for (const auto& [series, text] : cases) EXPECT_EQ(SarosSeriesText(series), text) << series;
}

}  // namespace
}  // namespace hy
