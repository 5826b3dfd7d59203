/*
 * Builds the task list while the user works: each recorder asks NewStep for a fresh step in the
 * shared TaskList(), gets null when nothing is being recorded or the list is full, and otherwise
 * fills in the fields its kind needs. Steps and their chart references are counted from 1, so slot
 * 0 of each array stays outside the loops. During recording the references are chart ids; stopping
 * passes the whole list through RenumberTaskChartRefs, which rewrites them in place.
 */
#include "halcyra/tasks/task_recording.h"

#include <algorithm>
#include <map>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/dynamic/dynamic_report.h"

namespace hy {

void StartTaskRecording() {
  // Cleared before the flags are set, so that the list ends up recording and not paused whatever
  // the clearing does to them.
  ClearTaskList();
  TaskList().TaskRecording = true;
  TaskList().TaskPaused = false;
}

void StopTaskRecording() {
  TaskList().TaskRecording = false;
  TaskList().TaskPaused = false;
  // Stopping twice does no harm to the numbers: base charts already hold the lowest ones and made
  // charts follow, so a second pass gives each value back to itself.
  RenumberTaskChartRefs();
}

void PauseTaskRecording() {
  // Without this test a pause outside a recording would set TaskPaused, and a later resume would
  // then record into a list that was not started.
  if (!TaskList().TaskRecording) return;
  TaskList().TaskRecording = false;
  TaskList().TaskPaused = true;
}

void ResumeTaskRecording() {
  if (!TaskList().TaskPaused) return;
  TaskList().TaskRecording = true;
  TaskList().TaskPaused = false;
}

// Grows the list by one step and leaves it in a known state for the recorder to fill. The new step
// number is also its index in Steps, so step 1 in an empty vector needs two slots.
int RecordTaskStep(int kind) {
  TaskListState& list = TaskList();
  if (!list.TaskRecording) return 0;
  // 32767 is the most a signed 16-bit step count can hold; a full list drops further steps
  // quietly.
  if (list.Header.StepCount >= 32767) return 0;
  const int n = ++list.Header.StepCount;
  if (static_cast<int>(list.Steps.size()) <= n) list.Steps.resize(static_cast<std::size_t>(n) + 1);
  // Taken after the resize, which may move the steps in memory.
  TaskStepRecord& step = list.Step(n);
  // The slot may exist already and hold an earlier step's values.
  step = TaskStepRecord{};
  step.StepKind = static_cast<std::uint8_t>(kind);
  step.DateRule.Kind = 1;
  DateTimeRecord today = GetNowDateTime();
  SetTime(0, 0, 0, today);
  step.DateRule.BaseDate = today;
  list.Header.Saved = false;
  return n;
}

namespace {
template <typename F>
void ForEachStep(F&& f) {
  TaskListState& list = TaskList();
  // The header's count is capped by the slots present; with an empty vector the limit is -1 and
  // the loop does not run.
  const int steps = std::min<int>(list.Header.StepCount, static_cast<int>(list.Steps.size()) - 1);
  for (int n = 1; n <= steps; ++n) f(list.Step(n));
}
// Keeps a stored count that is negative or too large from leading outside ChartRefs.
int UsedRefs(const TaskStepRecord& s) { return std::clamp<int>(s.ChartRefCount, 0, kTaskMaxChartRefs); }
}  // namespace

// Takes in charts made by steps as well as base charts: with bases 1 and 2 and a made chart 3 the
// answer is 3.
int CountTaskBaseCharts() {
  int highest = 0;
  ForEachStep([&](TaskStepRecord& s) {
    for (int k = 1; k <= UsedRefs(s); ++k) highest = std::max<int>(highest, s.ChartRefs[k]);
    if (s.ResultChartRef > 0) highest = std::max<int>(highest, s.ResultChartRef);
  });
  return highest;
}

// Works in three passes, because a new number may equal an old id still waiting to be replaced. If
// a calculation uses charts 40 and 12 and makes 57, and a report then uses 57, the ids 12 and 40
// become 1 and 2, 57 becomes 3, and BaseChartCount is 2.
void RenumberTaskChartRefs() {
  // Every distinct reference, in increasing order, gets the next run number; the ones only used as
  // sources are the base charts and move to the front, keeping their order.
  std::map<int, std::pair<bool, bool>> seen;  // value -> (used as source, made by a step)
  ForEachStep([&](TaskStepRecord& s) {
    for (int k = 1; k <= UsedRefs(s); ++k) seen[s.ChartRefs[k]].first = true;
    if (s.ResultChartRef > 0) seen[s.ResultChartRef].second = true;
  });
  std::vector<int> bases, made;
  for (const auto& [value, use] : seen) {
    // A chart that is both made and used counts as made, since replay can supply it itself.
    if (use.first && !use.second) bases.push_back(value);
    else made.push_back(value);
  }
  std::map<int, int> number;
  int next = 1;
  for (int v : bases) number[v] = next++;
  for (int v : made) number[v] = next++;
  ForEachStep([&](TaskStepRecord& s) {
    // The lookup finds an entry for each reference because this pass applies the same tests as the
    // first one.
    for (int k = 1; k <= UsedRefs(s); ++k) s.ChartRefs[k] = static_cast<std::int16_t>(number[s.ChartRefs[k]]);
    if (s.ResultChartRef > 0) s.ResultChartRef = static_cast<std::int16_t>(number[s.ResultChartRef]);
  });
  TaskList().Header.BaseChartCount = static_cast<std::int16_t>(bases.size());
}

TaskReportSettingsSource& TaskReportSettings() {
  // One instance, created at the first call; handing out a reference lets the program's settings
  // reach RecordReportStep.
  static TaskReportSettingsSource source;
  return source;
}

namespace {
// The pointer holds only until the next step is added, which may move the vector.
TaskStepRecord* NewStep(int kind) {
  const int n = RecordTaskStep(kind);
  return n > 0 ? &TaskList().Step(n) : nullptr;
}
void AddRef(TaskStepRecord& s, int id) {
  // References beyond the limit are dropped, and the step keeps the ones it has.
  if (s.ChartRefCount >= kTaskMaxChartRefs) return;
  s.ChartRefs[++s.ChartRefCount] = static_cast<std::int16_t>(id);
}
}  // namespace

void RecordCastChartStep(const ChartRecord& record, int chart_id) {
  TaskStepRecord* s = NewStep(kTaskCastChart);
  if (!s) return;
  s->ResultChartRef = static_cast<std::int16_t>(chart_id);
  SetStepChart(*s, record);
  // Replaces today's date, which RecordTaskStep put in as the default.
  s->DateRule.BaseDate = record.Details.Moment;
}

void RecordOpenChartStep(const ChartRecord& record, int chart_id, int record_number, const std::string& path,
                         bool zarvex) {
  TaskStepRecord* s = NewStep(kTaskOpenChart);
  if (!s) return;
  // An opened chart is stored as a result, so renumbering counts it among the made charts and not
  // the base charts.
  s->ResultChartRef = static_cast<std::int16_t>(chart_id);
  SetStepChart(*s, record);
  s->ChartFile = path;
  s->OptionB = static_cast<std::int16_t>(record_number);
  s->OptionA = zarvex ? 1 : 0;
}

void RecordSaveChartStep(int chart_id) {
  TaskStepRecord* s = NewStep(kTaskSaveChart);
  if (!s) return;
  AddRef(*s, chart_id);
  // 0 is the editor's "Save to default chart file"; 1 would prompt for a file.
  s->OptionC = 0;
}

void RecordDeleteChartStep(int chart_id) {
  TaskStepRecord* s = NewStep(kTaskDeleteChart);
  if (!s) return;
  AddRef(*s, chart_id);
}

void RecordCalculateStep(const SubsidiaryRequestRecord& request, const int* base_ids, int count, int made_id,
                         bool with_date) {
  TaskStepRecord* s = NewStep(kTaskCalculate);
  if (!s) return;
  for (int k = 0; k < count; ++k) AddRef(*s, base_ids[k]);
  s->ResultChartRef = static_cast<std::int16_t>(made_id);
  SetStepSubsidiary(*s, request);
  // Without a date of its own the step keeps today at midnight.
  if (with_date) s->DateRule.BaseDate = request.Details.Moment;
}

void RecordReportStep(int destination, int report_number, int first_chart_id, int second_chart_id, bool clear_first) {
  TaskStepRecord* s = NewStep(kTaskReport);
  if (!s) return;
  s->Destination = static_cast<std::uint8_t>(destination);
  if (first_chart_id > 0) AddRef(*s, first_chart_id);
  // A missing first chart leaves no gap: the second one then takes slot 1.
  if (second_chart_id > 0) AddRef(*s, second_chart_id);
  const TaskReportSettingsSource& r = TaskReportSettings();
  ReportStepSettings& out = s->ReportSettings;
  out.ReportNumber = static_cast<std::uint8_t>(report_number);
  out.RepModulus = r.RepModulus;
  out.RepOrb = static_cast<float>(r.RepOrb);
  out.RulershipScheme = static_cast<std::uint8_t>(r.RulershipLevel);
  // These switches are stored as -1 for on, unlike the step's own options, which use 1.
  out.RepGlyphsOn = r.GlyphsOn ? -1 : 0;
  out.RepColorsOn = r.ColorsOn ? -1 : 0;
  out.RepBoldOn = r.BoldOn ? -1 : 0;
  out.RepHeaderOn = r.HeaderOn ? -1 : 0;
  if (destination == kDestClipboard) s->OptionA = clear_first ? 1 : 0;
}

void RecordPageStep(int destination, const int* chart_ids, int count, const std::string& page_name,
                    bool outside_pages_folder, bool captions, int wheel_or_dial) {
  TaskStepRecord* s = NewStep(kTaskPage);
  if (!s) return;
  s->Destination = static_cast<std::uint8_t>(destination);
  for (int k = 0; k < std::min(count, kTaskMaxChartRefs); ++k) AddRef(*s, chart_ids[k]);
  s->PageFile = page_name;
  s->OptionA = outside_pages_folder ? 1 : 0;
  s->OptionB = captions ? 1 : 0;
  // OptionC depends on the kind: the drawing choice here, the save option in a save step, and the
  // mark set by MarkLastStepWindowClosed.
  s->OptionC = static_cast<std::uint8_t>(wheel_or_dial);
}

void RecordDynamicStep(int kind, int destination, const DynamicRequestRecord& request, int radix_id, int second_id,
                       const TaskDateRule* rule, bool merge, bool clear_first) {
  TaskStepRecord* s = NewStep(kind);
  if (!s) return;
  s->Destination = static_cast<std::uint8_t>(destination);
  AddRef(*s, radix_id);
  // A chart compared with itself is referenced once.
  if (second_id > 0 && second_id != radix_id) AddRef(*s, second_id);
  SetStepRequest(*s, request);
  // A given rule is taken whole; otherwise the request's start date becomes the base of the fixed
  // rule the step began with.
  if (rule) s->DateRule = *rule;
  else s->DateRule.BaseDate = request.StartDate;
  if (merge) s->OptionB = 1;
  if (destination == kDestClipboard) s->OptionA = clear_first ? 1 : 0;
}

void RecordSelectFileStep(int file_kind, int sub_kind, const std::string& base_name) {
  TaskStepRecord* s = NewStep(kTaskSelectFile);
  if (!s) return;
  // A sub-kind of -7 adds a reference to chart 7. Renumbering changes that reference, while
  // OptionB keeps -7.
  if (sub_kind < 0) AddRef(*s, -sub_kind);
  s->PageFile = base_name;
  s->OptionA = static_cast<std::uint8_t>(file_kind);
  s->OptionB = static_cast<std::int16_t>(sub_kind);
}

void RecordSettingsStep(bool save) { NewStep(save ? kTaskSaveSettings : kTaskRestoreSettings); }

void MarkLastStepWindowClosed(const std::vector<int>& kinds) {
  TaskListState& list = TaskList();
  if (!list.TaskRecording) return;
  const int n = list.Header.StepCount;
  // Guards against an empty list and against a count that runs past the slots present.
  if (n < 1 || n >= static_cast<int>(list.Steps.size())) return;
  TaskStepRecord& step = list.Step(n);
  if (std::find(kinds.begin(), kinds.end(), static_cast<int>(step.StepKind)) != kinds.end()) step.OptionC = 1;
}

}  // namespace hy
