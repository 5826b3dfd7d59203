#pragma once
// Zone-history tables: the "tztable" file set of the Places folder (.ndx index, .bin tables,
// .lst zone names, .asc text export), the zone lookup at a local moment, the save that rewrites
// the set, and the calendar helpers the table editor uses to carry a change into another year.
//
// Zone values are whole zone units of 1/900 hour (4 seconds of time, one arcminute of
// longitude), west of Greenwich positive.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hy {

// Change entries store an explicit meridian as (arcminutes west - 21600), always below 0.
constexpr std::int32_t kMeridianCodeBase = 21600;
constexpr std::size_t kZoneTableHeaderSize = 52;
constexpr std::size_t kZoneChangeRecordSize = 10;
constexpr std::size_t kZoneNameRecordSize = 11;
constexpr std::size_t kZoneDescriptionLength = 40;

struct ZoneTableIndexEntry {
  std::int32_t number = 0;
  std::int32_t position = 0;  // byte position of the header in .bin, from 1
};

struct ZoneTableHeader {
  std::int32_t number = 0;
  // -1: end of the chain, dates after the last entry need verification; 0: end; n: continues in n.
  std::int32_t next = 0;
  std::int32_t count = 0;
  std::string description;  // trimmed in memory, 40 characters on disk
};

struct ZoneChangeRecord {
  std::int32_t zone_code = 0;
  std::int16_t year = 0;
  std::int16_t month_day = 0;    // month * 100 + day
  std::int16_t hour_minute = 0;  // hour * 100 + minute, local time
  int Month() const { return month_day / 100; }
  int Day() const { return month_day % 100; }
  int Hour() const { return hour_minute / 100; }
  int Minute() const { return hour_minute % 100; }
  bool operator==(const ZoneChangeRecord&) const = default;
};

struct ZoneNameRecord {
  std::int32_t zone_code = 0;
  std::int16_t units = 0;  // offset in zone units, west positive
  std::string abbreviation;  // trimmed in memory, 5 characters on disk
};

struct ZoneTable {
  ZoneTableHeader header;
  std::vector<ZoneChangeRecord> entries;  // header.count of them
};

// Paths of the file set in the Places folder.
std::string ZoneIndexPath();
std::string ZoneBinPath();
std::string ZoneNamesPath();
std::string ZoneExportPath();

// Position of the table's header in .bin; 0 when the number is not in the index or the index
// cannot be read (a damaged index is reported).
std::int32_t FindZoneTableIndex(const std::string& index_path, std::int32_t table_number);

// The whole index; false (after a message) when the file is damaged. A missing file is an empty set.
bool ReadZoneIndex(const std::string& index_path, std::vector<ZoneTableIndexEntry>& entries, bool report = true);

// Reads the header at a position and its entries; false when the file cannot be read or the
// header's count does not fit the file.
bool ReadZoneTable(const std::string& table_path, std::int32_t position, ZoneTable& table, bool report = true);

// Reads the zone names file; false when it cannot be read or its count does not fit its size.
bool ReadZoneNames(const std::string& names_path, std::vector<ZoneNameRecord>& records, bool report = true);

// A code below 0 is a meridian (abbreviation "", units = code + 21600). Otherwise the first record
// with the code gives its abbreviation and units; with none, both stay as they came in.
void ZoneFromCode(const std::vector<ZoneNameRecord>& names, std::int32_t code, std::string& abbreviation,
                  int& units);

// True when (month, day, hour, minute) is strictly earlier than the entry's; years are compared by
// the caller.
bool IsBeforeZoneChange(int month, int day, int hour, int minute, const ZoneChangeRecord& entry);

enum class ZoneLookupStatus {
  kOk,            // zone found inside the table chain
  kBeyondTable,   // after the last entry of a table that asks for verification
  kTableMissing,  // the table (or a continuation) is not in the index: the zone is not known
  kFileError,     // a file of the set is missing or damaged (reported)
};

struct ZoneLookupResult {
  ZoneLookupStatus status = ZoneLookupStatus::kOk;
  bool NeedsVerification() const { return status != ZoneLookupStatus::kOk; }
};

// The zone in force at a local moment. abbreviation and offset_hours are in/out: they keep the
// caller's values when the table is not found. Before the first entry of the first table the zone
// is local mean time of the longitude (degrees, west positive). `verify` is set when the zone
// cannot be trusted (beyond a verifying table's end, a missing table, a damaged file).
ZoneLookupResult LookupTimeZone(std::int32_t table_number, int year, int month, int day, int hour, int minute,
                                double longitude, std::string& abbreviation, float& offset_hours, bool& verify);

// Replaces, inserts, appends or deletes one table (a count below 1 deletes it; a number below 1
// makes a new table, whose number is written back). The index and table files are replaced
// together: either both new files or both old ones survive a crash.
void SaveZoneTable(ZoneTableHeader& header, const std::vector<ZoneChangeRecord>& entries, bool& failed);

// Finishes or rolls back a save that was interrupted; every operation of the set calls it first.
void RecoverZoneTableSave();

// Test hook: stop a save after the given stage (1 scratch files written, 2 commit mark written,
// 3 index renamed), as a crash there would. 0 = off.
void SimulateZoneSaveCrash(int stage);

// One line per table in index order: "description - #number", with the table number.
bool ZoneTableListLines(std::vector<std::pair<std::string, std::int32_t>>& lines);

// True when a table of this number is in the index.
bool ZoneTableExists(std::int32_t table_number);

// Writes the .asc text export; false when a file cannot be read or written (reported).
bool ExportZoneTablesText();

// The table number handed between the Place Database and the zone-table dialogs: the chosen
// table, 0 = no table, -1 = the dialog was quit.
std::int32_t& ZoneTableNumber();

// Julian day number at 0 h of a date: Gregorian from 15 October 1582, Julian before.
double JulianDayAtMidnight(int year, int month, int day);
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 = Sunday
int WeekOfMonth(int day, int days_in_month);  // 1..4, or 5 for the last seven days
int NthWeekdayOfMonth(int year, int month, int weekday, int n);

}  // namespace hy
