#include "halcyra/entry/atlas_binding.h"

#include <gtest/gtest.h>


#include <cmath>
#include <fstream>

#include "halcyra/entry/atlas_lists.h"
#include "halcyra/foundation/date_parse.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

const std::string& FixtureAtlasFile() {
  std::string error;
  const std::string& path = atlas::SharedFixtureAtlas(&error);
  EXPECT_FALSE(path.empty()) << error;
  return path;
}

double JulianDay(int year, int month, int day, int hour, int minute) {
  return datecalc::JulianDayEx(day + (hour + minute / 60.0) / 24.0, month, year, false);
}

class AtlasBindingTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetAtlasBindingForTests(FixtureAtlasFile());
    bool embedded = true;
    ASSERT_TRUE(InitAtlas(embedded));
  }
  void TearDown() override {
    ResetAtlasBindingForTests();
    TempHomeTest::TearDown();
  }
  static std::pair<std::int16_t, std::int16_t> Codes(const char* place, const char* country) {
    std::int16_t first = 0, second = 0;
    FindPlaceInAtlas(place, country, first, second, false);
    return {first, second};
  }
};

TEST_F(AtlasBindingTest, ZoneAtDateGivesTheHistoricalOffsets) {
  struct Case {
    const char* place;
    const char* country;
    int y, m, d, h;
    float hours_west;
    const char* abbreviation;
  };
  const Case cases[] = {
      {"London", "England", 1944, 7, 1, 12, -2.0f, "BDST "},
      {"London", "England", 1970, 1, 1, 12, -1.0f, "BST  "},
      {"New York City", "New York", 1930, 7, 1, 12, 4.0f, "EDT  "},
      {"Kolkata", "India", 1942, 12, 1, 12, -6.5f, "DST  "},
      {"Kolkata", "India", 1960, 1, 1, 12, -5.5f, "IST  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.y));
    const auto [first, second] = Codes(c.place, c.country);
    ASSERT_NE(first, kNoAtlasZoneCode);
    ZoneRecord fallback{99.0f, "XX"};
    bool refused = true;
    const ZoneRecord z = GetZoneAtDate(JulianDay(c.y, c.m, c.d, c.h, 0), first, second, -1, fallback, 0.0, &refused);
    EXPECT_FALSE(refused);
    EXPECT_FLOAT_EQ(z.ZoneHours, c.hours_west);
    EXPECT_EQ(z.ZoneAbbrev, c.abbreviation);
  }
}

// A moment after the years a caller asked the change table to cover, and after the years the zone
// files list, keeps the zone's standing rule: London's summers stay BST, its winters GMT.
TEST_F(AtlasBindingTest, FullLookFaultTheZoneAtALaterDateKeepsTheStandingRule) {
  const auto [first, second] = Codes("London", "England");
  ASSERT_NE(first, kNoAtlasZoneCode);
  struct Case {
    int y, m;
    int last_year;  // what the caller asks the table to cover (-1: ten years from now)
    float hours_west;
    const char* abbreviation;
  };
  const Case cases[] = {
      {2040, 7, -1, -1.0f, "BST  "},   {2040, 1, -1, 0.0f, "GMT  "},    {2040, 7, 2041, -1.0f, "BST  "},
      {2038, 7, 2039, -1.0f, "BST  "}, {2060, 7, 2030, -1.0f, "BST  "},  {2060, 12, 2030, 0.0f, "GMT  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + " table to " + std::to_string(c.last_year));
    bool refused = true;
    const ZoneRecord z =
        GetZoneAtDate(JulianDay(c.y, c.m, 1, 12, 0), first, second, c.last_year, ZoneRecord{9.0f, "XX"}, 0.0, &refused);
    EXPECT_FALSE(refused);
    EXPECT_FLOAT_EQ(z.ZoneHours, c.hours_west);
    EXPECT_EQ(z.ZoneAbbrev, c.abbreviation);
  }
  // Sydney's summer is in January.
  const auto [sydney1, sydney2] = Codes("Sydney", "Australia");
  ASSERT_NE(sydney1, kNoAtlasZoneCode);
  const ZoneRecord sydney = GetZoneAtDate(JulianDay(2045, 1, 15, 12, 0), sydney1, sydney2, -1, {}, 0.0);
  EXPECT_FLOAT_EQ(sydney.ZoneHours, -11.0f);
  EXPECT_EQ(sydney.ZoneAbbrev, "AEDT ");
}

TEST_F(AtlasBindingTest, LocalMeanTimeUsesThePlacesOwnLongitude) {
  // Clusane lies at 10.00005 E in the Rome zone, which kept local mean time until 1866.
  std::int16_t first = 0, second = 0;
  float longitude = 0, latitude = 0;
  FindPlaceInAtlas("Clusane", "Italy", first, second, false, &longitude, &latitude);
  ASSERT_NE(first, kNoAtlasZoneCode);
  EXPECT_NEAR(longitude, -10.0, 0.001);
  const ZoneRecord z = GetZoneAtDate(JulianDay(1850, 6, 1, 12, 0), first, second, -1, {}, longitude);
  EXPECT_EQ(z.ZoneAbbrev, "LMT  ");
  EXPECT_NEAR(z.ZoneHours * 3600.0, -2400.0, 0.01);  // 0:40:00 east, not Rome's 0:49:56
  EXPECT_EQ(FormatZoneOffset(z.ZoneHours), "-0:40");

  EXPECT_EQ(LocalMeanTimeUnits(87.65), 5259);
  EXPECT_EQ(LocalMeanTimeUnits(-10.0), -600);

  float hours = 0;
  std::string abbreviation;
  bool failed = true;
  LookupAtlasTimeChange(1850, 6, 1, 12, 0, first, second, 87.65, hours, abbreviation, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(abbreviation, "LMT");
  EXPECT_FLOAT_EQ(hours, static_cast<float>(87.65 / 15.0));  // the direct lookup keeps it exact
}

TEST_F(AtlasBindingTest, DirectLookupAndItsFailures) {
  const auto [first, second] = Codes("London", "England");
  float hours = 0;
  std::string abbreviation;
  bool failed = true;
  LookupAtlasTimeChange(1944, 7, 1, 12, 0, first, second, 0.12, hours, abbreviation, failed);
  EXPECT_FALSE(failed);
  EXPECT_FLOAT_EQ(hours, -2.0f);
  EXPECT_EQ(abbreviation, "BDST");
  LookupAtlasTimeChange(1944, 7, 1, 12, 0, kNoAtlasZoneCode, kNoAtlasZoneCode, 0, hours, abbreviation, failed);
  EXPECT_TRUE(failed);
  EXPECT_FLOAT_EQ(hours, 0.0f);
  LookupAtlasTimeChange(3600, 7, 1, 12, 0, first, second, 0, hours, abbreviation, failed);
  EXPECT_TRUE(failed);
}

TEST_F(AtlasBindingTest, LateYearsAreRefusedNotReadAsLocalMeanTime) {
  DateTimeRecord late;
  late.Year = 3500;
  late.Month = 1;
  late.Day = 1;
  EXPECT_FALSE(PackAtlasTime(late).has_value());
  DateTimeRecord y2000;
  y2000.Year = 2000;
  y2000.Month = 1;
  y2000.Day = 1;
  ASSERT_TRUE(PackAtlasTime(y2000));
  EXPECT_EQ(UnpackAtlasTime(*PackAtlasTime(y2000)), y2000);
  EXPECT_EQ(UnpackAtlasTime(kAtlasOpenEnd).Year, 9999);

  const auto [first, second] = Codes("London", "England");
  const ZoneRecord fallback{-1.0f, "BST"};
  bool refused = false;
  const ZoneRecord z = GetZoneAtDate(JulianDay(3500, 1, 1, 0, 0), first, second, -1, fallback, 0.0, &refused);
  EXPECT_TRUE(refused);
  EXPECT_EQ(z, fallback);
}

TEST_F(AtlasBindingTest, ChangeTableIsBuiltOncePerKey) {
  const auto [first, second] = Codes("London", "England");
  const int before = AtlasBinding().TableBuilds;
  GetZoneAtDate(JulianDay(1950, 1, 1, 0, 0), first, second, -1, {}, 0);
  GetZoneAtDate(JulianDay(1960, 1, 1, 0, 0), first, second, -1, {}, 0);
  EXPECT_EQ(AtlasBinding().TableBuilds, before + 1);
  GetZoneAtDate(JulianDay(1960, 1, 1, 0, 0), first, second, 2030, {}, 0);
  EXPECT_EQ(AtlasBinding().TableBuilds, before + 2);
  ForgetAtlasChangeTable();
  GetZoneAtDate(JulianDay(1960, 1, 1, 0, 0), first, second, 2030, {}, 0);
  EXPECT_EQ(AtlasBinding().TableBuilds, before + 3);

  // Without codes, or with the standard-table flag, the default zone stands.
  const ZoneRecord fallback{3.0f, "X"};
  EXPECT_EQ(GetZoneAtDate(JulianDay(1960, 1, 1, 0, 0), kNoAtlasZoneCode, second, -1, fallback, 0), fallback);
  AtlasBinding().AtlasStdTableFlag = true;
  EXPECT_EQ(GetZoneAtDate(JulianDay(1960, 1, 1, 0, 0), first, second, -1, fallback, 0), fallback);
}

TEST_F(AtlasBindingTest, InitAtlasAnswersRepeatsFromItsStatus) {
  atlas::TheAtlas().Close();
  bool embedded = true;
  EXPECT_TRUE(InitAtlas(embedded));  // same flag: nothing is opened again
  EXPECT_FALSE(atlas::TheAtlas().IsOpen());
  bool other = false;
  EXPECT_TRUE(InitAtlas(other));
  EXPECT_TRUE(other);  // the atlas file is there, so it is used
  EXPECT_TRUE(atlas::TheAtlas().IsOpen());
  EXPECT_FALSE(AtlasRevision().empty());

  ResetAtlasBindingForTests(home() + "no-such-atlas.sqlite");
  bool flag = true;
  EXPECT_FALSE(InitAtlas(flag));
  EXPECT_FALSE(flag);
  std::int16_t first = 0, second = 0;
  FindPlaceInAtlas("London", "England", first, second, false);
  EXPECT_EQ(first, kNoAtlasZoneCode);
  EXPECT_EQ(second, kNoAtlasZoneCode);
}

TEST_F(AtlasBindingTest, AnAtlasThatFailsAtItsFirstLookUpLeavesThePlaceFiles) {
  // The file passes the start-up's test (a database file's head) but its tables are damaged.
  const std::string damaged = home() + "damaged.sqlite";
  {
    std::ifstream in(FixtureAtlasFile(), std::ios::binary);
    std::string head(200, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(damaged, std::ios::binary) << head;
  }
  ResetAtlasBindingForTests(damaged);
  AtlasBindingState& binding = AtlasBinding();
  bool embedded = true;
  ASSERT_TRUE(InitAtlas(embedded));
  binding.UseAtlas = true;
  EXPECT_EQ(binding.AtlasStatus, 1);

  messages().shown.clear();
  std::int16_t first = 0, second = 0;
  FindPlaceInAtlas("London", "England", first, second, false);
  EXPECT_EQ(first, kNoAtlasZoneCode);
  EXPECT_EQ(second, kNoAtlasZoneCode);
  // As when it fails at start-up: the place files serve, and nothing is asked of the user.
  EXPECT_FALSE(binding.UseAtlas);
  EXPECT_EQ(binding.AtlasStatus, 0);
  EXPECT_TRUE(AtlasRevision().empty());
  EXPECT_TRUE(messages().shown.empty());
  bool again = true;
  EXPECT_FALSE(InitAtlas(again));  // the same flag answers from the status
}

TEST_F(AtlasBindingTest, FindPlaceAndNearestPlace) {
  std::int16_t first = 0, second = 0;
  FindPlaceInAtlas("London", "England", first, second, true);  // no atlas wanted
  EXPECT_EQ(first, kNoAtlasZoneCode);
  FindPlaceInAtlas("Nowhere", "England", first, second, false);
  EXPECT_EQ(first, kNoAtlasZoneCode);

  std::string name, country;
  ASSERT_TRUE(FindNearestAtlasPlace(0.10, 51.49, "", "Britain (UK)", first, second, name, country));
  EXPECT_EQ(name, "London");
  EXPECT_EQ(country, "Britain (UK)");
  EXPECT_EQ(first, Codes("London", "England").first);
  name.clear();
  ASSERT_TRUE(FindNearestAtlasPlace(0.10, 51.49, "", "Atlantis", first, second, name, country));  // walks all
  EXPECT_EQ(name, "London");
  EXPECT_EQ(TextAfterArrow("Old name > New name "), "New name");
  EXPECT_EQ(TextAfterArrow("Plain"), "Plain");
  EXPECT_TRUE(IsAtlasStandardTableCode(1005));
  EXPECT_TRUE(IsAtlasStandardTableCode(2999));
  EXPECT_FALSE(IsAtlasStandardTableCode(3000));
  EXPECT_FALSE(IsAtlasStandardTableCode(999));
}

// Every country text the program writes beside a place (the atlas list's name, cut to the 20
// characters a record keeps; the country typed, a state's abbreviation among them; a region kept
// in brackets) finds the place again, so that its zone history follows it.
TEST_F(AtlasBindingTest, FullLookFaultPlacesTheProgramWroteAreFoundAgain) {
  const auto sydney = Codes("Sydney", "Australia");
  ASSERT_NE(sydney.first, kNoAtlasZoneCode);
  ASSERT_NE(sydney.first, Codes("Sydney", "Canada").first);
  for (const char* country : {"Australia (NSW)", "NSW", "australia", "Australia (New South Wales)"}) {
    EXPECT_EQ(Codes("Sydney", country), sydney) << country;
  }
  // A list whose name is longer than a record keeps: the cut name is the list's, so a place of it
  // is looked for there (none of the fixture's: "city not found", not "country not found").
  atlas::FoundPlace found;
  EXPECT_EQ(atlas::TheAtlas().FindPlace("Nowhere, British Indian Ocean", found), atlas::kCityNotFound);
  EXPECT_EQ(atlas::TheAtlas().FindPlace("Nowhere, British Indian Ocean Territory", found), atlas::kCityNotFound);
  // Brackets that are part of a list's name still choose that list, and an unknown country stays
  // unknown.
  EXPECT_EQ(atlas::TheAtlas().FindPlace("Nowhere, Korea (North)", found), atlas::kCityNotFound);
  EXPECT_EQ(atlas::TheAtlas().FindPlace("Sydney, Atlantis (NSW)", found), atlas::kCountryNotFound);
  EXPECT_EQ(Codes("Sydney", "Atlantis").first, kNoAtlasZoneCode);
}

TEST_F(AtlasBindingTest, CountryListsFilteredByPlace) {
  AtlasList us = BuildAtlasCountryList("Springfield", "", true, true);
  EXPECT_EQ(us.mode, 2);
  ASSERT_GE(us.entries.size(), 10u);
  bool illinois = false;
  for (const auto& e : us.entries) {
    EXPECT_LT(e.index, atlas::TheAtlas().StateCount());
    if (e.text == "Springfield, Illinois (Sangamon County)") illinois = true;
  }
  EXPECT_TRUE(illinois);
  // Nobody holds it: the plain list, within the US limit only the states.
  AtlasList none = BuildAtlasCountryList("Qqqqq", "Texas", true, true);
  EXPECT_EQ(none.mode, 0);
  EXPECT_EQ(static_cast<int>(none.entries.size()), atlas::TheAtlas().StateCount());
  EXPECT_EQ(none.entries[static_cast<std::size_t>(none.highlight - 1)].text, "Texas");
  AtlasList all = BuildAtlasCountryList("", "france", false, false);
  EXPECT_EQ(static_cast<int>(all.entries.size()), atlas::TheAtlas().CountryCount());
  EXPECT_EQ(all.entries[static_cast<std::size_t>(all.highlight - 1)].text, "France");
  AtlasList states = BuildAtlasCountryList("", "zzzz", false, true);
  EXPECT_EQ(states.highlight, 1);  // nothing sorts after: the first entry
  EXPECT_TRUE(IsUnitedStatesAlias("usa"));
  EXPECT_TRUE(IsUnitedStatesAlias("U.s.a."));
  EXPECT_FALSE(IsUnitedStatesAlias("United States"));
}

TEST_F(AtlasBindingTest, PlaceListsByModeAndPattern) {
  int mode = 0;
  EXPECT_EQ(AtlasPlacePattern("Kyoto", mode), "K[aeiouy][aeiouy]*");
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(AtlasPlacePattern("Spring*", mode), "Spring*");
  EXPECT_EQ(mode, 2);
  EXPECT_TRUE(AtlasPatternMatch("Spr?ng[fx]*", "Springfield"));
  EXPECT_FALSE(AtlasPatternMatch("spring*", "Springfield"));

  AtlasList typed = BuildAtlasPlaceList(0, "Spring*", "Illinois", 0, 0, 0);
  EXPECT_EQ(typed.mode, 2);
  ASSERT_FALSE(typed.entries.empty());
  EXPECT_EQ(typed.entries[0].text, "Springfield\tSangamon County");
  EXPECT_TRUE(BuildAtlasPlaceList(0, "spring*", "Illinois", 0, 0, 0).entries.empty());

  AtlasList prefix = BuildAtlasPlaceList(3, "spr", "Illinois", 0, 0, 0);
  ASSERT_FALSE(prefix.entries.empty());
  EXPECT_EQ(prefix.highlight, 1);
  EXPECT_TRUE(BuildAtlasPlaceList(0, "", "No such country", 0, 0, 0).entries.empty());

  // A box around 179 E reaches across the date line to 179.12 W (longitudes west positive).
  AtlasList box = BuildAtlasPlaceList(1, "", "Russia", 2.0f, 64.5, -179.0);
  std::set<std::string> names;
  for (const auto& e : box.entries) names.insert(e.text.substr(0, e.text.find('\t')));
  EXPECT_TRUE(names.count("Egvekinot"));
  EXPECT_TRUE(names.count("Beringovskiy"));
  // A radius of 0 takes only the very point.
  atlas::TheAtlas().SetCountryByName("Russia");
  atlas::PlaceFields f{};
  for (int i = 0; i < atlas::TheAtlas().CityCount(); ++i)
    if (atlas::TheAtlas().CityAt(i) == "Egvekinot") atlas::TheAtlas().DataFields(i, f);
  AtlasList exact = BuildAtlasPlaceList(1, "", "Russia", 0.0f, f[1] / 3600.0, f[2] / 3600.0);
  ASSERT_EQ(exact.entries.size(), 1u);
  EXPECT_EQ(exact.entries[0].text.substr(0, 9), "Egvekinot");
}

}  // namespace
}  // namespace hy
