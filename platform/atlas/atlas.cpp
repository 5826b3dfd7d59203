/*
 * Answers questions about countries, places, counties, zones and clock changes from an SQLite
 * atlas opened read-only. The file is loaded at once by Open, or by the first look-up that calls
 * Ready after OpenWhenNeeded, so const look-ups may load data and fill caches. Lists and zone
 * names are held in memory, the places of one selected list are kept for walking by index, and
 * other places are queried by folded name. Clock changes do not come from the file: it supplies a
 * zone name, from which a history is built and cached. BuildChangesTable must run before its
 * entries are read by index.
 */
#include "platform/atlas/atlas.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/atlas/atlas_schema.h"
#include "platform/atlas/sqlite_library.h"
#include "platform/atlas/atlas_text.h"
#include "platform/atlas/atlas_time.h"

namespace hy::atlas {

namespace {

// Owns one prepared statement. If preparing fails, s stays null and Next() reports no row, so a
// missing table reads like an empty one; code that binds parameters checks s first and binds
// before the first Next().
struct Query {
  sqlite3_stmt* s = nullptr;
  Query(sqlite3* db, const char* sql) {
    if (db) Sqlite().sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  }
  ~Query() { Sqlite().sqlite3_finalize(s); }
  bool Next() { return s && Sqlite().sqlite3_step(s) == SQLITE_ROW; }
  std::string Text(int i) const {
    // The text belongs to SQLite and lasts only until the next step, so it is copied, by its byte
    // count. A NULL column becomes an empty string.
    const auto* t = reinterpret_cast<const char*>(Sqlite().sqlite3_column_text(s, i));
    return t ? std::string(t, static_cast<std::size_t>(Sqlite().sqlite3_column_bytes(s, i))) : std::string();
  }
  long long Int(int i) const { return Sqlite().sqlite3_column_int64(s, i); }
  double Real(int i) const { return Sqlite().sqlite3_column_double(s, i); }
};

// Gives at least one part, even for empty text, which lets FindPlace take parts[0] and
// parts.back() unchecked. Empty parts are kept: "Paris,,France" gives three, the middle one empty.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    parts.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Changes ASCII letters only, whatever the locale, so the bytes of accented UTF-8 letters stay
// whole.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Common names of two countries whose tz-list names are not what people type.
std::string AliasCode(const std::string& upper) {
  // Entries must be in upper case, because callers pass the name through Upper first: "England"
  // arrives as "ENGLAND" and gives GB.
  static const std::set<std::string> us = {"USA", "U.S.", "U.S.A.", "US", "UNITED STATES", "UNITED STATES OF AMERICA",
                                           "AMERICA"};
  static const std::set<std::string> gb = {"UK", "U.K.", "UNITED KINGDOM", "GREAT BRITAIN", "BRITAIN", "ENGLAND",
                                           "SCOTLAND", "WALES", "NORTHERN IRELAND"};
  if (us.count(upper)) return "US";
  if (gb.count(upper)) return "GB";
  return {};
}

// Degrees to whole arc seconds, rounded to nearest: 51.5 gives 185400 and -0.1278 gives -460. Even
// 180 degrees is only 648000, well within 32 bits.
std::int32_t Seconds(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * 3600.0)); }

}  // namespace

Atlas::Atlas() = default;
Atlas::~Atlas() { Close(); }

// Drops what came from the file. It is const because a load started by a const look-up may fail
// and has to clean up. The late-failure listener is left alone, since Ready calls it after such a
// failure.
void Atlas::Unload() const {
  if (db_) Sqlite().sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
  pending_ = false;
  lists_.clear();
  state_count_ = 0;
  counties_.clear();
  zone_names_.clear();
  zone_codes_.clear();
}

// Also forgets the listener, the selected list and the cached histories, none of which may carry
// over to another atlas.
void Atlas::Close() {
  Unload();
  late_failure_ = nullptr;
  selected_ = -1;
  walk_.clear();
  histories_.clear();
  table_.reset();
}

bool Atlas::Open(const std::string& path, std::string* error) {
  Close();
  return Load(path, error, nullptr);
}

// Checks cheaply that the file exists and is a database, without touching the SQLite library. True
// does not yet mean a usable atlas: the format is checked by Load at the first look-up, and a
// failure then goes to late_failure. After false the atlas is closed, as Close ran first.
bool Atlas::OpenWhenNeeded(const std::string& path, std::string* error, LateFailure late_failure) {
  Close();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (path.empty()) return fail("no atlas file named");
  // A database file starts with these 16 bytes; anything else is no atlas, and is told at once.
  static constexpr char kDatabaseHeader[] = "SQLite format 3";
  // The array is 16 bytes long: 15 characters and the closing zero, which is part of the file
  // header too. A shorter file fails on the count read.
  char header[sizeof kDatabaseHeader] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail("cannot open " + path);
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got != sizeof header || std::memcmp(header, kDatabaseHeader, sizeof header) != 0)
    return fail(path + " is not an atlas of this program");
  path_ = path;
  pending_ = true;
  late_failure_ = std::move(late_failure);
  return true;
}

// Does the load that OpenWhenNeeded put off, then tells whether an atlas is open.
bool Atlas::Ready() const {
  if (!pending_) return db_ != nullptr;
  // Cleared before loading, so a failed load is not tried again at each look-up, and a look-up
  // made by the listener does not start another one.
  pending_ = false;
  // A copy, because a failing Load clears path_ through Unload while still holding its argument by
  // reference.
  const std::string path = path_;
  std::string error;
  bool no_library = false;
  if (!Load(path, &error, &no_library) && late_failure_) {
    const LateFailure tell = late_failure_;  // the listener may close the atlas
    tell(error, no_library);
  }
  // Asked afresh, since the listener may have opened or closed the atlas meanwhile.
  return db_ != nullptr;
}

// Expects an unloaded atlas, as the lists are appended to. Failures go through fail, which unloads
// again, so half-read lists are not left behind.
bool Atlas::Load(const std::string& path, std::string* error, bool* no_library) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Unload();
    return false;
  };
  if (path.empty()) return fail("no atlas file named");
  if (!Sqlite().error.empty()) {
    // Lets the listener tell a missing SQLite library from a bad atlas file.
    if (no_library) *no_library = true;
    return fail(Sqlite().error);
  }
  // SQLite usually hands back a handle even when opening fails, and it must still be closed;
  // Unload in fail does that.
  if (Sqlite().sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return fail("cannot open " + path);
  {
    Query q(db_, "SELECT value FROM meta WHERE key = 'format'");
    if (!q.Next() || q.Text(0) != std::to_string(kAtlasFormat)) return fail(path + " is not an atlas of this program");
  }
  {
    Query q(db_, "SELECT name, country_code, country_name, is_state FROM lists ORDER BY idx");
    while (q.Next()) {
      // The position in lists_ serves as list_idx in the other tables, so idx has to run from 0
      // without gaps.
      lists_.push_back({q.Text(0), q.Text(1), q.Text(2), q.Int(3) != 0});
      // This is the position after the last state, which equals the number of states only if they
      // come first.
      if (lists_.back().is_state) state_count_ = static_cast<int>(lists_.size());
    }
  }
  {
    Query q(db_, "SELECT code, name FROM zones");
    while (q.Next()) {
      zone_names_[static_cast<int>(q.Int(0))] = q.Text(1);
      zone_codes_[q.Text(1)] = static_cast<int>(q.Int(0));
    }
  }
  path_ = path;
  return true;
}

std::string Atlas::RevisionDate() const {
  if (!Ready()) return {};
  Query q(db_, "SELECT value FROM meta WHERE key = 'revision'");
  return q.Next() ? q.Text(0) : std::string();
}

long Atlas::Version() const {
  if (!Ready()) return 0;
  Query q(db_, "SELECT value FROM meta WHERE key = 'version'");
  if (!q.Next()) return 10;  // built before the version was recorded: the first version
  const std::string text = q.Text(0);
  char* end = nullptr;
  const long version = std::strtol(text.c_str(), &end, 10);
  // Leading digits are enough: "12a" gives 12, while "x", "0" and "-3" fall back to 10.
  return end != text.c_str() && version > 0 ? version : 10;
}

std::string Atlas::Credit() const { return kAtlasCredit; }

// Ready() stands first so that a postponed load has filled the list before the index is checked
// against it.
std::string Atlas::CountryAt(int index) const {
  return Ready() && index >= 0 && index < CountryCount() ? lists_[static_cast<std::size_t>(index)].name : std::string();
}

std::string Atlas::CountryNameOf(int index) const {
  return Ready() && index >= 0 && index < CountryCount() ? lists_[static_cast<std::size_t>(index)].country_name : std::string();
}

std::string Atlas::CountyNameOf(int list_index, int county_no) const {
  if (!Ready()) return {};
  // County numbers count within their own list, so the list is part of the key.
  const std::pair<int, int> key{list_index, county_no};
  const auto it = counties_.find(key);
  if (it != counties_.end()) return it->second;
  // Each name is read by its key when first asked for (a place look-up needs one or two of the
  // thousands), and kept, found or not.
  Query q(db_, "SELECT name FROM counties WHERE list_idx = ?1 AND no = ?2");
  std::string name;
  if (q.s && Sqlite().sqlite3_bind_int(q.s, 1, list_index) == SQLITE_OK && Sqlite().sqlite3_bind_int(q.s, 2, county_no) == SQLITE_OK &&
      q.Next())
    name = q.Text(0);
  counties_.emplace(key, name);
  return name;
}

std::string Atlas::CountyName(int county_no) const { return CountyNameOf(selected_, county_no); }

std::string Atlas::ZoneName(int code) const {
  if (!Ready()) return {};
  const auto it = zone_names_.find(code);
  return it != zone_names_.end() ? it->second : std::string();
}

// The name must match exactly, letter case included; nothing is folded here.
int Atlas::ZoneCode(const std::string& tz_name) const {
  if (!Ready()) return kNoAtlasCode;
  const auto it = zone_codes_.find(tz_name);
  return it != zone_codes_.end() ? it->second : kNoAtlasCode;
}

// Fixes the field layout: county, latitude and longitude in arc seconds, history marker, zone
// code, population. A zone missing from the zones table sets both zone fields to kNoAtlasCode,
// which the clock-change methods answer without a history.
void Atlas::FillFields(int zone_code, int county_no, double lat, double lon, long long population,
                       PlaceFields& fields) const {
  fields[0] = county_no;
  fields[1] = Seconds(lat);
  fields[2] = Seconds(lon);
  const bool has_zone = zone_code != kNoAtlasCode && zone_names_.count(zone_code);
  fields[3] = has_zone ? kTzHistoryCode : kNoAtlasCode;
  fields[4] = has_zone ? zone_code : kNoAtlasCode;
  // Clipped to the largest 32-bit value rather than wrapped to a negative one.
  fields[5] = static_cast<std::int32_t>(std::min<long long>(population, 2147483647LL));
}

// Tries the folded list name first, then a common name or a two-letter country code. Gives the
// index now selected, or -1 with the earlier selection kept.
int Atlas::SetCountryByName(const std::string& name) {
  const std::string key = FoldPlaceKey(name);
  if (key.empty()) return -1;
  int found = -1;
  for (int i = 0; i < CountryCount() && found < 0; ++i)
    if (FoldPlaceKey(lists_[static_cast<std::size_t>(i)].name) == key) found = i;
  if (found < 0) {
    std::string code = AliasCode(Upper(Trim(name)));
    if (code.empty() && Trim(name).size() == 2) code = Upper(Trim(name));
    // States are passed over, since they carry the country's code too: otherwise "USA" would
    // select whichever state comes first.
    for (int i = 0; i < CountryCount() && found < 0 && !code.empty(); ++i)
      if (!lists_[static_cast<std::size_t>(i)].is_state && lists_[static_cast<std::size_t>(i)].country_code == code)
        found = i;
  }
  if (found >= 0) SetCountryByIndex(found);
  return found;
}

bool Atlas::SetCountryByIndex(int index) {
  if (index < 0 || index >= CountryCount()) return false;
  // Choosing the same list again keeps the rows already read.
  if (index != selected_) LoadWalk(index);
  return true;
}

void Atlas::LoadWalk(int index) {
  selected_ = index;
  walk_.clear();
  // Sorted by idx so that the position in walk_ matches the place index FindPlace returns, given
  // an idx that runs from 0 without gaps.
  Query q(db_, "SELECT name, county_no, lat, lon, zone_code, population FROM places WHERE list_idx = ? ORDER BY idx");
  if (!q.s) return;
  Sqlite().sqlite3_bind_int(q.s, 1, index);
  while (q.Next()) {
    WalkRow row;
    row.name = q.Text(0);
    FillFields(static_cast<int>(q.Int(4)), static_cast<int>(q.Int(1)), q.Real(2), q.Real(3), q.Int(5), row.fields);
    walk_.push_back(std::move(row));
  }
}

std::string Atlas::CityAt(int index) const {
  return index >= 0 && index < CityCount() ? walk_[static_cast<std::size_t>(index)].name : std::string();
}

// On a bad index the caller's fields are left untouched.
bool Atlas::DataFields(int index, PlaceFields& fields) const {
  if (index < 0 || index >= CityCount()) return false;
  fields = walk_[static_cast<std::size_t>(index)].fields;
  return true;
}

// Exact list names win, and a name shared by several lists gives them all. Only when none matches
// is the text taken as a country, whose code then brings in every list that has it: "Illinois"
// gives one list, "USA" all those with code US, states included.
std::set<int> Atlas::ListsNamed(const std::string& country) const {
  std::set<int> lists;
  const std::string country_key = FoldPlaceKey(country);
  for (int i = 0; i < CountryCount(); ++i)
    if (!country_key.empty() && FoldPlaceKey(lists_[static_cast<std::size_t>(i)].name) == country_key) lists.insert(i);
  if (lists.empty()) {
    std::string code = AliasCode(Upper(country));
    if (code.empty() && country.size() == 2) code = Upper(country);
    if (code.empty()) {
      for (const auto& l : lists_)
        if (FoldPlaceKey(l.country_name) == country_key) code = l.country_code;
    }
    for (int i = 0; i < CountryCount() && !code.empty(); ++i)
      if (lists_[static_cast<std::size_t>(i)].country_code == code) lists.insert(i);
  }
  return lists;
}

// Takes "place, country" or "place, middle, country", the middle being a state or a county. Gives
// the place index and fills out, or gives one of the codes for what was not found, with out left
// empty.
int Atlas::FindPlace(const std::string& query, FoundPlace& out) const {
  out = {};
  if (!Ready()) return kAtlasNotInstalled;
  const std::vector<std::string> parts = SplitCommas(query);
  const std::string name_key = FoldPlaceKey(parts[0]);
  if (name_key.empty() && parts.size() < 2) return kPlaceNameNotRecognised;
  if (parts.size() < 2) return kCountryNotFound;
  const std::string& country = parts.back();
  // Only the second and the last part count: of "a, b, c, d", c is ignored.
  std::string middle = parts.size() >= 3 ? parts[1] : std::string();

  // Which list entries the country names: one entry, or every US state for the US.
  std::set<int> lists = ListsNamed(country);
  // The program keeps a country in 20 characters, and may keep a region beside it ("Australia
  // (NSW)"): a place it wrote is found again under the list whose name was cut, or under the
  // country before the bracket.
  if (lists.empty()) {
    const std::string country_key = FoldPlaceKey(country);
    for (int i = 0; i < CountryCount() && !country_key.empty(); ++i) {
      // Measured as a QString, so an accented letter counts as one character and not as its UTF-8
      // bytes. Cut to 20, "Bosnia and Herzegovina" becomes "Bosnia and Herzegovi"; Trim removes a
      // space left at the cut.
      const QString name = QString::fromStdString(lists_[static_cast<std::size_t>(i)].name);
      if (name.size() <= kStoredCountryLength) continue;
      if (FoldPlaceKey(Trim(name.left(kStoredCountryLength).toStdString())) == country_key) lists.insert(i);
    }
    const auto bracket = country.find(" (");
    if (lists.empty() && bracket != std::string::npos && bracket > 0 && country.back() == ')')
      lists = ListsNamed(Trim(country.substr(0, bracket)));
  }
  if (lists.empty()) return kCountryNotFound;
  if (!middle.empty() && lists.size() > 1) {
    // "Springfield, Illinois, USA": the middle part picks the state.
    const std::string middle_key = FoldPlaceKey(middle);
    for (int i : lists)
      if (FoldPlaceKey(lists_[static_cast<std::size_t>(i)].name) == middle_key) {
        // Replacing the set invalidates the loop's iterator, so the break must follow. Clearing
        // middle keeps the state from being compared with county names below.
        lists = {i};
        middle.clear();
        break;
      }
  }

  // Comes after the country checks, so an unknown country is reported ahead of an empty place
  // name.
  if (name_key.empty()) return kCityNotFound;
  Query q(db_, "SELECT list_idx, idx, name, county_no, lat, lon, zone_code, population FROM places WHERE key = ?");
  if (!q.s) return kAtlasNotInstalled;
  Sqlite().sqlite3_bind_text(q.s, 1, name_key.c_str(), static_cast<int>(name_key.size()), SQLITE_TRANSIENT);
  bool any_in_country = false;
  bool county_mismatch = false;
  std::set<int> lists_hit;
  long long best_population = -1;
  // Taken only now, when a middle part that named a state is gone; one that is left is a county
  // name.
  const std::string middle_key = FoldPlaceKey(middle);
  while (q.Next()) {
    const int list = static_cast<int>(q.Int(0));
    if (!lists.count(list)) continue;
    any_in_country = true;
    const int county_no = static_cast<int>(q.Int(3));
    const std::string county = CountyNameOf(list, county_no);
    if (!middle_key.empty() && FoldPlaceKey(county) != middle_key) {
      county_mismatch = true;
      continue;
    }
    lists_hit.insert(list);
    const long long population = q.Int(7);
    // Among places of the same name the most populous wins, and the first one read on a tie.
    // Starting from -1 lets a population of 0 count.
    if (population > best_population) {
      best_population = population;
      out.city = q.Text(2);
      out.county = county;
      out.state = lists_[static_cast<std::size_t>(list)].name;
      out.list_index = list;
      out.place_index = static_cast<int>(q.Int(1));
      FillFields(static_cast<int>(q.Int(6)), county_no, q.Real(4), q.Real(5), population, out.fields);
    }
  }
  if (lists_hit.empty()) {
    out = {};
    if (any_in_country && county_mismatch) return kCountyNotFound;
    return kCityNotFound;
  }
  if (lists_hit.size() > 1) {
    // The same name in several states: the user must choose.
    out = {};
    return kCountryNotFound;
  }
  return out.place_index;
}

std::vector<PlaceMatch> Atlas::FindAllByName(const std::string& name) const {
  std::vector<PlaceMatch> out;
  const std::string key = FoldPlaceKey(name);
  // The name is tested first, so an empty one does not set off a postponed load.
  if (key.empty() || !Ready()) return out;
  Query q(db_,
          "SELECT list_idx, idx, name, county_no, region, lat, lon, zone_code, population FROM places WHERE key = ?"
          " ORDER BY population DESC");
  if (!q.s) return out;
  Sqlite().sqlite3_bind_text(q.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  while (q.Next()) {
    PlaceMatch m;
    m.list_index = static_cast<int>(q.Int(0));
    m.place_index = static_cast<int>(q.Int(1));
    m.name = q.Text(2);
    m.county = CountyNameOf(m.list_index, static_cast<int>(q.Int(3)));
    m.region = q.Text(4);
    m.latitude = q.Real(5);
    m.longitude = q.Real(6);
    PlaceFields f{};
    // Called only for its two zone fields; the zeros stand in for values not used here.
    FillFields(static_cast<int>(q.Int(7)), 0, 0, 0, 0, f);
    m.first_code = f[4];
    m.second_code = f[3];
    m.population = q.Int(8);
    m.list_name = CountryAt(m.list_index);
    m.country = CountryNameOf(m.list_index);
    out.push_back(std::move(m));
  }
  return out;
}

// Builds a zone's changes up to last_year once for each combination of arguments and shares the
// table afterwards.
Atlas::ChangeTable Atlas::History(int first_code, int last_year, bool for_lookup) {
  const auto key = std::make_tuple(first_code, last_year, for_lookup);
  auto it = histories_.find(key);
  if (it == histories_.end()) {
    // Emptying the whole cache is harmless to tables in use, as their holders share ownership.
    if (histories_.size() > 256) histories_.clear();
    auto table = std::make_shared<const std::vector<ZoneChange>>(
        BuildZoneHistory(ZoneName(first_code), last_year, !for_lookup));
    it = histories_.emplace(key, std::move(table)).first;
  }
  return it->second;
}

// Makes the table that ChangeAt and ChangeAbbreviation read, replacing the previous one, and gives
// its length. An unknown zone leaves an empty table, so no entries of the zone before it can be
// read.
int Atlas::BuildChangesTable(int first_code, int /*second_code*/, int last_year, bool for_lookup) {
  if (first_code == kNoAtlasCode || ZoneName(first_code).empty()) {
    table_ = std::make_shared<const std::vector<ZoneChange>>();
    return 0;
  }
  table_ = History(first_code, last_year, for_lookup);
  return static_cast<int>(table_->size());
}

// Gives the start of the change, or -3 with zone and kind untouched when no table was built or the
// index is outside it.
std::int32_t Atlas::ChangeAt(int index, std::int32_t& zone, int& kind) const {
  if (!table_ || index < 0 || index >= static_cast<int>(table_->size())) return -3;
  const ZoneChange& c = (*table_)[static_cast<std::size_t>(index)];
  zone = c.zone;
  kind = c.kind;
  return c.start;
}

std::string Atlas::ChangeAbbreviation(int index) const {
  if (!table_ || index < 0 || index >= static_cast<int>(table_->size())) return {};
  return (*table_)[static_cast<std::size_t>(index)].abbreviation;
}

// Gives 0 with the outputs filled, -6 for an unknown zone and -7 for a date or time that cannot be
// packed.
int Atlas::TimeChangeLookup(int year, int month, int day, int hour, int minute, int first_code, int /*second_code*/,
                            std::int32_t& zone, int& kind, std::string& abbreviation) {
  zone = 0;
  kind = kStandardTime;
  abbreviation.clear();
  if (first_code == kNoAtlasCode || ZoneName(first_code).empty()) return -6;
  const std::optional<std::int32_t> t = PackLocalTime(year, month, day, hour, minute);
  if (!t) return -7;
  // Reaching at least ten years ahead lets most dates share one cached table: if this year is
  // 2025, both 1950 and 2030 ask for 2035, and a later year asks for itself, up to the cap.
  const int last_year = std::min(std::max(year, QDate::currentDate().year() + 10), kLastPackableYear - 1);
  // Holds a share of the table, so the reference below stays valid whatever happens to the cache.
  const ChangeTable held = History(first_code, last_year, true);
  const std::vector<ZoneChange>& table = *held;
  if (table.empty() || *t < table.front().start) {
    // Before the first change zone stays 0, so kind is what tells local mean time from a real
    // offset of zero.
    kind = kLocalMeanTime;
    abbreviation = "LMT";
    return 0;
  }
  // The last entry that starts at or before the moment is in force.
  auto after = std::upper_bound(table.begin(), table.end(), *t,
                                [](std::int32_t v, const ZoneChange& c) { return v < c.start; });
  // Never before the beginning, as earlier moments returned above. With starts 10, 20 and 30, a
  // moment of 20 makes upper_bound stop at 30, so the entry starting at 20 applies. The table must
  // be sorted by start.
  const ZoneChange& c = *(after - 1);
  zone = c.zone;
  kind = c.kind;
  abbreviation = c.abbreviation;
  return 0;
}

Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
}

// Closes the shared atlas instead of replacing it, so references from TheAtlas() stay valid.
void ResetAtlasForTests() { TheAtlas().Close(); }

}  // namespace hy::atlas
