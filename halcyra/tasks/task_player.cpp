/*
 * Replays a recorded task list over charts by turning each recorded step into the matching program
 * call. RunTaskList checks the whole list, cuts the selected charts into groups and hands each
 * group to RunTask, which fills the run's chart table and passes the steps in order to RunStep.
 * Steps share data through that table: a step that makes a chart stores its id under its result
 * reference, and later steps look it up by number. Work that needs a window goes through the
 * installed services, which must be set beforehand; an absent one is skipped. Only the calculate
 * and open steps can end a run by returning false.
 */
#include "halcyra/tasks/task_player.h"

#include <algorithm>
#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/dynamic_setups.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/tasks/task_dates.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/userfiles/user_file_commands.h"

namespace hy {

namespace {

constexpr const char* kTitle = "Halcyra";

// The picture file name a run offers again to each save dialog.
std::string& RunPictureName() {
  // One string outlives the steps and is passed by reference to the page and graphic ephemeris
  // services, so a name written by one step is there for the next. RunTaskList clears it once,
  // before the first group.
  static std::string name;
  return name;
}

// Keeps loops over ChartRefs in bounds whatever the record holds: with a maximum of 15, a count of
// 20 becomes 15 and a count of -1 becomes 0, so the loop body is not entered.
int RefCount(const TaskStepRecord& s) { return std::clamp<int>(s.ChartRefCount, 0, kTaskMaxChartRefs); }

// Entry 0 is unused, so reference 0 and out-of-range references both give 0, the same answer as a
// reference not yet filled in.
int RunChart(int reference) {
  const std::vector<int>& run = RunChartList();
  return reference >= 1 && reference < static_cast<int>(run.size()) ? run[static_cast<std::size_t>(reference)] : 0;
}

// A result reference of 0 stores nothing: the chart is still made, but no later step of the run
// can name it.
void SetRunChart(int reference, int chart_id) {
  if (reference >= 1 && reference <= kTaskMaxChartRefs) RunChartList()[static_cast<std::size_t>(reference)] = chart_id;
}

// The slot of chart reference r of the run, 0 when it names no chart of the table.
int RunSlot(int reference) {
  const int id = RunChart(reference);
  if (id <= 0) return 0;
  const int slot = GetChartSlot(id);
  // The id is compared again with the table entry, so a chart that has since left the table gives
  // 0 rather than whatever chart the slot now holds.
  return IsValidSlot(slot) && ChartTable(slot).ChartId == id ? slot : 0;
}

// ---- Chart steps ---------------------------------------------------------------------------------

bool RunCalculate(const TaskStepRecord& step, const DateTimeRecord& reference_date) {
  // This is a reference to the shared request, not a copy. The place, zone and moment set below
  // stay in it for CalcSubsidiaryChart, which is passed only the base slot.
  SubsidiaryRequestRecord& request = SubsidiaryRequest();
  request = StepSubsidiary(step);
  std::string reason;
  if (!CheckSubsidiaryRequest(request, reason)) {
    ShowMessage(reason, kMbIconExclamation, kTitle);
    return false;
  }
  // Reference 1 must name a chart still in the table, even for a composite; otherwise the run ends
  // here, since later steps may depend on the result.
  const int base_slot = RunSlot(step.ChartRefs[1]);
  if (base_slot == 0) return false;
  const ChartDetails& base = ChartTable(base_slot).Record.Details;
  if (request.TypeValue == 0) {
    request.Details.SetPlace(base.GetPlace());
    request.Details.Zone = base.Zone;
  } else {
    request.Details.SetPlace(DriverOptions().DefaultPlace);
    request.Details.Zone = DefaultPlaceZone();
  }
  // Success is judged by the chart counter: if the last id was 41 and is still 41 after the
  // calculation, no chart was made and the run ends; if it is 42, that id becomes the step's
  // result.
  const int before = LastChartId();
  if (request.ChartType == 5) {
    std::vector<int> ids;
    // References without a chart are skipped rather than passed on as 0, so three references with
    // one unset still make a composite of two. Fewer than two charts end the run.
    for (int k = 1; k <= RefCount(step); ++k) {
      if (RunChart(step.ChartRefs[k]) > 0) ids.push_back(RunChart(step.ChartRefs[k]));
    }
    if (ids.size() < 2) return false;
    std::string title1, title2;
    CombinedChartTitles(ids.data(), static_cast<int>(ids.size()), title1, title2);
    CalcCompositeChart(ids.data(), static_cast<int>(ids.size()), title1, title2, 0);
  } else {
    std::string message;
    if (!CheckSubsidiaryBase(base_slot, request.ChartType, request.Method, message)) {
      ShowMessage(message, kMbIconExclamation, kTitle);
      return false;
    }
    request.Details.Moment = ResolveTaskDate(step.DateRule, reference_date, reference_date);
    CalcSubsidiaryChart(base_slot, 0);
  }
  if (LastChartId() <= before) return false;
  SetRunChart(step.ResultChartRef, LastChartId());
  return true;
}

// Works on a copy of the step's chart, casts it at the resolved date, then writes the copy back
// with the recorded date and name. A cast that yields no chart leaves the result reference as it
// was, and the run goes on.
bool RunCastChart(TaskStepRecord& step, const DateTimeRecord& reference_date) {
  ChartRecord record = StepChart(step);
  // Date and name are kept because both are overwritten for the cast. If the dated title were
  // written back, the next replay would build its title on a name that already carries a date.
  const DateTimeRecord kept_date = record.Details.Moment;
  const std::string kept_name = TrimBlanks(record.Details.Name);
  record.Details.Moment = ResolveTaskDate(step.DateRule, reference_date, reference_date);
  record.Details.Name = EventChartTitle(kept_name, DateText(record.Details.Moment, 0));
  if (step.DateRule.Kind == 2) {
    // The present moment at the default place.
    record.Details.SetPlace(DriverOptions().DefaultPlace);
    record.Details.Zone = DefaultPlaceZone();
    // Converts the computer's clock time to the default place's zone. If the two offsets differ by
    // 2 hours, the moment moves by -2/24 of a day, two hours earlier; the tolerance ignores
    // rounding noise.
    const double difference = record.Details.Zone.ZoneHours - GetLocalZoneOffset();
    if (std::fabs(difference) > 1e-6) record.Details.Moment = AddDaysToDateTime(reference_date, -difference / 24.0);
  }
  record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  // Must follow the line above, because the default house system is chosen from the zodiac just
  // set.
  record.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(record.Zodiac));
  record.SVP = static_cast<float>(CalcOptions().UserSVP);
  const int before = LastChartId();
  const int slot = CastChart(record, "");
  // The step keeps its recorded date and name; place, zone and zodiac stay as set.
  record.Details.Moment = kept_date;
  record.Details.Name = kept_name;
  SetStepChart(step, record);
  if (slot == 0 || LastChartId() <= before) return true;
  SetRunChart(step.ResultChartRef, LastChartId());
  return true;
}

// Reads one chart from the step's file and calculates it into the table. A failed read ends the
// run; a read that adds no new chart lets it continue with the result reference unchanged.
bool RunOpenChart(TaskStepRecord& step) {
  ChartDatabase().IsZarvexFile = step.OptionA == 1;
  step.ChartFile = TrimBlanks(step.ChartFile);
  ChartRecord record;
  std::string comments;
  EventList events;
  // Starts as a failure, so a read that never sets the status is treated as failed.
  int status = -1;
  ReadChartFromFile(step.ChartFile, step.OptionB, record, comments, events, status);
  if (status == -1) return false;
  StoringNewChart() = false;
  const int before = LastChartId();
  CalcChartFromDetails(record, comments, events, step.ChartFile, step.OptionB, 0);
  if (LastChartId() > before) SetRunChart(step.ResultChartRef, LastChartId());
  return true;
}

void RunSaveChart(const TaskStepRecord& step) {
  for (int j = 1; j <= RefCount(step); ++j) {
    const int slot = RunSlot(step.ChartRefs[j]);
    if (slot == 0) continue;
    // SaveChartToFile takes no chart argument, so the chart to save is made current first. The
    // last chart saved remains current after the step.
    CurrentChart() = slot;
    SaveChartToFile(step.OptionC != 0, false);
  }
}

void RunDeleteChart(const TaskStepRecord& step) {
  for (int j = 1; j <= RefCount(step); ++j) {
    const int id = RunChart(step.ChartRefs[j]);
    // The row is looked up afresh for each chart, since removing one can shift the rows of those
    // after it. The run's table keeps the removed id; RunSlot checks for that when a later step
    // uses it.
    const int row = id > 0 ? ChartListRowOf(id) : 0;
    if (row > 0) RemoveChartFromList(row);
  }
  if (TaskPlayer().refresh_main_window) TaskPlayer().refresh_main_window();
}

// ---- Page and report steps ----------------------------------------------------------------------

void RunPage(TaskStepRecord& step) {
  step.PageFile = TrimNull(step.PageFile);
  TaskPageOrder order;
  order.page_path = (step.OptionA == 1 ? FolderPath(kFolderProgram) : FolderPath(kFolderPages)) + step.PageFile + ".pag";
  // Unset references are passed on as 0 instead of being dropped, so every later chart keeps its
  // position on the page.
  for (int j = 1; j <= RefCount(step); ++j) order.chart_ids.push_back(RunChart(step.ChartRefs[j]));
  order.destination = step.Destination;
  order.captions = step.OptionB == 1;
  order.wheel_or_dial = step.OptionC;
  // Written to the main settings too, so the caption choice stays in force after the step.
  MainSettings().MFCaptions = order.captions;
  if (TaskPlayer().draw_page) TaskPlayer().draw_page(order, RunPictureName());
}

// Puts the step's recorded options into the shared settings and style switches, runs the report,
// then hands it to the output service. A missing first chart or a failed report skips the output
// without ending the run.
void RunReportStep(const TaskStepRecord& step) {
  const int first = RunSlot(step.ChartRefs[1]);
  if (first == 0) return;
  CurrentChart() = first;
  if (step.ChartRefCount == 2) Reports().SecondChart = RunSlot(step.ChartRefs[2]);
  const ReportStepSettings& r = step.ReportSettings;
  MainSettingsRecord& m = MainSettings();
  m.RepModulus = r.RepModulus;
  m.RepOrb = r.RepOrb;
  // The level is at least 1: a recorded 0 becomes 1, while 3 stays 3.
  m.RulershipLevel = std::max<int>(1, r.RulershipScheme);
  ReportStyle& style = ReportStyleSwitches();
  style.GlyphsOn = r.RepGlyphsOn != 0;
  style.ColorsOn = r.RepColorsOn != 0;
  style.BoldOn = r.RepBoldOn != 0;
  style.HeaderOn = r.RepHeaderOn != 0;
  m.RepGlyphsOn = style.GlyphsOn;
  m.RepHeaderOn = style.HeaderOn;
  bool failed = false;
  RunReport(r.ReportNumber, failed);
  if (failed) return;
  TaskReportOrder order;
  order.report_number = r.ReportNumber;
  order.destination = step.Destination;
  order.clear_clipboard = step.OptionA == 1;
  order.hide_after = step.OptionC == 1;
  if (TaskPlayer().report_output) TaskPlayer().report_output(order);
}

void RunDynamicStep(const TaskStepRecord& step, const DateTimeRecord& reference_date) {
  DynamicRequestRecord request;
  if (!StepRequest(step, request)) return;
  // The step's own rule gives the start, never a rule chosen for another report.
  request.StartDate = ResolveTaskDate(step.DateRule, reference_date, reference_date);
  // Request 0 belongs to the dynamic report and request 1 to the graphic ephemeris, so replaying
  // one kind leaves the other's request untouched.
  DynamicRequest(0) = request;
  ApplyDynamicSettingsRecord(request);
  const int radix_id = RunChart(step.ChartRefs[1]);
  const int second_id = step.ChartRefCount == 2 ? RunChart(step.ChartRefs[2]) : 0;
  if (TaskPlayer().dynamic_output) {
    TaskPlayer().dynamic_output(step.StepKind, step.Destination, radix_id, second_id, step.OptionB == 1,
                                step.OptionA == 1, step.OptionC != 0);
  }
}

// The graphic ephemeris of the step's request, started on the step's own date rule.
void RunGraphicEphemerisStep(const TaskStepRecord& step, const DateTimeRecord& reference_date) {
  DynamicRequestRecord request;
  if (!StepRequest(step, request)) return;
  request.StartDate = ResolveTaskDate(step.DateRule, reference_date, reference_date);
  DynamicRequest(1) = request;
  ApplyDynamicSettingsRecord(request);
  const int radix_id = RunChart(step.ChartRefs[1]);
  if (radix_id <= 0) return;
  // With a single reference, or a second one that names no chart, the radix chart also supplies
  // the positions: a run holding just chart 42 passes 42 twice.
  const int pos_id = step.ChartRefCount >= 2 ? RunChart(step.ChartRefs[2]) : radix_id;
  if (TaskPlayer().graphic_ephemeris_output)
    TaskPlayer().graphic_ephemeris_output(step.Destination, radix_id, pos_id > 0 ? pos_id : radix_id,
                                          step.OptionC != 0, RunPictureName());
}

// ---- Settings steps -----------------------------------------------------------------------------

void RunSelectFile(TaskStepRecord& step) {
  const int kind = step.OptionA;
  int sub_kind = step.OptionB;
  // A negative sub-kind stands for a chart of the run and is replaced by that chart's negated id,
  // so chart 42 gives -42. With no such chart the step selects nothing.
  if (sub_kind < 0) {
    const int id = RunChart(step.ChartRefs[1]);
    if (id <= 0) return;
    sub_kind = -id;
  }
  // Names written by older versions end at a NUL, with leftovers of a longer name after it.
  step.PageFile = TrimNull(step.PageFile);
  std::string description, extension;
  // The step holds a bare name; the extension comes from the kind and sub-kind, so the sub-kind
  // must be settled first.
  GetFileTypeInfo(kind, sub_kind, description, extension);
  ApplyChosenUserFile(kind, sub_kind, FileKindFolder(kind), step.PageFile + extension);
  // The windows show the files now in force.
  if (TaskPlayer().selections_changed) {
    TaskPlayer().selections_changed(kind, FileKindFolder(kind) + step.PageFile + extension);
  }
}

// The reference date of a step: now, or for a rule relative to a chart the date of that chart.
DateTimeRecord StepReferenceDate(TaskStepRecord& step) {
  DateTimeRecord reference = GetNowDateTime();
  // Rule kind 0 is turned into 1 in the step itself, so the code that resolves the date later sees
  // the changed kind.
  if (step.DateRule.Kind == 0) step.DateRule.Kind = 1;
  if (step.DateRule.Kind == 3 && step.DateBaseChart > 0) {
    const int slot = RunSlot(step.DateBaseChart);
    // If the base chart is no longer in the table, the reference stays at the present moment.
    if (slot) reference = ChartTable(slot).Record.Details.Moment;
  }
  return reference;
}

// Runs one step; false ends the run.
bool RunStep(TaskStepRecord& step) {
  const DateTimeRecord reference = StepReferenceDate(step);
  switch (step.StepKind) {
    case kTaskCalculate: return RunCalculate(step, reference);
    case kTaskCastChart: return RunCastChart(step, reference);
    case kTaskOpenChart: return RunOpenChart(step);
    case kTaskSaveChart: RunSaveChart(step); return true;
    case kTaskDeleteChart: RunDeleteChart(step); return true;
    case kTaskPage: RunPage(step); return true;
    case kTaskReport: RunReportStep(step); return true;
    case kTaskDynamicReport:
    case kTaskTimemap: RunDynamicStep(step, reference); return true;
    case kTaskGraphicEphemeris: RunGraphicEphemerisStep(step, reference); return true;
    case kTaskSelectFile: RunSelectFile(step); return true;
    case kTaskSaveSettings: WriteSettings(); return true;
    case kTaskRestoreSettings: {
      // Taken before ReadSettings, which may replace it, so ApplySettingsFileChoices is told which
      // points file was in force until now.
      const std::string user_points = PointSelections().UDPFileName;
      ReadSettings();
      // The files the settings name are put in force again (colours, designs, user points, ...),
      // not only their names.
      ApplySettingsFileChoices(user_points);
      if (TaskPlayer().settings_reread) TaskPlayer().settings_reread();
      return true;
    }
    // An unknown step kind does nothing and the run continues.
    default: return true;
  }
}

}  // namespace

// Replaces the whole set, so services left empty in the argument are removed; passing an empty set
// uninstalls them all.
void SetTaskPlayerServices(TaskPlayerServices services) { TaskPlayer() = std::move(services); }
TaskPlayerServices& TaskPlayer() {
  static TaskPlayerServices services;
  return services;
}

std::vector<int>& RunChartList() {
  // One entry more than the maximum, so references count from 1 and index directly; entry 0 stays
  // unused.
  static std::vector<int> list(kTaskMaxChartRefs + 1, 0);
  return list;
}

bool CheckTaskListForReplay(std::string& reason) {
  TaskListState& list = TaskList();
  const int base = list.Header.BaseChartCount;
  if (base < 0 || base > kTaskMaxChartRefs) {
    reason = "The task list asks for " + std::to_string(base) + " base charts; at most " +
             std::to_string(kTaskMaxChartRefs) + " can be used.";
    return false;
  }
  // Steps also has an unused entry 0, hence the minus 1. A header claiming 5 steps over a vector
  // of 4 entries gives 3, so a wrong count cannot lead past the end. RunTask uses the same limit.
  const int steps = std::min<int>(list.Header.StepCount, static_cast<int>(list.Steps.size()) - 1);
  // Zero is accepted because it means that no chart is named.
  auto in_run = [](int r) { return r >= 0 && r <= kTaskMaxChartRefs; };
  for (int n = 1; n <= steps; ++n) {
    const TaskStepRecord& s = list.Step(n);
    const std::string where = "Task " + std::to_string(n) + ": ";
    bool refs_ok = s.ChartRefCount >= 0 && s.ChartRefCount <= kTaskMaxChartRefs && in_run(s.ResultChartRef) &&
                   in_run(s.DateBaseChart);
    // Runs only once the count itself has passed, so ChartRefs is not read past its range; it
    // stops at the first bad reference.
    for (int k = 1; refs_ok && k <= s.ChartRefCount; ++k) refs_ok = in_run(s.ChartRefs[k]);
    if (!refs_ok) {
      reason = where + "a chart reference lies beyond the " + std::to_string(kTaskMaxChartRefs) + " charts of a run.";
      return false;
    }
    if (s.StepKind == kTaskPage && !IsPlainFileName(TrimNull(s.PageFile))) {
      reason = where + "the page file \"" + TrimNull(s.PageFile) + "\" is not a plain file name.";
      return false;
    }
    // A file to select must lie in its kind's folder: any other name would be passed over
    // silently, and the steps after it would run with the wrong files.
    if (s.StepKind == kTaskSelectFile && !IsPlainFileName(TrimNull(s.PageFile))) {
      reason = where + "the file to select \"" + TrimNull(s.PageFile) + "\" is not a plain file name.";
      return false;
    }
  }
  return true;
}

bool RunTask(const std::vector<int>& base_ids) {
  TaskListState& list = TaskList();
  std::vector<int>& run = RunChartList();
  // Clears the results of the previous group, so a step cannot pick up a chart made there.
  std::fill(run.begin(), run.end(), 0);
  // Stops at the shorter of the two: 3 base charts with ids {0, 4, 5} fill references 1 and 2 and
  // leave reference 3 at 0.
  for (int k = 1; k <= list.Header.BaseChartCount && k < static_cast<int>(base_ids.size()); ++k) {
    run[static_cast<std::size_t>(k)] = base_ids[static_cast<std::size_t>(k)];
  }
  const int steps = std::min<int>(list.Header.StepCount, static_cast<int>(list.Steps.size()) - 1);
  TaskPlayerServices& services = TaskPlayer();
  for (int n = 1; n <= steps; ++n) {
    // A refusal from the progress service becomes the shared cancel flag, which RunTaskList also
    // reads to stop the remaining groups. The flag is tested before each step, so a step already
    // running is completed.
    if (services.progress && !services.progress(n, steps, BuildTaskListText(n))) CancelRequested() = true;
    if (CancelRequested()) return false;
    try {
      if (!RunStep(list.Step(n))) return false;
    } catch (const std::exception&) {
      // A step that fails inside is passed over; the next one runs.
    }
  }
  return true;
}

void RunTaskList() {
  TaskListState& list = TaskList();
  if (list.Header.StepCount < 1) {
    ShowMessage("Nothing recorded", kMbOk, kTitle);
    return;
  }
  std::string reason;
  if (!CheckTaskListForReplay(reason)) {
    ShowMessage(reason + "\n\nThe task list was not run.", kMbIconExclamation, kTitle);
    return;
  }
  TaskPlayerServices& services = TaskPlayer();
  std::vector<int> collected;
  if (services.selected_chart_ids) collected = services.selected_chart_ids();
  // The cap applies to the whole selection, not to each group: 20 selected charts with one base
  // chart make 15 runs.
  if (collected.size() > static_cast<std::size_t>(kTaskMaxChartRefs)) collected.resize(kTaskMaxChartRefs);
  const int n = static_cast<int>(collected.size());
  const int base = list.Header.BaseChartCount;
  CancelRequested() = false;
  RunPictureName().clear();
  int used = 0, runs = 0;
  // With 5 charts and a base count of 2, the groups are 1-2 and 3-4; then 5 - 4 = 1 is less than 2
  // and the fifth chart is left out.
  while (n - used >= base) {
    std::vector<int> ids(1, 0);
    // Entry 0 is padding, as RunTask expects. With a base count of 0 the ids are gathered, but
    // RunTask copies none of them.
    for (int k = 1; used + k <= n && (base == 0 || k <= base); ++k) {
      ids.push_back(collected[static_cast<std::size_t>(used + k - 1)]);
    }
    list.TaskReplaying = true;
    // A step that ends the run skips the rest of this group only; Cancel ends every group.
    RunTask(ids);
    list.TaskReplaying = false;
    ++runs;
    used += base;
    // With no base charts, used never grows, so the loop would not end without this break.
    if (base == 0 || CancelRequested()) break;
  }
  // No run means fewer charts were selected than one group needs. Up to 12 charts can be asked
  // for; 13 or more are refused with a message.
  if (runs == 0) {
    if (base >= 13) {
      ShowMessage("Insufficient selected charts", kMbOk, kTitle);
    } else if (services.ask_base_charts) {
      list.Header.Title = TrimBlanks(list.Header.Title);
      list.TaskReplaying = true;
      services.ask_base_charts("TaskList: " + list.Header.Title, base, [](const std::vector<int>& chosen) {
        // The chosen ids start at index 0, so a leading 0 shifts them: {4, 5, 6} becomes {0, 4, 5,
        // 6}.
        std::vector<int> ids(1, 0);
        ids.insert(ids.end(), chosen.begin(), chosen.end());
        RunTask(ids);
      });
      list.TaskReplaying = false;
    }
  }
  // Reached after refused and cancelled runs too, so the progress window is closed in those cases
  // as well.
  if (services.progress_done) services.progress_done();
  if (services.refresh_main_window) services.refresh_main_window();
}

bool StartupTaskListNamed() { return !ReadIniString("Assistant", "AutoFile", "").empty(); }

void RunStartupTaskFiles() {
  std::string autofile = ReadIniString("Assistant", "AutoFile", "");
  if (!autofile.empty()) {
    if (FolderPart(autofile).empty()) autofile = FolderPath(kFolderTasks) + autofile;
    // The file is loaded only if it exists, and the list runs only if loading succeeds.
    if (FileExists(autofile) && LoadTaskFile(autofile)) RunTaskList();
  }
  const std::string last = ReadIniString("Assistant", "LastFile", "");
  // Loaded after the replay has finished and not run, so it cannot disturb the start-up list while
  // that is playing.
  if (!last.empty() && FileExists(last)) LoadTaskFile(last);
}

}  // namespace hy
