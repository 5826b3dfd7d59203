/*
 * Exercises the zone tables end to end: tables go in through SaveZoneTable, come back through
 * LookupTimeZone, and the files are read raw where their exact bytes matter. The calendar and
 * comparison tests need no files, while the fixture tests run in a temporary Places folder with a
 * names file of four zones. The Places folder and the crash hook are settings outside the fixture
 * object, so they are put back after a test.
 */
#include "halcyra/entry/zone_table.h"

#include <gtest/gtest.h>

#include "halcyra/entry/place_file_paths.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Packs a date and time the way the records hold them: 26 March, 2:00 becomes month_day 326 and
// hour_minute 200. A code below 0 passes through as a meridian.
ZoneChangeRecord Change(int code, int year, int month, int day, int hour, int minute) {
  ZoneChangeRecord c;
  c.zone_code = code;
  c.year = static_cast<std::int16_t>(year);
  c.month_day = static_cast<std::int16_t>(month * 100 + day);
  c.hour_minute = static_cast<std::int16_t>(hour * 100 + minute);
  return c;
}

class ZoneTableTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    EnsureFolder(PlacesFolder());
    // Names: 1 EST +5h, 2 EDT +4h, 3 AEST -10h, 4 AEDT -11h.
    RecordWriter w;
    // The count leads the file, then four records of 4 + 2 + 5 = 11 bytes follow. ReadZoneNames
    // rejects a count that does not fit the file size, so the two must change together.
    w.I32(4);
    const struct { int units; const char* abbrev; } names[] = {
        {4500, "EST"}, {3600, "EDT"}, {-9000, "AEST"}, {-9900, "AEDT"}};
    for (int i = 0; i < 4; ++i) {
      w.I32(i + 1);
      w.I16(static_cast<std::int16_t>(names[i].units));
      w.FixedText(names[i].abbrev, 5);
    }
    WriteFile("Places/tztable.lst", w.data());
  }
  // A test that stops at a failed ASSERT may leave the crash stage set, which would break saves in
  // later tests, so it is cleared here.
  void TearDown() override {
    SimulateZoneSaveCrash(0);
    SetPlacesFolder("");
    TempHomeTest::TearDown();
  }

  // Passing number 0 makes a new table, and the number SaveZoneTable wrote back into the header is
  // returned.
  std::int32_t Save(std::int32_t number, std::int32_t next, const std::string& desc,
                    const std::vector<ZoneChangeRecord>& entries) {
    ZoneTableHeader h;
    h.number = number;
    h.next = next;
    h.count = static_cast<std::int32_t>(entries.size());
    h.description = desc;
    bool failed = true;
    SaveZoneTable(h, entries, failed);
    EXPECT_FALSE(failed);
    return h.number;
  }

  struct Zone {
    std::string abbrev;
    float hours;
    bool verify;
    ZoneLookupStatus status;
  };
  // The zone and offset go in as XX and 99, values no table here gives, so a lookup that leaves
  // its in/out arguments alone can be recognised.
  Zone Lookup(std::int32_t table, int y, int mo, int d, int h, int mi, double lon = 0.0) {
    Zone z{"XX", 99.0f, false, ZoneLookupStatus::kOk};
    z.status = LookupTimeZone(table, y, mo, d, h, mi, lon, z.abbrev, z.hours, z.verify).status;
    return z;
  }

  std::vector<std::int32_t> Numbers() {
    std::vector<ZoneTableIndexEntry> index;
    EXPECT_TRUE(ReadZoneIndex(ZoneIndexPath(), index));
    std::vector<std::int32_t> out;
    for (auto& e : index) out.push_back(e.number);
    return out;
  }
};

TEST(ZoneCalendar, WorkedValues) {
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  EXPECT_EQ(DaysInMonth(1582, 10), 21);  // the Gregorian reform month
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 6);
  EXPECT_EQ(DayOfWeek(1582, 10, 15), 5);  // a Friday, the first Gregorian day
  EXPECT_EQ(DayOfWeek(-100, 3, 1), DayOfWeek(-100, 3, 8));
  EXPECT_EQ(WeekOfMonth(25, 31), 5);
  EXPECT_EQ(WeekOfMonth(24, 31), 4);
  EXPECT_EQ(WeekOfMonth(1, 30), 1);
  // Week 5 means the last such weekday: March 2024 has a fifth Sunday on the 31st, but the Sundays
  // of March 2023 end with the fourth, on the 26th.
  EXPECT_EQ(NthWeekdayOfMonth(2024, 3, 0, 5), 31);
  EXPECT_EQ(NthWeekdayOfMonth(2023, 3, 0, 5), 26);
  EXPECT_EQ(NthWeekdayOfMonth(2023, 4, 0, 1), 2);
}

TEST(ZoneCalendar, WeekdayRuleCarriesIntoNextYear) {
  // Last Sunday of March 1990 -> last Sunday of March 1991; first Sunday of April likewise.
  struct Case { int y, m, d, expected; } cases[] = {{1990, 3, 25, 31}, {1990, 4, 1, 7}, {1992, 2, 29, 27}};
  for (const auto& c : cases) {
    const int w = DayOfWeek(c.y, c.m, c.d);
    // 29 February 1992 is a Saturday in the last seven days, so it carries over as the last
    // Saturday of February 1993, the 27th, not as a date that 1993 lacks.
    const int n = WeekOfMonth(c.d, DaysInMonth(c.y, c.m));
    EXPECT_EQ(NthWeekdayOfMonth(c.y + 1, c.m, w, n), c.expected) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(ZoneChange, ComparesFieldByField) {
  const auto e = Change(1, 2000, 3, 26, 2, 0);
  EXPECT_TRUE(IsBeforeZoneChange(3, 26, 1, 59, e));
  EXPECT_FALSE(IsBeforeZoneChange(3, 26, 2, 0, e));  // equal is not before
  EXPECT_TRUE(IsBeforeZoneChange(2, 28, 23, 59, e));
  EXPECT_FALSE(IsBeforeZoneChange(4, 1, 0, 0, e));
}

TEST_F(ZoneTableTest, LookupAtEntryStartAndOneMinuteBefore) {
  const auto t = Save(0, 0, "Eastern", {Change(1, 1990, 1, 1, 0, 0), Change(2, 1990, 4, 1, 2, 0),
                                        Change(1, 1990, 10, 28, 2, 0)});
  EXPECT_EQ(t, 1);
  auto at = Lookup(t, 1990, 4, 1, 2, 0);
  EXPECT_EQ(at.abbrev, "EDT");
  EXPECT_FLOAT_EQ(at.hours, 4.0f);
  EXPECT_FALSE(at.verify);
  auto before = Lookup(t, 1990, 4, 1, 1, 59);
  EXPECT_EQ(before.abbrev, "EST");
  EXPECT_FLOAT_EQ(before.hours, 5.0f);
  // After the last entry of a table ending with 0: that zone, no verification.
  auto after = Lookup(t, 2020, 1, 1, 0, 0);
  EXPECT_EQ(after.abbrev, "EST");
  EXPECT_FALSE(after.verify);
}

TEST_F(ZoneTableTest, LocalMeanTimeBeforeFirstEntry) {
  const auto t = Save(0, 0, "T", {Change(1, 1900, 1, 1, 0, 0)});
  // Longitude becomes whole zone units, one per arcminute: 7.5 degrees is 450 units or 0.5 hour.
  // The half cases go to the even unit, 0.125 degree (7.5) to 8 and 0.375 degree (22.5) to 22.
  struct Case { double lon; float hours; } cases[] = {
      {7.5, 0.5f}, {75.0, 5.0f}, {0.125, 8.0f / 900}, {0.375, 22.0f / 900}, {-138.5, -138.5f / 15}};
  for (const auto& c : cases) {
    auto z = Lookup(t, 1850, 6, 1, 12, 0, c.lon);
    EXPECT_EQ(z.abbrev, "LMT");
    EXPECT_FLOAT_EQ(z.hours, c.hours) << c.lon;
    EXPECT_FALSE(z.verify);
  }
  // BC years compare below AD years.
  EXPECT_EQ(Lookup(t, -50, 12, 31, 23, 59, 15.0).abbrev, "LMT");
}

TEST_F(ZoneTableTest, ContinuationAndVerification) {
  // The later table is saved first because the earlier one needs its number as next; the chain
  // therefore runs from table 2 to table 1.
  const auto second = Save(0, -1, "Later", {Change(4, 2000, 10, 1, 2, 0), Change(3, 2001, 3, 25, 3, 0)});
  const auto first = Save(0, second, "Earlier", {Change(3, 1971, 1, 1, 0, 0)});
  ASSERT_EQ(second, 1);
  ASSERT_EQ(first, 2);
  // Before the continuation's first entry: the previous table's last zone, no flag.
  auto mid = Lookup(first, 1990, 1, 1, 0, 0);
  EXPECT_EQ(mid.abbrev, "AEST");
  EXPECT_FLOAT_EQ(mid.hours, -10.0f);
  EXPECT_FALSE(mid.verify);
  EXPECT_EQ(Lookup(first, 2000, 12, 1, 0, 0).abbrev, "AEDT");
  // Beyond a table whose next is -1: its last zone, flagged.
  auto beyond = Lookup(first, 2030, 1, 1, 0, 0);
  EXPECT_EQ(beyond.abbrev, "AEST");
  EXPECT_TRUE(beyond.verify);
  EXPECT_EQ(beyond.status, ZoneLookupStatus::kBeyondTable);
}

TEST_F(ZoneTableTest, MeridianCodeAndLoopingChainEnds) {
  // -17100 + 21600 = 4500 units, which is 5 hours west, and a meridian has no abbreviation.
  const auto t = Save(0, 0, "Meridian", {Change(-17100, 1900, 1, 1, 0, 0)});
  auto z = Lookup(t, 1950, 1, 1, 0, 0);
  EXPECT_EQ(z.abbrev, "");
  EXPECT_FLOAT_EQ(z.hours, 5.0f);
  // A table that names itself as its continuation must still end.
  ZoneTableHeader h{t, t, 1, "Meridian"};
  bool failed = true;
  SaveZoneTable(h, {Change(-17100, 1900, 1, 1, 0, 0)}, failed);
  ASSERT_FALSE(failed);
  auto looped = Lookup(t, 1950, 1, 1, 0, 0);
  EXPECT_FLOAT_EQ(looped.hours, 5.0f);
  EXPECT_TRUE(looped.verify);
}

TEST_F(ZoneTableTest, MissingTableIsFlaggedNotSilent) {
  Save(0, 0, "One", {Change(1, 1900, 1, 1, 0, 0)});
  auto z = Lookup(42, 1950, 1, 1, 0, 0);
  EXPECT_EQ(z.abbrev, "XX");  // caller's values untouched
  EXPECT_FLOAT_EQ(z.hours, 99.0f);
  EXPECT_TRUE(z.verify);
  EXPECT_EQ(z.status, ZoneLookupStatus::kTableMissing);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(ZoneTableTest, SaveNumbersInsertsReplacesAndDeletes) {
  EXPECT_EQ(Save(0, 0, "A", {Change(1, 1900, 1, 1, 0, 0)}), 1);
  EXPECT_EQ(Save(7, 0, "G", {Change(2, 1900, 1, 1, 0, 0)}), 7);  // kept, appended
  EXPECT_EQ(Save(0, 0, "H", {Change(3, 1900, 1, 1, 0, 0)}), 8);  // one above the last
  EXPECT_EQ(Save(3, 0, "C", {Change(4, 1900, 1, 1, 0, 0)}), 3);  // inserted before 7
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 3, 7, 8}));
  // Replace 7 with two entries; the others keep their contents.
  Save(7, 0, "G2", {Change(2, 1900, 1, 1, 0, 0), Change(1, 1950, 1, 1, 0, 0)});
  EXPECT_EQ(Lookup(7, 1960, 1, 1, 0, 0).abbrev, "EST");
  EXPECT_EQ(Lookup(3, 1960, 1, 1, 0, 0).abbrev, "AEDT");
  // Delete 3: a count of 0.
  ZoneTableHeader del{3, 0, 0, ""};
  bool failed = true;
  SaveZoneTable(del, {}, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 7, 8}));
  // Tables lie contiguous from position 1 in index order.
  std::vector<ZoneTableIndexEntry> index;
  ReadZoneIndex(ZoneIndexPath(), index);
  EXPECT_EQ(index[0].position, 1);
  // Table 1 takes a 52-byte header and one 10-byte entry, so table 7 starts at 63. With its two
  // entries it takes 72 bytes, which puts table 8 at 135.
  EXPECT_EQ(index[1].position, 1 + 52 + 10);
  EXPECT_EQ(index[2].position, 1 + 52 + 10 + 52 + 20);
  // A new table without entries is not stored.
  ZoneTableHeader empty{0, 0, 0, "nothing"};
  SaveZoneTable(empty, {}, failed);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 7, 8}));
  std::vector<std::pair<std::string, std::int32_t>> lines;
  ASSERT_TRUE(ZoneTableListLines(lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].first, "G2 - #7");
  EXPECT_EQ(lines[1].second, 7);
}

TEST_F(ZoneTableTest, InterruptedSaveKeepsBothOldOrBothNew) {
  Save(0, 0, "A", {Change(1, 1900, 1, 1, 0, 0)});
  const std::string old_ndx = ReadFile(ZoneIndexPath());
  const std::string old_bin = ReadFile(ZoneBinPath());
  ZoneTableHeader h{0, 0, 1, "B"};
  bool failed = false;
  // Crash with the scratch files written but not marked complete: the old pair stands.
  SimulateZoneSaveCrash(1);
  SaveZoneTable(h, {Change(2, 1900, 1, 1, 0, 0)}, failed);
  EXPECT_TRUE(failed);
  // Reading the raw files does not trigger recovery, so it is called by hand before the bytes are
  // compared.
  RecoverZoneTableSave();
  EXPECT_EQ(ReadFile(ZoneIndexPath()), old_ndx);
  EXPECT_EQ(ReadFile(ZoneBinPath()), old_bin);
  // Crash between the two renames: the next access completes the new pair.
  for (int stage : {2, 3}) {
    // The header is rebuilt for each stage because a save may write a new number into it, and a
    // number above 0 would no longer ask for a new table.
    h = {0, 0, 1, "B"};
    SimulateZoneSaveCrash(stage);
    SaveZoneTable(h, {Change(2, 1900, 1, 1, 0, 0)}, failed);
    SimulateZoneSaveCrash(0);
    // Table 2 and its EDT zone exist in the new pair alone; had the old pair come back, the lookup
    // would leave XX.
    EXPECT_EQ(Lookup(2, 1950, 1, 1, 0, 0).abbrev, "EDT") << stage;
    EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 2})) << stage;
    // Back to one table for the next stage.
    ZoneTableHeader del{2, 0, 0, ""};
    SaveZoneTable(del, {}, failed);
  }
}

TEST_F(ZoneTableTest, DamagedFilesAreReportedAndLeftAlone) {
  Save(0, 0, "A", {Change(1, 1900, 1, 1, 0, 0)});
  // An index claiming 1000 tables in 12 bytes.
  std::string ndx = ReadFile(ZoneIndexPath());
  // Bytes E8 03 are 0x03E8 = 1000 with the low byte first, while the 12 bytes hold the count and
  // one 8-byte entry.
  ndx[0] = static_cast<char>(0xE8);
  ndx[1] = 0x03;
  WriteFile("Places/tztable.ndx", ndx);
  auto z = Lookup(1, 1950, 1, 1, 0, 0);
  EXPECT_TRUE(z.verify);
  EXPECT_EQ(z.status, ZoneLookupStatus::kFileError);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Error");
  ZoneTableHeader h{0, 0, 1, "B"};
  bool failed = false;
  SaveZoneTable(h, {Change(2, 1900, 1, 1, 0, 0)}, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(ReadFile(ZoneIndexPath()), ndx);
  // An entry count that overruns the table file.
  WriteFile("Places/tztable.ndx", std::string("\x01\0\0\0\x01\0\0\0\x01\0\0\0", 12));
  std::string bin(52, ' ');
  // The header gives table 1 a count of 0xFFFF = 65535 entries, which need 655350 more bytes, but
  // the file ends after its 52-byte header.
  bin.replace(0, 12, std::string("\x01\0\0\0\0\0\0\0\xff\xff\0\0", 12));
  WriteFile("Places/tztable.bin", bin);
  EXPECT_EQ(Lookup(1, 1950, 1, 1, 0, 0).status, ZoneLookupStatus::kFileError);
  // A names file whose count overruns its size.
  WriteFile("Places/tztable.lst", std::string("\x09\0\0\0", 4));
  std::vector<ZoneNameRecord> names;
  EXPECT_FALSE(ReadZoneNames(ZoneNamesPath(), names));
}

TEST_F(ZoneTableTest, TextExport) {
  Save(4, -1, "  Sydney ", {Change(3, 1971, 1, 1, 0, 0), Change(-17100, -5, 12, 31, 23, 59)});
  Save(0, 0, "Plain", {Change(9, 1900, 1, 1, 0, 0)});
  ASSERT_TRUE(ExportZoneTablesText());
  // Code -17100 is a meridian and is written as its units, 4500; code 9 has no name record and
  // becomes #9. The closing line is CONT for a next of -1 and END for 0, and entries keep their
  // stored order even where the years run backwards.
  EXPECT_EQ(ReadFile(ZoneExportPath()),
            "\"Sydney\",4,-1\r\n\"AEST\",1971,101,0\r\n\"4500\",-5,1231,2359\r\n\"CONT\",0,0,0\r\n"
            "\"Plain\",5,0\r\n\"#9\",1900,101,0\r\n\"END\",0,0,0\r\n");
}

}  // namespace
}  // namespace hy
