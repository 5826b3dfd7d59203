/*
 * Checks the normalising of places and the look-up of atlas codes, first with no finder and then
 * with a small lambda standing in for the atlas. The finder is shared by the whole process, so the
 * fixture removes it after each test.
 */
#include "halcyra/calc/atlas_hook.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

class AtlasHookTest : public ::testing::Test {
 protected:
  // The last test's lambda captures a local string by reference; left installed, it would dangle
  // once that test returns.
  void TearDown() override { SetAtlasPlaceFinder(nullptr); }
};

TEST_F(AtlasHookTest, NewPlaceFromRecordNormalisesNameAndCountryBackIntoTheRecord) {
  ChartPlace place{"  Adelaide ", " Australia", -138.6f, -34.93f};
  const KVPlaceClass object = NewPlaceFromRecord(place);
  EXPECT_EQ(object.Placename(), "Adelaide");
  EXPECT_EQ(object.Country(), "Australia");
  EXPECT_FLOAT_EQ(object.Longi(), -138.6f);
  EXPECT_FLOAT_EQ(object.Lati(), -34.93f);
  EXPECT_EQ(place.Place, "Adelaide");
  EXPECT_EQ(place.Country, "Australia");

  // Longer than a record field holds: cut by characters, not bytes.
  ChartPlace long_place{"Llanfairpwllgwyngyllgogerychwyrndrobwll", "Ümlautland with a long name", 0, 0};
  // Both results are 20 characters long, but the country takes 21 bytes because its first letter
  // needs two in UTF-8.
  NewPlaceFromRecord(long_place);
  EXPECT_EQ(long_place.Place, "Llanfairpwllgwyngyll");
  EXPECT_EQ(long_place.Country, "Ümlautland with a lo");
}

TEST_F(AtlasHookTest, WithoutAnAtlasEveryPlaceIsNotFound) {
  KVPlaceClass place;
  place.Initialize("Nowhere", "Land", 10.0f, 20.0f);
  AtlasZoneKey key;
  // A stale code, to show that the look-up overwrites what the key held.
  key.AtlasCode1 = 5;
  ZoneRecord zone{-10.0f, "AEST"};
  FindPlaceAtlasCodes(key, place, zone, 1);
  EXPECT_EQ(key.AtlasCode1, kAtlasCodeNotFound);
  EXPECT_EQ(key.AtlasCode2, kAtlasCodeNotFound);
  EXPECT_EQ(key.Spare, 0);
  EXPECT_EQ(key.ZoneFlag, 1);
  EXPECT_DOUBLE_EQ(key.PlaceLongitude, 10.0);
  EXPECT_EQ(key.DefaultZone, zone);
}

TEST_F(AtlasHookTest, TheRegisteredAtlasGivesCodesAndCoordinates) {
  std::string asked;
  SetAtlasPlaceFinder([&](KVPlaceClass& place, std::int16_t& c1, std::int16_t& c2) {
    EXPECT_EQ(c1, kAtlasCodeNotFound);  // reset before the atlas is asked
    asked = place.Placename() + "|" + place.Country();
    if (place.Placename() != "Paris") return;
    c1 = 12;
    c2 = 340;
    place.SetCoordinates(-2.35f, 48.85f);
  });
  ChartPlace record{"Paris ", "France", 0.0f, 0.0f};
  KVPlaceClass place = NewPlaceFromRecord(record);
  AtlasZoneKey key;
  FindPlaceAtlasCodes(key, place, ZoneRecord{-1.0f, "CET"}, 1);
  EXPECT_EQ(asked, "Paris|France");
  EXPECT_EQ(key.AtlasCode1, 12);
  EXPECT_EQ(key.AtlasCode2, 340);
  EXPECT_FLOAT_EQ(static_cast<float>(key.PlaceLongitude), -2.35f);

  KVPlaceClass unknown;
  unknown.Initialize("Atlantis", "Sea", 30.0f, 0.0f);
  // The key still holds 12 and 340 from Paris. The lambda returns early for this name, so the
  // codes must come back as not found and the longitude stays the 30 given.
  FindPlaceAtlasCodes(key, unknown, ZoneRecord{}, 0);
  EXPECT_EQ(key.AtlasCode1, kAtlasCodeNotFound);
  EXPECT_DOUBLE_EQ(key.PlaceLongitude, 30.0);
}

}  // namespace
}  // namespace hy
