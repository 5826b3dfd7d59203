#pragma once
// The program's binding to its atlas (platform/atlas): opening it, finding a place's two zone
// codes, the zone in force at a moment from the codes' change table or by direct lookup, and the
// atlas place nearest to a point.
//
// Zones are hours west of Greenwich (universal time = local time + zone), in the change tables
// whole units of 1/900 hour; longitudes are degrees west positive.
#include <cstdint>
#include <optional>
#include <string>

#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

constexpr std::int32_t kNoTableKey = -2147483647 - 1;

// What the program calls its atlas and its own place files, wherever it names them.
inline constexpr const char* kAtlasName = "Halcyra's atlas";
inline constexpr const char* kPlaceFilesName = "Halcyra";

// Program-wide state of the binding.
struct AtlasBindingState {
  bool UseAtlas = false;          // places are looked up in the atlas rather than the place files
  bool UseEmbeddedAtlas = true;   // the atlas file shipped with the program
  bool IllinoisWarning = true;
  std::string AtlasPath;          // folder of the atlas file, with one trailing '/'
  bool AtlasInstalled = false;    // an atlas file other than the shipped one is named (HALCYRA_ATLAS)
  std::int32_t AtlasStatus = 0;   // above 0 when the atlas is ready
  std::string AtlasRevisionDate;  // read by AtlasRevision at its first call
  std::int32_t AtlasVersion = 0;  // in tenths; read with the revision date
  bool AtlasStdTableFlag = false;
  // Key of the change table built last by BuildAtlasChangeTable, its entry count, and how many
  // tables it has built.
  std::int32_t KeyFirst = kNoTableKey, KeySecond = kNoTableKey, KeyYear = kNoTableKey;
  std::int32_t AtlasChangeCount = 0;
  int TableBuilds = 0;
  // InitAtlas's memory of its last full initialisation.
  bool InitDone = false;
  bool InitEmbedded = false;
};
AtlasBindingState& AtlasBinding();
// Closes the atlas and forgets all state (tests); `atlas_file`, when given, is what InitAtlas opens.
void ResetAtlasBindingForTests(const std::string& atlas_file = "");

// The atlas file InitAtlas opens.
std::string AtlasFile();

// Kinds of a change-table entry (the hours each adds are given by ZoneTypeOffset).
enum AtlasZoneType : int {
  kAtlasStandard = 0,
  kAtlasDaylight = 1,
  kAtlasWarTime = 2,
  kAtlasDoubleDaylight = 3,
  kAtlasLocalMeanTime = 4,
  kAtlasHalfHourDaylight = 5,
  kAtlasUsStandardTable = 10,
  kAtlasLmtEntry = 30000,
};

constexpr std::int32_t kAtlasOpenEnd = 2147483647;

// 61 NUL characters (the size of the atlas's text fields).
std::string BlankAtlasString();
// True when the atlas data file is present.
bool AtlasTimeTablesPresent();
// Opens the atlas; a repeated call with the same flag answers at once. `use_embedded` becomes true
// when the shipped atlas file is used. True when the atlas is ready: the file is there and is a
// database; its tables are read at the first look-up, and a file that fails then leaves the place
// files in use (AtlasStatus 0, UseAtlas false).
bool InitAtlas(bool& use_embedded);
// The latest modification date of the atlas data (YYYY-MM-DD); empty when there is no atlas. Reads
// the atlas's version (AtlasVersion) with it.
const std::string& AtlasRevision();

// The two zone codes of a place ("place, country"), kNoAtlasZoneCode each when not found or when
// `no_atlas`. When found and asked for, the place's coordinates (degrees, west and north positive).
void FindPlaceInAtlas(const std::string& placename, const std::string& country, std::int16_t& first_code,
                      std::int16_t& second_code, bool no_atlas, float* longitude = nullptr,
                      float* latitude = nullptr);

// The zone in force at the local date and clock time that `julian_day` denotes, for a place with
// these codes and longitude; `last_year` -1 means the current year + 10. Without codes, or when
// the moment cannot be placed in the tables (`refused` then set), the default zone.
ZoneRecord GetZoneAtDate(double julian_day, std::int32_t first_code, std::int32_t second_code, std::int32_t last_year,
                         const ZoneRecord& default_zone, double longitude, bool* refused = nullptr);

// The zone in force at a local moment by the atlas's direct lookup. Local mean time gives
// longitude / 15 hours and "LMT". `failed` when the codes name no zone or the moment is out of range.
void LookupAtlasTimeChange(int year, int month, int day, int hour, int minute, std::int16_t first_code,
                           std::int16_t second_code, double longitude, float& zone_hours, std::string& abbreviation,
                           bool& failed);

// The zone the atlas gives a place ("place", "country") at a local date and clock time. False when
// the atlas is not in use, the place is not in it or the moment lies outside its tables.
bool AtlasZoneAtLocalTime(const std::string& place, const std::string& country, const DateTimeRecord& local,
                          float& zone_hours, std::string& abbreviation);
// The present moment at a place in the zone in force there now. The zone depends on the local time
// and the local time on the zone: two rounds settle it, also next to a change. `zone_hours` goes in
// as the zone to start from; on success it, `abbreviation` and `now` (the present there) are the
// atlas's. False as AtlasZoneAtLocalTime.
bool AtlasZoneNow(const std::string& place, const std::string& country, float& zone_hours, std::string& abbreviation,
                  DateTimeRecord& now);

// value \ 1000 is 1 or 2 (a place that follows the US standard table).
bool IsAtlasStandardTableCode(std::int32_t value);

// The atlas place nearest to a point, in one country (when named and known) or in all.
bool FindNearestAtlasPlace(double longitude, double latitude, const std::string& county, const std::string& country,
                           std::int16_t& first_code, std::int16_t& second_code, std::string& place_name,
                           std::string& place_country);

void ShowIllinoisWarning();

// Packed local times of the change tables. Empty when the year lies beyond what 32 bits hold: the
// moment is refused rather than wrapped to a value that would read as local mean time.
std::optional<std::int32_t> PackAtlasTime(const DateTimeRecord& moment);
DateTimeRecord UnpackAtlasTime(std::int32_t value);

void BuildAtlasChangeTable(std::int32_t first_code, std::int32_t second_code, std::int32_t year_arg);
// The zone-change list builds the atlas's single table for itself: the cached key is forgotten.
void ForgetAtlasChangeTable();
double ZoneTypeOffset(int type);
// Zone hours and abbreviation at a JD's local date and time from the table built last; false
// when the moment cannot be packed.
bool AtlasZoneAtJulianDay(double julian_day, double longitude, float& hours, std::string& abbreviation);
// Local mean time of a longitude in whole 4-second units (halves to even).
std::int32_t LocalMeanTimeUnits(double longitude);
std::string TextAfterArrow(const std::string& name);

}  // namespace hy
