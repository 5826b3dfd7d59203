#pragma once
// The on-disk copy of every calculated chart (so that a chart that has left the list slots can be
// reloaded by its id) and the retained charts that survive from one run to the next.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

constexpr std::size_t kChartSlotExtraSize = 3171;

// Kind 1: the chart's own files in the local application-data folder (~S7nnnnn.CH~, or ~S5... with
// `five_prefix`); any other kind: the retained files in the roaming one (retain7.cha, retain5.cha).
std::string MakeChartSlotFileName(int number, int kind, bool five_prefix);
// The comment ('M') or events ('E') companion: the second-last character replaced.
std::string ChartSlotCompanionName(const std::string& file_name, char which);

// One record (from 1) with its comment and events. The writer stores the comment's position and
// length in `slot_record` before writing it. False when a file could not be written.
bool WriteChartSlotFile(const std::string& file_name, ChartSlot& slot_record, const std::string& comment,
                        const EventList& events, int record_number);
// False when the record is not in the file or cannot be read; the slot is then unchanged. A missing
// or damaged companion gives an empty comment or no events.
bool ReadChartSlotFile(const std::string& file_name, ChartSlot& slot_record, std::string& comment, EventList& events,
                       int record_number);

// The shortened copy (points 1..36) written beside each slot file; never read back.
std::string BuildChartExtraRecord(const ChartSlot& slot_record);
bool WriteChartExtraFile(const std::string& file_name, std::string& extra_record, const std::string& comment,
                         const EventList& events, int record_number);

// Writes the slot of the chart table to its own files (kind 1, record 1) or to record
// `record_number` of the retained files (any other kind).
void SaveChartSlot(int slot, int kind, int record_number);
// Reads chart `chart_id`'s own files into slot `slot`, its comment and its events.
void LoadChartSlot(int chart_id, int slot);

// Registers SaveChartSlot and LoadChartSlot with the chart table.
void RegisterChartSlotFiles();

// Only one running instance uses the user's slot and retained files: it holds a lock on them that
// ends with its process. The claim is made once a run, before any slot file is read or written;
// false when another live process holds them. This instance's slot and retained files then go to
// a folder of its own (removed when the run ends normally), so that nothing of the other's is read
// as a crashed session's or written over.
bool ClaimChartSlotFiles();
// True when this run's slot files are kept apart from the user's (another instance holds those).
bool ChartSlotFilesApart();

// Charts written to the retained files in this run.
int& RetainedCount();
// Retains the charts of the given ids (the selected entries of the calculated-charts list).
void RetainCharts(bool clear_first, const std::vector<int>& chart_ids);
void ClearRetainedCharts();
void SaveRetainedCharts();
void DeleteRetainFiles();
// Deletes the chart-own files of the run (at the end of a normal run).
void DeleteChartSlotFiles();

}  // namespace hy
