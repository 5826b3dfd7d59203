#include "halcyra/chartfiles/open_chart_files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <functional>
#include <set>

#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/comment_chunks.h"
#include "halcyra/chartfiles/legacy_chart_records.h"
#include "halcyra/chartfiles/zarvex_records.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
namespace {

struct DiskChartFile {
  std::string path;
  int format = 0;
  bool in_use = false;
};

std::vector<DiskChartFile>& DiskFiles() {
  static std::vector<DiskChartFile> files;
  return files;
}

bool SameName(const std::string& a, const std::string& b) { return !a.empty() && AsciiLower(a) == AsciiLower(b); }

std::size_t RecordSize(int format) {
  switch (format) {
    case ChartFileFormat::kV12: return kV12RecordSize;
    case ChartFileFormat::kV34: return kV34RecordSize;
    case ChartFileFormat::kV5: return kChartRecordStoredSize;
    case ChartFileFormat::kZarvex: return kZarvexRecordSize;
    default: return 0;
  }
}

std::string DescriptionBytes(const std::string& description) {
  RecordWriter w;
  w.FixedText(description, kDescriptionWidth);
  return w.Take();
}

std::string RecordFileHeader(int format, const std::string& description) {
  RecordWriter w;
  w.I16(static_cast<std::int16_t>(format));
  w.FixedText(description, kDescriptionWidth);
  return w.Take();
}

void LimitTypeAndMethod(ChartRecord& r) {
  if (r.ChartType < ChartType::kFirst || r.ChartType > ChartType::kLast) r.ChartType = 1;
  if (r.Method < ChartMethod::kFirst || r.Method > ChartMethod::kLast) r.Method = 1;
}

DiskChartFile* DiskFile(int handle) {
  auto& files = DiskFiles();
  if (handle < 1 || handle > static_cast<int>(files.size())) return nullptr;
  auto& f = files[static_cast<std::size_t>(handle - 1)];
  return f.in_use ? &f : nullptr;
}

int AddDiskFile(const std::string& path, int format) {
  auto& files = DiskFiles();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].in_use) {
      files[i] = {path, format, true};
      return static_cast<int>(i + 1);
    }
  }
  if (files.size() >= static_cast<std::size_t>(kMaxChartsInFile)) return 0;
  files.push_back({path, format, true});
  return static_cast<int>(files.size());
}

void Release(OpenChartFileEntry& e) {
  e.FileName.clear();
  e.Changed = false;
  e.InUse = false;
  e.OpenCount = 0;
  e.Damaged = false;
  e.Header.ChartCount = 0;
  e.Charts.clear();
}

void TrimTable() {
  auto& table = OpenChartFiles();
  while (!table.empty() && !table.back().InUse) table.pop_back();
}

std::string RecordBytesFor(int format, const ChartRecord& record) {
  switch (format) {
    case ChartFileFormat::kV34: {
      V34ChartRecord v;
      ChartRecordToV34(record, v);
      return EncodeV34Record(v);
    }
    case ChartFileFormat::kV5: return ChartRecordToBytes(record);
    case ChartFileFormat::kZarvex: return ChartRecordToZarvex(record);
    default: return {};
  }
}

std::int64_t RecordOffset(int format, int n) {
  if (format == ChartFileFormat::kZarvex) return ZarvexChartOffset(n);
  const auto size = static_cast<std::int64_t>(RecordSize(format));
  // Formats 1 and 2 keep their header in record 1.
  return format == ChartFileFormat::kV12 ? (n - 1) * size : n * size;
}

// The comment links still used by a record-format chart file on disk.
std::set<std::int32_t> CommentRecordsInUse(const std::string& chart_file, const std::string& comments) {
  std::set<std::int32_t> keep;
  auto bytes = ReadChartDiskFile(chart_file, true);
  if (!bytes || bytes->size() < 2) return keep;
  const int format = DetectChartFileFormat(chart_file, bytes->substr(0, 2), false);
  if (format != ChartFileFormat::kV34 && format != ChartFileFormat::kV5) return keep;
  const std::size_t size = RecordSize(format);
  const std::int64_t count = ChartCountForSize(format, static_cast<std::int64_t>(bytes->size()));
  for (std::int64_t n = 1; n <= count; ++n) {
    const std::string_view rec = std::string_view(*bytes).substr(static_cast<std::size_t>(n) * size, size);
    std::int32_t link = 0;
    if (format == ChartFileFormat::kV34) {
      V34ChartRecord v;
      if (DecodeV34Record(rec, v)) link = v.CommentRecord;
    } else {
      ChartRecord r;
      if (ChartRecordFromBytes(rec, r)) link = r.CommentRecord;
    }
    if (link >= 2) {
      for (auto r : CommentChainRecords(comments, link)) keep.insert(r);
    }
  }
  return keep;
}

// A file refused whole: `why` ends with a full stop.
void ReportUnreadableChartFile(const std::string& path, const std::string& why) {
  ShowMessage("The file " + path + " is not a chart file that this program can read: " + why +
                  "\r\n\r\nNo charts have been read from it, and the file has not been changed.",
              kMbOk | kMbIconExclamation, "Invalid Chart File");
}

// Why a headerless (oldest-format) record holds no chart, or empty when it may be one. The format
// has no header to recognise it by, so any file that starts with some other code lands here: its
// records must hold a date, a time, a zone and names as the format writes them.
std::string OldestRecordFault(std::string_view bytes) {
  V12ChartRecord v;
  if (!DecodeV12Record(bytes, v)) return "it is shorter than a chart";
  if (v.Day < 1 || v.Day > 31 || v.Month < 1 || v.Month > 12 || v.Year < -9999 || v.Year > 9999) {
    return "its date is out of range";
  }
  if (v.Hour < 0 || v.Hour > 24 || v.Minute < 0 || v.Minute > 59 || v.Second < 0 || v.Second > 60) {
    return "its time is out of range";
  }
  if (!(v.ZoneHours >= -24.0f && v.ZoneHours <= 24.0f)) return "its time zone is out of range";
  // Names are text padded with blanks or zero bytes; other control bytes are not written there.
  auto text_ok = [&](std::size_t at, std::size_t width) {
    for (std::size_t i = at; i < at + width; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c != 0 && c < 0x20) return false;
    }
    return true;
  };
  if (!text_ok(0, 30) || !text_ok(34, 40) || !text_ok(78, 5)) return "its name, place or zone is not text";
  return {};
}

// Checks a record-format file before it is opened: a file of the oldest format whose records are
// not charts is refused (false, with a message naming the file); bytes after the last whole record
// are reported once a run (they are never read, and nothing is written over them).
bool CheckRecordChartFile(const std::string& file_name, int format, std::int64_t size) {
  const auto record = static_cast<std::int64_t>(RecordSize(format));
  if (record <= 0 || size <= 0) return true;
  if (format == ChartFileFormat::kV12) {
    const std::int64_t limit = record * kMaxChartsInFile;
    std::string fault;
    std::int64_t bad = 0;
    if (size > limit + record) {
      fault = "it is larger than any chart file of its format";
    } else {
      auto bytes = ReadChartDiskBytes(file_name, 0, size);
      if (!bytes) {
        ReportChartFileError(file_name, "The file cannot be read.");
        return false;
      }
      const std::int64_t whole = size / record;
      for (std::int64_t n = 1; n <= whole && fault.empty(); ++n) {
        fault = OldestRecordFault(std::string_view(*bytes).substr(static_cast<std::size_t>((n - 1) * record),
                                                                  static_cast<std::size_t>(record)));
        if (!fault.empty()) bad = n;
      }
      if (whole == 0) fault = "it is shorter than one chart";
    }
    if (!fault.empty()) {
      ReportUnreadableChartFile(
          file_name, (bad > 0 ? "record " + std::to_string(bad) + " holds no chart (" + fault + ")" : fault) + ".");
      return false;
    }
  }
  // The later record formats keep their header in the first record's place; a new file holds the
  // header alone, shorter than a record.
  const bool header_slot = format == ChartFileFormat::kV34 || format == ChartFileFormat::kV5;
  const std::int64_t rest = header_slot && size <= record ? 0 : size % record;
  if (rest != 0) {
    static std::set<std::pair<std::string, std::int64_t>> told;
    if (told.insert({file_name, size}).second) {
      ShowMessage("The chart file " + file_name + " ends with " + std::to_string(rest) +
                      " bytes after its last whole chart. They are not read; the file has not been changed.",
                  kMbOk | kMbIconExclamation, "Damaged Chart File");
    }
  }
  return true;
}

std::set<std::string>& RefusedFiles() {
  static std::set<std::string> files;
  return files;
}

// The lists of the window opening a file repaint here. Clicks and keys wait until the work that
// opens the file has ended: one handled here would start other work (or the same again) in the
// middle of it, on the open files it is using.
void ProcessPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

int& CurrentFileFormat() {
  static int format = ChartFileFormat::kCurrent;
  return format;
}

std::vector<OpenChartFileEntry>& OpenChartFiles() {
  static std::vector<OpenChartFileEntry> table;
  return table;
}

void ResetOpenChartFiles() {
  OpenChartFiles().clear();
  DiskFiles().clear();
  RefusedFiles().clear();
  CurrentFileFormat() = ChartFileFormat::kCurrent;
}

int DetectChartFileFormat(const std::string& file_name, const std::string& first_bytes, bool force_zarvex) {
  if (force_zarvex || AsciiLower(PathExtension(file_name)) == "zvx") return ChartFileFormat::kZarvex;
  if (first_bytes.size() < 2) return ChartFileFormat::kV12;
  RecordReader in(first_bytes);
  const int code = in.I16();
  return (code >= 1 && code <= 3) ? code : ChartFileFormat::kV12;
}

std::int64_t ChartCountForSize(int format, std::int64_t file_size) {
  if (file_size <= 0) return 0;
  std::int64_t n = 0;
  switch (format) {
    case ChartFileFormat::kZarvex: n = ZarvexChartCount(file_size); break;
    case ChartFileFormat::kV12: n = file_size / static_cast<std::int64_t>(kV12RecordSize); break;
    case ChartFileFormat::kV34:
    case ChartFileFormat::kV5: n = file_size / static_cast<std::int64_t>(RecordSize(format)) - 1; break;
    default: return 0;
  }
  return std::clamp<std::int64_t>(n, 0, kMaxChartsInFile);
}

namespace {

// The current format's stream chart by chart: `each` gets every chart read whole (one record and
// one event list, read into again for the next chart) with its stored comment bytes.
bool ReadCurrentFormatCharts(std::string_view bytes, ChartFileHeader& header,
                             const std::function<void(std::int32_t count)>& expect,
                             const std::function<void(ChartRecord& record, EventList& events,
                                                      std::string_view comment)>& each,
                             std::string* damage, bool* count_disagrees = nullptr) {
  header.ChartCount = 0;
  std::int32_t whole = 0;
  if (count_disagrees) *count_disagrees = false;
  auto fail = [&](const std::string& why) {
    if (damage) *damage = why;
    header.ChartCount = whole;
    return false;
  };
  // The chart count does not fit the bytes the file holds: nothing of it is read, since a wrong
  // count may hide charts (a zeroed count, appended charts) as well as promise missing ones.
  auto count_fails = [&](const std::string& why) {
    if (count_disagrees) *count_disagrees = true;
    whole = 0;
    return fail(why);
  };
  if (bytes.size() < kChartFileHeaderSize) return fail("the file is shorter than its header.");
  RecordReader in(bytes);
  header.FormatCode = in.I16();
  header.Description = in.FixedText(kDescriptionWidth);
  const std::int32_t count = in.I32();
  // Every chart takes at least its record, an event count and a comment length.
  constexpr std::size_t kMinChart = kChartRecordStoredSize + 8;
  if (count < 0) return count_fails("its chart count is negative.");
  // A count the bytes can hold is read whole, also past the charts a file is written with
  // (kMaxChartsInFile): refusing the file would keep its charts from the user.
  if (static_cast<std::size_t>(count) > in.remaining() / kMinChart) {
    return count_fails("it names " + std::to_string(count) + " charts, more than its " +
                       std::to_string(bytes.size()) + " bytes can hold.");
  }
  const std::int32_t to_read = count;
  if (expect) expect(to_read);
  // One record and one event list are read into again for every chart: `each` takes what it keeps.
  ChartRecord record;
  EventList events;
  for (std::int32_t i = 1; i <= to_read; ++i) {
    if (in.remaining() == 0) {
      return count_fails("it names " + std::to_string(count) + " charts but holds only " + std::to_string(whole) + ".");
    }
    if (in.remaining() < kChartRecordStoredSize) break;
    ReadChartRecord(in, record);
    record.CommentRecord = i;
    if (!ReadEventList(in, events)) {
      return fail("the life events of chart " + std::to_string(i) + " run past the end of the file.");
    }
    const std::int32_t c = in.I32();
    if (!in.ok() || c < 0 || static_cast<std::size_t>(c) > in.remaining()) {
      return fail("the comment of chart " + std::to_string(i) + " runs past the end of the file.");
    }
    each(record, events, c > 0 ? in.View(static_cast<std::size_t>(c)) : std::string_view());
    ++whole;
  }
  header.ChartCount = whole;
  if (whole != count) return fail("chart " + std::to_string(whole + 1) + " is cut off at the end of the file.");
  if (in.remaining() > 0) {
    return count_fails("it names " + std::to_string(count) + " charts, but " + std::to_string(in.remaining()) +
                       " more bytes follow them.");
  }
  return true;
}

// The decoder, telling besides whether the damage is a chart count that does not fit the bytes
// (no chart is then kept).
bool DecodeCurrentFormat(std::string_view bytes, OpenChartFileEntry& entry, std::string* damage,
                         bool* count_disagrees) {
  entry.Charts.clear();
  bool refused = false;
  const bool whole = ReadCurrentFormatCharts(
      bytes, entry.Header, [&](std::int32_t count) { entry.Charts.reserve(static_cast<std::size_t>(count)); },
      [&](ChartRecord& record, EventList& events, std::string_view comment) {
        ChartListEntry& chart = entry.Charts.emplace_back();
        chart.Record = std::move(record);
        chart.Events = std::move(events);
        if (!comment.empty()) chart.Comments = Cp1252ToUtf8(comment);
      },
      damage, &refused);
  if (refused) entry.Charts.clear();
  if (count_disagrees) *count_disagrees = refused;
  return whole;
}

}  // namespace

bool DecodeCurrentFormatFile(std::string_view bytes, OpenChartFileEntry& entry, std::string* damage) {
  return DecodeCurrentFormat(bytes, entry, damage, nullptr);
}

bool ScanChartFile(const std::string& file_name, std::string& description,
                   const std::function<void(std::int32_t count)>& expect,
                   const std::function<void(const ChartRecord& record, std::string_view comment)>& each) {
  if (FindOpenChartFile(file_name) || !ChartFileExists(file_name)) return false;
  // The same tidying an open does before it reads.
  RemoveFinishedSaveLeftovers(file_name);
  RemoveFinishedSaveLeftovers(PathWithoutExtension(file_name) + ".chm");
  // The format from the first bytes before the whole file is read: an older file is opened instead.
  if (AsciiLower(PathExtension(file_name)) == "zvx") return false;
  const auto head = ReadChartDiskBytes(file_name, 0, std::min<std::int64_t>(ChartFileSize(file_name), 2));
  if (!head || DetectChartFileFormat(file_name, *head, false) != ChartFileFormat::kCurrent) return false;
  auto bytes = ReadChartDiskFile(file_name);
  if (!bytes || DetectChartFileFormat(file_name, bytes->substr(0, 2), false) != ChartFileFormat::kCurrent) return false;
  ChartFileHeader header;
  const bool whole = ReadCurrentFormatCharts(
      *bytes, header, expect,
      [&](ChartRecord& record, EventList&, std::string_view comment) {
        LimitTypeAndMethod(record);
        each(record, comment);
      },
      nullptr);
  if (!whole) return false;
  description = header.Description;
  CurrentFileFormat() = ChartFileFormat::kCurrent;
  return true;
}

std::string EncodeCurrentFormatFile(const OpenChartFileEntry& entry) {
  RecordWriter w;
  w.I16(ChartFileFormat::kCurrent);
  w.FixedText(entry.Header.Description, kDescriptionWidth);
  w.I32(static_cast<std::int32_t>(entry.Charts.size()));
  std::int32_t n = 0;
  for (const auto& chart : entry.Charts) {
    ChartRecord r = chart.Record;
    r.CommentRecord = ++n;
    WriteChartRecord(w, r);
    WriteEventList(w, chart.Events);
    const std::string c = Utf8ToCp1252(chart.Comments);
    w.I32(static_cast<std::int32_t>(c.size()));
    w.Bytes(c);
  }
  return w.Take();
}

bool CreateChartFile(const std::string& file_name, int format, const std::string& description) {
  std::string bytes;
  switch (format) {
    case ChartFileFormat::kZarvex: bytes = DescriptionBytes(description); break;
    case ChartFileFormat::kV34:
    case ChartFileFormat::kV5: bytes = RecordFileHeader(format, description); break;
    case ChartFileFormat::kCurrent: {
      OpenChartFileEntry e;
      e.Header.Description = description;
      bytes = EncodeCurrentFormatFile(e);
      break;
    }
    default: break;
  }
  std::string error;
  if (!ReplaceChartDiskFile(file_name, bytes, &error)) {
    ReportChartFileError(file_name, error);
    return false;
  }
  CurrentFileFormat() = format;
  return true;
}

namespace {

bool LoadCurrentFormat(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex, bool* refused);

// The open of a file that exists: 0 when it cannot be read or is not a chart file this program reads.
int OpenExistingChartFile(const std::string& file_name, int& chart_count, bool force_zarvex) {
  RemoveFinishedSaveLeftovers(file_name);
  RemoveFinishedSaveLeftovers(PathWithoutExtension(file_name) + ".chm");
  const std::int64_t size = ChartFileSize(file_name);
  int format = ChartFileFormat::kZarvex;
  if (!(force_zarvex || AsciiLower(PathExtension(file_name)) == "zvx")) {
    auto head = ReadChartDiskBytes(file_name, 0, std::min<std::int64_t>(size, 2));
    if (!head) {
      ReportChartFileError(file_name, "The file cannot be read.");
      return 0;
    }
    format = DetectChartFileFormat(file_name, *head, false);
  }
  CurrentFileFormat() = format;
  if (format == ChartFileFormat::kCurrent) {
    // Loaded before it joins the table: a message about a damaged file runs an event loop, and
    // nothing may hold a reference into the table across it.
    OpenChartFileEntry e;
    bool refused = false;
    LoadCurrentFormat(file_name, e, false, &refused);
    CurrentFileFormat() = ChartFileFormat::kCurrent;
    if (refused) return 0;
    auto& table = OpenChartFiles();
    if (table.size() >= static_cast<std::size_t>(kMaxChartsInFile)) return 0;
    e.FileName = file_name;  // a file that could not be loaded still gets its entry
    e.InUse = true;
    e.OpenCount = 1;
    chart_count = e.Header.ChartCount;
    table.push_back(std::move(e));
    return static_cast<int>(table.size());
  }
  if (format != ChartFileFormat::kZarvex && !CheckRecordChartFile(file_name, format, size)) return 0;
  const int handle = AddDiskFile(file_name, format);
  if (handle == 0) return 0;
  chart_count = static_cast<int>(ChartCountForSize(format, size));
  return handle;
}

}  // namespace

int OpenChartFile(const std::string& file_name, int& chart_count, bool force_zarvex, bool no_events) {
  chart_count = 0;
  if (!no_events) ProcessPendingEvents();
  if (const int found = FindOpenChartFile(file_name)) {
    auto& e = OpenChartFiles()[static_cast<std::size_t>(found - 1)];
    chart_count = e.Header.ChartCount;
    e.InUse = true;
    ++e.OpenCount;
    CurrentFileFormat() = ChartFileFormat::kCurrent;
    return found;
  }
  if (!ChartFileExists(file_name)) return 0;
  const int handle = OpenExistingChartFile(file_name, chart_count, force_zarvex);
  if (handle > 0) RefusedFiles().erase(file_name);
  else RefusedFiles().insert(file_name);
  return handle;
}

bool ChartFileRefused(const std::string& file_name) {
  return RefusedFiles().count(file_name) != 0 && ChartFileExists(file_name);
}

namespace {

// A record-format or Zarvex record's bytes into the chart.
bool DecodeRecordBytes(int format, const std::string& bytes, ChartRecord& r) {
  switch (format) {
    case ChartFileFormat::kZarvex: {
      V34ChartRecord v;
      ZarvexToV34Record(bytes, v);
      V34RecordToChartRecord(v, r);
      break;
    }
    case ChartFileFormat::kV12: {
      V12ChartRecord v;
      if (!DecodeV12Record(bytes, v)) return false;
      V12RecordToChartRecord(v, r, static_cast<float>(CalcOptions().UserSVP));
      break;
    }
    case ChartFileFormat::kV34: {
      V34ChartRecord v;
      if (!DecodeV34Record(bytes, v)) return false;
      V34RecordToChartRecord(v, r);
      break;
    }
    case ChartFileFormat::kV5:
      if (!ChartRecordFromBytes(bytes, r)) return false;
      break;
    default: return false;
  }
  LimitTypeAndMethod(r);
  return true;
}

// The fields of a Zarvex record as (offset, width): a field is kept or written whole, so that no
// number is made of the bytes of two different values.
std::vector<std::pair<std::size_t, std::size_t>> ZarvexFields() {
  std::vector<std::pair<std::size_t, std::size_t>> f = {
      {0, 1},   {1, 1},   {2, 24},  {26, 1},  {27, 1},  {28, 2},   {30, 1},  {31, 1},  {32, 1},  {33, 3},
      {36, 3},  {39, 3},  {42, 4},  {46, 2},  {48, 2},  {50, 3},   {53, 3},  {56, 3},  {59, 3},  {62, 3},
      {65, 24}, {89, 24}, {113, 7}, {120, 1}, {121, 6}, {127, 1},  {128, 7}, {135, 3}, {138, 2}, {140, 3},
      {143, 3}, {146, 6}, {152, 7}, {159, 7}, {254, 2}, {380, 2},  {382, 2}};
  for (std::size_t k = 0; k < 16; ++k) f.push_back({166 + 3 * k, 3});
  for (std::size_t at = 214; at < 254; at += 2) f.push_back({at, 2});
  for (std::size_t at = 256; at < 380; at += 2) f.push_back({at, 2});
  return f;
}

}  // namespace

std::string ReadChartRecordBytes(int format, int handle, int n) {
  if (format == ChartFileFormat::kCurrent) return {};
  const auto* f = DiskFile(handle);
  const std::size_t size = RecordSize(format);
  if (!f || n < 1 || size == 0) return {};
  auto bytes = ReadChartDiskBytes(f->path, RecordOffset(format, n), static_cast<std::int64_t>(size));
  return bytes && bytes->size() == size ? *bytes : std::string();
}

std::string MergeRecordBytes(int format, const std::string& stored, const ChartRecord& record) {
  std::string fresh = RecordBytesFor(format, record);
  ChartRecord before;
  if (stored.size() != fresh.size() || !DecodeRecordBytes(format, stored, before)) return fresh;
  // What this system would write for the chart as it was: a field that the change leaves as it was
  // there keeps the stored bytes, which may hold what other programs put in it.
  const std::string base = RecordBytesFor(format, before);
  if (base.size() != fresh.size()) return fresh;
  std::vector<std::pair<std::size_t, std::size_t>> fields;
  if (format == ChartFileFormat::kZarvex) {
    fields = ZarvexFields();
  } else {
    for (std::size_t i = 0; i < fresh.size(); ++i) fields.push_back({i, 1});
  }
  std::string out = fresh;
  for (const auto& [at, width] : fields) {
    if (at + width > out.size()) continue;
    if (fresh.compare(at, width, base, at, width) == 0) out.replace(at, width, stored, at, width);
  }
  return out;
}

bool ReadChartRecord(int format, int handle, int n, ChartRecord& record) {
  ChartRecord r;
  if (format == ChartFileFormat::kCurrent) {
    const auto* e = OpenChartEntry(handle);
    if (!e || n < 1 || n > static_cast<int>(e->Charts.size())) return false;
    r = e->Charts[static_cast<std::size_t>(n - 1)].Record;
    LimitTypeAndMethod(r);
  } else {
    const std::string bytes = ReadChartRecordBytes(format, handle, n);
    if (bytes.empty() || !DecodeRecordBytes(format, bytes, r)) return false;
  }
  record = std::move(r);
  return true;
}

bool WriteChartRecord(int format, int handle, int n, const ChartRecord& record) {
  if (n < 1 || n > kMaxChartsInFile) return false;
  if (format == ChartFileFormat::kCurrent) {
    auto* e = OpenChartEntry(handle);
    if (!e) return false;
    if (n > static_cast<int>(e->Charts.size())) {
      e->Charts.resize(static_cast<std::size_t>(n));
      e->Header.ChartCount = n;
    }
    auto& slot = e->Charts[static_cast<std::size_t>(n - 1)].Record;
    slot = record;
    slot.CommentRecord = n;
    e->Changed = true;
    return true;
  }
  if (format == ChartFileFormat::kV12) return false;
  const auto* f = DiskFile(handle);
  if (!f) return false;
  // A chart written over an existing record keeps the bytes of the fields it does not change.
  const std::string bytes = MergeRecordBytes(format, ReadChartRecordBytes(format, handle, n), record);
  if (bytes.empty()) return false;
  std::string error;
  if (!PatchChartDiskFile(f->path, RecordOffset(format, n), bytes, &error)) {
    ReportChartFileError(f->path, error);
    return false;
  }
  return true;
}

void CloseChartFile(int format, int& handle) {
  if (handle == 0) return;
  if (format != ChartFileFormat::kCurrent) {
    if (auto* f = DiskFile(handle)) *f = DiskChartFile{};
    auto& files = DiskFiles();
    while (!files.empty() && !files.back().in_use) files.pop_back();
    handle = 0;
    return;
  }
  auto* e = OpenChartEntry(handle);
  if (!e) {
    handle = 0;
    return;
  }
  // Every close writes the changes made so far; the entry itself stays until its last close.
  if (e->Changed) {
    const bool saved = SaveChartFile(e->FileName, ChartFileFormat::kCurrent, *e);
    // A failure message runs an event loop that may have grown the table: look the entry up again.
    e = OpenChartEntry(handle);
    if (!e) {
      handle = 0;
      return;
    }
    if (!saved) {
      e->OpenCount = std::max(0, e->OpenCount - 1);
      handle = 0;
      return;  // kept, changes and all, until a later close succeeds
    }
  }
  if (--e->OpenCount <= 0) Release(*e);
  TrimTable();
  handle = 0;
}

bool SaveChartFile(const std::string& file_name, int format, OpenChartFileEntry& entry, bool keep_backup) {
  auto fail = [&](const std::string& why) {
    ShowMessage("Unable to save chart file: " + file_name + "\r\n\r\n" + why, kMbOk | kMbIconStop,
                "File Open Error");
    return false;
  };
  if (format == ChartFileFormat::kV12) {
    return fail("Charts cannot be written in the HYv1/2 format; the file has not been changed.");
  }
  if (format < ChartFileFormat::kZarvex || format > ChartFileFormat::kCurrent) return fail("Unknown chart file format.");
  std::vector<SafeRewriteFile> files;
  if (format == ChartFileFormat::kCurrent) {
    entry.Header.FormatCode = 3;
    entry.Header.ChartCount = static_cast<std::int32_t>(entry.Charts.size());
    files.push_back({file_name, EncodeCurrentFormatFile(entry)});
  } else if (format == ChartFileFormat::kZarvex) {
    std::string bytes = DescriptionBytes(entry.Header.Description);
    bytes.resize(kZarvexBlockSize, '\0');
    for (const auto& chart : entry.Charts) {
      bytes += chart.StoredFormat == format ? MergeRecordBytes(format, chart.StoredBytes, chart.Record)
                                            : ChartRecordToZarvex(chart.Record);
    }
    files.push_back({file_name, std::move(bytes)});
  } else {
    // Formats 1 and 2: the comments file is written first and keeps every chain the chart file on
    // disk still uses, so that a crash between the two files leaves both consistent.
    const std::string comments_name = PathWithoutExtension(file_name) + ".chm";
    std::string old_comments;
    if (ChartFileExists(comments_name)) {
      auto c = ReadChartDiskFile(comments_name);
      if (!c) return fail("The comments file " + comments_name + " cannot be read.");
      old_comments = std::move(*c);
    }
    std::vector<std::string> texts;
    bool any_comment = false;
    for (const auto& chart : entry.Charts) {
      texts.push_back(chart.Comments);
      any_comment = any_comment || !chart.Comments.empty();
    }
    std::vector<std::int32_t> links(texts.size(), 0);
    if (any_comment || !old_comments.empty()) {
      const auto keep = CommentRecordsInUse(file_name, old_comments);
      files.push_back({comments_name, BuildCommentsForSave(old_comments, keep, texts, links)});
    }
    const std::size_t size = RecordSize(format);
    std::string bytes = RecordFileHeader(format, entry.Header.Description);
    bytes.resize(size, '\0');
    for (std::size_t i = 0; i < entry.Charts.size(); ++i) {
      ChartRecord r = entry.Charts[i].Record;
      r.CommentRecord = links[i];
      const auto& chart = entry.Charts[i];
      bytes += chart.StoredFormat == format ? MergeRecordBytes(format, chart.StoredBytes, r) : RecordBytesFor(format, r);
    }
    files.push_back({file_name, std::move(bytes)});
    for (std::size_t i = 0; i < entry.Charts.size(); ++i) entry.Charts[i].Record.CommentRecord = links[i];
  }
  // A file that could be read only in part is kept once, whole, before anything replaces it.
  if (entry.Damaged && SameName(entry.FileName, file_name) && ChartFileExists(file_name) &&
      !ChartFileExists(file_name + ".damaged")) {
    auto old = ReadChartDiskFile(file_name, true);
    std::string error;
    if (!old || !ReplaceChartDiskFile(file_name + ".damaged", *old, &error)) {
      return fail("The damaged file could not be kept: " + error);
    }
  }
  std::string error;
  if (!SafeRewrite(files, &error, keep_backup)) return fail("Error 75: " + error);
  entry.FileName = file_name;
  entry.Format = static_cast<std::int16_t>(format);
  entry.Changed = false;
  return true;
}

namespace {

// LoadChartFileToMemory, telling besides whether the file was refused whole: its chart count does
// not fit its bytes (fewer or more charts than it holds), so no chart is kept and the message says so.
bool LoadCurrentFormat(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex, bool* refused) {
  if (refused) *refused = false;
  entry.Header.ChartCount = 0;
  entry.Charts.clear();
  if (!ChartFileExists(file_name)) return false;
  auto bytes = ReadChartDiskFile(file_name);
  if (!bytes) return false;
  CurrentFileFormat() = DetectChartFileFormat(file_name, bytes->substr(0, 2), force_zarvex);
  entry.FileName = file_name;
  entry.Format = static_cast<std::int16_t>(CurrentFileFormat());
  entry.Changed = false;
  entry.Damaged = false;
  if (CurrentFileFormat() != ChartFileFormat::kCurrent) return false;
  std::string damage;
  bool count_disagrees = false;
  if (!DecodeCurrentFormat(*bytes, entry, &damage, &count_disagrees)) {
    entry.Damaged = true;
    if (count_disagrees) {
      if (refused) *refused = true;
      ReportUnreadableChartFile(file_name, damage);
    } else {
      ReportDamagedChartFile(file_name, damage);
    }
    return false;
  }
  return true;
}

}  // namespace

bool LoadChartFileToMemory(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex) {
  return LoadCurrentFormat(file_name, entry, force_zarvex, nullptr);
}

int FindOpenChartFile(const std::string& file_name) {
  const auto& table = OpenChartFiles();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (SameName(table[i].FileName, file_name)) return static_cast<int>(i + 1);
  }
  return 0;
}

bool RenameChartFile(int format, const std::string& old_name, const std::string& new_name) {
  // An existing file of the new name is never replaced: the rename fails instead.
  const bool ok = QFile::rename(QString::fromStdString(old_name), QString::fromStdString(new_name));
  if (ok && format == ChartFileFormat::kCurrent) {
    if (const int i = FindOpenChartFile(old_name)) OpenChartFiles()[static_cast<std::size_t>(i - 1)].FileName = new_name;
  }
  return ok;
}

bool DeleteChartFile(int format, const std::string& file_name) {
  if (!ChartFileExists(file_name)) return true;
  QFile::remove(QString::fromStdString(file_name));
  if (format == ChartFileFormat::kCurrent) {
    if (const int i = FindOpenChartFile(file_name)) Release(OpenChartFiles()[static_cast<std::size_t>(i - 1)]);
  }
  return true;
}

std::string ReadChartFileDescription(int format, int handle) {
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  if (format == ChartFileFormat::kV12) return "HYv1/2";
  if (format == ChartFileFormat::kCurrent) {
    const auto* e = OpenChartEntry(handle);
    return e ? trim(e->Header.Description) : std::string();
  }
  const auto* f = DiskFile(handle);
  if (!f) return {};
  // The Zarvex header holds the description from byte 0; formats 1 and 2 behind the format code.
  const std::int64_t at = format == ChartFileFormat::kZarvex ? 0 : 2;
  auto bytes = ReadChartDiskBytes(f->path, at, kDescriptionWidth);
  if (!bytes) return {};
  RecordReader in(*bytes);
  return in.FixedText(kDescriptionWidth);
}

void WriteChartFileDescription(int format, int handle, const std::string& description) {
  if (format == ChartFileFormat::kV12) return;
  if (format == ChartFileFormat::kCurrent) {
    if (auto* e = OpenChartEntry(handle)) {
      e->Header.Description = Utf8Left(description, kDescriptionWidth);
      e->Changed = true;
    }
    return;
  }
  const auto* f = DiskFile(handle);
  if (!f) return;
  PatchChartDiskFile(f->path, format == ChartFileFormat::kZarvex ? 0 : 2, DescriptionBytes(description));
}

std::string OpenDiskChartFileName(int handle) {
  const auto* f = DiskFile(handle);
  return f ? f->path : std::string();
}

OpenChartFileEntry* OpenChartEntry(int handle) {
  auto& table = OpenChartFiles();
  if (handle < 1 || handle > static_cast<int>(table.size())) return nullptr;
  auto& e = table[static_cast<std::size_t>(handle - 1)];
  return e.InUse ? &e : nullptr;
}

}  // namespace hy
