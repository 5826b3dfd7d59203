#pragma once
// The one way to chart files: open (a handle and the chart count), read and write records by
// number, close. Current-format files are held whole in memory between open and close and saved
// safely when closed after a change; the older formats and the Zarvex format are used record by
// record on disk.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

// ChartFileFormat codes.
namespace ChartFileFormat {
enum : int { kZarvex = -1, kV12 = 0, kV34 = 1, kV5 = 2, kCurrent = 3 };
}

constexpr std::size_t kChartFileHeaderSize = 86;      // current format
constexpr std::size_t kRecordFileHeaderSize = 82;     // formats 1 and 2, inside record 1
constexpr std::size_t kDescriptionWidth = 80;
constexpr int kMaxChartsInFile = 32767;               // chart counts and handles are 16-bit

// The format of the chart file last opened, created or loaded.
int& CurrentFileFormat();

struct ChartFileHeader {
  std::int16_t FormatCode = 3;
  std::string Description;  // 80 characters on disk
  std::int32_t ChartCount = 0;
};

struct ChartListEntry {
  ChartRecord Record;  // CommentRecord is the chart's own number
  EventList Events;
  std::string Comments;
  // The record as a record-format file held it, so that a rewrite keeps the bytes of every field it
  // does not change (fields only other programs read included). Empty for the current format.
  std::string StoredBytes;
  int StoredFormat = ChartFileFormat::kCurrent;
};

struct OpenChartFileEntry {
  std::string FileName;  // empty in a released entry
  std::int16_t Format = ChartFileFormat::kCurrent;
  bool Changed = false;
  bool InUse = false;
  int OpenCount = 0;     // opens not yet closed; the entry is released at the last close
  bool Damaged = false;  // the file could be read only in part
  ChartFileHeader Header;
  std::vector<ChartListEntry> Charts;  // chart n is Charts[n - 1]
};

// The table of open current-format files; a handle is an index from 1.
std::vector<OpenChartFileEntry>& OpenChartFiles();
// Back to the start-of-run state (tests).
void ResetOpenChartFiles();

// The format a file's name and first bytes give (the Zarvex extension, else the first Integer).
int DetectChartFileFormat(const std::string& file_name, const std::string& first_bytes, bool force_zarvex);
// Number of charts a record-format file of that size holds.
std::int64_t ChartCountForSize(int format, std::int64_t file_size);

// Creates an empty chart file (format -1, 1, 2 or 3; 0 gives an empty file). Returns false (the
// original's Failed) when it cannot be written. An existing file is replaced whole.
bool CreateChartFile(const std::string& file_name, int format, const std::string& description);

// Opens a chart file of any format; 0 when it does not exist or cannot be opened.
int OpenChartFile(const std::string& file_name, int& chart_count, bool force_zarvex = false, bool no_events = false);
// Whether the last open of this existing file this run refused it (unreadable, or not a chart file
// this program reads). Such a file is never proposed as the place to save charts.
bool ChartFileRefused(const std::string& file_name);

// Chart n (from 1). False when n is outside the file's charts or the record cannot be read;
// `record` is then unchanged. A chart type outside 1..18 and a method outside 1..80 read as 1.
bool ReadChartRecord(int format, int handle, int n, ChartRecord& record);

// The bytes of chart n of a record-format or Zarvex file as they are on disk (empty when not read).
std::string ReadChartRecordBytes(int format, int handle, int n);

// The bytes a record-format or Zarvex file gets for `record` where `stored` held the chart before:
// each field the change leaves alone keeps its stored bytes; the others are written anew.
std::string MergeRecordBytes(int format, const std::string& stored, const ChartRecord& record);

// Writes chart n; n = count + 1 appends. Format-0 files cannot be written (false).
bool WriteChartRecord(int format, int handle, int n, const ChartRecord& record);

// Closes the file (a changed current-format file is saved first) and sets `handle` to 0.
void CloseChartFile(int format, int& handle);

// Writes an entry's charts as a complete chart file of `format` by the safe rewrite. Without
// `keep_backup` the previous file is not kept as ".bak" (the delete commands rewrite so).
bool SaveChartFile(const std::string& file_name, int format, OpenChartFileEntry& entry, bool keep_backup = true);

// Reads a current-format file that is not open chart by chart without keeping the charts (a list of
// many charts takes only what it shows): `each` gets every chart, type and method limited as a read
// gives them, its number as CommentRecord, and its comment as stored (Windows-1252); `expect` (may
// be empty) the number of charts first. False, with nothing reported, when the file is open, is
// missing, is not of the current format or is damaged; `each` may then have seen some of its
// charts, and opening the file is the way to it (the open reports the damage).
bool ScanChartFile(const std::string& file_name, std::string& description,
                   const std::function<void(std::int32_t count)>& expect,
                   const std::function<void(const ChartRecord& record, std::string_view comment)>& each);

// Reads a current-format file whole into an entry. False when it is missing or damaged; the
// charts read whole before the damage are kept in the entry.
bool LoadChartFileToMemory(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex = false);

int FindOpenChartFile(const std::string& file_name);
// False when the rename fails (an existing file of the new name is never replaced).
bool RenameChartFile(int format, const std::string& old_name, const std::string& new_name);
bool DeleteChartFile(int format, const std::string& file_name);
std::string ReadChartFileDescription(int format, int handle);
void WriteChartFileDescription(int format, int handle, const std::string& description);

// The path of an open record-format or Zarvex file (empty for an unknown handle).
std::string OpenDiskChartFileName(int handle);

// The in-memory entry of a current-format handle, or nullptr.
OpenChartFileEntry* OpenChartEntry(int handle);

}  // namespace hy

namespace hy {
// The current format's stream, whole. The decoder checks every count and length against the bytes
// that remain; on damage it keeps the charts read whole, says what was wrong and returns false.
bool DecodeCurrentFormatFile(std::string_view bytes, OpenChartFileEntry& entry, std::string* damage);
std::string EncodeCurrentFormatFile(const OpenChartFileEntry& entry);
}  // namespace hy
