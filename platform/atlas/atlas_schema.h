#pragma once
// The atlas file's tables, shared by the builder and the reader.

namespace hy::atlas {

// A place without atlas zone codes.
constexpr int kNoAtlasCode = -20000;
// The second zone code of every atlas place: its history comes from the tz database.
constexpr int kTzHistoryCode = 1;
// Bumped when the tables change; a reader refuses other formats.
constexpr int kAtlasFormat = 1;
// The atlas's own version in tenths (10 is 1.0), recorded by its build: raised when what a build
// puts into the atlas changes (its sources or their conversion).
constexpr long kAtlasVersion = 10;

inline constexpr const char* kAtlasCredit =
    "Place data: GeoNames, CC BY 4.0 (www.geonames.org). Time-zone histories: the tz database.";

// lists: the countries and the US states (idx from 0, states first); counties: county or region
// names numbered from 1 within a list entry; places: sorted by key within their list entry, idx
// from 0. Longitude is degrees west positive.
inline constexpr const char* kAtlasSchemaSql = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE zones(code INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE lists(idx INTEGER PRIMARY KEY, name TEXT NOT NULL, country_code TEXT NOT NULL,
                   country_name TEXT NOT NULL, is_state INTEGER NOT NULL);
CREATE TABLE counties(list_idx INTEGER NOT NULL, no INTEGER NOT NULL, name TEXT NOT NULL,
                      PRIMARY KEY(list_idx, no)) WITHOUT ROWID;
CREATE TABLE places(id INTEGER PRIMARY KEY, list_idx INTEGER NOT NULL, idx INTEGER NOT NULL,
                    name TEXT NOT NULL, key TEXT NOT NULL, county_no INTEGER NOT NULL, region TEXT NOT NULL,
                    lat REAL NOT NULL, lon REAL NOT NULL, zone_code INTEGER NOT NULL,
                    population INTEGER NOT NULL);
)sql";

inline constexpr const char* kAtlasIndexSql = R"sql(
CREATE INDEX places_by_key ON places(key);
CREATE UNIQUE INDEX places_by_list ON places(list_idx, idx);
)sql";

}  // namespace hy::atlas
