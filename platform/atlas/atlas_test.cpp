/*
 * Tests the atlas on a file built from the fixture gazetteer: place searches, the walk through
 * lists and places, zone histories, odd builder input, and the open that is put off. Tests of the
 * AtlasTest suite share that one file, but each opens it with an Atlas of its own, so no selection
 * or change table carries over. Expected hours and longitudes count west as positive.
 */
#include "platform/atlas/atlas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/atlas/atlas_builder.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/atlas/atlas_paths.h"
#include "platform/atlas/atlas_schema.h"
#include "platform/atlas/atlas_time.h"
#include "platform/atlas/zone_history.h"

namespace hy::atlas {
namespace {

// gtest makes a new fixture object for each test, so atlas_ is fresh every time, while the static
// folder and path last for the suite.
class AtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    path_ = dir_->filePath("atlas.sqlite").toStdString();
    std::string error;
    ASSERT_TRUE(BuildFixtureAtlas(path_, &error)) << error;
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir removes the folder with the atlas and whatever the tests wrote
    // beside it.
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(atlas_.Open(path_, &error)) << error;
  }
  int Code(const char* tz) const { return atlas_.ZoneCode(tz); }

  static QTemporaryDir* dir_;
  static std::string path_;
  Atlas atlas_;
};
QTemporaryDir* AtlasTest::dir_ = nullptr;
std::string AtlasTest::path_;

TEST_F(AtlasTest, FindPlaceAnswersLikeTheLookupExpects) {
  struct Case {
    const char* query;
    // A success is any index from 0 up, whose value depends on the fixture, so only its sign is
    // tested; failures are compared exactly.
    int result_sign;  // 1 found, else the negative code
    const char* city;
    const char* county;
    const char* state;
  };
  // The failures differ by what is missing: a name held by several states without saying which, a
  // county that does not fit, an unknown place, or nothing typed at all. "New York City, USA"
  // succeeds where "Springfield, USA" does not, because a single state answers to it.
  const Case cases[] = {
      {"London, England", 1, "London", "England", "Britain (UK)"},
      {"london, gb", 1, "London", "England", "Britain (UK)"},
      {"London, Canada", 1, "London", "Ontario", "Canada"},
      {"London, XXX", kCountryNotFound, "", "", ""},
      {"Springfield, USA", kCountryNotFound, "", "", ""},  // a dozen states hold one
      {"Springfield, Illinois", 1, "Springfield", "Sangamon County", "Illinois"},
      {"Springfield, Illinois, USA", 1, "Springfield", "Sangamon County", "Illinois"},
      {"Springfield, Cook County, Illinois", kCountyNotFound, "", "", ""},
      {"New York City, USA", 1, "New York City", "", "New York"},
      {"Atlantis, France", kCityNotFound, "", "", ""},
      {" , France", kCityNotFound, "", "", ""},
      {"  ", kPlaceNameNotRecognised, "", "", ""},
      {"Fresneda de Cuellar, Spain", 1, "Fresneda de Cuéllar", "", "Spain"},
      {"TÉLIMÉLÉ, Guinea", 1, "Télimélé", "", "Guinea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    FoundPlace found;
    const int r = atlas_.FindPlace(c.query, found);
    if (c.result_sign == 1) {
      ASSERT_GE(r, 0);
      EXPECT_EQ(found.city, c.city);
      // An empty expected county means that the county is not checked, not that it must be empty.
      if (*c.county) EXPECT_EQ(found.county, c.county);
      EXPECT_EQ(found.state, c.state);
      // Field 3 holds the marker for a history from the tz database; field 4 holds the zone's own
      // code, compared with London's below.
      EXPECT_EQ(found.fields[3], kTzHistoryCode);
      EXPECT_GT(found.fields[4], 0);
    } else {
      EXPECT_EQ(r, c.result_sign);
    }
  }
  FoundPlace found;
  ASSERT_GE(atlas_.FindPlace("London, England", found), 0);
  EXPECT_EQ(found.fields[4], Code("Europe/London"));
  // The fields are whole seconds of arc, 3600 to a degree. London's 51.50853 degrees are about
  // 185431 seconds; keeping whole seconds costs less than 0.0003 degrees, well inside the
  // tolerance.
  EXPECT_NEAR(found.fields[1] / 3600.0, 51.50853, 0.001);
  EXPECT_NEAR(found.fields[2] / 3600.0, 0.12574, 0.001);  // west positive

  // An Atlas that was never opened answers with its own code, so a caller can tell a missing atlas
  // from a missing place.
  Atlas closed;
  EXPECT_EQ(closed.FindPlace("London, England", found), kAtlasNotInstalled);
}

TEST_F(AtlasTest, SpringfieldListsEveryOneWithRegionAndCountry) {
  const auto all = atlas_.FindAllByName("springfield");
  ASSERT_EQ(all.size(), 24u);  // every Springfield of the fixture
  std::set<std::string> regions;
  for (const auto& m : all) {
    EXPECT_EQ(m.name, "Springfield");
    EXPECT_FALSE(m.region.empty());
    EXPECT_FALSE(m.country.empty());
    // Region and country are joined because a region name alone could belong to more than one
    // country.
    regions.insert(m.region + ", " + m.country);
  }
  EXPECT_TRUE(regions.count("Illinois, United States"));
  EXPECT_TRUE(regions.count("Massachusetts, United States"));
  // Compares only the two ends of the list, which is enough to catch an ascending order.
  EXPECT_GE(all.front().population, all.back().population);
}

TEST_F(AtlasTest, WalksCountriesStatesAndPlaces) {
  ASSERT_GT(atlas_.StateCount(), 0);
  EXPECT_LT(atlas_.StateCount(), atlas_.CountryCount());
  for (int i = 0; i < atlas_.StateCount(); ++i) EXPECT_EQ(atlas_.CountryNameOf(i), "United States");
  EXPECT_EQ(atlas_.SetCountryByName("nowhere land"), -1);
  const int illinois = atlas_.SetCountryByName("illinois");
  ASSERT_GE(illinois, 0);
  EXPECT_LT(illinois, atlas_.StateCount());
  EXPECT_EQ(atlas_.CountryAt(illinois), "Illinois");
  ASSERT_GT(atlas_.CityCount(), 0);
  // Without this flag the loop would also pass if Illinois had no Springfield and the county were
  // never checked.
  bool seen = false;
  for (int i = 0; i < atlas_.CityCount(); ++i) {
    PlaceFields f;
    ASSERT_TRUE(atlas_.DataFields(i, f));
    if (atlas_.CityAt(i) == "Springfield") {
      seen = true;
      // The county number is taken from the lowest three digits of the field, which is why the
      // builder numbers no county above 999.
      EXPECT_EQ(atlas_.CountyName(f[0] % 1000), "Sangamon County");
    }
  }
  EXPECT_TRUE(seen);
  PlaceFields f;
  // The count is one past the last valid index and must be refused.
  EXPECT_FALSE(atlas_.DataFields(atlas_.CityCount(), f));
  // Countries follow the states in the list, so the index of a country is at least the number of
  // states.
  EXPECT_GE(atlas_.SetCountryByName("GB"), atlas_.StateCount());
  // An alias and a code of the same country must lead to one entry, which is listed under neither:
  // its name is "Britain (UK)".
  EXPECT_EQ(atlas_.SetCountryByName("United Kingdom"), atlas_.SetCountryByName("gb"));
}

TEST_F(AtlasTest, ZoneInForceFollowsTheTzHistory) {
  struct Case {
    const char* tz;
    int y, m, d, h;
    double hours_west;
    int kind;
    const char* abbreviation;
  };
  // The letters alone do not settle the kind: "BST" is standard time in 1970 but daylight saving
  // in January 1944, with the clock one hour east both times. In the same way New York is four
  // hours west in both summer 1930 and January 1943, yet the latter is war time.
  const Case cases[] = {
      {"Europe/London", 1944, 7, 1, 12, -2.0, kDoubleDaylight, "BDST"},
      {"Europe/London", 1970, 1, 1, 12, -1.0, kStandardTime, "BST"},  // British Standard Time
      {"Europe/London", 1944, 1, 1, 12, -1.0, kDaylightSaving, "BST"},  // summer time kept all winter
      {"America/New_York", 1930, 7, 1, 12, 4.0, kDaylightSaving, "EDT"},
      {"America/New_York", 1943, 1, 1, 12, 4.0, kWarTime, "EWT"},
      {"America/New_York", 1930, 1, 1, 12, 5.0, kStandardTime, "EST"},
      {"Asia/Kolkata", 1942, 12, 1, 12, -6.5, kDaylightSaving, "DST"},  // tz gives only "+0630"
      {"Europe/Berlin", 1945, 6, 1, 12, -3.0, kDoubleDaylight, "CEMT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.y));
    std::int32_t zone = 0;
    int kind = -1;
    std::string abbreviation;
    ASSERT_EQ(atlas_.TimeChangeLookup(c.y, c.m, c.d, c.h, 0, Code(c.tz), kTzHistoryCode, zone, kind, abbreviation), 0);
    EXPECT_EQ(kind, c.kind);
    // A zone counts 900 units to the hour, so 4500 means five hours west. The kind's offset is
    // added to it, which gives the full distance of the clock from Greenwich.
    EXPECT_DOUBLE_EQ(zone / 900.0 + KindOffsetHours(kind), c.hours_west);
    EXPECT_EQ(abbreviation, c.abbreviation);
  }
}

// The zone files list their changes only up to 2037; every later year keeps the zone's standing
// rule: summer time where the zone keeps it, its one offset where it keeps none.
TEST_F(AtlasTest, FullLookFaultSummerTimeGoesOnAfterTheLastListedYear) {
  struct Case {
    const char* tz;
    int y, m, d, h;
    double hours_west;
    int kind;
    const char* abbreviation;
  };
  // London and Sydney cover both hemispheres. Sydney's daylight time is in force in January, so
  // the rule must also work for a season that runs across the new year.
  const Case cases[] = {
      {"Europe/London", 2038, 7, 1, 12, -1.0, kDaylightSaving, "BST"},
      {"Europe/London", 2040, 7, 1, 12, -1.0, kDaylightSaving, "BST"},
      {"Europe/London", 2040, 1, 1, 12, 0.0, kStandardTime, "GMT"},
      {"Europe/London", 2100, 8, 15, 12, -1.0, kDaylightSaving, "BST"},
      {"Australia/Sydney", 2045, 1, 15, 12, -11.0, kDaylightSaving, "AEDT"},
      {"Australia/Sydney", 2045, 7, 15, 12, -10.0, kStandardTime, "AEST"},
      {"America/New_York", 2050, 7, 4, 12, 4.0, kDaylightSaving, "EDT"},
      {"America/New_York", 2050, 12, 25, 12, 5.0, kStandardTime, "EST"},
      // Ireland's winter time is the negative saving: the hours are what count.
      {"Europe/Dublin", 2040, 7, 1, 12, -1.0, kStandardTime, "IST"},
      {"Europe/Dublin", 2040, 1, 1, 12, 0.0, kStandardTime, "GMT"},
      // Zones without summer time stay as they are.
      {"Asia/Kolkata", 2040, 7, 1, 12, -5.5, kStandardTime, "IST"},
      {"Asia/Tokyo", 2040, 7, 1, 12, -9.0, kStandardTime, "JST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.y) + "-" + std::to_string(c.m));
    std::int32_t zone = 0;
    int kind = -1;
    std::string abbreviation;
    ASSERT_EQ(atlas_.TimeChangeLookup(c.y, c.m, c.d, c.h, 0, Code(c.tz), kTzHistoryCode, zone, kind, abbreviation), 0);
    EXPECT_EQ(kind, c.kind);
    EXPECT_DOUBLE_EQ(zone / 900.0 + KindOffsetHours(kind), c.hours_west);
    EXPECT_EQ(abbreviation, c.abbreviation);
  }

  // A table built to a later year has the two changes of every year after the listed ones, on the
  // rule's days (the last Sundays of March and October in London), and none in a zone that keeps
  // no summer time.
  const int london = Code("Europe/London");
  // Building for look-up leaves out the local-mean-time entry, so the entries counted here are
  // zone changes only.
  const int count = atlas_.BuildChangesTable(london, kTzHistoryCode, 2045, true);
  std::vector<UnpackedTime> late;
  for (int i = 0; i < count; ++i) {
    std::int32_t zone = 0;
    int kind = 0;
    const UnpackedTime t = UnpackLocalTime(atlas_.ChangeAt(i, zone, kind));
    if (t.year >= 2038) late.push_back(t);
  }
  // The eight years 2038 to 2045 with two changes each make 16. Even positions are the March
  // changes and odd ones the October changes, so late[15] is October 2045.
  ASSERT_EQ(late.size(), 16u);
  EXPECT_EQ(late[0].month, 3);
  EXPECT_EQ(late[0].day, 28);  // 28 March 2038
  // Britain changes at 01:00 UTC, which is also 1 o'clock on the clock in force until that moment.
  EXPECT_EQ(late[0].hour, 1);
  EXPECT_EQ(late[1].month, 10);
  EXPECT_EQ(late[1].day, 31);  // 31 October 2038
  EXPECT_EQ(late[15].year, 2045);
  EXPECT_EQ(late[15].day, 29);  // 29 October 2045
  const int kolkata = atlas_.BuildChangesTable(Code("Asia/Kolkata"), kTzHistoryCode, 2045, true);
  // Fifteen more years must add no entry where the offset stays the same.
  EXPECT_EQ(kolkata, atlas_.BuildChangesTable(Code("Asia/Kolkata"), kTzHistoryCode, 2030, true));
}

TEST_F(AtlasTest, BeforeTheFirstStandardTimeIsLocalMeanTime) {
  std::int32_t zone = 0;
  int kind = -1;
  std::string abbreviation;
  // In 1850 Rome had no standard time yet. That counts as a successful look-up, with 0 returned
  // and the kind telling the difference.
  ASSERT_EQ(atlas_.TimeChangeLookup(1850, 1, 1, 12, 0, Code("Europe/Rome"), kTzHistoryCode, zone, kind, abbreviation), 0);
  EXPECT_EQ(kind, kLocalMeanTime);
  EXPECT_EQ(abbreviation, "LMT");
  // Failures: no codes, an unknown code, a moment past what the tables can hold.
  EXPECT_LT(atlas_.TimeChangeLookup(1950, 1, 1, 0, 0, kNoAtlasCode, kNoAtlasCode, zone, kind, abbreviation), -1);
  EXPECT_LT(atlas_.TimeChangeLookup(1950, 1, 1, 0, 0, 31999, 1, zone, kind, abbreviation), -1);
  EXPECT_LT(atlas_.TimeChangeLookup(3500, 1, 1, 0, 0, Code("Europe/Rome"), 1, zone, kind, abbreviation), -1);
}

TEST_F(AtlasTest, ChangeTableForListingStartsWithLocalMeanTime) {
  const int london = Code("Europe/London");
  // The same span is built twice, first for look-up and then for listing, so that the two forms
  // can be compared.
  const int lookup = atlas_.BuildChangesTable(london, 1, 1950, true);
  std::int32_t zone = 0;
  int kind = 0;
  const std::int32_t first_start = atlas_.ChangeAt(0, zone, kind);
  EXPECT_EQ(kind, kStandardTime);
  EXPECT_EQ(UnpackLocalTime(first_start).year, 1847);
  // The entry count used as an index is one past the end, which ChangeAt answers with -3.
  EXPECT_EQ(atlas_.ChangeAt(lookup, zone, kind), -3);

  const int listed = atlas_.BuildChangesTable(london, 1, 1950, false);
  // The listing has the same changes plus one entry at the head for local mean time.
  EXPECT_EQ(listed, lookup + 1);
  atlas_.ChangeAt(0, zone, kind);
  EXPECT_EQ(kind, kLocalMeanTimeEntry);
  EXPECT_EQ(atlas_.BuildChangesTable(kNoAtlasCode, kNoAtlasCode, 1950, true), 0);

  // A zone that never changed holds its offset from the earliest moment.
  ASSERT_EQ(atlas_.BuildChangesTable(Code("Etc/GMT+5"), 1, 2030, true), 1);
  atlas_.ChangeAt(0, zone, kind);
  // Five hours at 900 units each. In the Etc names a plus sign means west, which agrees with the
  // atlas's west-positive count.
  EXPECT_EQ(zone, 4500);
}

// More than the cache holds of zone/year look-ups between building a change table and reading it.
TEST_F(AtlasTest, AChangeTableStaysWholeWhileLookUpsFillTheCache) {
  const int london = Code("Europe/London");
  const int count = atlas_.BuildChangesTable(london, 1, 1950, false);
  ASSERT_GT(count, 10);
  std::vector<std::pair<std::int32_t, std::string>> before;
  std::int32_t zone = 0;
  int kind = 0;
  // Keeps every start and abbreviation as first read, to be compared after the look-ups.
  for (int i = 0; i < count; ++i) before.emplace_back(atlas_.ChangeAt(i, zone, kind), atlas_.ChangeAbbreviation(i));

  std::string abbreviation;
  // These are 300 different years for the very zone whose table is being held, so the look-ups
  // compete with it for the cache.
  for (int year = 2100; year < 2400; ++year) {
    ASSERT_EQ(atlas_.TimeChangeLookup(year, 6, 1, 12, 0, london, kTzHistoryCode, zone, kind, abbreviation), 0);
  }
  for (int i = 0; i < count; ++i) {
    // Equal answers show that look-ups neither free nor replace the table that ChangeAt reads; a
    // caller may mix the two without building again.
    EXPECT_EQ(atlas_.ChangeAt(i, zone, kind), before[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(atlas_.ChangeAbbreviation(i), before[static_cast<std::size_t>(i)].second);
  }
}

TEST(AtlasTime, PackRoundTripsAndRefusesOverflow) {
  const auto packed = PackLocalTime(2000, 1, 1, 0, 0);
  ASSERT_TRUE(packed);
  const UnpackedTime t = UnpackLocalTime(*packed);
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_TRUE(PackLocalTime(kLastPackableYear, 12, 31, 23, 59));
  // Refusal starts with the year after the last packable one, whose final minute still fits, so
  // the limit is tested on both sides.
  EXPECT_FALSE(PackLocalTime(kLastPackableYear + 1, 12, 31, 23, 59));
  EXPECT_FALSE(PackLocalTime(5000, 1, 1, 0, 0));
  // The open end unpacks to year 9999 with month 0. No real date has that month, so it cannot be
  // taken for a moment in time.
  EXPECT_EQ(UnpackLocalTime(kOpenEnd).year, 9999);
  EXPECT_EQ(UnpackLocalTime(kOpenEnd).month, 0);
}

// The arguments are the offset in force and the standard offset, both in seconds east, and the tz
// letters. Their difference picks the kind: 39600 - 37800 = 1800 is a half hour. One hour is
// daylight saving unless the letters say war time, as with "EWT", where -14400 + 18000 is also
// 3600.
TEST(ZoneKinds, KindFromOffsetAgainstStandard) {
  EXPECT_EQ(KindOfOffset(3600, 0, "BST"), kDaylightSaving);
  EXPECT_EQ(KindOfOffset(7200, 0, "BDST"), kDoubleDaylight);
  EXPECT_EQ(KindOfOffset(-14400, -18000, "EWT"), kWarTime);
  EXPECT_EQ(KindOfOffset(-14400, -18000, "EPT"), kWarTime);
  EXPECT_EQ(KindOfOffset(39600, 37800, "+1100"), kHalfHourDaylight);
  EXPECT_EQ(KindOfOffset(0, 3600, "GMT"), kStandardTime);  // Ireland's negative winter saving
  // The tz database gives some periods only a number for a name. Those get general letters for
  // their kind, or none for standard time, while real letters pass through unchanged.
  EXPECT_EQ(AbbreviationFor(kDoubleDaylight, "+04"), "DDST");
  EXPECT_EQ(AbbreviationFor(kStandardTime, "-03"), "");
  EXPECT_EQ(AbbreviationFor(kDaylightSaving, "CEST"), "CEST");
}

TEST(AtlasBuilder, NamesKeepEveryCharacterAfterAControlCharacter) {
  QTemporaryDir dir;
  const std::string cities = dir.filePath("c.txt").toStdString();
  {
    std::ofstream out(cities, std::ios::binary);
    // The name is put together in pieces because a string made from one literal would end at the
    // zero byte.
    std::string name("Foo");
    name.push_back('\0');
    name += "bar";
    // Each line has the 19 tab-separated columns the builder reads by position, empty ones
    // included. The three lines are a name with a control character, a latitude that is no number,
    // and a zone name missing from the code list.
    out << "1\t" << name << "\tFoobar\t\t10.5\t20.25\tP\tPPL\tDE\t\t16\t\t\t\t1000\t\t5\tEurope/Berlin\t2020-01-01\n";
    out << "2\tBroken\tBroken\t\tnot-a-number\t20\tP\tPPL\tDE\t\t16\t\t\t\t1\t\t5\tEurope/Berlin\t2020-01-01\n";
    out << "3\tOddzone\tOddzone\t\t1\t2\tP\tPPL\tDE\t\t16\t\t\t\t1\t\t5\tMars/Olympus\t2021-05-06\n";
  }
  // No region files are named, which the builder accepts, so these places are stored without
  // region or county.
  AtlasSources s;
  s.cities = cities;
  s.countries = "/usr/share/zoneinfo/iso3166.tab";
  s.zone_codes = ZoneCodesFile();
  const std::string out_path = dir.filePath("a.sqlite").toStdString();
  BuildReport report;
  ASSERT_TRUE(BuildAtlasDatabase(s, out_path, report)) << report.error;
  // Of the three lines only the one with the bad latitude is dropped; an unknown zone is counted
  // but does not cost the place.
  EXPECT_EQ(report.places, 2);
  EXPECT_EQ(report.unknown_zones, 1);
  Atlas atlas;
  ASSERT_TRUE(atlas.Open(out_path));
  // The later of the two dates kept, which comes from the place with the unknown zone.
  EXPECT_EQ(atlas.RevisionDate(), "2021-05-06");
  const auto found = atlas.FindAllByName("Foobar");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Foobar");
  // The source's 20.25 degrees east turn negative, since west is positive in the atlas.
  EXPECT_DOUBLE_EQ(found[0].longitude, -20.25);
  const auto odd = atlas.FindAllByName("Oddzone");
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].first_code, kNoAtlasCode);  // stored, but without zone codes

  // A failed rebuild leaves the atlas that was there.
  s.cities = dir.filePath("missing.txt").toStdString();
  EXPECT_FALSE(BuildAtlasDatabase(s, out_path, report));
  Atlas again;
  EXPECT_TRUE(again.Open(out_path));

  std::string error;
  EXPECT_FALSE(again.Open(cities, &error));  // not an atlas
  EXPECT_FALSE(error.empty());
  // `again` was open until the line above: a failed Open also closes the atlas held before it.
  EXPECT_FALSE(again.IsOpen());
}

TEST_F(AtlasTest, AnOpenPutOffIsDecidedByTheFileHeadAndCarriedOutByTheFirstQuestion) {
  // Refused at once: no file, a file that is no database.
  const std::string text_file = dir_->filePath("places.txt").toStdString();
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before the
  // file is opened below.
  std::ofstream(text_file) << "London\tEngland\n";
  int late = 0;
  const Atlas::LateFailure count_late = [&](const std::string&, bool) { ++late; };
  Atlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.OpenWhenNeeded(dir_->filePath("none.sqlite").toStdString(), &error, count_late));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(atlas.OpenWhenNeeded(text_file, &error, count_late));
  EXPECT_NE(error.find("not an atlas"), std::string::npos);
  EXPECT_FALSE(atlas.IsOpen());

  // The atlas itself: accepted, and it answers as one opened at once.
  ASSERT_TRUE(atlas.OpenWhenNeeded(path_, &error, count_late)) << error;
  // path() does not carry out the pending open, so this shows that the path is known as soon as
  // the file is accepted.
  EXPECT_EQ(atlas.path(), path_);
  FoundPlace found;
  // The first question, and so the one that really opens the file.
  EXPECT_GE(atlas.FindPlace("London, England", found), 0);
  EXPECT_EQ(found.city, "London");
  EXPECT_EQ(atlas.CountryCount(), atlas_.CountryCount());
  EXPECT_EQ(atlas.ZoneCode("Europe/London"), Code("Europe/London"));
  EXPECT_TRUE(atlas.IsOpen());

  // A damaged file passes the head's test and fails at its first question: the atlas is closed
  // and the failure is told once, whichever question came first.
  const std::string damaged = dir_->filePath("damaged.sqlite").toStdString();
  {
    std::ifstream in(path_, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // SQLite's file header is 100 bytes long. The first 200 bytes therefore keep a whole header
    // but cut the first page short, which shows only when the database is read.
    std::ofstream(damaged, std::ios::binary) << head.substr(0, 200);
  }
  // Each round accepts the damaged file anew and starts with a different question, so that every
  // one of the three entry points is the first to meet the failure once.
  for (int question = 0; question < 3; ++question) {
    late = 0;
    std::string why;
    // Starts as true so that the false expected below can only have come from the callback.
    bool no_library = true;
    ASSERT_TRUE(atlas.OpenWhenNeeded(damaged, &error, [&](const std::string& w, bool missing) {
      ++late;
      why = w;
      no_library = missing;
    }));
    if (question == 0) EXPECT_EQ(atlas.FindPlace("London, England", found), kAtlasNotInstalled);
    if (question == 1) EXPECT_TRUE(atlas.FindAllByName("London").empty());
    if (question == 2) EXPECT_EQ(atlas.ZoneCode("Europe/London"), kNoAtlasCode);
    EXPECT_FALSE(atlas.IsOpen());
    EXPECT_EQ(atlas.CountryCount(), 0);
    // IsOpen and CountryCount have been asked since the failure, so a count of 1 shows that later
    // questions do not report it again.
    EXPECT_EQ(late, 1) << question;
    EXPECT_NE(why.find(damaged), std::string::npos) << why;
    EXPECT_FALSE(no_library);
  }
}

TEST(AtlasPaths, EnvironmentNamesTheFileAndTheCreditGoesWithIt) {
  qputenv("HALCYRA_ATLAS", "/tmp/elsewhere/atlas.sqlite");
  // The named file need not exist, because the variable's value is returned unchecked.
  EXPECT_EQ(DefaultAtlasFile(), "/tmp/elsewhere/atlas.sqlite");
  qunsetenv("HALCYRA_ATLAS");
  // Which path comes next depends on the build and the machine, so the test asks only that the
  // variable no longer decides it.
  EXPECT_NE(DefaultAtlasFile(), "/tmp/elsewhere/atlas.sqlite");
  EXPECT_NE(AtlasCreditText().find("GeoNames, CC BY 4.0"), std::string::npos);
}

}  // namespace
}  // namespace hy::atlas
