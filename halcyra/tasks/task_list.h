#pragma once
// The program's one task list: a header and the recorded steps, the code tables of step kinds and
// destinations, and the task files (".tsk") that keep lists between runs.
//
// A task file is a 596-byte header followed by one 2413-byte record per step, little-endian, text
// one byte a character and blank-padded. The nested chart, subsidiary and dynamic records are kept
// here as the byte blocks of their stored forms, so that a file is written back exactly as read;
// the helpers below convert them to and from the records of their own subsystems.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

struct ChartRecord;
struct SubsidiaryRequestRecord;
struct DynamicRequestRecord;

enum TaskStepKind : int {
  kTaskCalculate = 0,
  kTaskPage = 1,
  kTaskReport = 2,
  kTaskDynamicReport = 3,
  kTaskTimemap = 4,
  kTaskGraphicEphemeris = 5,
  kTaskCastChart = 6,
  kTaskOpenChart = 7,
  kTaskSaveChart = 8,
  kTaskDeleteChart = 9,
  kTaskSelectFile = 10,
  kTaskSaveSettings = 11,
  kTaskRestoreSettings = 12,
};
inline constexpr int kTaskStepKindCount = 13;

enum TaskDestination : int {
  kDestNone = 0,
  kDestClipboardBmp = 1,
  kDestClipboardWmf = 2,
  kDestDiskBmp = 3,
  kDestDiskWmf = 4,
  kDestDiskJpg = 5,
  kDestClipboard = 6,
  kDestView = 7,
  kDestPrint = 8,
  kDestDiskGif = 9,
  kDestDiskPdf = 10,
};
inline constexpr int kTaskDestinationCount = 11;

// How a step's moment is found at replay (see task_dates.h).
struct TaskDateRule {
  std::uint8_t Kind = 1;  // 1 fixed, 2 relative to now, 3 relative to a chart; 0 reads as 1
  DateTimeRecord BaseDate;
  std::uint8_t GoToPeriod = 0;
  std::int16_t AdjustCount = 0;
  std::uint8_t AdjustUnit = 0;  // 0 days, 1 months, 2 years
  bool operator==(const TaskDateRule&) const = default;
};

struct ReportStepSettings {
  std::uint8_t ReportNumber = 0;
  float RepModulus = 0;
  float RepOrb = 0;
  std::uint8_t RulershipScheme = 0;
  std::int16_t RepGlyphsOn = 0, RepColorsOn = 0, RepBoldOn = 0, RepHeaderOn = 0;
  bool operator==(const ReportStepSettings&) const = default;
};

inline constexpr int kTaskMaxChartRefs = 15;
inline constexpr std::size_t kTaskHeaderSize = 596;
inline constexpr std::size_t kTaskStepSize = 2413;
inline constexpr std::size_t kTaskChartBlockSize = 292;
inline constexpr std::size_t kTaskSubsidiaryBlockSize = 177;
inline constexpr std::size_t kTaskRequestBlockSize = 794;
inline constexpr std::size_t kTaskReservedSize = 743;

struct TaskStepRecord {
  std::uint8_t StepKind = 0;
  std::uint8_t Destination = 0;
  std::int16_t ChartRefCount = 0;
  std::int16_t ChartRefs[kTaskMaxChartRefs + 1] = {};  // entries 1..15
  std::int16_t ResultChartRef = 0;
  std::string Chart = std::string(kTaskChartBlockSize, '\0');
  std::string Subsidiary = std::string(kTaskSubsidiaryBlockSize, '\0');
  ReportStepSettings ReportSettings;
  std::string Request = std::string(kTaskRequestBlockSize, '\0');
  std::string PageFile;  // 80 characters on disk
  std::uint8_t OptionA = 0;
  std::int16_t OptionB = 0;
  std::uint8_t OptionC = 0;
  TaskDateRule DateRule;
  std::string ChartFile;  // 255 characters on disk
  std::int16_t DateBaseChart = 0;
  std::string Reserved = std::string(kTaskReservedSize, '\0');
};

struct TaskFileHeader {
  std::string Title;        // 80 characters on disk
  std::string Description;  // 255
  std::string FileName;     // 255
  bool Saved = false;
  std::int16_t BaseChartCount = 0;
  std::int16_t StepCount = 0;
};

// The program-wide list: the header and steps 1..StepCount at Steps[1..] (Steps[0] unused).
struct TaskListState {
  TaskFileHeader Header;
  std::vector<TaskStepRecord> Steps = std::vector<TaskStepRecord>(2);
  bool TaskRecording = false;
  bool TaskPaused = false;
  bool TaskReplaying = false;
  TaskStepRecord& Step(int n) { return Steps[static_cast<std::size_t>(n)]; }
};
TaskListState& TaskList();
void ResetTaskList();

// Names and descriptions of the 13 step kinds and the 11 destination names (string table).
struct TaskKindNameTable {
  std::vector<std::string> KindNames, KindDescriptions, DestinationNames;
};
const TaskKindNameTable& TaskKindNames();
void LoadTaskKindNames();

// Empties the list; title and description become "Created " and the date and time.
void ClearTaskList();

// Replaces the list by a task file. A file that cannot be read, or whose counts do not fit its
// length, is refused whole with a message and the list is left as it was (false).
bool LoadTaskFile(const std::string& path);
// Writes the list to a task file (atomically). True: the file is written, Saved is set and
// FileName is the path. False: a message says why, and the list and its Saved flag are unchanged.
bool WriteTaskFile(const std::string& path);
// The bytes of the list as WriteTaskFile writes them.
std::string TaskFileBytes();

// Save or save-as. `choose_file(initial_folder, file_name)` shows the save dialog and returns the
// chosen path, empty when cancelled. True when the list was written.
using TaskFileChooser = std::function<std::string(const std::string& initial_folder, const std::string& file_name)>;
bool SaveTaskFileAs(const TaskFileChooser& choose_file, bool always_ask);

// The task files of the Tasks folder (names without folder) and their titles.
struct TaskFileEntry {
  std::string FileName;
  std::string Title;
};
std::vector<TaskFileEntry> ListTaskFiles();

// The one-line text of step n that the task list editor shows.
std::string BuildTaskListText(int step_number);

// A date rule in its 12 stored bytes (as task files and saved dynamic selections keep it); bytes
// too short read as the default rule.
std::string StoreTaskDateRule(const TaskDateRule& rule);
TaskDateRule LoadTaskDateRule(const std::string& bytes);

// The rule the dynamic selection dialog hands to the report start-date dialog and gets back, and
// the radix chart's date a chart-relative rule is resolved against there.
TaskDateRule& StartRuleExchange();
DateTimeRecord& DynamicRadixDate();

// The nested records of a step as the records of their subsystems.
void SetStepChart(TaskStepRecord& step, const ChartRecord& record);
ChartRecord StepChart(const TaskStepRecord& step);
void SetStepSubsidiary(TaskStepRecord& step, const SubsidiaryRequestRecord& request);
SubsidiaryRequestRecord StepSubsidiary(const TaskStepRecord& step);
void SetStepRequest(TaskStepRecord& step, const DynamicRequestRecord& request);
bool StepRequest(const TaskStepRecord& step, DynamicRequestRecord& request);

}  // namespace hy
