#pragma once
// Halcyra's atlas: places of the world with their time-zone histories, read from the SQLite file
// that the build makes from the GeoNames gazetteer (atlas_builder.h).
//
// Countries and states are numbered from 0 (the US states first, then the countries); the places
// of the selected one from 0, in name order. A place's data come as six numbers (PlaceFields).
// Zone histories are built on demand from the tz database; the first zone code of a place is a
// stable number from data/atlas/zone_codes.txt.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/atlas/zone_history.h"

struct sqlite3;

namespace hy::atlas {

// [0] county number (1..999, 0 none), [1] latitude and [2] longitude in seconds of arc (north and
// west positive), [3] second and [4] first zone code, [5] population (capped).
using PlaceFields = std::array<std::int32_t, 6>;

// The characters a chart or place record keeps of a country.
constexpr int kStoredCountryLength = 20;

// Answers of FindPlace below 0.
enum FindResult : int {
  kCityNotFound = -1,
  kCountryNotFound = -2,   // also: the name is held by several states of an ambiguous country
  kPlaceNameNotRecognised = -3,  // nothing typed at all
  kCountyNotFound = -4,
  kAtlasNotInstalled = -5,
};

struct FoundPlace {
  std::string city, county, state;  // state: the country or US state
  PlaceFields fields{};
  int list_index = -1;
  int place_index = -1;
};

// One place of a name search, with what tells it from its namesakes.
struct PlaceMatch {
  std::string name, county, region, country, list_name;
  double latitude = 0, longitude = 0;  // degrees, north and west positive
  int first_code = -20000, second_code = -20000;
  long long population = 0;
  int list_index = -1, place_index = -1;
};

class Atlas {
 public:
  Atlas();
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Opens an atlas file read-only; false (with a reason) when it is missing or not an atlas, or
  // when the database library cannot be loaded.
  bool Open(const std::string& path, std::string* error = nullptr);
  // Called when an atlas accepted by OpenWhenNeeded fails at its first use: why, and whether the
  // database library itself is missing.
  using LateFailure = std::function<void(const std::string& why, bool no_library)>;
  // Accepts an atlas file on what its first bytes say (a readable database file) and puts the real
  // opening off to the first question asked of the atlas; false (with a reason) when the file is
  // missing or not a database. A file that then fails to open leaves the atlas closed and calls
  // `late_failure`.
  bool OpenWhenNeeded(const std::string& path, std::string* error = nullptr, LateFailure late_failure = {});
  void Close();
  // True when the atlas can answer; an open put off is carried out here.
  bool IsOpen() const { return Ready(); }
  // True while an open put off by OpenWhenNeeded waits for its first question.
  bool OpenPending() const { return pending_; }
  const std::string& path() const { return path_; }
  // The latest modification date of the data (YYYY-MM-DD), and the credit to show.
  std::string RevisionDate() const;
  // The atlas's version in tenths, as its build recorded it (0 when no atlas is open).
  long Version() const;
  std::string Credit() const;

  // query = "place, country" or "place, county or state, country". A result of 0 or more is found;
  // an empty place with a known country is "city not found", so the country's places get listed.
  int FindPlace(const std::string& query, FoundPlace& out) const;
  // Every place of a name (accents and case ignored), most populous first.
  std::vector<PlaceMatch> FindAllByName(const std::string& name) const;

  int CountryCount() const { return Ready() ? static_cast<int>(lists_.size()) : 0; }
  // The list entries that are US states (at the head of the list).
  int StateCount() const { return Ready() ? state_count_ : 0; }
  std::string CountryAt(int index) const;
  // The country a list entry belongs to ("United States" for a state).
  std::string CountryNameOf(int index) const;
  bool SetCountryByIndex(int index);
  // The index selected, or -1 (selection unchanged) when the name is unknown.
  int SetCountryByName(const std::string& name);
  int SelectedCountry() const { return selected_; }

  int CityCount() const { return static_cast<int>(walk_.size()); }
  std::string CityAt(int index) const;
  bool DataFields(int index, PlaceFields& fields) const;
  // The county (US) or region name of a county number of the selected list entry; "" for none.
  std::string CountyName(int county_no) const;
  std::string CountyNameOf(int list_index, int county_no) const;

  // The tz name of a zone code ("" when unknown), and back (kNoAtlasCode when unknown).
  std::string ZoneName(int code) const;
  int ZoneCode(const std::string& tz_name) const;

  // Builds the single change table for a pair of codes up to the end of last_year and returns its
  // entry count (0 when the codes name no known zone). for_lookup leaves out the leading
  // local-mean-time entry that a list shows.
  int BuildChangesTable(int first_code, int second_code, int last_year, bool for_lookup);
  // Start of entry index as a packed local time, -3 past the end.
  std::int32_t ChangeAt(int index, std::int32_t& zone, int& kind) const;
  std::string ChangeAbbreviation(int index) const;

  // The zone in force at a local moment. 0 on success; kind kLocalMeanTime (zone 0) before the
  // zone's first standard time; below -1 on failure (no codes, unknown zone, moment out of range).
  int TimeChangeLookup(int year, int month, int day, int hour, int minute, int first_code, int second_code,
                       std::int32_t& zone, int& kind, std::string& abbreviation);

 private:
  struct ListRow {
    std::string name, country_code, country_name;
    bool is_state = false;
  };
  struct WalkRow {
    std::string name;
    PlaceFields fields{};
  };
  using ChangeTable = std::shared_ptr<const std::vector<ZoneChange>>;
  ChangeTable History(int first_code, int last_year, bool for_lookup);
  void LoadWalk(int index);
  // The list entries a country text names: the entry of that name, or every entry of the country
  // an alias or code names (all US states for "USA").
  std::set<int> ListsNamed(const std::string& country) const;
  void FillFields(int zone_code, int county_no, double lat, double lon, long long population,
                  PlaceFields& fields) const;
  // Opens the file and reads its lists and zones; false (with a reason, the atlas left closed)
  // when it cannot be.
  bool Load(const std::string& path, std::string* error, bool* no_library) const;
  void Unload() const;
  // Carries out an open put off by OpenWhenNeeded; true when the atlas can answer.
  bool Ready() const;

  // What the file holds for every question is read when the file is opened: by Open, or by the
  // first question after OpenWhenNeeded (which may be a const one).
  mutable sqlite3* db_ = nullptr;
  mutable std::string path_;
  mutable bool pending_ = false;
  LateFailure late_failure_;
  mutable std::vector<ListRow> lists_;
  mutable int state_count_ = 0;
  // County names read so far, each at its first use.
  mutable std::map<std::pair<int, int>, std::string> counties_;
  mutable std::map<int, std::string> zone_names_;
  mutable std::map<std::string, int> zone_codes_;
  int selected_ = -1;
  std::vector<WalkRow> walk_;
  // Shared so that trimming the cache never frees the table a caller still reads through ChangeAt.
  std::map<std::tuple<int, int, bool>, ChangeTable> histories_;
  ChangeTable table_;
};

// The program's atlas (accepted by the binding at start-up, opened at its first use), and a reset
// for tests.
Atlas& TheAtlas();
void ResetAtlasForTests();

}  // namespace hy::atlas
