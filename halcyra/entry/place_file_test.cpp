/*
 * Checks the place file code from the bytes of one record up to a place with the zone in force at
 * a given moment. The file tests write small .plc files under the test's home folder, make one
 * current, and search, delete or copy by position in its sorted list. The current file, lookup
 * hooks, warning flag and Places folder are shared by the whole process, so the fixture resets
 * them around its tests. Answers to questions are queued before the call that asks them. A
 * separate test at the end checks the shipped data files against each other.
 */
#include "halcyra/entry/place_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/place_copy.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/zone_table.h"
#include "halcyra/foundation/date_parse.h"
#include "platform/message_backend.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/record_io.h"
#include <QFile>
#include "tests/test_support.h"

namespace hy {
namespace {

// Table 0 means the place has no zone table, so its zone is the one written in the record text.
PlaceFileRecord Place(const std::string& name, const std::string& country, const std::string& zone = "ACST -9:30",
                      const std::string& lat = "34S55", const std::string& lon = "138E35", int table = 0) {
  return {name, country, zone, lat, lon, static_cast<std::int16_t>(table)};
}

// Redirects the Places folder and puts the process-wide lookup state into a known condition, so
// that no test depends on what an earlier one left behind.
class PlaceFileTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The redirect has to come before EnsureFolder, which would otherwise create the default
    // Places folder.
    SetPlacesFolder(home() + "Places/");
    EnsureFolder(PlacesFolder());
    ResetCurrentPlaceFile();
    // With the flag on, finding a place without a zone table would ask a question and add to the
    // messages that tests count.
    ZoneTableWarningFlag() = false;
  }
  void TearDown() override {
    ResetCurrentPlaceFile();
    // Hooks set by a test may capture its local variables by reference, and those are gone by now,
    // so the hooks must not outlive the test.
    AtlasPlaceLookupHooks() = {};
    ZoneTableWarningFlag() = true;
    SetPlacesFolder("");
    TempHomeTest::TearDown();
  }
  // The tail is written raw after the encoded records, which lets a test make a file whose size is
  // not a multiple of the record size.
  std::string WritePlaces(const std::string& name, const std::vector<PlaceFileRecord>& places,
                          const std::string& tail = "") {
    std::string bytes;
    for (const auto& p : places) bytes += EncodePlaceFileRecord(p);
    return WriteFile("Places/" + name + ".plc", bytes + tail);
  }
  // Names come back in file order, not list order, which shows how a rewrite or an append arranged
  // the records.
  std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> out;
    const auto records = ReadPlaceFile(path);
    for (const auto& r : *records) out.push_back(r.Placename);
    return out;
  }
  // The list is built from the file at this moment, so a test that writes the file anew calls this
  // again before it uses list positions.
  void Current(const std::string& name, PlaceNameOrder order = PlaceNameOrder::kCityFirst) {
    CurrentPlaceFile().file_name = name;
    CurrentPlaceFile().order = order;
    ASSERT_TRUE(BuildPlaceList());
  }
};

// Fixes the 73-byte layout: name 20, country 20, zone 14, latitude 8, longitude 9 and table number
// 2 bytes. Longer texts are cut and shorter ones padded with blanks.
TEST_F(PlaceFileTest, RecordLayoutAndCounts) {
  const std::string bytes = EncodePlaceFileRecord(
      Place("A place name longer than twenty", "Country", "ACDT -10:30:00 extra", "34S55", "138E35", 300));
  ASSERT_EQ(bytes.size(), 73u);
  EXPECT_EQ(bytes.substr(0, 20), "A place name longer ");
  EXPECT_EQ(bytes.substr(40, 14), "ACDT -10:30:00");
  EXPECT_EQ(bytes.substr(54, 8), "34S55   ");
  // The table number is stored low byte first: 300 = 1 * 256 + 44, so byte 71 holds 44 and byte 72
  // holds 1. A number above 255 is used so that both bytes matter.
  EXPECT_EQ(static_cast<unsigned char>(bytes[71]), 300 % 256);
  EXPECT_EQ(static_cast<unsigned char>(bytes[72]), 1);
  EXPECT_EQ(DecodePlaceFileRecord(bytes).PlaceZoneTable, 300);
  EXPECT_EQ(*PlaceFileCount(WritePlaces("empty", {})), 0);
  // The count is the number of whole records: 74 / 73 gives 1 and the odd byte is ignored.
  EXPECT_EQ(*PlaceFileCount(WritePlaces("one", {Place("X", "Y")}, "!")), 1);  // 74 bytes
  // Opening a file that does not exist creates it empty.
  EXPECT_EQ(*PlaceFileCount(PlaceFilePath("new")), 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(PlaceFilePath("new"))));
}

TEST_F(PlaceFileTest, LocalMeanTimeText) {
  // Longitude is negative to the east and 15 degrees make one hour: 138.5833333 / 15 = 9.23889
  // hours, which is 9:14:20. The sign follows the longitude, as in "ACST -9:30".
  EXPECT_EQ(LocalMeanTimeText(-138.5833333), "LMT -9:14:20");
  EXPECT_EQ(LocalMeanTimeText(0.0), "LMT +0:00:00");
  EXPECT_EQ(LocalMeanTimeText(75.25), "LMT +5:01:00");
}

// List entries hold record numbers counted from 1. By city the order is adelaide (2), Paris in
// Canada (3), Paris in France (1), Zurich (4); by country it is Australia, Canada, France,
// Switzerland, which happens to give the same numbers. Lower-case "adelaide" comes first only
// because letter case is ignored.
TEST_F(PlaceFileTest, SortedListInBothOrders) {
  WritePlaces("p", {Place("Paris", "France"), Place("adelaide", "Australia"), Place("Paris", "Canada"),
                    Place("Zurich", "Switzerland")});
  Current("p");
  const auto& s = CurrentPlaceFile();
  EXPECT_EQ(s.PlaceListIndex, (std::vector<int>{2, 3, 1, 4}));
  // The first part is trimmed, then come a tab and the second part padded to its 20 bytes.
  EXPECT_EQ(s.PlaceListText[1], "Paris\tCanada              ");
  // Building the list makes its first entry current, here record 2.
  EXPECT_EQ(s.current_record, 2);
  Current("p", PlaceNameOrder::kCountryFirst);
  EXPECT_EQ(s.PlaceListIndex, (std::vector<int>{2, 3, 1, 4}));
  EXPECT_EQ(s.PlaceListText[0], "Australia\tadelaide            ");
}

// Marks are list positions from 0, not record numbers, and kTake here means delete the record
// while kSkip means keep it.
TEST_F(PlaceFileTest, DeleteThroughScratchFile) {
  const std::string path = WritePlaces("p", {Place("C", "X"), Place("A", "X"), Place("D", "X"), Place("B", "X")});
  Current("p");  // list A B C D = records 2 4 1 3
  const std::string before = ReadFile(path);
  // Stopping at the second marked record leaves the file byte for byte.
  int asked = 0;
  // A has already been accepted for deletion when the question about C stops the run, so the false
  // result has to cover A as well.
  EXPECT_FALSE(DeleteMarkedPlaces({0, 2}, [&](int, const PlaceFileRecord&) {
    return ++asked == 2 ? PlaceDecision::kStop : PlaceDecision::kTake;
  }));
  EXPECT_EQ(ReadFile(path), before);
  // Drop A, keep C: the rest is rewritten in list order.
  EXPECT_TRUE(DeleteMarkedPlaces({0, 2}, [](int k, const PlaceFileRecord&) {
    return k == 0 ? PlaceDecision::kTake : PlaceDecision::kSkip;
  }));
  EXPECT_EQ(Names(path), (std::vector<std::string>{"B", "C", "D"}));
  // The scratch file must not stay behind after a successful rewrite.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(PlaceScratchPath("p"))));
  // Nothing marked: rewritten in list order, nothing lost.
  WritePlaces("p", {Place("C", "X"), Place("A", "X")});
  Current("p");
  // With no marks there is nothing to ask about, so an empty callback is enough.
  EXPECT_TRUE(DeleteMarkedPlaces({}, nullptr));
  EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "C"}));
}

// The target starts with one whole record and 40 stray bytes. New records must start at byte 73,
// not 113, or every field after them would be read from the wrong offset; the final size of 3 * 73
// = 219 proves it.
TEST_F(PlaceFileTest, AppendToAnotherFileKeepsTablesAndPartialTailIsDropped) {
  WritePlaces("src", {Place("B", "X", "Uses Table #3", "1N00", "1W00", 3), Place("A", "X")});
  const std::string dest = WritePlaces("dst", {Place("Old", "Y")}, std::string(40, 'z'));
  Current("src");
  // An empty callback takes every marked place without asking. They are appended in list order, so
  // A precedes B although B is first in the source file.
  EXPECT_EQ(AppendPlacesToFile(dest, {0, 1}, nullptr), 2);
  EXPECT_EQ(Names(dest), (std::vector<std::string>{"Old", "A", "B"}));
  // Record numbers count from 1, so 3 is B, the last one appended.
  EXPECT_EQ(ReadPlaceRecord(dest, 3)->PlaceZoneTable, 3);
  EXPECT_EQ(ReadFile(dest).size(), 3 * 73u);
  // Stop keeps what was copied; copying twice doubles.
  int n = 0;
  // A is taken and B stops the run, so the result counts one copy and A ends up last in the file.
  EXPECT_EQ(AppendPlacesToFile(dest, {0, 1}, [&](int, const PlaceFileRecord&) {
              return ++n == 1 ? PlaceDecision::kTake : PlaceDecision::kStop;
            }),
            1);
  EXPECT_EQ(Names(dest).back(), "A");
}

TEST_F(PlaceFileTest, CopyAsksOnceOrForEachAndNeverOntoItself) {
  WritePlaces("src", {Place("B", "X"), Place("A", "X"), Place("C", "X")});
  const std::string dest = WritePlaces("dst", {});
  Current("src");
  // The comparison ignores letter case and the .plc ending, so "SRC.plc" is the same file as
  // "src".
  EXPECT_FALSE(PlaceCopyTargetAllowed("SRC.plc", "src"));
  EXPECT_TRUE(PlaceCopyTargetAllowed("dst.plc", "src"));
  // A refused target gives -1, which a caller can tell from 0 places copied.
  EXPECT_EQ(CopySelectedPlaces("src.plc", {0}), -1);
  // Yes: each place asked; No skips, Cancel stops with the copies so far.
  messages().QueueAnswer(kIdYes);
  // These three answers go to A, B and C in list order: A is skipped, B is copied and C cancels,
  // which leaves one copy.
  messages().QueueAnswer(kIdNo);
  messages().QueueAnswer(kIdYes);
  messages().QueueAnswer(kIdCancel);
  EXPECT_EQ(CopySelectedPlaces("dst.plc", {0, 1, 2}), 1);
  EXPECT_EQ(Names(dest), (std::vector<std::string>{"B"}));
  // One opening question, three confirmations and the closing report make five messages.
  ASSERT_EQ(messages().shown.size(), 5u);
  EXPECT_EQ(messages().shown[0].prompt.substr(0, 40), " 3 records have been selected for copyin");
  EXPECT_EQ(messages().shown[1].title, "Confirm Copy");
  // The first place in list order, each field at its stored width, longitude before latitude.
  EXPECT_EQ(messages().shown[1].prompt, "Copy the following place record?\r\n\r\n" + std::string("A") +
                                            std::string(19, ' ') + "\r\nX" + std::string(19, ' ') +
                                            "\r\nACST -9:30    \r\n138E35   \r\n34S55   ");
  EXPECT_EQ(messages().shown[4].title, "Copy Completed");
  // No: everything copied without a question; the source is untouched.
  messages().QueueAnswer(kIdNo);
  // Positions 0 and 2 are A and C, appended after the B that the first run copied.
  EXPECT_EQ(CopySelectedPlaces("dst.plc", {0, 2}), 2);
  EXPECT_EQ(Names(dest), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(Names(PlaceFilePath("src")), (std::vector<std::string>{"B", "A", "C"}));
  // A name cannot leave the Places folder.
  EXPECT_EQ(PlaceFilePath("../../elsewhere"), PlacesFolder() + "elsewhere.plc");
}

TEST_F(PlaceFileTest, CountryIndexRebuildAndEscaping) {
  WritePlaces("b", {Place("Perth", "Australia"), Place("Hobart", "Australia"), Place("x", "Bad]Name[%"),
                    Place("y", "Australia"), Place("z", "australia")});
  WritePlaces("a", {Place("Lyon", "France")});
  // MAPS.PLC is left out of the index whatever its letter case: the file count below stays at 2
  // and the country "Maps" has no files.
  WriteFile("Places/MAPS.PLC", EncodePlaceFileRecord(Place("m", "Maps")));
  EXPECT_TRUE(RefreshAtlasFileList(false));
  const std::string ini = CountryIniPath();
  EXPECT_EQ(ProfileReadString(ini, "Status", "NumFiles", ""), "2");
  EXPECT_EQ(ProfileReadString(ini, "Status", "File1", ""), "a.plc");
  // Two spellings of one country list the file twice.
  EXPECT_EQ(CountryPlaceFiles("Australia"), (std::vector<std::string>{"b.plc", "b.plc"}));
  EXPECT_EQ(CountryPlaceFiles("Bad]Name[%"), (std::vector<std::string>{"b.plc"}));
  EXPECT_TRUE(CountryPlaceFiles("Maps").empty());
  // A "]" would end the section header early and a line feed would break the line, so both are
  // written as "%" with their hex code, 5D and 0A.
  EXPECT_EQ(CountrySectionName("A]B\n"), "A%5DB%0A");
  // Up to date: no rebuild; a new file or ForceRefresh rebuilds.
  EXPECT_FALSE(RefreshAtlasFileList(false));
  WritePlaces("c", {Place("Rome", "Italy")});
  EXPECT_TRUE(RefreshAtlasFileList(false));
  ProfileWriteString(ini, "Status", "ForceRefresh", "1");
  EXPECT_TRUE(RefreshAtlasFileList(false));
  // The rebuild removes the request; if it stayed, each later refresh would rebuild again.
  EXPECT_FALSE(ProfileRead(ini, "Status", "ForceRefresh").has_value());
}

TEST_F(PlaceFileTest, BinarySearchFindsOnlyEntryAndPrefixes) {
  WritePlaces("one", {Place("Darwin", "Australia")});
  Current("one");
  EXPECT_EQ(SearchPlaceList("darwin"), 0);  // a one-entry list reads its only entry
  // A prefix match on a longer entry narrows the range once before it is accepted. With one entry
  // the range stays 1..1, so the second pass must still return it.
  EXPECT_EQ(SearchPlaceList("Dar"), 0);
  EXPECT_EQ(SearchPlaceList("Perth"), -1);
  WritePlaces("many", {Place("Adelaide", "A"), Place("Albany", "A"), Place("Bendigo", "A"), Place("Cairns", "A"),
                       Place("Darwin", "A"), Place("Perth", "A"), Place("Perth", "B"), Place("Sydney", "A")});
  Current("many");
  // Every name is looked up because each one takes a different path through the halving, including
  // the ends of the list and the double "Perth".
  for (const char* name : {"Adelaide", "Albany", "Bendigo", "Cairns", "Darwin", "Perth", "Sydney"}) {
    const int k = SearchPlaceList(name);
    ASSERT_GE(k, 0) << name;
    EXPECT_EQ(CurrentPlaceFile().PlaceListText[static_cast<std::size_t>(k)].substr(0, std::string(name).size()),
              name);
  }
  // Trace for 8 entries: position 4 (Cairns) is too high, 2 (Albany) too low, 3 (Bendigo) matches
  // twice, giving index 2.
  EXPECT_EQ(SearchPlaceList("Ben"), 2);
  EXPECT_EQ(SearchPlaceList("Zz"), -1);
  // Country-first order is sorted by country; the name is still found.
  Current("many", PlaceNameOrder::kCountryFirst);
  EXPECT_GE(SearchPlaceList("Sydney"), 0);
}

TEST_F(PlaceFileTest, FindPlaceThroughCountryIndexAndAlternates) {
  NamedZoneTable().Entries.clear();
  WritePlaces("australi", {Place("Adelaide", "Australia", "ACST -9:30", "34S55", "138E35")});
  WritePlaces("usa", {Place("Boston", "USA", "EST +5:00", "42N21", "71W04"), Place("Perth", "Australia")});
  // The three alternatives are separated with and without a blank, so the reader has to trim them.
  WriteFile("Places/State.INI", "[Alternates]\nUnited States=U.S.A., US,USA\n");
  RefreshAtlasFileList(true);
  CurrentPlaceFile().file_name = "australi";
  DateTimeRecord moment;
  SetDate(2000, 1, 1, moment);
  PlaceRecord rec;
  bool found = false;
  // No list has been built yet, so this call also covers building it on first use.
  FindPlace("adel", "Anything", moment, rec, found);  // current file: country not compared
  ASSERT_TRUE(found);
  EXPECT_EQ(rec.Place, "Adelaide");
  EXPECT_EQ(rec.PlaceZoneSource, kZoneSourcePlaceFile);
  // South and east are negative: 34S55 gives -34.9167 and 138E35 gives -138.5833.
  EXPECT_NEAR(rec.Latitude, -(34 + 55 / 60.0), 1e-4);
  EXPECT_NEAR(rec.Longitude, -(138 + 35 / 60.0), 1e-4);
  EXPECT_FLOAT_EQ(rec.Zone.ZoneHours, -9.5f);
  // Boston is not in the current file and no file lists "United States", so the search goes
  // through the alternatives until "USA" leads to usa.plc.
  FindPlace("Boston", "United States", moment, rec, found);  // third alternative, "USA"
  ASSERT_TRUE(found);
  EXPECT_EQ(rec.Country, "USA");
  EXPECT_FLOAT_EQ(rec.Zone.ZoneHours, 5.0f);
  messages().shown.clear();
  FindPlace("Nowhere", "USA", moment, rec, found);
  EXPECT_FALSE(found);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Place Not Found");
  EXPECT_EQ(messages().shown[0].prompt, "The place name 'Nowhere' was not found in any place file.");
}

TEST_F(PlaceFileTest, PlaceWithTableGetsZoneAtMomentAndMissingTableWarns) {
  std::string lst;
  {
    RecordWriter w;
    w.I32(1);
    w.I32(1);
    w.I16(-9000);
    w.FixedText("AEST", 5);
    lst = w.Take();
  }
  WriteFile("Places/tztable.lst", lst);
  ZoneTableHeader h{0, 0, 1, "Sydney"};
  bool failed = true;
  SaveZoneTable(h, {{1, 1971, 101, 0}}, failed);
  ASSERT_FALSE(failed);
  WritePlaces("australi", {Place("Sydney", "Australia", "Uses Table #1", "33S52", "151E13", 1),
                           Place("Ghost", "Australia", "Uses Table #9", "33S52", "151E13", 9)});
  CurrentPlaceFile().file_name = "australi";
  DateTimeRecord moment;
  // 1960 lies before the table's only entry, of 1971, so local mean time applies: 151E13 is
  // 151.2167 degrees, and divided by 15 that is 10.0811 hours, negative for east.
  SetDate(1960, 6, 1, moment);
  PlaceRecord rec;
  bool found = false;
  FindPlace("Sydney", "Australia", moment, rec, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(rec.Zone.ZoneAbbrev, "LMT");
  EXPECT_NEAR(rec.Zone.ZoneHours, -(151 + 13 / 60.0) / 15, 1e-3);
  SetDate(1990, 6, 1, moment);
  ZoneRecord zone;
  std::string message;
  // The record already carries a table number, so the table is read again for the new moment
  // without another search for the place.
  ResolvePlaceZone(rec, moment, zone, failed, message);
  EXPECT_FALSE(failed);
  EXPECT_EQ(zone.ZoneAbbrev, "AEST");
  // A place whose table was deleted is not given a zone silently.
  messages().shown.clear();
  FindPlace("Ghost", "Australia", moment, rec, found);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Time Zone Uncertain");
  // The missing table is reported through failed as well, so a caller that shows no message still
  // learns that the zone is not known.
  ResolvePlaceZone(rec, moment, zone, failed, message);
  EXPECT_TRUE(failed);
  EXPECT_EQ(PlacesUsingZoneTable(9).size(), 1u);
}

TEST_F(PlaceFileTest, AtlasCountryNames) {
  EXPECT_EQ(AtlasCountryName("TAS", false), "Australia");
  EXPECT_EQ(AtlasCountryName("WA", false), "WA");
  EXPECT_EQ(AtlasCountryName("WA", true), "Australia");
  // State names are compared with letter case, so "tas" passes through unchanged.
  EXPECT_EQ(AtlasCountryName("tas", true), "tas");
  // With the atlas option on, the atlas is asked for "place, Australia".
  std::string asked;
  AtlasPlaceLookupHooks().use_atlas = [] { return true; };
  AtlasPlaceLookupHooks().main_lookup = [&](const std::string& text, const DateTimeRecord&, PlaceRecord& r,
                                            bool& chose) {
    asked = text;
    r.Place = "Hobart";
    r.Country = "Australia   ";
    // With false the hook says that the user did not pick the country, so FindPlace puts back the
    // caller's "TAS" in place of the atlas name.
    chose = false;
    return true;
  };
  PlaceRecord rec;
  bool found = false;
  FindPlace("Hobart", "TAS", DateTimeRecord{}, rec, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(asked, "Hobart, Australia");
  EXPECT_EQ(rec.Country, "TAS");
}

// Needs no fixture, since it reads the shipped files directly and changes no shared state.
TEST(ShippedPlaces, DefaultPlaceFileReads) {
  auto bytes = ReadWholeFile(test::SourceDataDir() + "places/australi.plc");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size() % 73, 0u);
  // A lower limit keeps the loop below from passing on an empty or nearly empty file.
  ASSERT_GT(bytes->size() / 73, 20u);
  // Every shipped place takes its zones from a table of the shipped set.
  std::vector<ZoneTableIndexEntry> index;
  ASSERT_TRUE(ReadZoneIndex(test::SourceDataDir() + "places/tztable.ndx", index, false));
  for (std::size_t i = 0; i < bytes->size(); i += 73) {
    const auto r = DecodePlaceFileRecord(bytes->substr(i, 73));
    EXPECT_FALSE(r.Placename.empty());
    EXPECT_NE(r.Latitude.find('S'), std::string::npos) << r.Placename;
    EXPECT_NE(r.Longitude.find('E'), std::string::npos) << r.Placename;
    // The table number stands in the record twice, as text and as a binary number, and the two
    // must agree.
    EXPECT_EQ(r.TimezoneEntry, "Uses Table #" + std::to_string(r.PlaceZoneTable)) << r.Placename;
    EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                            [&](const ZoneTableIndexEntry& e) { return e.number == r.PlaceZoneTable; }))
        << r.Placename << " uses table " << r.PlaceZoneTable;
  }
  std::vector<ZoneNameRecord> names;
  ASSERT_TRUE(ReadZoneNames(test::SourceDataDir() + "places/tztable.lst", names, false));
  // The codes must run 1, 2, 3 and so on without gaps, in file order.
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k].zone_code, static_cast<int>(k) + 1);
  std::string abbrev;
  int units = 0;
  ZoneFromCode(names, 30, abbrev, units);
  EXPECT_EQ(abbrev, "AEST");
  EXPECT_EQ(units, -9000);
}

}  // namespace
}  // namespace hy
