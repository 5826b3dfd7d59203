#pragma once
// Task recording: while it is on, each recordable operation appends a step to the task list right
// after it has done its work and fills the step itself. Chart references hold chart ids while
// recording; stopping (and loading a file) turns them into run numbers: the base charts the user
// supplies first (1..BaseChartCount), then the charts the steps make.
#include <string>
#include <vector>

#include "halcyra/tasks/task_list.h"

namespace hy {

struct ChartRecord;
struct SubsidiaryRequestRecord;
struct DynamicRequestRecord;

// Empties the list and starts recording.
void StartTaskRecording();
// Stops recording (also from a pause) and renumbers the chart references.
void StopTaskRecording();
// Pause and resume keep the steps recorded so far.
void PauseTaskRecording();
void ResumeTaskRecording();
inline bool TaskRecording() { return TaskList().TaskRecording; }

// Appends an empty step of `kind` (fixed date rule, today at 00:00:00) and returns its number;
// 0 when recording is off.
int RecordTaskStep(int kind);

// The highest chart reference any step uses (0 for an empty list).
int CountTaskBaseCharts();
// Renumbers every chart reference and sets BaseChartCount.
void RenumberTaskChartRefs();

// What each recording operation stores; each records only while recording is on.
void RecordCastChartStep(const ChartRecord& record, int chart_id);
void RecordOpenChartStep(const ChartRecord& record, int chart_id, int record_number, const std::string& path,
                         bool zarvex);
void RecordSaveChartStep(int chart_id);
void RecordDeleteChartStep(int chart_id);
// A subsidiary or combined chart made from the charts `base_ids` (count entries); `made_id` is the
// id of the chart the calculation stored.
void RecordCalculateStep(const SubsidiaryRequestRecord& request, const int* base_ids, int count, int made_id,
                         bool with_date);
// A static report shown (destination 7), copied (6, clear_first) or printed (8).
void RecordReportStep(int destination, int report_number, int first_chart_id, int second_chart_id, bool clear_first);
// A page drawn: the output code, the charts it shows, the page file's name and folder choice.
void RecordPageStep(int destination, const int* chart_ids, int count, const std::string& page_name,
                    bool outside_pages_folder, bool captions, int wheel_or_dial);
// A dynamic report, time map or graphic ephemeris step.
void RecordDynamicStep(int kind, int destination, const DynamicRequestRecord& request, int radix_id, int second_id,
                       const TaskDateRule* rule, bool merge, bool clear_first);
// A user file chosen in the file-management dialog; a negative sub-kind names a chart's own point
// selection (the chart id is its negation).
void RecordSelectFileStep(int file_kind, int sub_kind, const std::string& base_name);
void RecordSettingsStep(bool save);
// The user closed the window a step showed: while recording, when the last recorded step is of one
// of `kinds`, it is marked to close its window after it on replay (its window-closed byte).
void MarkLastStepWindowClosed(const std::vector<int>& kinds);

// What a report step stores of the report settings in force; set by the program at start-up.
struct TaskReportSettingsSource {
  float RepModulus = 0;
  double RepOrb = 0;
  int RulershipLevel = 1;
  bool GlyphsOn = false, ColorsOn = false, BoldOn = false, HeaderOn = false;
};
TaskReportSettingsSource& TaskReportSettings();

}  // namespace hy
