#include "halcyra/chartfiles/save_calculated_chart.h"

#include <QFileInfo>

#include <cctype>
#include <cstdlib>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

// The companion comments file of the older formats: the path without its extension + ".chm".
std::string CommentsFileOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".chm";
  return path.substr(0, dot) + ".chm";
}

// A format-3 file whose save at close failed stays open with its changes.
bool CloseFailed(int format, const std::string& path) {
  if (format != ChartFileFormat::kCurrent) return false;
  const int open = FindOpenChartFile(path);
  return open > 0 && OpenChartFiles()[static_cast<std::size_t>(open - 1)].Changed;
}

void Refuse(int format, int& handle, const std::string& prompt, const std::string& title) {
  ShowMessage(prompt, kMbOk | kMbIconStop, title);
  CloseChartFile(format, handle);
}

}  // namespace

ChartSaveState& ChartSaving() {
  static ChartSaveState state;
  return state;
}

void ResetChartSaving() { ChartSaving() = ChartSaveState{}; }

ChartSaveHooks& ChartSavingHooks() {
  static ChartSaveHooks hooks;
  return hooks;
}

void ApplyChartReadOverrides(ChartRecord& record) {
  const ChartSaveState& s = ChartSaving();
  if (s.OverrideZodiac) record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  if (s.OverrideCoords) record.Coordinates = static_cast<std::uint8_t>(DriverOptions().Coords);
  if (s.OverrideHouses) record.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(record.Zodiac));
}

std::string CurrentChartFilePath() {
  const ChartSaveState& s = ChartSaving();
  return FolderPath(kFolderCharts) + TrimBlanks(s.ChartFileName) + s.ChartFileExt;
}

bool SaveChartToFile(bool ask_for_file, bool replace) {
  ChartSaveState& s = ChartSaving();
  const int slot = CurrentChart();
  if (!IsValidSlot(slot)) return false;
  ChartSlot& chart = ChartTable(slot);

  if (ask_for_file && !s.SavingSeveralCharts && !replace && chart.Saved) {
    if (ShowMessage("This chart is already saved. Do you wish to save another copy?", kMbOkCancel | kMbIconQuestion,
                    "Save Chart To Disk") != kIdOk) {
      return false;
    }
  }

  std::string target = CurrentChartFilePath();
  if (s.SavingSeveralCharts && !ask_for_file) target = s.MultiSaveFile;
  // The edited record belongs to the file it was read from, which need not be the current one.
  if (replace && !TrimBlanks(s.EditRecordFile).empty()) target = TrimBlanks(s.EditRecordFile);
  if (ask_for_file) {
    const std::string chosen =
        ChartSavingHooks().choose_file ? ChartSavingHooks().choose_file(s.ChartFileName, s.ChartFileExt) : std::string();
    if (chosen.empty()) return false;
    if (AsciiLower(chosen) == AsciiLower(CurrentChartFilePath())) s.ChartListChanged = true;
    target = chosen;
    s.MultiSaveFile = chosen;
  } else if (!s.SavingSeveralCharts) {
    s.ChartListChanged = true;
  }

  return SaveSlotToChartFile(slot, target, replace);
}

bool SaveSlotToChartFile(int slot, const std::string& target, bool replace) {
  const ChartSaveState& s = ChartSaving();
  if (!IsValidSlot(slot)) return false;
  ChartSlot& chart = ChartTable(slot);
  const std::string name = TrimNull(chart.Record.Details.Name);

  // A destination that does not exist yet (a new name typed in the file dialog, or a first
  // automatic save) is created in the current format; with a folder in its place the creation
  // fails and says so. The chart-file layer tells why a file cannot be created or opened: its
  // one box is the whole of what the user is told.
  if (!ChartFileExists(target) && FindOpenChartFile(target) == 0) {
    MakeFolderPath(QFileInfo(QString::fromStdString(target)).absolutePath().toStdString());
    if (!CreateChartFile(target, ChartFileFormat::kCurrent, "")) return false;
  }
  int count = 0;
  int handle = OpenChartFile(target, count);
  if (handle < 1) return false;
  const int format = CurrentFileFormat();

  const ChartRecord& r = chart.Record;
  if (format == ChartFileFormat::kV12) {
    Refuse(format, handle, "The selected file is not a valid chart file for saving.", "Invalid Chart File");
    return false;
  }
  if ((format == ChartFileFormat::kZarvex || format == ChartFileFormat::kV34) && !IsMomentChart(r.ChartType, r.Method)) {
    Refuse(format, handle, "The selected file is not a valid chart file for saving subsidiary charts.",
           "Invalid Chart File");
    return false;
  }
  if (!IsSavableChartType(r.ChartType, r.Method)) {
    Refuse(format, handle, "The selected chart is not a savable chart.", "Unsavable Chart");
    return false;
  }
  // A chart counts as saved only when the file holds all of it: a format without room for its
  // life events (or, for Zarvex files, its comments) is refused rather than left to drop them.
  if (format != ChartFileFormat::kCurrent && !SlotEvents(slot).empty()) {
    Refuse(format, handle,
           "Chart files of this format cannot hold life events. Save the chart to a Halcyra chart file (.HYcht) "
           "to keep its events.",
           "Save Chart To Disk");
    return false;
  }
  if (format == ChartFileFormat::kZarvex && !SlotComments(slot).empty()) {
    Refuse(format, handle,
           "Zarvex chart files cannot hold chart comments. Save the chart to a Halcyra chart file (.HYcht) to "
           "keep its comments.",
           "Save Chart To Disk");
    return false;
  }

  int record_number = count + 1;
  if (replace) record_number = (s.EditRecord > count || s.EditRecord < 1) ? count + 1 : s.EditRecord;

  // Work on a copy: the slot keeps its record until the chart is safely written.
  ChartRecord record = r;
  bool ok = true;
  if (format != ChartFileFormat::kZarvex) {
    record.CommentRecord = 0;
    // The comments to release are those of the record being replaced, as that file holds them: the
    // slot's own link may point into another file.
    ChartRecord old;
    if (replace && record_number <= count && ReadChartRecord(format, handle, record_number, old)) {
      record.CommentRecord = format == ChartFileFormat::kCurrent ? record_number : old.CommentRecord;
    }
    const std::string comments_file = format == ChartFileFormat::kCurrent ? target : CommentsFileOf(target);
    if (record.CommentRecord != 0) ok = WriteChartComments(format, comments_file, record.CommentRecord, "") && ok;
    const std::string& text = SlotComments(slot);
    if (!text.empty()) {
      if (format == ChartFileFormat::kCurrent) record.CommentRecord = record_number;
      ok = WriteChartComments(format, comments_file, record.CommentRecord, text) && ok;
    }
  }
  record.Details.Name = name;

  ok = WriteChartRecord(format, handle, record_number, record) && ok;
  if (ok) ok = WriteChartEvents(format, handle, record_number, SlotEvents(slot));
  CloseChartFile(format, handle);
  if (CloseFailed(format, target)) ok = false;
  if (!ok) {
    ShowMessage("The chart \"" + name + "\" could not be saved to " + target + ".", kMbOk | kMbIconStop,
                "Save Chart To Disk");
    return false;
  }

  chart.Record.CommentRecord = record.CommentRecord;
  chart.Saved = true;
  chart.FileName = target;
  chart.RecordNumber = record_number;
  SaveChartSlot(slot, 1, 1);
  if (chart.Retained) SaveRetainedCharts();

  const ChartSaveHooks& hooks = ChartSavingHooks();
  if (hooks.task_recording && hooks.task_recording() && hooks.record_save_step) hooks.record_save_step(chart.ChartId);
  return true;
}

void ReadChartFromFile(const std::string& path, int n, ChartRecord& record, std::string& comments,
                       EventList& events, int& status) {
  status = -1;
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  ChartRecord r;
  EventList e;
  if (!ReadChartRecord(format, handle, n, r)) {
    CloseChartFile(format, handle);
    ShowMessage("Error whilst attempting to read chart file: \r\n" + path + "\r\n\r\n" + "Chart " + std::to_string(n) +
                    " is not in the file or cannot be read.",
                kMbOk | kMbIconStop, "Halcyra");
    return;
  }
  ReadChartEvents(format, handle, n, e);
  ApplyChartReadOverrides(r);
  if (r.CommentRecord > 0) {
    comments = ReadChartComments(format, format == ChartFileFormat::kCurrent ? path : CommentsFileOf(path),
                                 r.CommentRecord);
  } else {
    comments.clear();
  }
  record = std::move(r);
  events = std::move(e);
  status = 0;
  CloseChartFile(format, handle);
}

std::int32_t SecondsOfDay(const DateTimeRecord& moment) {
  return moment.Hour * 3600 + moment.Minute * 60 + moment.Second;
}

std::int32_t DateRecordToNumber(const DateTimeRecord& moment) {
  const int sign = moment.Year > 0 ? 1 : (moment.Year < 0 ? -1 : 0);
  return (std::abs(static_cast<int>(moment.Year)) * 10000 + moment.Month * 100 + moment.Day) * sign;
}

DateTimeRecord DateRecordFromNumber(std::int32_t number) {
  DateTimeRecord d;
  d.Year = static_cast<std::int16_t>(number / 10000);
  if (d.Year < 0) number = -number;
  d.Month = static_cast<std::uint8_t>((number / 100) % 100);
  d.Day = static_cast<std::uint8_t>(number % 100);
  d.Hour = d.Minute = d.Second = 0;
  return d;
}

}  // namespace hy
