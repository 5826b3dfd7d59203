/*
 * Keeps chart slots on disk and brings them back. Each save writes the chart in two record
 * layouts, a full one and a shorter extra one, and each of these files has companions for comment
 * text and event lists. Kind 1 gives every chart its own files; other kinds share the retain
 * files, where a record number tells the charts apart. The retained mark lives in the slot and in
 * the chart's own files, and the retain files can be rebuilt from it. ClaimChartSlotFiles chooses
 * between the user's folders and a temporary one, so it has to run before file names are made.
 */
#include "halcyra/chartfiles/chart_slot_files.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Byte offsets of fields inside one record. The tail copied from full offset 14536 starts at 2840
// in the extra record, so the two-byte mark at 14606 lands at 2840 + 70 = 2910. The comment
// position is at 2902 and its length four bytes later.
constexpr std::size_t kSlotRetainedOffset = 14606;
constexpr std::size_t kExtraRetainedOffset = 2910;
constexpr std::size_t kExtraCommentPosOffset = 2902;

// The folder of this run's slot files when another instance holds the user's (empty otherwise).
std::string& ApartFolder() {
  static std::string folder;
  return folder;
}

std::string UserSlotFolder(int entry, FolderRoot fallback) {
  std::string folder = FolderPath(entry);
  if (folder.empty()) folder = FolderRootPath(fallback) + "Halcyra/";
  return folder;
}

// A folder apart replaces the local and the roaming folder alike, so all the files of such a run
// lie together. The folder is created on each call, which also brings it back after it has been
// removed.
std::string SlotFolder(int entry, FolderRoot fallback) {
  std::string folder = ApartFolder().empty() ? UserSlotFolder(entry, fallback) : ApartFolder();
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}
std::string LocalFolder() { return SlotFolder(kFolderAppDataLocal, FolderRoot::kLocalAppData); }
std::string RoamingFolder() { return SlotFolder(kFolderAppDataRoaming, FolderRoot::kRoamingAppData); }

// Swaps each CR LF pair for two 0x01 bytes, so the length stays the same: "a", CR, LF, "b" is
// still four bytes. A CR or LF standing alone is copied as it is.
std::string CommentToDisk(const std::string& utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "\x01\x01";
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// Reverses CommentToDisk, restoring line ends on the raw bytes before the conversion to UTF-8.
// Pairs are taken from the left, so a third 0x01 in a row stays as it is.
std::string CommentFromDisk(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x01' && i + 1 < bytes.size() && bytes[i + 1] == '\x01') {
      out += "\r\n";
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return Cp1252ToUtf8(out);
}

// Appends the comment to the "M" companion; position (1-based) and length of the text written.
bool AppendComment(const std::string& file_name, const std::string& comment, std::int32_t& pos, std::int32_t& length) {
  const std::string text = CommentToDisk(comment);
  length = static_cast<std::int32_t>(text.size());
  // With no text, pos is left as the caller set it and the companion is not touched; a length of 0
  // is what marks the comment as absent.
  if (text.empty()) return true;
  const std::string companion = ChartSlotCompanionName(file_name, 'M');
  std::string bytes;
  if (ChartFileExists(companion)) {
    auto old = ReadChartDiskFile(companion);
    // Stops here when the old text cannot be read, since going on would replace the whole
    // companion with the new comment alone.
    if (!old) return false;
    bytes = std::move(*old);
  }
  // New text goes behind what is there, so positions stored in other records stay valid. After 10
  // old bytes the position is 11.
  pos = static_cast<std::int32_t>(bytes.size() + 1);
  bytes += text;
  std::string error;
  if (!ReplaceChartDiskFile(companion, bytes, &error)) {
    ReportChartFileError(companion, error);
    return false;
  }
  return true;
}

// Reads the lists of an events companion; false when it is damaged (the lists read whole are kept).
bool ReadEventLists(const std::string& companion, std::vector<EventList>& lists, bool report) {
  lists.clear();
  if (!ChartFileExists(companion)) return true;
  auto bytes = ReadChartDiskFile(companion);
  if (!bytes) return false;
  if (bytes->empty()) return true;
  RecordReader in(*bytes);
  const std::int32_t n = in.I32();
  // Bounds the count before the loop trusts it, at one list per four bytes left: 12 remaining
  // bytes allow at most 3 lists.
  if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4) {
    if (report) ReportDamagedChartFile(companion, "its count of event lists does not fit the file.");
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    EventList list;
    if (!ReadEventList(in, list)) {
      if (report) ReportDamagedChartFile(companion, "event list " + std::to_string(i + 1) + " runs past the end.");
      return false;
    }
    lists.push_back(std::move(list));
  }
  return true;
}

// Puts the events at place r of the companion, which is rewritten whole because the lists vary in
// length.
bool WriteEvents(const std::string& file_name, const EventList& events, int r) {
  const std::string companion = ChartSlotCompanionName(file_name, 'E');
  std::vector<EventList> lists;
  ReadEventLists(companion, lists, false);
  // A chart whose events were all removed writes an empty list over its old one, so that they do
  // not come back when the chart is reloaded.
  if (events.empty() && static_cast<int>(lists.size()) < r) return true;
  // Fills the places before r with empty lists, so that list r belongs to record r: with one list
  // on disk and r = 3, the second is added empty.
  if (static_cast<int>(lists.size()) < r) lists.resize(static_cast<std::size_t>(r));
  lists[static_cast<std::size_t>(r - 1)] = events;
  RecordWriter w;
  w.I32(static_cast<std::int32_t>(lists.size()));
  for (const auto& l : lists) WriteEventList(w, l);
  std::string error;
  if (!ReplaceChartDiskFile(companion, w.data(), &error)) {
    ReportChartFileError(companion, error);
    return false;
  }
  return true;
}

// Records lie end to end and count from 1, so record 3 starts at twice the record size. The
// product is formed in 64 bits to keep a large r from overflowing.
bool WriteRecordAt(const std::string& file_name, std::size_t record_size, int r, const std::string& bytes) {
  std::string error;
  if (!PatchChartDiskFile(file_name, static_cast<std::int64_t>(r - 1) * static_cast<std::int64_t>(record_size), bytes,
                          &error)) {
    ReportChartFileError(file_name, error);
    return false;
  }
  return true;
}

// Overwrites four bytes in place, leaving the record's length as it was; a field that would run
// past the end is not written.
void PatchI32(std::string& bytes, std::size_t at, std::int32_t v) {
  RecordWriter w;
  w.I32(v);
  if (bytes.size() >= at + 4) bytes.replace(at, 4, w.data());
}

// Returns 0 when no list slot holds the chart, which callers test as false. Id 0 is ruled out so
// that a slot with ChartId 0 is not taken for a match.
int ListSlotOfChart(int chart_id) {
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) {
    if (ChartTable(s).ChartId == chart_id && chart_id != 0) return s;
  }
  return 0;
}

// Clears the retained mark in a chart's own files without bringing the chart into a slot.
void ClearRetainedOnDisk(int chart_id) {
  const std::string slot_file = MakeChartSlotFileName(chart_id, 1, false);
  auto flag = ReadChartDiskBytes(slot_file, kSlotRetainedOffset, 2);
  // A missing file or a mark already at zero ends the work here, so ids without files cost one
  // failed read and create nothing.
  if (!flag || (*flag)[0] == 0 && (*flag)[1] == 0) return;
  PatchChartDiskFile(slot_file, kSlotRetainedOffset, std::string(2, '\0'));
  const std::string extra_file = MakeChartSlotFileName(chart_id, 1, true);
  // Patches the extra file only if it holds a full record, so a short or absent one is not
  // extended by two stray bytes.
  if (ChartFileSize(extra_file) >= static_cast<std::int64_t>(kChartSlotExtraSize)) {
    PatchChartDiskFile(extra_file, kExtraRetainedOffset, std::string(2, '\0'));
  }
}

// The extra record is built after the full one is written, because that write updates the text
// position and length in the slot. WriteChartExtraFile then puts in the values for its own comment
// companion.
void SaveSlotRecord(ChartSlot& slot_record, std::string& comment, EventList& events, int kind, int r) {
  WriteChartSlotFile(MakeChartSlotFileName(slot_record.ChartId, kind, false), slot_record, comment, events, r);
  std::string extra = BuildChartExtraRecord(slot_record);
  WriteChartExtraFile(MakeChartSlotFileName(slot_record.ChartId, kind, true), extra, comment, events, r);
}

}  // namespace

// For kind 1, number 42 gives ~S700042.CH~ or ~S500042.CH~. For other kinds the number plays no
// part in the name.
std::string MakeChartSlotFileName(int number, int kind, bool five_prefix) {
  if (kind == 1) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", number);
    return LocalFolder() + (five_prefix ? "~S5" : "~S7") + digits + ".CH~";
  }
  return RoamingFolder() + (five_prefix ? "retain5.cha" : "retain7.cha");
}

std::string ChartSlotCompanionName(const std::string& file_name, char which) {
  std::string name = file_name;
  if (name.size() >= 2) name[name.size() - 2] = which;
  return name;
}

// The comment goes first, because the record must carry the position and length of its text before
// it is turned into bytes.
bool WriteChartSlotFile(const std::string& file_name, ChartSlot& slot_record, const std::string& comment,
                        const EventList& events, int r) {
  if (r < 1) return false;
  std::int32_t pos = slot_record.TextPosition, length = 0;
  bool ok = AppendComment(file_name, comment, pos, length);
  slot_record.TextLength = length;
  if (length > 0) slot_record.TextPosition = pos;
  // The call stands to the left of && so that it runs even after the comment has failed; the
  // events below are written on the same principle.
  ok = WriteRecordAt(file_name, kChartSlotStoredSize, r, ChartSlotToBytes(slot_record)) && ok;
  return WriteEvents(file_name, events, r) && ok;
}

// Fails only if the record itself cannot be read or decoded, and then leaves all the outputs as
// they were. Missing comment text gives an empty comment, and damaged events are reported, but the
// slot is still returned.
bool ReadChartSlotFile(const std::string& file_name, ChartSlot& slot_record, std::string& comment, EventList& events,
                       int r) {
  if (r < 1) return false;
  auto bytes = ReadChartDiskBytes(file_name, static_cast<std::int64_t>(r - 1) * kChartSlotStoredSize,
                                  kChartSlotStoredSize);
  if (!bytes) return false;
  auto slot = std::make_unique<ChartSlot>();
  if (!ChartSlotFromBytes(*bytes, *slot)) return false;
  comment.clear();
  if (slot->TextLength > 0 && slot->TextPosition >= 1) {
    auto text = ReadChartDiskBytes(ChartSlotCompanionName(file_name, 'M'), slot->TextPosition - 1, slot->TextLength);
    if (text) comment = CommentFromDisk(*text);
  }
  events.clear();
  std::vector<EventList> lists;
  ReadEventLists(ChartSlotCompanionName(file_name, 'E'), lists, true);
  if (static_cast<int>(lists.size()) >= r) events = lists[static_cast<std::size_t>(r - 1)];
  slot_record = std::move(*slot);
  return true;
}

// Builds the shorter layout from the first 488 bytes of the full record, entries 1 to 36 of the
// point arrays and the full record's tail. Field order and widths are the file format: the four
// arrays of doubles take 4 * 36 * 8 = 1152 bytes and so end at 1640. Element 0 of the arrays is
// not written.
std::string BuildChartExtraRecord(const ChartSlot& s) {
  const std::string full = ChartSlotToBytes(s);
  RecordWriter w;
  w.Bytes(std::string_view(full).substr(0, 488));
  for (const auto* a : {&s.Longitude, &s.Latitude, &s.LongitudeSpeed, &s.LatitudeSpeed}) {
    for (int p = 1; p <= 36; ++p) w.Double((*a)[p]);
  }
  // Declination and right ascension are narrowed to four-byte floats here, so they lose precision
  // against the slot.
  for (int p = 1; p <= 36; ++p) w.Single(static_cast<float>(s.Declination[p]));
  for (int p = 1; p <= 36; ++p) w.Single(static_cast<float>(s.RightAscension[p]));
  for (int p = 1; p <= 36; ++p) w.Bool16(s.RetroFlag[p]);
  for (int p = 1; p <= 36; ++p) w.Double(s.DisplayLongitude[p]);
  for (int p = 1; p <= 36; ++p) w.I16(s.DisplayList[p]);
  for (int p = 1; p <= 36; ++p) w.I16(s.House[p]);
  for (int h = 1; h <= 12; ++h) w.Single(s.CuspDisplayAngle[h]);
  for (int p = 1; p <= 36; ++p) w.Double(s.Distance[p]);
  for (int p = 1; p <= 36; ++p) w.I16(s.SortedPoints[p]);
  // From the house-source slot to the end the layout is that of the full record.
  w.Bytes(std::string_view(full).substr(14536));
  return w.Take();
}

bool WriteChartExtraFile(const std::string& file_name, std::string& extra_record, const std::string& comment,
                         const EventList& events, int r) {
  // A record of another size would run into its neighbour or leave old bytes behind, since places
  // are worked out from the fixed size.
  if (r < 1 || extra_record.size() != kChartSlotExtraSize) return false;
  std::int32_t pos = 0, length = 0;
  bool ok = AppendComment(file_name, comment, pos, length);
  PatchI32(extra_record, kExtraCommentPosOffset + 4, length);
  // The length is patched every time but the position only when text was written; the caller's
  // extra_record is changed in both cases.
  if (length > 0) PatchI32(extra_record, kExtraCommentPosOffset, pos);
  ok = WriteRecordAt(file_name, kChartSlotExtraSize, r, extra_record) && ok;
  return WriteEvents(file_name, events, r) && ok;
}

void SaveChartSlot(int slot, int kind, int record_number) {
  if (!IsValidSlot(slot)) return;
  SaveSlotRecord(ChartTable(slot), SlotComments(slot), SlotEvents(slot), kind, record_number);
}

// Reads record 1 of the chart's own file. If that fails, the slot keeps what it held, and the
// caller is not told.
void LoadChartSlot(int chart_id, int slot) {
  if (!IsValidSlot(slot)) return;
  ReadChartSlotFile(MakeChartSlotFileName(chart_id, 1, false), ChartTable(slot), SlotComments(slot), SlotEvents(slot),
                    1);
}

void RegisterChartSlotFiles() {
  ChartSlotStore store;
  store.LoadChartSlot = [](int chart_id, int slot) { LoadChartSlot(chart_id, slot); };
  store.SaveChartSlot = [](int slot, int kind, int record) { SaveChartSlot(slot, kind, record); };
  SetChartSlotStore(std::move(store));
}

// Doubles as the number of the last record in the retain files, so the next chart goes to this
// value + 1.
int& RetainedCount() {
  static int count = 0;
  return count;
}

// Adds charts behind those already retained unless clear_first is set. With a count of 2, ids 5, 0
// and 7 go to records 3 and 4: ids below 1 are skipped without using a number, while a repeated id
// takes a record each time.
void RetainCharts(bool clear_first, const std::vector<int>& chart_ids) {
  if (clear_first) ClearRetainedCharts();
  for (int id : chart_ids) {
    if (id < 1) continue;
    const int k = RetainedCount() + 1;
    const int slot = GetChartSlot(id);
    // The chart being retained becomes the current one, and the last of them stays so after the
    // call.
    CurrentChart() = slot;
    ChartTable(slot).Retained = true;
    // The chart's own copy carries the mark too, so that it survives the chart leaving the list.
    SaveChartSlot(slot, 1, 1);
    SaveChartSlot(slot, 0, k);
    RetainedCount() = k;
  }
}

// Takes the mark from every chart as well as deleting the files; a mark left behind would make
// SaveRetainedCharts retain that chart again.
void ClearRetainedCharts() {
  DeleteRetainFiles();
  for (int id = 1; id <= LastChartId(); ++id) {
    if (const int slot = ListSlotOfChart(id)) {
      if (ChartTable(slot).Retained) {
        ChartTable(slot).Retained = false;
        SaveChartSlot(slot, 1, 1);
      }
    } else {
      ClearRetainedOnDisk(id);
    }
  }
  RetainedCount() = 0;
}

// Rebuilds the retain files from the marks, in order of chart id: if charts 2, 5 and 9 are marked
// they become records 1, 2 and 3. Deleting first keeps old records beyond the new count from
// remaining.
void SaveRetainedCharts() {
  DeleteRetainFiles();
  int k = 0;
  auto temp = std::make_unique<ChartSlot>();
  for (int id = 1; id <= LastChartId(); ++id) {
    if (const int slot = ListSlotOfChart(id)) {
      if (ChartTable(slot).Retained) SaveChartSlot(slot, 0, ++k);
      continue;
    }
    // A chart that has left the list is read from its own files, leaving the list as it is.
    std::string comment;
    EventList events;
    // The stored id must match as well, so a file holding another chart's record does not add that
    // chart under this id.
    if (ReadChartSlotFile(MakeChartSlotFileName(id, 1, false), *temp, comment, events, 1) && temp->Retained &&
        temp->ChartId == id) {
      SaveSlotRecord(*temp, comment, events, 0, ++k);
    }
  }
  RetainedCount() = k;
}

void DeleteRetainFiles() {
  QDir dir(QString::fromStdString(RoamingFolder()));
  // The pattern takes in both layouts and their comment and event companions.
  for (const QString& name : dir.entryList({"retain*"}, QDir::Files)) dir.remove(name);
}

void DeleteChartSlotFiles() {
  QDir dir(QString::fromStdString(LocalFolder()));
  for (const QString& name : dir.entryList({"~S7*", "~S5*"}, QDir::Files)) dir.remove(name);
  // A folder apart holds nothing another run could recover: it goes whole.
  if (!ApartFolder().empty()) QDir(QString::fromStdString(ApartFolder())).removeRecursively();
}

namespace {

// The lock lasts as long as the descriptor stays open, which is why it is held in a static object;
// -1 means no lock is held.
struct SlotClaim {
  std::string path;  // the lock file held
  int fd = -1;
};

SlotClaim& Claim() {
  static SlotClaim claim;
  return claim;
}

}  // namespace

// Returns true when the run uses the user's folder and false when it was given one apart. The lock
// path comes from UserSlotFolder rather than SlotFolder, so that every instance competes for the
// same file even if an earlier claim set a folder apart.
bool ClaimChartSlotFiles() {
  const std::string folder = UserSlotFolder(kFolderAppDataLocal, FolderRoot::kLocalAppData);
  QDir().mkpath(QString::fromStdString(folder));
  const std::string path = folder + "slots.lock";
  SlotClaim& claim = Claim();
  // One process claims once: a run started again in the same process (tests) keeps its lock.
  if (claim.fd >= 0 && claim.path == path) {
    ApartFolder().clear();
    return true;
  }
  // Reached with a lock held only if the user's folder has changed; closing the descriptor
  // releases the old lock.
  if (claim.fd >= 0) ::close(claim.fd);
  claim = {};
  ApartFolder().clear();
  // O_CLOEXEC keeps a program started by this one from inheriting the descriptor and holding the
  // lock after this process ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    claim = {path, fd};
    return true;
  }
  // errno is read before the close below, which could overwrite it.
  const bool held_elsewhere = fd >= 0 && errno == EWOULDBLOCK;
  if (fd >= 0) ::close(fd);
  // A lock that cannot be taken for another reason (a file system without locks) leaves the run as
  // it always was: the user's own folder.
  if (!held_elsewhere) return true;
  ApartFolder() = FolderRootPath(FolderRoot::kTemporary) + "slots-" + std::to_string(::getpid()) + "/";
  // The process id sets this folder apart from those of other running instances, but ids are
  // reused, so anything left under the same name is cleared first.
  QDir(QString::fromStdString(ApartFolder())).removeRecursively();
  QDir().mkpath(QString::fromStdString(ApartFolder()));
  return false;
}

bool ChartSlotFilesApart() { return !ApartFolder().empty(); }

}  // namespace hy
