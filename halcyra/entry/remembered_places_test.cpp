/*
 * Checks the two place lists, their files and the default place of the settings inside a temporary
 * home folder. The list tests build places with a helper, store them through RememberPlace and
 * compare the names or counts that result. The file tests write bytes straight to disk to reach
 * the handling of surplus, partial and damaged records. All of them work on the program's shared
 * statics, so the fixture empties the lists around each test.
 */
#include "halcyra/entry/remembered_places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// East is negative in these records, so the default longitude is 2 degrees east and CET is -1
// hour.
PlaceRecord Place(const std::string& name, const std::string& country = "France", float lon = -2.0f) {
  PlaceRecord p;
  p.Place = name;
  p.Country = country;
  p.Longitude = lon;
  p.Latitude = 48.0f;
  p.Zone = {-1.0f, "CET"};
  return p;
}

// Reads only the entries in use, in list order, so anything left past the count does not show.
std::vector<std::string> Names(int list) {
  std::vector<std::string> out;
  for (int k = 0; k < RememberedPlaces().Count[static_cast<std::size_t>(list)]; ++k) {
    out.push_back(RememberedPlaces().Places[static_cast<std::size_t>(list)][static_cast<std::size_t>(k)].Place);
  }
  return out;
}

// Only the lists and the settings path are set here; the default place keeps its value between
// tests, so a test that depends on it loads it first.
class RememberedPlacesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the settings path below is built from its home folder.
    TempHomeTest::SetUp();
    ResetRememberedPlaces();
    MainSettingsPath() = home() + "Halcyra9.ini";
  }
  void TearDown() override {
    ResetRememberedPlaces();
    TempHomeTest::TearDown();
  }
};

TEST_F(RememberedPlacesTest, SecondFavouriteIntoEmptyListIsKept) {
  // The preferences add a favourite at position 2; with no favourites yet it must not fall outside.
  RememberPlace(Place("Lyon"), kFavouritePlaces, 2);
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"Lyon"}));
  RememberPlace(Place("Nice"), kFavouritePlaces, 2);
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"Lyon", "Nice"}));
}

TEST_F(RememberedPlacesTest, SixthFavouritePushesFifthToRecentHead) {
  // Each place goes in at position 1, so the lists read backwards from these loops: R5 to R1, and
  // F1 to F5.
  for (const char* n : {"R1", "R2", "R3", "R4", "R5"}) RememberPlace(Place(n), kRecentPlaces, 1);
  for (const char* n : {"F5", "F4", "F3", "F2", "F1"}) RememberPlace(Place(n), kFavouritePlaces, 1);
  RememberPlace(Place("F0"), kFavouritePlaces, 1);
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"F0", "F1", "F2", "F3", "F4"}));
  // F5 heads the recent list; the oldest recent place (R1) is dropped.
  EXPECT_EQ(Names(kRecentPlaces), (std::vector<std::string>{"F5", "R5", "R4", "R3", "R2"}));
}

TEST_F(RememberedPlacesTest, FavouritesAndRecentStayApart) {
  RememberPlace(Place("Paris"), kFavouritePlaces, 1);
  RememberPlace(Place("Paris"), kRecentPlaces, 1);
  EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 0);  // already a favourite
  RememberPlace(Place("Lyon"), kRecentPlaces, 1);
  RememberPlace(Place("Lyon"), kFavouritePlaces, 1);
  EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 0);  // made a favourite: leaves the recent list
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"Lyon", "Paris"}));
}

TEST_F(RememberedPlacesTest, PlaceAndCountryCompareExactly) {
  RememberPlace(Place("Paris", "France"), kRecentPlaces, 1);
  RememberPlace(Place("Paris", "Texas"), kRecentPlaces, 1);
  // Differs from the first place only in letter case and still counts as a third one.
  RememberPlace(Place("PARIS", "France"), kRecentPlaces, 1);
  EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 3);
}

TEST_F(RememberedPlacesTest, FoundAgainMovesToHeadWithNewData) {
  for (const char* n : {"C", "B", "A"}) RememberPlace(Place(n), kRecentPlaces, 1);
  ASSERT_EQ(Names(kRecentPlaces), (std::vector<std::string>{"A", "B", "C"}));
  // Same name and country but another longitude: it is matched as C, moves up and brings the new
  // coordinate with it.
  RememberPlace(Place("C", "France", -5.5f), kRecentPlaces, 1);
  EXPECT_EQ(Names(kRecentPlaces), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_FLOAT_EQ(RememberedPlaces().Places[kRecentPlaces][0].Longitude, -5.5f);
}

TEST_F(RememberedPlacesTest, CombinedOrderFavouritesFirst) {
  RememberPlace(Place("Fav"), kFavouritePlaces, 1);
  RememberPlace(Place("Rec1"), kRecentPlaces, 1);
  RememberPlace(Place("Rec0"), kRecentPlaces, 1);
  EXPECT_EQ(RememberedPlaceNames(), (std::vector<std::string>{"Fav", "Rec0", "Rec1"}));
  PlaceRecord p;
  // With one favourite and two recent places, 3 is the second recent place and 4 is past the end.
  ASSERT_TRUE(GetRememberedPlace(p, 3));
  EXPECT_EQ(p.Place, "Rec1");
  EXPECT_FALSE(GetRememberedPlace(p, 4));
  RemoveRememberedPlace(1, kRecentPlaces);
  EXPECT_EQ(RememberedPlaceNames(), (std::vector<std::string>{"Fav", "Rec1"}));
  ClearRememberedPlaces(kRecentPlaces);
  EXPECT_EQ(RememberedPlaceTotal(), 1);
}

TEST_F(RememberedPlacesTest, ListFilesRoundTripAndKeepWholeRecordsOnly) {
  // The name has a letter that takes two bytes in memory and one on disk, and one code below is
  // negative, so the text conversion and the signed numbers are both exercised.
  PlaceRecord p = Place("Kraków", "Poland", -19.94f);
  p.PlaceZoneSource = kZoneSourceAtlas;
  p.FirstAtlasCode = 120;
  p.SecondAtlasCode = -20000;
  p.PlaceZoneTable = 7;
  RememberPlace(p, kFavouritePlaces, 1);
  ASSERT_TRUE(LoadSavePlaceList(kFavouritePlaces, true));
  const std::string bytes = ReadFile(RememberedPlaceFile(kFavouritePlaces));
  ASSERT_EQ(bytes.size(), kPlaceRecordStoredSize);
  EXPECT_EQ(bytes.substr(0, 7), "Krak\xF3w ");  // Windows-1252 on disk
  ResetRememberedPlaces();
  ASSERT_TRUE(LoadSavePlaceList(kFavouritePlaces, false));
  ASSERT_EQ(RememberedPlaces().Count[kFavouritePlaces], 1);
  // Exact equality can hold because the coordinates are floats already and lose nothing in the
  // stored form.
  EXPECT_EQ(RememberedPlaces().Places[0][0], p);

  // Seven records load five; two and a half records load two (the fragment is not a place).
  const std::string record = PlaceRecordToBytes(Place("X"));
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += record;
  // WriteFile is given a path relative to the home folder, so that prefix is cut off the full
  // path.
  WriteFile(RememberedPlaceFile(kRecentPlaces).substr(home().size()), seven);
  ASSERT_TRUE(LoadSavePlaceList(kRecentPlaces, false));
  EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 5);
  // 66 + 66 + 40 = 172 bytes, and 172 / 66 gives 2 whole records; the fragment raises no message
  // either.
  WriteFile(RememberedPlaceFile(kRecentPlaces).substr(home().size()), record + record + record.substr(0, 40));
  ASSERT_TRUE(LoadSavePlaceList(kRecentPlaces, false));
  EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 2);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(RememberedPlacesTest, PlacesWithoutUsableNumbersAreRefusedAsDamage) {
  const float kNaN = std::nanf("");
  const float kInf = std::numeric_limits<float>::infinity();
  // Each case spoils one field and leaves the others valid. 1e30, 400 and 1e9 are finite, so only
  // the range limits can refuse them.
  const struct {
    float lon, lat, zone;
  } kCases[] = {{kNaN, 48, -1}, {-2, kNaN, -1}, {-2, 48, kNaN}, {kInf, 48, -1}, {-2, 1e30f, -1}, {400, 48, -1},
                {-2, 48, 1e9f}};
  const std::string good = PlaceRecordToBytes(Place("Good"));
  for (const auto& c : kCases) {
    PlaceRecord bad = Place("Bad", "France", c.lon);
    bad.Latitude = c.lat;
    bad.Zone.ZoneHours = c.zone;
    // The damaged record stands between two good ones, which shows that the first is kept and the
    // one after the damage is not read.
    WriteFile(RememberedPlaceFile(kRecentPlaces).substr(home().size()), good + PlaceRecordToBytes(bad) + good);
    messages().shown.clear();
    ResetRememberedPlaces();
    // The load still reports success; the single message is what tells the user of the damage.
    ASSERT_TRUE(LoadSavePlaceList(kRecentPlaces, false));
    EXPECT_EQ(Names(kRecentPlaces), std::vector<std::string>{"Good"}) << c.lon << " " << c.lat << " " << c.zone;
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_NE(messages().shown[0].prompt.find("is damaged"), std::string::npos);
  }
}

TEST_F(RememberedPlacesTest, StartUpGivesEmptyFavouritesTheDefaultPlace) {
  // The fresh home folder has neither settings nor list files, so the built-in defaults are used
  // and the missing files raise no message.
  LoadDefaultPlace();
  LoadRememberedPlaces();
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"Adelaide"}));
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(RememberedPlacesTest, DefaultPlaceRoundTripsThroughSettings) {
  LoadDefaultPlace();
  EXPECT_EQ(DefaultPlace().Place, "Adelaide");
  EXPECT_FLOAT_EQ(DefaultPlace().Zone.ZoneHours, -9.5f);
  PlaceRecord p = Place("London", "England", 0.1167f);
  p.Latitude = 51.5f;
  p.Zone = {0.0f, "GMT"};
  DefaultPlace() = p;
  SaveDefaultPlace();
  EXPECT_EQ(ReadIniString("Halcyra", "TimeZone", ""), "GMT +0:00");
  EXPECT_EQ(ReadIniString("Halcyra", "Latitude", ""), "51\u00B0N30'");
  // Emptied so that the values checked below can only come from the settings file.
  DefaultPlace() = PlaceRecord{};
  LoadDefaultPlace();
  EXPECT_EQ(DefaultPlace().Place, "London");
  EXPECT_EQ(DefaultPlace().Zone.ZoneAbbrev, "GMT");
  // The file holds degrees and minutes as text, so the values are compared with a tolerance:
  // 0.1167 degrees is written as about 7 minutes, and 7/60 is 0.11667.
  EXPECT_NEAR(DefaultPlace().Latitude, 51.5, 1e-4);
  EXPECT_NEAR(DefaultPlace().Longitude, 0.1167, 1e-3);
}

TEST_F(RememberedPlacesTest, ReturnPlaceToFormMakesPreferencesPlaceSecondFavourite) {
  RememberPlace(Place("Home"), kFavouritePlaces, 1);
  LookedUpPlace() = Place("Atlas");
  // This caller name makes the return store a favourite, at position 2 behind Home, instead of
  // filling fields.
  PlaceCallerName() = "frmPrefs";
  EXPECT_TRUE(ReturnPlaceToForm());
  EXPECT_EQ(Names(kFavouritePlaces), (std::vector<std::string>{"Home", "Atlas"}));
  // The fixture does not reset this shared name, so it is cleared here for the tests that follow.
  PlaceCallerName().clear();
}

}  // namespace
}  // namespace hy
