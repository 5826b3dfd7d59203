/*
 * Stores places as fixed-size records by loading a whole file into memory, cutting or patching it
 * at multiples of the record size, and writing the whole file back. BuildPlaceList sorts the
 * current file into a shared state whose index maps list positions to record numbers.
 * DeleteMarkedPlaces and AppendPlacesToFile translate marked positions through that index, so the
 * list must be built before either runs. Deleting renumbers the records, which makes the index
 * stale until the list is built again.
 */
#include "halcyra/entry/place_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// The padding is worked out from Utf8Length and not from the byte size, because the text is UTF-8
// and a letter may take several bytes.
std::string PadTo(const std::string& utf8, std::size_t width) {
  std::string s = Utf8Left(utf8, width);
  const std::size_t n = Utf8Length(s);
  if (n < width) s.append(width - n, ' ');
  return s;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The casts to unsigned char matter: tolower is undefined for the negative values that bytes above
// 127 have where char is signed.
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

void ClearReadOnlyFlag(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (f.exists()) f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Reads a place file's bytes; a missing file is created empty, as the random-access open does.
std::optional<std::string> ReadPlaceBytes(const std::string& path, bool report) {
  // Even a caller that only wants to read or count creates the file here, and its folder first.
  // The empty string returned then counts as zero records, while nullopt is kept for real
  // failures.
  if (!QFile::exists(QString::fromStdString(path))) {
    EnsureFolder(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) {
      if (report) ReportOpenError(path, f.errorString().toStdString());
      return std::nullopt;
    }
    return std::string();
  }
  std::string error;
  auto bytes = ReadWholeFile(path, &error);
  if (!bytes && report) ReportOpenError(path, error);
  return bytes;
}

void ReportTooManyPlaces(int usable) {
  ShowMessage("The selected place database is too big to read into Halcyra. Only the first " +
                  std::to_string(usable) + " records can be used.",
              kMbIconExclamation, "Too Many Places");
}

// The division drops an incomplete tail: 150 bytes give 2 records and 4 ignored bytes. The limit
// is checked before the cast, so a huge file cannot overflow the int.
int UsableCount(std::size_t size, bool report) {
  const std::size_t n = size / kPlaceFileRecordSize;
  if (n > static_cast<std::size_t>(kMaxPlaceRecords)) {
    if (report) ReportTooManyPlaces(kMaxPlaceRecords);
    return kMaxPlaceRecords;
  }
  return static_cast<int>(n);
}

bool WriteWithReport(const std::string& path, const std::string& bytes) {
  std::string error;
  // A read-only place file would refuse the write, so the flag is cleared first.
  ClearReadOnlyFlag(path);
  if (!WriteFileAtomically(path, bytes, &error)) return ReportOpenError(path, error);
  return true;
}

}  // namespace

// The field order and widths are the file format: 20 + 20 + 14 + 8 + 9 text bytes and a 2-byte
// table number make 73. DecodePlaceFileRecord must read in the same order, and a change to either
// makes existing files unreadable.
std::string EncodePlaceFileRecord(const PlaceFileRecord& r) {
  RecordWriter w;
  w.FixedText(r.Placename, kPlaceNameWidth);
  w.FixedText(r.Country, kPlaceCountryWidth);
  w.FixedText(r.TimezoneEntry, kPlaceZoneWidth);
  w.FixedText(r.Latitude, kPlaceLatitudeWidth);
  w.FixedText(r.Longitude, kPlaceLongitudeWidth);
  w.I16(r.PlaceZoneTable);
  return w.Take();
}

PlaceFileRecord DecodePlaceFileRecord(const std::string& bytes) {
  RecordReader in(bytes);
  PlaceFileRecord r;
  r.Placename = in.FixedText(kPlaceNameWidth);
  r.Country = in.FixedText(kPlaceCountryWidth);
  r.TimezoneEntry = in.FixedText(kPlaceZoneWidth);
  r.Latitude = in.FixedText(kPlaceLatitudeWidth);
  r.Longitude = in.FixedText(kPlaceLongitudeWidth);
  r.PlaceZoneTable = in.I16();
  return r;
}

// A place-file name is a bare name inside the Places folder: folder parts typed into the name are
// dropped so that it cannot reach a file elsewhere.
std::string BareName(const std::string& name) {
  std::string n = TrimRight(name);
  if (const auto slash = n.find_last_of("/\\"); slash != std::string::npos) n = n.substr(slash + 1);
  return n;
}

// Trailing blanks and folder parts go before the extension is added: "old/rome " gives "rome.plc"
// in the Places folder. The scratch path is built the same way, so both files share one folder and
// a rename can swap them.
std::string PlaceFilePath(const std::string& name) { return PlacesFolder() + BareName(name) + ".plc"; }
std::string PlaceScratchPath(const std::string& name) { return PlacesFolder() + BareName(name) + ".plx"; }

std::optional<int> PlaceFileCount(const std::string& path) {
  auto bytes = ReadPlaceBytes(path, true);
  if (!bytes) return std::nullopt;
  return UsableCount(bytes->size(), false);
}

std::optional<std::vector<PlaceFileRecord>> ReadPlaceFile(const std::string& path, bool report) {
  auto bytes = ReadPlaceBytes(path, report);
  if (!bytes) return std::nullopt;
  const int n = UsableCount(bytes->size(), report);
  std::vector<PlaceFileRecord> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    records.push_back(DecodePlaceFileRecord(bytes->substr(static_cast<std::size_t>(i) * kPlaceFileRecordSize,
                                                          kPlaceFileRecordSize)));
  return records;
}

std::optional<PlaceFileRecord> ReadPlaceRecord(const std::string& path, int n) {
  auto bytes = ReadPlaceBytes(path, true);
  if (!bytes) return std::nullopt;
  // Record numbers start at 1 and offsets at 0, so record 2 begins at byte 73. An n out of range
  // gives nullopt without a message.
  if (n < 1 || n > UsableCount(bytes->size(), false)) return std::nullopt;
  return DecodePlaceFileRecord(
      bytes->substr(static_cast<std::size_t>(n - 1) * kPlaceFileRecordSize, kPlaceFileRecordSize));
}

// Only 1 to count + 1 is accepted, so no gap of blank records can arise. With 2 records, n = 3
// grows the buffer to 219 bytes and fills the last 73; n = 1 leaves the length at 146.
bool WritePlaceRecord(const std::string& path, int n, const PlaceFileRecord& record) {
  auto bytes = ReadPlaceBytes(path, true);
  if (!bytes) return false;
  const int count = UsableCount(bytes->size(), false);
  if (n < 1 || n > count + 1 || n > kMaxPlaceRecords) {
    if (n > kMaxPlaceRecords) ReportTooManyPlaces(kMaxPlaceRecords);
    return false;
  }
  // Bytes of an incomplete last record are not a place; a new record replaces them.
  bytes->resize(static_cast<std::size_t>(std::max(count, n)) * kPlaceFileRecordSize, ' ');
  bytes->replace(static_cast<std::size_t>(n - 1) * kPlaceFileRecordSize, kPlaceFileRecordSize,
                 EncodePlaceFileRecord(record));
  return WriteWithReport(path, *bytes);
}

// A full file has count 32767, so record 32768 is asked for; WritePlaceRecord reports that and
// refuses, and the result is 0.
int AppendPlaceRecord(const std::string& path, const PlaceFileRecord& record) {
  auto count = PlaceFileCount(path);
  if (!count) return 0;
  return WritePlaceRecord(path, *count + 1, record) ? *count + 1 : 0;
}

// Fifteen degrees make one hour. The added 0.0001 hour (0.36 second) keeps truncation from losing
// a second to rounding: -0.1 degrees is exactly 24 seconds and gives "LMT -0:00:24". The sign is
// taken from the longitude itself, since the hours are computed from its absolute value.
std::string LocalMeanTimeText(double longitude) {
  const double v = std::fabs(longitude) / 15.0 + 0.0001;
  const int h = static_cast<int>(v);
  const double mf = (v - h) * 60.0;
  const int m = static_cast<int>(mf);
  const int s = static_cast<int>((mf - m) * 60.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "LMT %c%d:%02d:%02d", longitude >= 0 ? '+' : '-', h, m, s);
  return buf;
}

std::string UsesTableText(int table) { return "Uses Table #" + std::to_string(table); }

// Longitude comes before latitude here, the reverse of their order in the stored record.
std::string PlaceRecordLines(const PlaceFileRecord& r) {
  return PadTo(r.Placename, kPlaceNameWidth) + "\r\n" + PadTo(r.Country, kPlaceCountryWidth) + "\r\n" +
         PadTo(r.TimezoneEntry, kPlaceZoneWidth) + "\r\n" + PadTo(r.Longitude, kPlaceLongitudeWidth) + "\r\n" +
         PadTo(r.Latitude, kPlaceLatitudeWidth);
}

// The leading name is trimmed so that the tab follows it directly. A tab sorts below a blank,
// which puts "York" ahead of "York Town" in the list.
std::string PlaceListTextOf(const PlaceFileRecord& r, PlaceNameOrder order) {
  if (order == PlaceNameOrder::kCountryFirst) return TrimRight(r.Country) + "\t" + PadTo(r.Placename, kPlaceNameWidth);
  return TrimRight(r.Placename) + "\t" + PadTo(r.Country, kPlaceCountryWidth);
}

// One instance is created on first use and lives until the program ends. Resetting assigns into
// it, so references already held stay valid.
CurrentPlaceFileState& CurrentPlaceFile() {
  static CurrentPlaceFileState state;
  return state;
}

void ResetCurrentPlaceFile() { CurrentPlaceFile() = CurrentPlaceFileState(); }

bool BuildPlaceList() {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  auto records = ReadPlaceFile(s.Path());
  if (!records) return false;
  const int count = static_cast<int>(records->size());
  // The state is touched only after the read has succeeded, so a failure leaves the previous list
  // usable.
  s.record_count = count;
  s.PlaceListText.assign(static_cast<std::size_t>(count), {});
  s.PlaceListIndex.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    s.PlaceListText[static_cast<std::size_t>(i)] = PlaceListTextOf((*records)[static_cast<std::size_t>(i)], s.order);
    s.PlaceListIndex[static_cast<std::size_t>(i)] = i + 1;
  }
  // Only the record numbers are sorted; the texts must stay in file order meanwhile, because the
  // comparison looks them up by record number. Records "Perth", "Adelaide" give the index 2, 1.
  // The stable sort keeps equal entries in file order.
  std::stable_sort(s.PlaceListIndex.begin(), s.PlaceListIndex.end(), [&](int a, int b) {
    return LessNoCase(s.PlaceListText[static_cast<std::size_t>(a - 1)], s.PlaceListText[static_cast<std::size_t>(b - 1)]);
  });
  std::vector<std::string> sorted;
  sorted.reserve(s.PlaceListIndex.size());
  for (int rec : s.PlaceListIndex) sorted.push_back(s.PlaceListText[static_cast<std::size_t>(rec - 1)]);
  s.PlaceListText = std::move(sorted);
  s.current_record = count == 0 ? 0 : s.PlaceListIndex.front();
  return true;
}

// Everything is gathered in memory first, so a stop leaves the place records untouched. With the
// index 2, 3, 1 and position 1 marked and taken, record 3 is dropped and the new file holds old
// records 2 and 1. The callback runs while the shared list is being walked, so it must not rebuild
// or reset it.
bool DeleteMarkedPlaces(const std::set<int>& marked, const PlaceDecider& decide) {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  const std::string path = s.Path();
  ClearReadOnlyFlag(path);
  auto bytes = ReadPlaceBytes(path, true);
  if (!bytes) return false;
  const int count = UsableCount(bytes->size(), false);
  std::string kept;
  for (std::size_t k = 0; k < s.PlaceListIndex.size(); ++k) {
    const int rec = s.PlaceListIndex[k];
    if (rec < 1 || rec > count) continue;  // the list is older than the file
    const std::string raw = bytes->substr(static_cast<std::size_t>(rec - 1) * kPlaceFileRecordSize,
                                          kPlaceFileRecordSize);
    if (marked.count(static_cast<int>(k))) {
      const PlaceDecision d = decide ? decide(static_cast<int>(k), DecodePlaceFileRecord(raw)) : PlaceDecision::kTake;
      if (d == PlaceDecision::kStop) return false;
      if (d == PlaceDecision::kTake) continue;
    }
    // Unmarked and skipped records both arrive here and are kept as raw bytes, never decoded and
    // encoded again.
    kept += raw;
  }
  // Unlisted records (a list cut short) survive after the listed ones.
  for (int rec = static_cast<int>(s.PlaceListIndex.size()) + 1; rec <= count; ++rec)
    kept += bytes->substr(static_cast<std::size_t>(rec - 1) * kPlaceFileRecordSize, kPlaceFileRecordSize);

  const std::string scratch = PlaceScratchPath(s.file_name);
  QFile::remove(QString::fromStdString(scratch));
  std::string error;
  if (!WriteFileAtomically(scratch, kept, &error)) {
    QFile::remove(QString::fromStdString(scratch));
    return ReportOpenError(scratch, error);
  }
  // The scratch copy replaces the place file in one rename: the old file or the new one, never half.
  if (std::rename(scratch.c_str(), path.c_str()) != 0) {
    QFile::remove(QString::fromStdString(scratch));
    return ReportOpenError(path, "Permission denied");
  }
  return true;
}

// Copies are added to an in-memory image of the destination in list order, not file order, and
// reach the disk in one write at the end. A failed write therefore returns -1 whatever was counted
// before.
int AppendPlacesToFile(const std::string& destination_path, const std::set<int>& marked,
                       const PlaceDecider& decide) {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  auto source = ReadPlaceBytes(s.Path(), true);
  if (!source) return -1;
  ClearReadOnlyFlag(destination_path);
  auto dest = ReadPlaceBytes(destination_path, true);
  if (!dest) return -1;
  const int source_count = UsableCount(source->size(), false);
  int dest_count = UsableCount(dest->size(), false);
  // Whole records only: a partial tail would otherwise shift every copied record.
  dest->resize(static_cast<std::size_t>(dest_count) * kPlaceFileRecordSize);
  int copied = 0;
  for (std::size_t k = 0; k < s.PlaceListIndex.size(); ++k) {
    if (!marked.count(static_cast<int>(k))) continue;
    const int rec = s.PlaceListIndex[k];
    if (rec < 1 || rec > source_count) continue;
    const std::string raw = source->substr(static_cast<std::size_t>(rec - 1) * kPlaceFileRecordSize,
                                           kPlaceFileRecordSize);
    const PlaceDecision d = decide ? decide(static_cast<int>(k), DecodePlaceFileRecord(raw)) : PlaceDecision::kTake;
    if (d == PlaceDecision::kStop) break;
    if (d == PlaceDecision::kSkip) continue;
    // The limit counts the records already there plus those added in this run: with 32766 present,
    // one copy fits and the next is reported. Those already added are still written.
    if (dest_count + copied >= kMaxPlaceRecords) {
      ReportTooManyPlaces(kMaxPlaceRecords);
      break;
    }
    *dest += raw;
    ++copied;
  }
  // With nothing copied the destination is not rewritten.
  if (copied > 0 && !WriteWithReport(destination_path, *dest)) return -1;
  return copied;
}

// The record numbers returned count from 1 in file order, not in the sorted list. Files that
// cannot be read are passed over without a message, so one bad file does not stop the search. Qt
// matches the name filter without regard to case, so "X.PLC" is found too.
std::vector<PlaceTableUse> PlacesUsingZoneTable(int table) {
  std::vector<PlaceTableUse> uses;
  QDir dir(QString::fromStdString(PlacesFolder()));
  const QStringList files = dir.entryList(QStringList() << "*.plc", QDir::Files, QDir::Name);
  for (const QString& f : files) {
    auto records = ReadPlaceFile(PlacesFolder() + f.toStdString(), false);
    if (!records) continue;
    for (std::size_t i = 0; i < records->size(); ++i) {
      if ((*records)[i].PlaceZoneTable == table)
        uses.push_back({f.toStdString(), static_cast<int>(i) + 1, (*records)[i]});
    }
  }
  return uses;
}

// A file already present is left alone, so the user's changes survive repeated calls; a shipped
// file that was removed comes back at the next call.
void InstallDefaultPlaceFiles() {
  const QString from = QString::fromStdString(ProgramDataFolder() + "places/");
  const QString to = QString::fromStdString(PlacesFolder());
  QDir().mkpath(to);
  const QStringList files = QDir(from).entryList(QDir::Files);
  for (const QString& f : files) {
    if (!QFile::exists(to + f)) QFile::copy(from + f, to + f);
  }
}

}  // namespace hy
