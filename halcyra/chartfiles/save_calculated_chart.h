#pragma once
// The way a single chart passes between the calculated-charts table and a chart file: saving the
// current chart (appended, or over the record being edited), reading chart n of a file with its
// comments and life events, and the date sort keys of the chart lists.
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

// Program-wide values of chart saving (main settings and the chart database's hand-over values).
struct ChartSaveState {
  std::string ChartFileName = "My Family";  // the current chart file: base name ...
  std::string ChartFileExt = ".HYcht";      // ... and extension, in the Charts folder
  bool SavingSeveralCharts = false;         // the main window saves several charts in one command
  std::string MultiSaveFile;                // the file chosen for the first chart of such a run
  bool ChartListChanged = false;            // the chart database's list must be reloaded
  int EditRecord = 0;                       // record of the chart edited from the chart database
  // The file that EditRecord belongs to; a replacing save writes there. Empty: the current file.
  std::string EditRecordFile;
  bool OverrideZodiac = false;  // charts read from files take the program's zodiac,
  bool OverrideCoords = false;  // coordinate system
  bool OverrideHouses = false;  // and default house system
};
ChartSaveState& ChartSaving();
void ResetChartSaving();
// A chart read from a file takes the program's zodiac, coordinates and default house system where
// the overrides above say so (the house system of its possibly new zodiac).
void ApplyChartReadOverrides(ChartRecord& record);

// What saving needs of windows and subsystems built later. Unset: the file dialog is cancelled and
// no task step is recorded.
struct ChartSaveHooks {
  // The "Save Chart/s To..." file dialog preset with the current name and extension; the chosen
  // full path, empty when cancelled.
  std::function<std::string(const std::string& name, const std::string& extension)> choose_file;
  // Task recording: whether it is on, and recording a Save chart step for a chart id.
  std::function<bool()> task_recording;
  std::function<void(int chart_id)> record_save_step;
};
ChartSaveHooks& ChartSavingHooks();

// The current chart file's full path: Charts folder + trimmed name + extension.
std::string CurrentChartFilePath();

// Saves the current chart (slot CurrentChart()) to a chart file, with its comment and life events.
// ask_for_file shows the file dialog; replace writes over EditRecord instead of appending. True
// when the chart was written and its slot marked saved; false after a refusal, a cancel or a
// write error (reported; the slot is then not marked saved).
bool SaveChartToFile(bool ask_for_file, bool replace);

// The one routine that writes a calculated chart into a chart file, used by every caller: appended,
// or over record EditRecord when `replace`; a missing file is created in the current format. A
// target that cannot hold the chart whole (an older format and a derived chart or life events, a
// Zarvex file and comments) is refused with a message. True when the chart, its comments and its
// events were written; only then is the slot marked saved (and a retained chart's copy updated).
bool SaveSlotToChartFile(int slot, const std::string& target, bool replace);

// Chart n (from 1) of a chart file with its comment text and life events, the override settings
// applied (zodiac, coordinates and house system of the program's settings). Status 0 when read, -1 when not (a read error is reported).
void ReadChartFromFile(const std::string& path, int n, ChartRecord& record, std::string& comments,
                       EventList& events, int& status);

// Sort keys of the chart lists.
std::int32_t SecondsOfDay(const DateTimeRecord& moment);
std::int32_t DateRecordToNumber(const DateTimeRecord& moment);
DateTimeRecord DateRecordFromNumber(std::int32_t number);

}  // namespace hy
