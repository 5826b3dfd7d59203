/*
 * Keeps the zone-history tables in an index file, which maps table numbers to positions, and a
 * table file, which holds headers with their change entries; a third file names the zone codes. A
 * lookup walks a table's entries in date order, follows its continuation and turns the last change
 * passed into an abbreviation and an offset. A save rebuilds index and table file together as
 * scratch files and swaps them in under a commit mark. RecoverZoneTableSave must run before the
 * pair is read, since it finishes or discards an interrupted save; the plain Read functions leave
 * that to their caller. Units are minutes of longitude, west positive, 900 to the hour.
 */
#include "halcyra/entry/zone_table.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "halcyra/calc/time_scales.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Where SaveZoneTable stops to imitate a crash: 0 nowhere, 1 after the scratch files, 2 after the
// mark, 3 after the index rename. It stays set until changed.
int g_crash_stage = 0;

// Strips NULs as well as spaces, so a fixed-length field reads the same with either padding.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
std::string Trim(std::string s) {
  s = TrimRight(std::move(s));
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

bool FileExists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }
// The result is ignored, so callers may name a file that is not there.
void RemoveFile(const std::string& path) { QFile::remove(QString::fromStdString(path)); }

// Reads a file of the set; a missing file reads as empty when `missing_is_empty` (the open
// routine creates binary files that do not exist yet).
std::optional<std::string> ReadSetFile(const std::string& path, bool missing_is_empty, bool report) {
  if (!FileExists(path)) {
    if (missing_is_empty) return std::string();
    if (report) ReportOpenError(path, "File not found");
    return std::nullopt;
  }
  std::string error;
  auto bytes = ReadWholeFile(path, &error);
  // Without `report` a failure is silent, but still comes back as nullopt.
  if (!bytes && report) ReportOpenError(path, error);
  return bytes;
}

// Must read the fields in the order WriteHeader puts them. It leaves the reader on the table's
// first entry, which ParseTable relies on.
void ReadHeader(RecordReader& in, ZoneTableHeader& h) {
  h.number = in.I32();
  h.next = in.I32();
  h.count = in.I32();
  h.description = Trim(in.FixedText(kZoneDescriptionLength));
}

void WriteHeader(RecordWriter& out, const ZoneTableHeader& h) {
  out.I32(h.number);
  out.I32(h.next);
  out.I32(h.count);
  out.FixedText(h.description, kZoneDescriptionLength);
}

// Ten bytes an entry, in the order of WriteEntry. Month and day share one number, as do hour and
// minute: 325 is 25 March, 200 is 2:00.
void ReadEntry(RecordReader& in, ZoneChangeRecord& e) {
  e.zone_code = in.I32();
  e.year = in.I16();
  e.month_day = in.I16();
  e.hour_minute = in.I16();
}

void WriteEntry(RecordWriter& out, const ZoneChangeRecord& e) {
  out.I32(e.zone_code);
  out.I16(e.year);
  out.I16(e.month_day);
  out.I16(e.hour_minute);
}

// Parses a whole index; `why` says what is wrong with a damaged one.
bool ParseIndex(const std::string& bytes, std::vector<ZoneTableIndexEntry>& entries, std::string& why) {
  entries.clear();
  // An empty or missing index is a valid one without tables.
  if (bytes.empty()) return true;
  RecordReader in(bytes);
  const std::int32_t n = in.I32();
  // The count is checked before anything is allocated from it. Two tables need 4 + 2 * 8 = 20
  // bytes; extra bytes are accepted. The 64-bit product cannot wrap.
  if (!in.ok() || n < 0 || static_cast<std::uint64_t>(n) * 8 + 4 > bytes.size()) {
    why = "its table count does not fit its size";
    return false;
  }
  entries.resize(static_cast<std::size_t>(n));
  for (auto& e : entries) {
    e.number = in.I32();
    e.position = in.I32();
  }
  return true;
}

// Parses the table whose header starts at a position (from 1) of the table file.
bool ParseTable(const std::string& bin, std::int32_t position, ZoneTable& table, std::string& why) {
  // Positions count from 1, so the first table is at 1 and is read from offset 0. Testing for less
  // than 1 first keeps the unsigned subtraction from wrapping.
  if (position < 1 || static_cast<std::uint64_t>(position) - 1 + kZoneTableHeaderSize > bin.size()) {
    why = "a table lies outside the table file";
    return false;
  }
  RecordReader in(bin);
  in.Seek(static_cast<std::size_t>(position - 1));
  ReadHeader(in, table.header);
  table.entries.clear();
  // A damaged count must fail here, before the resize, or it could ask for a huge amount of
  // memory.
  if (table.header.count < 0 ||
      static_cast<std::uint64_t>(table.header.count) * kZoneChangeRecordSize > in.remaining()) {
    why = "the entry count of table " + std::to_string(table.header.number) + " does not fit the file";
    return false;
  }
  table.entries.resize(static_cast<std::size_t>(table.header.count));
  for (auto& e : table.entries) ReadEntry(in, e);
  return in.ok();
}

bool ParseNames(const std::string& bytes, std::vector<ZoneNameRecord>& records, std::string& why) {
  records.clear();
  if (bytes.empty()) return true;
  RecordReader in(bytes);
  const std::int32_t n = in.I32();
  // The same guard as in ParseIndex; the loop below takes eleven bytes a record.
  if (!in.ok() || n < 0 || static_cast<std::uint64_t>(n) * kZoneNameRecordSize + 4 > bytes.size()) {
    why = "its record count does not fit its size";
    return false;
  }
  records.resize(static_cast<std::size_t>(n));
  for (auto& r : records) {
    r.zone_code = in.I32();
    r.units = in.I16();
    r.abbreviation = Trim(in.FixedText(5));
  }
  return true;
}

// The scratch files share the folder of the files they replace, so moving them into place is a
// plain rename.
std::string ScratchIndexPath() { return PlacesFolder() + "ndx.tmp"; }
std::string ScratchBinPath() { return PlacesFolder() + "bin.tmp"; }
// Present only between "both scratch files are complete" and "both are in place".
std::string CommitMarkPath() { return PlacesFolder() + "tztable.commit"; }

bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// The paths are built anew at each call, so a change of the places folder takes effect at once.
std::string ZoneIndexPath() { return PlacesFolder() + "tztable.ndx"; }
std::string ZoneBinPath() { return PlacesFolder() + "tztable.bin"; }
std::string ZoneNamesPath() { return PlacesFolder() + "tztable.lst"; }
std::string ZoneExportPath() { return PlacesFolder() + "tztable.asc"; }

void SimulateZoneSaveCrash(int stage) { g_crash_stage = stage; }

// One number for the whole program. Callers write through the reference to pass a table to a
// dialog and read it afterwards for the choice.
std::int32_t& ZoneTableNumber() {
  static std::int32_t number = 0;
  return number;
}

// Settles an interrupted save; with nothing left over it changes nothing, so it can run before
// each access.
void RecoverZoneTableSave() {
  if (FileExists(CommitMarkPath())) {
    // Both scratch files were complete: finish putting them in place.
    if (FileExists(ScratchIndexPath())) RenameOver(ScratchIndexPath(), ZoneIndexPath());
    // Each scratch file is tested by itself, because a crash between the two renames leaves just
    // this one.
    if (FileExists(ScratchBinPath())) RenameOver(ScratchBinPath(), ZoneBinPath());
    // The mark goes last, so a crash during the recovery leaves it for the next run.
    RemoveFile(CommitMarkPath());
    return;
  }
  // Without the mark the scratch files may be incomplete: the old pair stands.
  RemoveFile(ScratchIndexPath());
  RemoveFile(ScratchBinPath());
}

bool ReadZoneIndex(const std::string& index_path, std::vector<ZoneTableIndexEntry>& entries, bool report) {
  auto bytes = ReadSetFile(index_path, true, report);
  if (!bytes) return false;
  std::string why;
  if (!ParseIndex(*bytes, entries, why)) {
    if (report) ReportDamagedFile(index_path, why);
    entries.clear();
    return false;
  }
  return true;
}

// Returns the table's position, counted from 1. That leaves 0 free for both "no such table" and
// "index unreadable", which the caller cannot tell apart.
std::int32_t FindZoneTableIndex(const std::string& index_path, std::int32_t table_number) {
  RecoverZoneTableSave();
  std::vector<ZoneTableIndexEntry> entries;
  if (!ReadZoneIndex(index_path, entries)) return 0;
  for (const auto& e : entries)
    if (e.number == table_number) return e.position;
  return 0;
}

bool ReadZoneTable(const std::string& table_path, std::int32_t position, ZoneTable& table, bool report) {
  // Unlike the index, a missing table file is an error here: a position has no meaning without it.
  auto bytes = ReadSetFile(table_path, false, report);
  if (!bytes) return false;
  std::string why;
  if (!ParseTable(*bytes, position, table, why)) {
    if (report) ReportDamagedFile(table_path, why);
    return false;
  }
  return true;
}

bool ReadZoneNames(const std::string& names_path, std::vector<ZoneNameRecord>& records, bool report) {
  auto bytes = ReadSetFile(names_path, false, report);
  // When the file cannot be read, `records` keeps what the caller had in it; when it is damaged,
  // it comes back empty.
  if (!bytes) return false;
  std::string why;
  if (!ParseNames(*bytes, records, why)) {
    if (report) ReportDamagedFile(names_path, why);
    return false;
  }
  return true;
}

// Negative codes are meridians, shifted by kMeridianCodeBase, and have no abbreviation. A code
// missing from the names changes neither output, so the caller's earlier values stand.
void ZoneFromCode(const std::vector<ZoneNameRecord>& names, std::int32_t code, std::string& abbreviation,
                  int& units) {
  if (code < 0) {
    abbreviation.clear();
    units = code + kMeridianCodeBase;
    return;
  }
  for (const auto& r : names) {
    if (r.zone_code == code) {
      abbreviation = TrimRight(r.abbreviation);
      units = r.units;
      return;
    }
  }
}

// Compares month, day, hour and minute in that order; the caller has to settle the year first. An
// equal moment is not before: for a change on 31 March at 2:00, 1:59 is before it and 2:00 already
// has the new zone.
bool IsBeforeZoneChange(int month, int day, int hour, int minute, const ZoneChangeRecord& entry) {
  const int a[4] = {month, day, hour, minute};
  const int b[4] = {entry.Month(), entry.Day(), entry.Hour(), entry.Minute()};
  for (int i = 0; i < 4; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

// Finds the zone in force at a local date and time. `abbreviation` and `offset_hours` are written
// just before the normal return, so after a file error or a missing table they keep the caller's
// values. `verify` tells that the answer needs checking.
ZoneLookupResult LookupTimeZone(std::int32_t table_number, int year, int month, int day, int hour, int minute,
                                double longitude, std::string& abbreviation, float& offset_hours, bool& verify) {
  ZoneLookupResult result;
  verify = true;
  RecoverZoneTableSave();
  const std::string bin_path = ZoneBinPath();
  auto bin = ReadSetFile(bin_path, false, true);
  if (!bin) {
    result.status = ZoneLookupStatus::kFileError;
    return result;
  }
  // Sets `verify` again because it has been cleared by the time a damaged table can turn up in the
  // chain.
  auto fail = [&](const std::string& why) {
    ShowMessage("Error encountered during time zone lookup.\r\n\r\n" + why, kMbIconStop, "Error");
    verify = true;
    result.status = ZoneLookupStatus::kFileError;
    return result;
  };
  std::vector<ZoneTableIndexEntry> index;
  {
    auto bytes = ReadSetFile(ZoneIndexPath(), true, true);
    if (!bytes) {
      result.status = ZoneLookupStatus::kFileError;
      return result;
    }
    std::string why;
    if (!ParseIndex(*bytes, index, why)) return fail("The file " + ZoneIndexPath() + " is damaged: " + why + ".");
  }
  verify = false;

  // Kept across the chain: a date before the first entry of a continuation table takes the last
  // zone of the table before it, not local mean time.
  bool passed_any = false;
  // 0 stands for "no zone code" and keeps the names from being consulted at the end.
  std::int32_t last_code = 0;
  int units = 0;
  std::string abbrev = abbreviation;
  std::set<std::int32_t> visited;
  std::int32_t number = table_number;
  bool done = false;
  while (!done) {
    const auto it = std::find_if(index.begin(), index.end(),
                                 [&](const ZoneTableIndexEntry& e) { return e.number == number; });
    if (it == index.end()) {
      // The zone of a place whose table was deleted is not known: say so rather than keep the
      // caller's zone silently.
      verify = true;
      // This holds for a missing continuation too: what the earlier tables gave is not handed
      // back.
      result.status = ZoneLookupStatus::kTableMissing;
      return result;
    }
    // Without this check, tables 1 and 2 continuing each other would loop forever for a date later
    // than all their entries. The last zone passed is kept as the answer.
    if (!visited.insert(number).second) {
      // A chain that comes back to a table already walked ends there.
      verify = true;
      result.status = ZoneLookupStatus::kBeyondTable;
      break;
    }
    ZoneTable table;
    std::string why;
    if (!ParseTable(*bin, it->position, table, why)) return fail("The file " + bin_path + " is damaged: " + why + ".");
    if (table.entries.empty()) break;  // never written by the program; ends the chain
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const ZoneChangeRecord& e = table.entries[i];
      // The walk stops at the first entry later than the date, so entries must be stored in date
      // order.
      const bool before = year < e.year || (year == e.year && IsBeforeZoneChange(month, day, hour, minute, e));
      if (before) {
        if (!passed_any) {
          abbrev = "LMT";
          // Local mean time follows the longitude itself: 75 degrees west gives 4500 units, 5
          // hours.
          units = static_cast<int>(std::nearbyint(longitude * 60.0));  // halves to even
          last_code = 0;
        }
        // The break leaves just the inner loop; `done` ends the walk along the chain.
        done = true;
        break;
      }
      passed_any = true;
      last_code = e.zone_code;
      if (i + 1 == table.entries.size()) {
        // Reached when the date lies past the last entry. A next of -1 means the history goes on
        // but no table holds it, so the answer is doubtful; 0 means the last zone stays in force;
        // 1 or more names the table to walk next.
        verify = table.header.next == -1;
        if (table.header.next < 1) {
          done = true;
        } else {
          number = table.header.next;
        }
      }
    }
  }
  // Sets a status for the -1 case without overwriting one already set.
  if (verify && result.status == ZoneLookupStatus::kOk) result.status = ZoneLookupStatus::kBeyondTable;

  std::vector<ZoneNameRecord> names;
  {
    // A missing or damaged names file is reported but does not end the lookup, since meridians and
    // local mean time need no names.
    auto bytes = ReadSetFile(ZoneNamesPath(), false, true);
    std::string why;
    if (bytes && !ParseNames(*bytes, names, why)) {
      ReportDamagedFile(ZoneNamesPath(), why);
      names.clear();
    }
  }
  if (last_code != 0) ZoneFromCode(names, last_code, abbrev, units);
  abbreviation = abbrev;
  // An hour is 15 degrees of 60 minutes, hence 900: -8550 units become -9.5, nine and a half hours
  // east.
  offset_hours = static_cast<float>(units / 900.0);
  return result;
}

// Number 0 or less adds a table under a new number. A number from 1 up replaces that table, or
// inserts it in number order if there is none. A count of 0 or less drops the table. Continuation
// numbers in other tables are left as they are.
void SaveZoneTable(ZoneTableHeader& header, const std::vector<ZoneChangeRecord>& entries, bool& failed) {
  // Stays true on each early return and is cleared once both files are in place.
  failed = true;
  RecoverZoneTableSave();
  auto report = [](const std::string& why) {
    ShowMessage("Unable to save changes to time zone table.\r\n\r\n" + why, kMbIconStop, "Error");
  };
  if (!EnsureFolder(PlacesFolder())) {
    ReportOpenError(ZoneIndexPath(), "Path not found");
    return;
  }
  // Both files may be missing, which is how the first save starts.
  auto ndx = ReadSetFile(ZoneIndexPath(), true, true);
  if (!ndx) return;
  auto bin = ReadSetFile(ZoneBinPath(), true, true);
  if (!bin) return;
  std::vector<ZoneTableIndexEntry> index;
  std::string why;
  if (!ParseIndex(*ndx, index, why)) {
    report("The file " + ZoneIndexPath() + " is damaged: " + why + ".");
    return;
  }

  const std::int32_t count = std::max<std::int32_t>(header.count, 0);
  // `entries` may be longer than the count; the surplus is not written.
  if (static_cast<std::size_t>(count) > entries.size()) {
    report("The table holds fewer entries than its count.");
    return;
  }
  RecordWriter new_ndx;
  RecordWriter new_bin;
  new_ndx.I32(0);  // patched at the end
  std::int32_t table_count = static_cast<std::int32_t>(index.size());

  // Writes the index line and the table together. The position is taken before the header goes
  // out, plus 1 because positions count from 1. `n` must equal h.count, or later readers would
  // misjudge the table's length.
  auto write_table = [&](const ZoneTableHeader& h, const std::vector<ZoneChangeRecord>& list, std::size_t n) {
    new_ndx.I32(h.number);
    new_ndx.I32(static_cast<std::int32_t>(new_bin.size() + 1));
    WriteHeader(new_bin, h);
    for (std::size_t i = 0; i < n; ++i) WriteEntry(new_bin, list[i]);
  };

  ZoneTableHeader out = header;
  out.count = count;
  // True while a numbered table still waits for its place in the walk below.
  bool to_place = header.number >= 1;
  std::int32_t last_number = 0;
  for (const auto& e : index) {
    ZoneTable old;
    if (!ParseTable(*bin, e.position, old, why)) {
      report("The file " + ZoneBinPath() + " is damaged: " + why + ".");
      return;
    }
    bool replaced_here = false;
    // The first index number not below ours marks the place. With tables 1, 3 and 5, saving 4
    // writes it ahead of 5 and makes four tables; saving 3 replaces the old 3, or with no entries
    // leaves it out and makes two.
    if (to_place && e.number >= out.number) {
      to_place = false;
      replaced_here = e.number == out.number;
      if (count >= 1) {
        write_table(out, entries, static_cast<std::size_t>(count));
        if (e.number > out.number) ++table_count;
      } else if (e.number == out.number) {
        --table_count;
      }
    }
    // Other tables are copied unchanged. The index has the last word on the number, so the copied
    // header takes it from there.
    if (!replaced_here) {
      ZoneTableHeader copy = old.header;
      copy.number = e.number;
      write_table(copy, old.entries, old.entries.size());
    }
    last_number = e.number;
  }
  // Relies on the index being in ascending order. Tables 1 and 3 give 4, an empty index gives 1,
  // and deleting the highest table frees its number for reuse.
  if (header.number < 1) out.number = last_number + 1;
  // `to_place` is still set here when the number lies above all those in the index, so the table
  // goes at the end.
  if ((to_place || header.number < 1) && count >= 1) {
    write_table(out, entries, static_cast<std::size_t>(count));
    ++table_count;
  }
  new_ndx.PatchI32(0, table_count);

  // Both scratch files complete, then the mark, then the two renames: a crash before the mark
  // keeps the old pair, a crash after it is finished by the next access.
  RemoveFile(ScratchIndexPath());
  RemoveFile(ScratchBinPath());
  std::string error;
  // Up to here the old files have not been touched, so giving up means just clearing the scratch
  // files away.
  if (!WriteFileAtomically(ScratchIndexPath(), new_ndx.data(), &error) ||
      !WriteFileAtomically(ScratchBinPath(), new_bin.data(), &error)) {
    RemoveFile(ScratchIndexPath());
    RemoveFile(ScratchBinPath());
    report(error);
    return;
  }
  if (g_crash_stage == 1) return;
  if (!WriteFileAtomically(CommitMarkPath(), "both", &error)) {
    // With no mark in place this removes the scratch files and leaves the old pair in force.
    RecoverZoneTableSave();
    report(error);
    return;
  }
  if (g_crash_stage == 2) return;
  // From here until the second rename the new index sits beside the old table file, and its
  // positions may not fit. The mark makes the next access complete the pair before reading it.
  if (!RenameOver(ScratchIndexPath(), ZoneIndexPath())) {
    report("The index file could not be replaced.");
    return;  // the mark stays: the next access finishes the pair
  }
  if (g_crash_stage == 3) return;
  if (!RenameOver(ScratchBinPath(), ZoneBinPath())) {
    report("The table file could not be replaced.");
    return;
  }
  RemoveFile(CommitMarkPath());
  // The caller learns a new number on success alone, so after a failure a retry still counts as a
  // new table.
  header.number = out.number;
  failed = false;
}

// Appends to `lines` without clearing it; the lines added before a damaged table stay there. The
// number paired with each text comes from the index.
bool ZoneTableListLines(std::vector<std::pair<std::string, std::int32_t>>& lines) {
  RecoverZoneTableSave();
  std::vector<ZoneTableIndexEntry> index;
  if (!ReadZoneIndex(ZoneIndexPath(), index)) return false;
  // Without tables the table file may not exist yet, so this returns before asking for it.
  if (index.empty()) return true;
  auto bin = ReadSetFile(ZoneBinPath(), false, true);
  if (!bin) return false;
  for (const auto& e : index) {
    ZoneTable t;
    std::string why;
    if (!ParseTable(*bin, e.position, t, why)) return ReportDamagedFile(ZoneBinPath(), why);
    lines.emplace_back(t.header.description + " - #" + std::to_string(t.header.number), e.number);
  }
  return true;
}

bool ZoneTableExists(std::int32_t table_number) {
  RecoverZoneTableSave();
  std::vector<ZoneTableIndexEntry> index;
  // An unreadable index quietly counts as "does not exist".
  if (!ReadZoneIndex(ZoneIndexPath(), index, false)) return false;
  return std::any_of(index.begin(), index.end(), [&](const auto& e) { return e.number == table_number; });
}

// Writes each table as a heading line, one line per change and a closing line. Missing names do
// not stop the export; those codes appear as "#" and the number.
bool ExportZoneTablesText() {
  RecoverZoneTableSave();
  std::vector<ZoneNameRecord> names;
  ReadZoneNames(ZoneNamesPath(), names);
  std::vector<ZoneTableIndexEntry> index;
  if (!ReadZoneIndex(ZoneIndexPath(), index)) return false;
  // An empty text stands in for the table file when there are no tables, so the export then works
  // without that file.
  std::optional<std::string> bin = std::string();
  if (!index.empty()) bin = ReadSetFile(ZoneBinPath(), false, true);
  if (!bin) return false;
  std::string text;
  bool ok = true;
  for (const auto& e : index) {
    ZoneTable t;
    std::string why;
    if (!ParseTable(*bin, e.position, t, why)) {
      // Ends the walk, but the tables gathered so far are still written; the result reports the
      // damage.
      ok = ReportDamagedFile(ZoneBinPath(), why);
      break;
    }
    text += "\"" + t.header.description + "\"," + std::to_string(t.header.number) + "," +
            std::to_string(t.header.next) + "\r\n";
    for (const auto& c : t.entries) {
      std::string zone;
      // The code is used as a record number here, while ZoneFromCode searches for it. The two
      // agree as long as the names file lists its codes in order from 1.
      if (c.zone_code >= 1) {
        // The names file's record number is the code.
        if (static_cast<std::size_t>(c.zone_code) <= names.size())
          zone = TrimRight(names[static_cast<std::size_t>(c.zone_code) - 1].abbreviation);
        else
          zone = "#" + std::to_string(c.zone_code);
      } else {
        // A meridian is written as its units: 75 degrees west appears as "4500".
        zone = std::to_string(c.zone_code + kMeridianCodeBase);
      }
      text += "\"" + zone + "\"," + std::to_string(c.year) + "," + std::to_string(c.month_day) + "," +
              std::to_string(c.hour_minute) + "\r\n";
    }
    // The closing line tells a history that goes on without a table (-1) from one that ends or
    // names its continuation in the heading line.
    text += std::string(t.header.next == -1 ? "\"CONT\"" : "\"END\"") + ",0,0,0\r\n";
  }
  std::string error;
  if (!WriteFileAtomically(ZoneExportPath(), Utf8ToCp1252(text), &error)) return ReportOpenError(ZoneExportPath(), error);
  return ok;
}

double JulianDayAtMidnight(int year, int month, int day) { return JulianDayEx(day, month, year, false); }

// Takes the distance between two firsts of the month, so leap years follow from the calendar in
// JulianDayEx. December runs to 1 January of the next year.
int DaysInMonth(int year, int month) {
  const int next_year = month == 12 ? year + 1 : year;
  const int next_month = month == 12 ? 1 : month + 1;
  return static_cast<int>(JulianDayAtMidnight(next_year, next_month, 1) - JulianDayAtMidnight(year, month, 1));
}

// Returns 0 for Sunday to 6 for Saturday. Julian days begin at noon, so midnight ends in .5 and
// adding 1.5 gives a whole number: 1 March 1991 is 2448316.5, which makes 2448318, remainder 5, a
// Friday. The second remainder keeps days before the count's start within 0 to 6.
int DayOfWeek(int year, int month, int day) {
  const long long n = static_cast<long long>(std::floor(JulianDayAtMidnight(year, month, day) + 1.5));
  return static_cast<int>(((n % 7) + 7) % 7);
}

// 5 means "the last one of the month", not a fifth week: in a 31-day month the 24th gives 4 and
// the 25th gives 5.
int WeekOfMonth(int day, int days_in_month) {
  if (day > days_in_month - 7) return 5;
  return (day - 1) / 7 + 1;
}

// Reverses WeekOfMonth for another year; `n` runs from 1 to 5. The fifth Sunday of March 1991,
// which starts on a Friday, is 4 * 7 + 2 + 1 = 31.
int NthWeekdayOfMonth(int year, int month, int weekday, int n) {
  const int w1 = DayOfWeek(year, month, 1);
  int d = weekday - w1;
  if (d < 0) d += 7;
  int day = (n - 1) * 7 + d + 1;
  // One step back is enough, since the sum is at most 35. April 1991 starts on a Monday, so its
  // fifth Sunday comes to 35 and becomes the 28th, the last one.
  if (day > DaysInMonth(year, month)) day -= 7;
  return day;
}

}  // namespace hy
