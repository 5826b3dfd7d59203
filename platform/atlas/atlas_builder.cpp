/*
 * Converts the gazetteer text into the atlas database. The region, zone and country lists are read
 * into memory first, then the places, which are filtered, given zone codes and assigned to list
 * entries. Everything is sorted before it is written, because a position in the sorted order
 * becomes the stored number of a list entry or place. The rows go into a temporary file in one
 * transaction; the file is then indexed, closed and renamed to its final path. A false return
 * leaves a reason in the report and the file at that path as it was.
 */
#include "platform/atlas/atlas_builder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/atlas/atlas_schema.h"
#include "platform/atlas/sqlite_library.h"
#include "platform/atlas/atlas_text.h"

namespace hy::atlas {

namespace {

// One accepted gazetteer line. Longitude is still east positive here, as in the source; its sign
// is turned only when the place is written.
struct SourcePlace {
  std::string name;
  std::string key;
  std::string country;  // ISO code
  std::string admin1;
  std::string admin2;
  double lat = 0;
  double lon_east = 0;
  int zone_code = kNoAtlasCode;
  long long population = 0;
  std::string modified;
};

// A US state or a country. Its position after sorting becomes the idx stored in the file, and the
// places refer to it by that number.
struct ListEntry {
  std::string name;
  std::string country_code;
  std::string country_name;
  std::string admin1;  // for a state entry
  bool is_state = false;
};

// Keeps empty fields, so an index into the result is the column number: "a", two tabs and "b" give
// three fields, the middle one empty. An empty line gives one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (true) {
    const auto tab = line.find('\t', start);
    if (tab == std::string::npos) {
      out.push_back(line.substr(start));
      break;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  return out;
}

// Fills a map from dotted region codes to names. An empty path succeeds with nothing read, and
// places then have no region or county names. Entries without a code or name are skipped, and the
// first entry of a repeated code stands, because emplace does not overwrite.
bool ReadRegionJson(const std::string& path, std::unordered_map<std::string, std::string>& out, std::string& error) {
  if (path.empty()) return true;
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    error = "cannot read " + path;
    return false;
  }
  QJsonParseError parse_error;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse_error);
  // Text that does not parse gives a null document, which is not an array either, so this one test
  // catches bad syntax and a wrong top-level shape.
  if (!doc.isArray()) {
    error = path + ": " + parse_error.errorString().toStdString();
    return false;
  }
  for (const QJsonValue& v : doc.array()) {
    const QJsonObject o = v.toObject();
    const std::string code = o.value(QLatin1String("code")).toString().toStdString();
    const std::string name = CleanName(o.value(QLatin1String("name")).toString().toStdString());
    if (!code.empty() && !name.empty()) out.emplace(code, name);
  }
  return true;
}

// Reads lines of code, tab, zone name into two forms: `out` finds the code of a place's zone by
// name, `rows` keeps the file's order for the zones table.
bool ReadZoneCodes(const std::string& path, std::unordered_map<std::string, int>& out,
                   std::vector<std::pair<int, std::string>>& rows, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = SplitTabs(line);
    if (fields.size() < 2) continue;
    const int code = std::atoi(fields[0].c_str());
    const std::string name = Trim(fields[1]);
    // atoi gives 0 for text that is no number, so a line with a malformed code is dropped by the
    // range test.
    if (code <= 0 || code > 32000 || name.empty()) continue;
    if (out.emplace(name, code).second) rows.emplace_back(code, name);
  }
  return true;
}

bool ReadCountries(const std::string& path, std::map<std::string, std::string>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = SplitTabs(line);
    if (fields.size() < 2) continue;
    // A repeated code takes the name of its later line, unlike the region and zone lists, where
    // the first one stands.
    out[Trim(fields[0])] = CleanName(fields[1]);
  }
  return true;
}

// Owns the connection, so an early return from the build closes it. Statements must be finalised
// before it closes, because sqlite3_close refuses a connection that still has some.
class Db {
 public:
  ~Db() {
    if (db_) Sqlite().sqlite3_close(db_);
  }
  // False with the reason when the database library cannot be loaded or the file not be made.
  bool Open(const std::string& path, std::string& error) {
    if (!Sqlite().error.empty()) {
      error = Sqlite().error;
      return false;
    }
    // SQLite can hand back a handle even when opening fails. It stays in db_, so the destructor
    // still closes it.
    if (Sqlite().sqlite3_open(path.c_str(), &db_) == SQLITE_OK) return true;
    error = "cannot create " + path;
    return false;
  }
  bool Exec(const char* sql) { return Sqlite().sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* get() { return db_; }
  std::string Error() const { return db_ ? Sqlite().sqlite3_errmsg(db_) : "no database"; }
  void Close() {
    if (db_) Sqlite().sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared insert used for many rows: bind the values, call Step, bind the next ones. Parameters
// are numbered from 1.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { Sqlite().sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { Sqlite().sqlite3_finalize(s); }
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of
  // std::to_string may be gone before Step runs.
  void Text(int i, const std::string& v) { Sqlite().sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  void Int(int i, long long v) { Sqlite().sqlite3_bind_int64(s, i, v); }
  void Real(int i, double v) { Sqlite().sqlite3_bind_double(s, i, v); }
  // The result is saved before the reset that readies the statement for its next row. A reset
  // keeps the bindings, so a parameter that is not bound again repeats its last value.
  bool Step() {
    const int rc = Sqlite().sqlite3_step(s);
    Sqlite().sqlite3_reset(s);
    return rc == SQLITE_DONE;
  }
};

}  // namespace

bool BuildAtlasDatabase(const AtlasSources& sources, const std::string& out_path, BuildReport& report) {
  report = {};
  std::unordered_map<std::string, std::string> admin1, admin2;
  std::unordered_map<std::string, int> zone_codes;
  std::vector<std::pair<int, std::string>> zone_rows;
  std::map<std::string, std::string> countries;
  if (!ReadRegionJson(sources.admin1, admin1, report.error) || !ReadRegionJson(sources.admin2, admin2, report.error) ||
      !ReadZoneCodes(sources.zone_codes, zone_codes, zone_rows, report.error) ||
      !ReadCountries(sources.countries, countries, report.error))
    return false;

  std::ifstream in(sources.cities, std::ios::binary);
  if (!in) {
    report.error = "cannot read " + sources.cities;
    return false;
  }
  std::vector<SourcePlace> places;
  std::string line;
  std::string revision;
  while (std::getline(in, line)) {
    // The file is read in binary, so the carriage return of a CRLF line is still there and would
    // cling to the last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto f = SplitTabs(line);
    // The zone name, field 17, is the last column a place needs; the modification date in field 18
    // may be absent.
    if (f.size() < 18) continue;
    SourcePlace p;
    p.name = CleanName(f[1]);
    if (p.name.empty()) continue;
    // The search key comes from the plain-letter name column when that holds anything, else from
    // the display name.
    p.key = FoldPlaceKey(CleanName(f[2]).empty() ? p.name : CleanName(f[2]));
    p.country = Trim(f[8]);
    p.admin1 = Trim(f[10]);
    p.admin2 = Trim(f[11]);
    char* end = nullptr;
    p.lat = std::strtod(f[4].c_str(), &end);
    // strtod leaves `end` at the start when it reads no number. It does accept "nan" and "inf",
    // and a NaN would pass the range test, hence isfinite.
    if (end == f[4].c_str() || !std::isfinite(p.lat) || std::fabs(p.lat) > 90) continue;
    p.lon_east = std::strtod(f[5].c_str(), &end);
    if (end == f[5].c_str() || !std::isfinite(p.lon_east) || std::fabs(p.lon_east) > 180) continue;
    p.population = std::atoll(f[14].c_str());
    const auto z = zone_codes.find(Trim(f[17]));
    if (z != zone_codes.end()) {
      p.zone_code = z->second;
    } else {
      ++report.unknown_zones;
    }
    // Dates written as YYYY-MM-DD sort as text in order of time, so the greatest string is the
    // latest date.
    if (f.size() > 18) revision = std::max(revision, Trim(f[18]));
    if (p.country.empty()) continue;
    places.push_back(std::move(p));
  }

  // The list of countries and states: the US states first (the US is organised by state, its
  // counties below them), then every country by name.
  std::vector<ListEntry> lists;
  std::set<std::string> us_states;
  for (const auto& p : places)
    if (p.country == "US" && !p.admin1.empty()) us_states.insert(p.admin1);
  const std::string us_name = countries.count("US") ? countries["US"] : std::string("United States");
  for (const auto& code : us_states) {
    const auto it = admin1.find("US." + code);
    // A state whose code is not in the region list is shown under the code itself.
    lists.push_back({it != admin1.end() ? it->second : code, "US", us_name, code, true});
  }
  std::sort(lists.begin(), lists.end(), [](const ListEntry& a, const ListEntry& b) { return a.name < b.name; });
  // Marks where the states end. The second sort starts here, so the countries are ordered among
  // themselves and the states keep the head of the list.
  const std::size_t state_count = lists.size();
  std::set<std::string> codes_with_places;
  for (const auto& p : places) codes_with_places.insert(p.country);
  for (const auto& c : codes_with_places)
    if (!countries.count(c)) countries[c] = c;  // a code the tz list lacks keeps its code as name
  for (const auto& [code, name] : countries) {
    // The states stand for the US, which gets an entry of its own only when no place has a state
    // code. Other countries are listed even without places.
    if (code == "US" && state_count > 0) continue;
    lists.push_back({name, code, name, "", false});
  }
  std::sort(lists.begin() + static_cast<std::ptrdiff_t>(state_count), lists.end(),
            [](const ListEntry& a, const ListEntry& b) { return FoldPlaceKey(a.name) < FoldPlaceKey(b.name); });

  std::map<std::string, int> country_list;          // ISO code -> list index (non-US)
  std::map<std::string, int> state_list;            // US admin1 -> list index
  // Positions are final only after both sorts, so the look-ups from code to index are made here.
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].is_state) state_list[lists[i].admin1] = static_cast<int>(i);
    else country_list[lists[i].country_code] = static_cast<int>(i);
  }

  // A place with its list entry and names resolved. `p` points into `places`, which must not grow
  // or be reordered while rows exist.
  struct Row {
    int list = 0;
    std::string county;  // name
    std::string region;  // admin1 name
    const SourcePlace* p = nullptr;
  };
  std::vector<Row> rows;
  rows.reserve(places.size());
  for (const auto& p : places) {
    Row r;
    r.p = &p;
    const auto a1 = admin1.find(p.country + "." + p.admin1);
    r.region = a1 != admin1.end() ? a1->second : std::string();
    if (p.country == "US" && state_list.count(p.admin1)) {
      r.list = state_list[p.admin1];
      const auto a2 = admin2.find(p.country + "." + p.admin1 + "." + p.admin2);
      r.county = a2 != admin2.end() ? a2->second : std::string();
    } else {
      const auto c = country_list.find(p.country);
      // A US place with no state code ends here when state entries exist, because the US then has
      // no country entry to take it.
      if (c == country_list.end()) continue;
      r.list = c->second;
      // Outside the US the region serves as the county, so London in Britain is filed under
      // "England".
      r.county = r.region;
    }
    rows.push_back(std::move(r));
  }
  // Puts the places of one list entry together, in key order, with the most populous of equal keys
  // first. The numbering below relies on this grouping.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.list != b.list) return a.list < b.list;
    if (a.p->key != b.p->key) return a.p->key < b.p->key;
    return a.p->population > b.p->population;
  });

  const std::string tmp = out_path + ".tmp";
  // Clears what an interrupted build may have left; creating the tables would fail in a file that
  // already has them.
  std::remove(tmp.c_str());
  Db db;
  if (!db.Open(tmp, report.error)) return false;
  // Without a journal or syncing the writes are faster but a crash can ruin the file. Only the
  // temporary file is at stake, and the next build removes it.
  db.Exec("PRAGMA journal_mode=OFF");
  db.Exec("PRAGMA synchronous=OFF");
  if (!db.Exec(kAtlasSchemaSql) || !db.Exec("BEGIN")) {
    report.error = db.Error();
    return false;
  }
  {
    // The statements live in this inner block so that they are finalised before the connection is
    // closed below.
    Statement meta(db.get(), "INSERT INTO meta(key, value) VALUES(?, ?)");
    meta.Text(1, "revision");
    meta.Text(2, revision);
    meta.Step();
    meta.Text(1, "source");
    meta.Text(2, sources.source_note);
    meta.Step();
    meta.Text(1, "credit");
    meta.Text(2, kAtlasCredit);
    meta.Step();
    meta.Text(1, "version");
    meta.Text(2, std::to_string(kAtlasVersion));
    meta.Step();
    meta.Text(1, "format");
    meta.Text(2, std::to_string(kAtlasFormat));
    meta.Step();

    Statement zone(db.get(), "INSERT INTO zones(code, name) VALUES(?, ?)");
    for (const auto& [code, name] : zone_rows) {
      zone.Int(1, code);
      zone.Text(2, name);
      zone.Step();
    }
    Statement list(db.get(), "INSERT INTO lists(idx, name, country_code, country_name, is_state) VALUES(?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < lists.size(); ++i) {
      list.Int(1, static_cast<long long>(i));
      list.Text(2, lists[i].name);
      list.Text(3, lists[i].country_code);
      list.Text(4, lists[i].country_name);
      list.Int(5, lists[i].is_state ? 1 : 0);
      list.Step();
    }
    Statement county(db.get(), "INSERT INTO counties(list_idx, no, name) VALUES(?, ?, ?)");
    Statement place(db.get(),
                    "INSERT INTO places(list_idx, idx, name, key, county_no, region, lat, lon, zone_code, population)"
                    " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // No list has the number -1, so the first row starts the counters. As the rows are grouped by
    // list, one set of counters, cleared at each change of list, is enough.
    int current_list = -1;
    int idx = 0;
    std::map<std::string, int> county_numbers;
    for (const auto& r : rows) {
      if (r.list != current_list) {
        current_list = r.list;
        idx = 0;
        county_numbers.clear();
      }
      int county_no = 0;
      if (!r.county.empty()) {
        auto it = county_numbers.find(r.county);
        if (it == county_numbers.end()) {
          // Counties are numbered in the order they are first met: the first gets 1, the next new
          // one 2. The row in the counties table is written at that first meeting only.
          county_no = static_cast<int>(county_numbers.size()) + 1;
          if (county_no > 999) county_no = 0;  // the county number lives in three digits
          else {
            county_numbers.emplace(r.county, county_no);
            county.Int(1, r.list);
            county.Int(2, county_no);
            county.Text(3, r.county);
            county.Step();
          }
        } else {
          county_no = it->second;
        }
      }
      place.Int(1, r.list);
      place.Int(2, idx++);
      place.Text(3, r.p->name);
      place.Text(4, r.p->key);
      place.Int(5, county_no);
      place.Text(6, r.region);
      place.Real(7, r.p->lat);
      place.Real(8, -r.p->lon_east);  // west positive, as the program counts
      place.Int(9, r.p->zone_code);
      place.Int(10, r.p->population);
      if (!place.Step()) {
        report.error = db.Error();
        return false;
      }
      ++report.places;
    }
  }
  // The indexes are made after the rows, which is cheaper than updating them at each insert. The
  // unique one also fails the build if a list entry holds the same place number twice.
  if (!db.Exec("COMMIT") || !db.Exec(kAtlasIndexSql)) {
    report.error = db.Error();
    return false;
  }
  db.Close();
  if (std::rename(tmp.c_str(), out_path.c_str()) != 0) {
    report.error = "cannot rename " + tmp + " to " + out_path;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace hy::atlas
