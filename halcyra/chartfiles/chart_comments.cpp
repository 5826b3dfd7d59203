/*
 * Reads and writes the comments and events that belong to charts in chart files. In the current
 * format both are part of the chart's record, and link is the chart's number counted from 1;
 * comments are reached through the table of open files or by opening the file briefly. Formats 1
 * and 2 keep comments as chains in a file of their own, where link leads to the chain. Events are
 * reached only through the handle of a file already open.
 */
#include "halcyra/chartfiles/chart_comments.h"

#include <QDir>
#include <QFileInfo>

#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/comment_chunks.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

// A file whose first bytes cannot be read counts as not current.
bool IsCurrentFormatFile(const std::string& path) {
  auto head = ReadChartDiskBytes(path, 0, 2);
  return head && DetectChartFileFormat(path, *head, false) == ChartFileFormat::kCurrent;
}

// Keeps CurrentFileFormat across an open and close made on the caller's behalf.
class KeepCurrentFormat {
 public:
  KeepCurrentFormat() : saved_(CurrentFileFormat()) {}
  ~KeepCurrentFormat() { CurrentFileFormat() = saved_; }

 private:
  int saved_;
};

}  // namespace

// Finds the current-format file that goes with a name, whatever its extension. Open files come
// first, as they may hold changes not yet on disk. If nothing fits, the conventional ".HYcht" name
// is returned although no such file may exist, so callers must cope with a failed open.
std::string CurrentFormatFileFor(const std::string& file_name) {
  if (FindOpenChartFile(file_name)) return file_name;
  const std::string base = AsciiLower(PathWithoutExtension(file_name));
  for (const auto& e : OpenChartFiles()) {
    if (e.InUse && !e.FileName.empty() && AsciiLower(PathWithoutExtension(e.FileName)) == base) return e.FileName;
  }
  if (ChartFileExists(file_name) && IsCurrentFormatFile(file_name)) return file_name;
  const std::string conventional = PathWithoutExtension(file_name) + ".HYcht";
  if (ChartFileExists(conventional) && IsCurrentFormatFile(conventional)) return conventional;
  // Any other current-format file of that name in the folder (the extension never decides).
  const QFileInfo info(QString::fromStdString(file_name));
  const QDir dir = info.dir();
  const QString stem = QFileInfo(QString::fromStdString(PathWithoutExtension(file_name))).fileName();
  const auto entries = dir.entryInfoList({stem + ".*"}, QDir::Files, QDir::Name);
  for (const QFileInfo& candidate : entries) {
    const std::string path = candidate.filePath().toStdString();
    // The pattern also lets through longer names such as "Anna.old.dat" for "Anna"; only the very
    // same stem may pass.
    if (AsciiLower(PathWithoutExtension(path)) != base) continue;
    const std::string ext = AsciiLower(PathExtension(path));
    // Copies and side files are passed over even if their content is in the current format, or a
    // backup could be taken for the chart file. Sorting by name keeps the choice among the rest
    // steady.
    if (ext == "bak" || ext == "chm" || ext == "damaged" || (!ext.empty() && ext.back() == '~')) continue;
    if (IsCurrentFormatFile(path)) return path;
  }
  return conventional;
}

// An empty text stands for no comment and equally for a bad link or an unreadable file.
std::string ReadChartComments(int format, const std::string& file_name, std::int32_t link) {
  if (format == ChartFileFormat::kCurrent) {
    const std::string f = CurrentFormatFileFor(file_name);
    if (const int i = FindOpenChartFile(f)) {
      const auto& e = OpenChartFiles()[static_cast<std::size_t>(i - 1)];
      if (link < 1 || link > static_cast<std::int32_t>(e.Charts.size())) return {};
      return e.Charts[static_cast<std::size_t>(link - 1)].Comments;
    }
    // Opening sets CurrentFileFormat to the format found, which is tested below; the guard
    // restores the caller's value on return.
    KeepCurrentFormat keep;
    int count = 0;
    int handle = OpenChartFile(f, count);
    std::string text;
    if (handle > 0 && CurrentFileFormat() == ChartFileFormat::kCurrent) {
      if (const auto* e = OpenChartEntry(handle); e && link >= 1 && link <= static_cast<std::int32_t>(e->Charts.size())) {
        // Copied before the close, since the entry belongs to the table of open files.
        text = e->Charts[static_cast<std::size_t>(link - 1)].Comments;
      }
    }
    CloseChartFile(CurrentFileFormat(), handle);
    return text;
  }
  if (format == ChartFileFormat::kZarvex || format == ChartFileFormat::kV12) return {};
  if (link < 1 || !ChartFileExists(file_name)) return {};
  auto bytes = ReadChartDiskFile(file_name);
  if (!bytes) return {};
  return ReadCommentChain(*bytes, link);
}

// For the two formats without comments here, success is reported and nothing stored.
bool WriteChartComments(int format, const std::string& file_name, std::int32_t& link, const std::string& text) {
  if (format == ChartFileFormat::kZarvex || format == ChartFileFormat::kV12) return true;
  if (format == ChartFileFormat::kCurrent) {
    // The upper limit matters because an open file's chart list may be enlarged to this number.
    if (link < 1 || link > kMaxChartsInFile) return false;
    const std::string f = CurrentFormatFileFor(file_name);
    auto set_comment = [&](OpenChartFileEntry& e, bool extend) {
      if (link > static_cast<std::int32_t>(e.Charts.size())) {
        if (!extend) return;
        // With 3 charts and link 5, charts 4 and 5 are added blank and the header's count follows.
        e.Charts.resize(static_cast<std::size_t>(link));
        e.Header.ChartCount = link;
      }
      auto& c = e.Charts[static_cast<std::size_t>(link - 1)].Comments;
      // An unchanged text does not mark the file for saving.
      if (c != text) {
        c = text;
        e.Changed = true;
      }
    };
    if (const int i = FindOpenChartFile(f)) {
      set_comment(OpenChartFiles()[static_cast<std::size_t>(i - 1)], true);
      // For a file already open the change is only in memory; true does not mean it is on disk.
      return true;
    }
    KeepCurrentFormat keep;
    int count = 0;
    int handle = OpenChartFile(f, count);
    if (handle < 1) return false;
    bool saved = true;
    if (CurrentFileFormat() == ChartFileFormat::kCurrent) {
      if (auto* e = OpenChartEntry(handle)) {
        set_comment(*e, false);
        CloseChartFile(ChartFileFormat::kCurrent, handle);
        // A failed save keeps the entry open with the change; tell the caller.
        saved = FindOpenChartFile(f) == 0 || !OpenChartFiles()[static_cast<std::size_t>(FindOpenChartFile(f) - 1)].Changed;
      }
    }
    CloseChartFile(CurrentFileFormat(), handle);
    return saved;
  }
  // Formats 1 and 2: the comments file changes on disk at once, by an atomic rewrite.
  std::string bytes;
  if (ChartFileExists(file_name)) {
    auto old = ReadChartDiskFile(file_name);
    // Giving up here protects the other comments in the file, which a rewrite from an empty buffer
    // would lose.
    if (!old) return false;
    bytes = std::move(*old);
  } else if (text.empty()) {
    return true;
  }
  // False is taken as nothing to store, and the file is left untouched.
  if (!WriteCommentChain(bytes, link, text)) return true;
  std::string error;
  if (!ReplaceChartDiskFile(file_name, bytes, &error)) {
    ReportChartFileError(file_name, error);
    return false;
  }
  return true;
}

bool ReadChartEvents(int format, int handle, int n, EventList& events) {
  // Cleared first, so a failure never leaves the events of an earlier chart in the list.
  events.clear();
  if (format != ChartFileFormat::kCurrent) return true;
  const auto* e = OpenChartEntry(handle);
  if (!e || n < 1 || n > static_cast<int>(e->Charts.size())) return false;
  events = e->Charts[static_cast<std::size_t>(n - 1)].Events;
  return true;
}

bool WriteChartEvents(int format, int handle, int n, const EventList& events) {
  if (format != ChartFileFormat::kCurrent) return true;
  auto* e = OpenChartEntry(handle);
  if (!e || n < 1 || n > static_cast<int>(e->Charts.size())) return false;
  e->Charts[static_cast<std::size_t>(n - 1)].Events = events;
  // Marked even if the list is the same as before, unlike comments; the disk is not touched here.
  e->Changed = true;
  return true;
}

}  // namespace hy
