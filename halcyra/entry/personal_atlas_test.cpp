/*
 * Drives the personal atlas through kvpa.dat files in a temporary Places folder and compares the
 * table, the file text and the recorded messages. The table, the loaded flag, the folder and the
 * default locale are all program-wide, so the fixture sets or restores them around each test.
 * Where a call will ask about replacing a place, the answer is queued beforehand.
 */
#include "halcyra/entry/personal_atlas.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PersonalAtlasTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    PersonalAtlasTable().clear();
    // A flag left true by an earlier test would let WritePersonalAtlas replace a file that this
    // test has not read.
    PersonalAtlasLoaded() = false;
  }
  void TearDown() override {
    PersonalAtlasTable().clear();
    SetPlacesFolder("");
    // One test switches to German, which must not reach the tests after it.
    QLocale::setDefault(QLocale::c());
    TempHomeTest::TearDown();
  }
  // Takes the first code before the second, while the file holds them the other way round: 455, 1
  // is written as 1, then 455.
  static PersonalAtlasEntry Entry(const std::string& place, const std::string& country, float lat, float lon,
                                  std::int16_t first, std::int16_t second) {
    PersonalAtlasEntry e;
    e.place.Place = place;
    e.place.Country = country;
    e.place.Latitude = lat;
    e.place.Longitude = lon;
    e.place.FirstAtlasCode = first;
    e.place.SecondAtlasCode = second;
    return e;
  }
};

TEST_F(PersonalAtlasTest, FixedZoneIsStoredAndNumbersUseAPoint) {
  // German writes a decimal comma, so a number formatted by the default locale would show up in
  // the check for commas below.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  PersonalAtlasEntry fixed = Entry("Base Camp", "Nepal", 27.9881f, -86.925f, kNoAtlasZoneCode, kNoAtlasZoneCode);
  fixed.fixed_zone = true;
  fixed.place.Zone = {-5.75f, "NPT"};
  ASSERT_TRUE(AddToPersonalAtlas(fixed));
  ASSERT_TRUE(AddToPersonalAtlas(Entry("Home Farm", "England", 51.5f, 0.25f, 455, 1)));
  ASSERT_TRUE(WritePersonalAtlas());
  const std::string text = ReadFile(PersonalAtlasPath());
  EXPECT_NE(text.find("27.9881\t-86.925\t-20000\t-20000\t-5.75\tNPT\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(','), std::string::npos);
  // "Base Camp" has 9 characters and gets 11 blanks, then the tab, which makes 21.
  EXPECT_EQ(text.substr(0, 21), "Base Camp           \t");

  // Emptied so that the entries checked next can only come from the file.
  PersonalAtlasTable().clear();
  ASSERT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(PersonalAtlasTable().size(), 2u);
  PersonalAtlasEntry found;
  ASSERT_TRUE(FindPersonalAtlasPlace("base camp", "NEPAL", found));
  EXPECT_TRUE(found.fixed_zone);
  EXPECT_FLOAT_EQ(found.place.Zone.ZoneHours, -5.75f);
  EXPECT_EQ(found.place.Zone.ZoneAbbrev, "NPT");
  // With both codes -20000 there is no atlas source, even though the entry carries its own zone.
  EXPECT_EQ(found.place.PlaceZoneSource, kZoneSourceLookUpAgain);
  ASSERT_TRUE(FindPersonalAtlasPlace("Home Farm", "England", found));
  EXPECT_FALSE(found.fixed_zone);
  EXPECT_EQ(found.place.PlaceZoneSource, kZoneSourceAtlas);
  EXPECT_EQ(found.place.FirstAtlasCode, 455);
}

TEST_F(PersonalAtlasTest, ReadsCommaDecimalsAndOlderLines) {
  // The first line has decimal commas; the second has both codes -20000 but only six fields.
  WriteFile("Places/kvpa.dat",
            "Hut                 \tAustria             \t47,25\t-11,5\t1\t450\r\n"
            "Old fixed           \tChile               \t-33.5\t70.6\t-20000\t-20000\r\n");
  ASSERT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(PersonalAtlasTable().size(), 2u);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Latitude, 47.25f);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Longitude, -11.5f);
  EXPECT_FALSE(PersonalAtlasTable()[1].fixed_zone);  // written before zones were kept
  EXPECT_EQ(PersonalAtlasTable()[1].place.PlaceZoneSource, kZoneSourceLookUpAgain);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(PersonalAtlasTest, BadLineStopsReadingAndKeepsEarlierEntries) {
  // The blank line stands between two places, so it counts as damage and not as the end of the
  // file.
  WriteFile("Places/kvpa.dat",
            "A\tB\t1\t2\t1\t450\r\n"
            "\r\n"
            "C\tD\t1\t2\t1\t450\r\n");
  EXPECT_FALSE(ReadPersonalAtlas());
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Error");
  EXPECT_NE(messages().shown[0].prompt.find("Error during file read:"), std::string::npos);

  // The part read must never replace the whole file: the places after the bad line stay.
  const std::string before = ReadFile(PersonalAtlasPath());
  // Adding still succeeds because it touches only the table; it is the write that is refused, as
  // the loaded flag is false and the file exists.
  ASSERT_TRUE(AddToPersonalAtlas(Entry("New", "Place", 1, 2, 1, 450)));
  EXPECT_FALSE(WritePersonalAtlas());
  EXPECT_EQ(ReadFile(PersonalAtlasPath()), before);
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_NE(messages().shown[1].prompt.find("could not be read whole"), std::string::npos);
}

TEST_F(PersonalAtlasTest, TrailingBlankLinesAndNumbersOutOfRange) {
  // An empty line and one of blanks only are both accepted at the end of the file.
  WriteFile("Places/kvpa.dat", "A\tB\t1\t2\t1\t450\r\nC\tD\t1\t2\t1\t450\r\n\r\n  \r\n");
  EXPECT_TRUE(ReadPersonalAtlas());
  EXPECT_EQ(PersonalAtlasTable().size(), 2u);
  EXPECT_TRUE(messages().shown.empty());
  // Values that would not fit their fields are damage: reading stops there with the message.
  for (const char* line : {"E\tF\t1e300\t2\t1\t450", "E\tF\t1\t-1e300\t1\t450", "E\tF\t1\t2\t1e9\t450",
                           "E\tF\t1\t2\t1\t-99999", "E\tF\t1\t2\t-20000\t-20000\t1e300\tX"}) {
    // Cleared for each bad line, so that the count of one below belongs to this line alone.
    messages().shown.clear();
    WriteFile("Places/kvpa.dat", std::string("A\tB\t1\t2\t1\t450\r\n") + line + "\r\n");
    EXPECT_FALSE(ReadPersonalAtlas()) << line;
    // The good line before the bad one was already in the table when reading stopped.
    EXPECT_EQ(PersonalAtlasTable().size(), 1u);
    EXPECT_EQ(messages().shown.size(), 1u);
  }
}

TEST_F(PersonalAtlasTest, OneRepeatedPlaceGetsThePlacesOwnQuestion) {
  // The third line differs from the first only in case, so it repeats Cabin; Hut in between shows
  // that the other entry is left alone.
  WriteFile("Places/kvpa.dat", "Cabin\tNorway\t1\t2\t1\t450\r\nHut\tNorway\t5\t6\t1\t450\r\n"
                               "CABIN\tnorway\t3\t4\t1\t450\r\n");
  messages().QueueAnswer(kIdOk);
  EXPECT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt,
            "This place already exists in the personal atlas. Do you want to replace it?\r\n\r\nChoose OK to "
            "replace it\r\nChoose CANCEL to leave the existing entry unchanged.");
  EXPECT_EQ(messages().shown[0].title, "Halcyra");
  ASSERT_EQ(PersonalAtlasTable().size(), 2u);
  // Latitude 3 comes from the third line and now stands at position 0, where the first line had
  // put 1.
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Latitude, 3.0f);
}

TEST_F(PersonalAtlasTest, ManyRepeatedPlacesAskOnceForAll) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Place " + std::to_string(i) + "\tLand\t1\t2\t1\t450\r\n";
  // Repeats the first 2000 of the 20000 places with other case and other coordinates, so the table
  // must stay at 20000.
  for (int i = 0; i < 2000; ++i) text += "PLACE " + std::to_string(i) + "\tland\t3\t4\t1\t450\r\n";
  WriteFile("Places/kvpa.dat", text);
  messages().QueueAnswer(kIdCancel);
  EXPECT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(PersonalAtlasTable().size(), 20000u);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("2000 places appear more than once"), std::string::npos);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[5].place.Latitude, 1.0f);  // kept

  messages().shown.clear();
  messages().QueueAnswer(kIdOk);
  // Cancel changed nothing on disk, so the same file brings the same question again and can now be
  // answered with OK.
  EXPECT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[5].place.Latitude, 3.0f);  // replaced, in its place
  // Place 2500 lies past the 2000 repeated ones and keeps its first latitude.
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[2500].place.Latitude, 1.0f);
}

TEST_F(PersonalAtlasTest, DuplicateAsksAndCancelKeepsTheOldEntry) {
  ASSERT_TRUE(AddToPersonalAtlas(Entry("Cabin", "Norway", 60, -10, 1, 1)));
  messages().QueueAnswer(kIdCancel);
  // The trailing blank and the other case must not make this a new place.
  EXPECT_FALSE(AddToPersonalAtlas(Entry("CABIN ", "norway", 61, -11, 1, 1)));
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Latitude, 60.0f);
  messages().QueueAnswer(kIdOk);
  EXPECT_TRUE(AddToPersonalAtlas(Entry("Cabin", "Norway", 62, -12, 1, 1)));
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Latitude, 62.0f);

  DeletePersonalAtlasEntry(0);
  // Nothing was read in this test, but no file exists either, so the write is allowed; an empty
  // table gives an empty file.
  ASSERT_TRUE(WritePersonalAtlas());
  EXPECT_EQ(ReadFile(PersonalAtlasPath()), "");
}

}  // namespace
}  // namespace hy
