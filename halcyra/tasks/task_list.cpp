/*
 * Keeps the current task list in memory and moves it to and from files of fixed-size records. The
 * list is one shared object that the functions here reach through TaskList(), with steps counted
 * from 1 and entry 0 unused. Loading checks the raw bytes before it touches that object, then
 * fills the header and steps; saving builds all the bytes first and marks the list as saved once
 * they are written. Charts, subsidiary requests and dynamic requests sit inside a step as packed
 * blocks, which the paired Set and Step functions pack and unpack.
 */
#include "halcyra/tasks/task_list.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <algorithm>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/tasks/task_dates.h"
#include "halcyra/tasks/task_recording.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {

namespace {

// Widths in bytes of the stored text fields. Reading and writing share them, so changing one makes
// existing files unreadable.
constexpr std::size_t kTitleWidth = 80;
constexpr std::size_t kDescriptionWidth = 255;
constexpr std::size_t kFileNameWidth = 255;
constexpr std::size_t kPageFileWidth = 80;
constexpr std::size_t kChartFileWidth = 255;
// ChartRefCount follows the one-byte StepKind and Destination, so it can be checked without
// reading the whole step.
constexpr std::size_t kChartRefCountOffset = 2;

// Stored names are cut at their first NUL and trimmed of blanks before use.
std::string CutStoredName(const std::string& text) {
  // With no NUL, find gives npos and substr keeps the whole text.
  return TrimBlanks(text.substr(0, text.find('\0')));
}

// The field order must match ReadDateRule; the same layout also serves StoreTaskDateRule.
void WriteDateRule(RecordWriter& out, const TaskDateRule& rule) {
  out.U8(rule.Kind);
  WriteDateTimeRecord(out, rule.BaseDate);
  out.U8(rule.GoToPeriod);
  out.I16(rule.AdjustCount);
  out.U8(rule.AdjustUnit);
}

void ReadDateRule(RecordReader& in, TaskDateRule& rule) {
  rule.Kind = in.U8();
  ReadDateTimeRecord(in, rule.BaseDate);
  rule.GoToPeriod = in.U8();
  rule.AdjustCount = in.I16();
  rule.AdjustUnit = in.U8();
}

void WriteBlock(RecordWriter& out, const std::string& block, std::size_t size) {
  // A longer block is cut and a shorter one filled with zeros. Steps are located by multiplying
  // kTaskStepSize, so a block of another length would shift everything after it.
  std::string bytes = block.substr(0, size);
  bytes.resize(size, '\0');
  out.Bytes(bytes);
}

// ReadStep takes these fields in the same order and widths. A change here needs the same change
// there and in kTaskStepSize.
void WriteStep(RecordWriter& out, const TaskStepRecord& s) {
  out.U8(s.StepKind);
  out.U8(s.Destination);
  out.I16(s.ChartRefCount);
  // All the reference places are written whatever the count says, which keeps the step size fixed.
  // Entry 0 is not stored.
  for (int k = 1; k <= kTaskMaxChartRefs; ++k) out.I16(s.ChartRefs[k]);
  out.I16(s.ResultChartRef);
  WriteBlock(out, s.Chart, kTaskChartBlockSize);
  WriteBlock(out, s.Subsidiary, kTaskSubsidiaryBlockSize);
  const ReportStepSettings& r = s.ReportSettings;
  out.U8(r.ReportNumber);
  out.Single(r.RepModulus);
  out.Single(r.RepOrb);
  out.U8(r.RulershipScheme);
  out.I16(r.RepGlyphsOn);
  out.I16(r.RepColorsOn);
  out.I16(r.RepBoldOn);
  out.I16(r.RepHeaderOn);
  WriteBlock(out, s.Request, kTaskRequestBlockSize);
  out.FixedText(s.PageFile, kPageFileWidth);
  out.U8(s.OptionA);
  out.I16(s.OptionB);
  out.U8(s.OptionC);
  WriteDateRule(out, s.DateRule);
  out.FixedText(s.ChartFile, kChartFileWidth);
  out.I16(s.DateBaseChart);
  WriteBlock(out, s.Reserved, kTaskReservedSize);
}

void ReadStep(RecordReader& in, TaskStepRecord& s) {
  s.StepKind = in.U8();
  s.Destination = in.U8();
  s.ChartRefCount = in.I16();
  for (int k = 1; k <= kTaskMaxChartRefs; ++k) s.ChartRefs[k] = in.I16();
  s.ResultChartRef = in.I16();
  s.Chart = in.Bytes(kTaskChartBlockSize);
  s.Subsidiary = in.Bytes(kTaskSubsidiaryBlockSize);
  ReportStepSettings& r = s.ReportSettings;
  r.ReportNumber = in.U8();
  r.RepModulus = in.Single();
  r.RepOrb = in.Single();
  r.RulershipScheme = in.U8();
  r.RepGlyphsOn = in.I16();
  r.RepColorsOn = in.I16();
  r.RepBoldOn = in.I16();
  r.RepHeaderOn = in.I16();
  s.Request = in.Bytes(kTaskRequestBlockSize);
  s.PageFile = in.FixedText(kPageFileWidth);
  s.OptionA = in.U8();
  s.OptionB = in.I16();
  s.OptionC = in.U8();
  ReadDateRule(in, s.DateRule);
  s.ChartFile = in.FixedText(kChartFileWidth);
  s.DateBaseChart = in.I16();
  s.Reserved = in.Bytes(kTaskReservedSize);
}

// Why a task file's bytes cannot be taken; empty when they can.
std::string CheckTaskFileBytes(const std::string& bytes) {
  if (bytes.size() < kTaskHeaderSize) return "The file is shorter than a task list header.";
  RecordReader in(bytes);
  // The step count is the last two bytes of the header, so it is read before anything else is
  // taken.
  in.Seek(kTaskHeaderSize - 2);
  const int steps = in.I16();
  // This test must come before the cast to size_t below, where a negative count would become a
  // huge size.
  if (steps < 0) return "The file gives a negative number of steps.";
  const std::size_t whole = kTaskHeaderSize + static_cast<std::size_t>(steps) * kTaskStepSize;
  if (bytes.size() < whole)
    return "The file holds fewer steps than its header names (" + std::to_string(steps) + ").";
  // A task list ends with its last step: more bytes mean a file joined to another or grown past it.
  if (bytes.size() > whole)
    return "The file holds " + std::to_string(bytes.size() - whole) + " bytes after its last step (" +
           std::to_string(steps) + " named).";
  // Every list is written with a title and description (at least blanks); zero bytes through both
  // are a file that was never written, or was overwritten, not an empty list.
  const bool no_text = std::all_of(bytes.begin(), bytes.begin() + kTitleWidth + kDescriptionWidth,
                                    [](char c) { return c == '\0'; });
  if (no_text) return "The file has no title or description: it holds no task list.";
  for (int n = 0; n < steps; ++n) {
    // Here n counts from 0, so the first step starts right after the header; the message adds 1 to
    // match the numbering used elsewhere.
    in.Seek(kTaskHeaderSize + static_cast<std::size_t>(n) * kTaskStepSize + kChartRefCountOffset);
    const int refs = in.I16();
    if (refs < 0 || refs > kTaskMaxChartRefs)
      return "Step " + std::to_string(n + 1) + " names " + std::to_string(refs) + " charts (0 to 15 are allowed).";
  }
  return {};
}

}  // namespace

// The state is created on the first call, and each later call returns the same object, so changes
// through the reference are seen everywhere.
TaskListState& TaskList() {
  static TaskListState state;
  return state;
}

// Leaves a default state, without the title, description and blank step that ClearTaskList sets
// up.
void ResetTaskList() { TaskList() = TaskListState{}; }

namespace {
TaskKindNameTable& KindNameTable() {
  static TaskKindNameTable table;
  return table;
}
}  // namespace

const TaskKindNameTable& TaskKindNames() {
  // The names are loaded on first use; after that this returns the filled table.
  if (KindNameTable().KindNames.empty()) LoadTaskKindNames();
  return KindNameTable();
}

void LoadTaskKindNames() {
  TaskKindNameTable& t = KindNameTable();
  // The table is emptied first, since the loops append and a second load would otherwise double
  // the entries.
  t = {};
  for (int k = 0; k < kTaskStepKindCount; ++k) {
    // The position in the vector is the step kind, so kind 3 takes its name and description from
    // string 219. BuildTaskListText relies on this order.
    t.KindNames.push_back(GetResStringPart(216 + k, 0, 1));
    t.KindDescriptions.push_back(GetResStringPart(216 + k, 0, 2));
  }
  for (int d = 0; d < kTaskDestinationCount; ++d) t.DestinationNames.push_back(GetResString(231 + d, 0));
}

void ClearTaskList() {
  TaskListState& list = TaskList();
  const QLocale locale = QLocale::system();
  const std::string created = "Created " + locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() +
                              " " + locale.toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
  list.Header = {};
  list.Header.Description = created;
  // The title field is narrower than the description, so the same text is cut to what the file can
  // hold.
  list.Header.Title = created.substr(0, kTitleWidth);
  // Two entries make the unused entry 0 and one blank step 1.
  list.Steps.assign(2, TaskStepRecord{});
}

std::string TaskFileBytes() {
  const TaskListState& list = TaskList();
  const TaskFileHeader& h = list.Header;
  RecordWriter out;
  out.FixedText(h.Title, kTitleWidth);
  out.FixedText(h.Description, kDescriptionWidth);
  out.FixedText(h.FileName, kFileNameWidth);
  out.Bool16(h.Saved);
  out.I16(h.BaseChartCount);
  // The count written must equal the number of steps that follow, or CheckTaskFileBytes would
  // refuse the file. With a StepCount of 5 but four entries in Steps, 3 is written, as entry 0 is
  // not a step.
  const int steps = std::clamp<int>(h.StepCount, 0, static_cast<int>(list.Steps.size()) - 1);
  out.I16(static_cast<std::int16_t>(steps));
  for (int n = 1; n <= steps; ++n) WriteStep(out, list.Steps[static_cast<std::size_t>(n)]);
  return out.Take();
}

bool WriteTaskFile(const std::string& path) {
  std::string error;
  // On failure the header is left as it was, so the list keeps its earlier name and Saved flag.
  if (!WriteFileAtomically(path, TaskFileBytes(), &error)) {
    ShowMessage("The task list could not be saved to\r\n" + path + "\r\n\r\n" + error, kMbOk | kMbIconExclamation,
                "Save Task List");
    return false;
  }
  // These change after the bytes were built, so the file holds the earlier name and flag. That
  // does no harm, because LoadTaskFile skips both fields and sets its own.
  TaskList().Header.Saved = true;
  TaskList().Header.FileName = path;
  return true;
}

bool LoadTaskFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage("The task file could not be opened:\r\n" + path, kMbOk | kMbIconExclamation, "Open Task List");
    return false;
  }
  const QByteArray data = file.readAll();
  const std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
  const std::string problem = CheckTaskFileBytes(bytes);
  if (!problem.empty()) {
    ShowMessage("The task file is damaged and was not loaded:\r\n" + path + "\r\n\r\n" + problem,
                kMbOk | kMbIconExclamation, "Open Task List");
    return false;
  }
  // The current list is cleared after the file has opened and passed its checks, so a failed load
  // leaves it untouched.
  ClearTaskList();
  TaskListState& list = TaskList();
  RecordReader in(bytes);
  TaskFileHeader& h = list.Header;
  h.Title = in.FixedText(kTitleWidth);
  h.Description = in.FixedText(kDescriptionWidth);
  in.Skip(kFileNameWidth + 2);  // the file name and Saved flag are those of this load
  h.BaseChartCount = in.I16();
  h.StepCount = in.I16();
  // One more entry than the count keeps the steps at 1 to StepCount. The check above has already
  // ruled out a negative count.
  list.Steps.assign(static_cast<std::size_t>(h.StepCount) + 1, TaskStepRecord{});
  for (int n = 1; n <= h.StepCount; ++n) {
    TaskStepRecord& step = list.Step(n);
    ReadStep(in, step);
    // ResolveTaskDate treats 0 and 1 alike, so loaded rules are brought to the single value 1.
    if (step.DateRule.Kind == 0) step.DateRule.Kind = 1;
  }
  // A file with no steps still gets a blank step 1, as after ClearTaskList, while StepCount stays
  // 0.
  if (list.Steps.size() < 2) list.Steps.resize(2);
  h.FileName = path;
  h.Saved = true;
  RenumberTaskChartRefs();
  return true;
}

// Returns false when the user cancels as well as when writing fails; WriteTaskFile shows a message
// in the second case.
bool SaveTaskFileAs(const TaskFileChooser& choose_file, bool always_ask) {
  TaskFileHeader& h = TaskList().Header;
  h.FileName = CutStoredName(h.FileName);
  std::string file_name = "MyTasks.tsk";
  std::string folder = FolderPath(kFolderTasks);
  if (!h.FileName.empty()) {
    file_name = FileNamePart(h.FileName);
    // The list's own folder is offered while it still exists. Otherwise the Tasks folder stays,
    // together with the list's file name.
    const std::string own_folder = FolderPart(h.FileName);
    // Folders are handed on with their trailing separator, as the Tasks folder is.
    if (!own_folder.empty() && QDir(QString::fromStdString(own_folder)).exists()) folder = JoinPath(own_folder, "/");
  } else {
    // A list without a name has no target, so the chooser is needed whatever the caller asked for.
    always_ask = true;
  }
  std::string target = h.FileName;
  if (always_ask) {
    if (!choose_file) return false;
    target = choose_file(folder, file_name);
    if (target.empty()) return false;
  }
  return WriteTaskFile(target);
}

std::vector<TaskFileEntry> ListTaskFiles() {
  std::vector<TaskFileEntry> files;
  const QDir folder(QString::fromStdString(FolderPath(kFolderTasks)));
  const QStringList names = folder.entryList({"*.tsk", "*.TSK", "*.Tsk"}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    TaskFileEntry entry;
    entry.FileName = name.toStdString();
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::ReadOnly)) {
      // The title is the first field, so reading its width is enough to list a file. A shorter
      // file is read at the length it really has.
      const QByteArray head = file.read(static_cast<qint64>(kTitleWidth));
      RecordReader in(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
      entry.Title = CutStoredName(in.FixedText(static_cast<std::size_t>(head.size()), true));
    }
    // A file that cannot be opened is still listed, with an empty title.
    files.push_back(std::move(entry));
  }
  return files;
}

// Joins the step's name, destination, details by kind and chart numbers with semicolons. The step
// is not const here, because some cases store the trimmed file name back into it.
std::string BuildTaskListText(int step_number) {
  TaskListState& list = TaskList();
  // The limit is the size of Steps, not StepCount, so a blank step 1 in an empty list can still be
  // described.
  if (step_number < 1 || step_number >= static_cast<int>(list.Steps.size())) return {};
  TaskStepRecord& s = list.Step(step_number);
  const TaskKindNameTable& names = TaskKindNames();
  std::string text;
  // StepKind is not checked when a file is loaded, so an unknown kind must be kept from indexing
  // past the table; its name is then left out.
  if (s.StepKind < names.KindNames.size()) text = TrimBlanks(QString::fromStdString(names.KindNames[s.StepKind]).toUpper().toStdString());
  if (s.Destination != 0 && s.Destination < names.DestinationNames.size())
    text += "; " + names.DestinationNames[s.Destination];
  switch (s.StepKind) {
    case kTaskDynamicReport:
    case kTaskTimemap:
    case kTaskGraphicEphemeris: {
      DynamicRequestRecord request;
      // When the stored block cannot be read as a request, the line goes without the settings
      // text.
      if (StepRequest(s, request)) text += "; " + TrimBlanks(request.SettingsDesc);
      break;
    }
    case kTaskCalculate: {
      const SubsidiaryRequestRecord request = StepSubsidiary(s);
      text += "; " + ChartTypeDescription("", request.ChartType, request.Method, 0);
      break;
    }
    case kTaskPage:
      s.PageFile = TrimNull(s.PageFile);
      text += "; " + s.PageFile + ".pag";
      break;
    case kTaskReport:
      text += "; " + ReportName(s.ReportSettings.ReportNumber);
      break;
    case kTaskSelectFile: {
      std::string description, extension;
      GetFileTypeInfo(s.OptionA, s.OptionB, description, extension);
      s.PageFile = TrimNull(s.PageFile);
      text += "; " + description + ": " + s.PageFile + extension;
      break;
    }
    case kTaskOpenChart:
      s.ChartFile = TrimBlanks(s.ChartFile);
      text += "; " + GetResString(275, 0) + StripExtension(FileNamePart(s.ChartFile)) + "; " + GetResString(276, 0) +
              std::to_string(s.OptionB);
      break;
    case kTaskCastChart: {
      const ChartRecord chart = StepChart(s);
      const DateTimeRecord when = ResolveTaskDate(s.DateRule, GetNowDateTime());
      text += "; " + TrimBlanks(chart.Details.Name) + "; " + DateText(when, 0);
      break;
    }
    default:
      break;
  }
  if (s.ChartRefCount > 0) {
    text += "; " + GetResString(277, 0);
    // The count is limited to the size of the reference array, since a step set in memory has not
    // passed the check made on files.
    for (int k = 1; k <= std::min<int>(s.ChartRefCount, kTaskMaxChartRefs); ++k) text += " " + std::to_string(s.ChartRefs[k]);
  }
  if (s.ResultChartRef > 0) text += "; " + GetResString(278, 0) + std::to_string(s.ResultChartRef);
  return text;
}

void SetStepChart(TaskStepRecord& step, const ChartRecord& record) {
  RecordWriter out;
  WriteChartRecord(out, record);
  step.Chart = out.Take();
  // Fills the packed record with zeros to the block size; a longer one would lose its end.
  // StepChart reads the fields from the front, so the filling does not matter to it.
  step.Chart.resize(kTaskChartBlockSize, '\0');
}

ChartRecord StepChart(const TaskStepRecord& step) {
  ChartRecord record;
  RecordReader in(step.Chart);
  ReadChartRecord(in, record);
  return record;
}

// The stored form of a subsidiary request: type and method bytes, the moment and place, the
// method's value and parameters (7 bytes), its rate (8), then 45 bytes kept for what the method
// may need later.
void SetStepSubsidiary(TaskStepRecord& step, const SubsidiaryRequestRecord& r) {
  RecordWriter out;
  out.U8(r.ChartType);
  out.U8(r.Method);
  WriteChartDetails(out, r.Details);
  out.I16(r.TypeValue);
  out.U8(r.TypeParam1);
  out.U8(r.TypeParam2);
  out.U8(r.TypeParam3);
  out.U8(r.Options);
  out.U8(r.Harmonic);
  out.Double(r.Rate);
  step.Subsidiary = out.Take();
  // The zeros added here are the 45 spare bytes, which StepSubsidiary leaves unread.
  step.Subsidiary.resize(kTaskSubsidiaryBlockSize, '\0');
}

// Must read in the order SetStepSubsidiary writes; swapping two of the one-byte fields would still
// load but give wrong values.
SubsidiaryRequestRecord StepSubsidiary(const TaskStepRecord& step) {
  SubsidiaryRequestRecord r;
  RecordReader in(step.Subsidiary);
  r.ChartType = in.U8();
  r.Method = in.U8();
  ReadChartDetails(in, r.Details);
  r.TypeValue = in.I16();
  r.TypeParam1 = in.U8();
  r.TypeParam2 = in.U8();
  r.TypeParam3 = in.U8();
  r.Options = in.U8();
  r.Harmonic = in.U8();
  r.Rate = in.Double();
  return r;
}

// The result is the bare rule with no filling, unlike the step blocks.
std::string StoreTaskDateRule(const TaskDateRule& rule) {
  RecordWriter out;
  WriteDateRule(out, rule);
  return out.Take();
}

TaskDateRule LoadTaskDateRule(const std::string& bytes) {
  TaskDateRule rule;
  // Too few bytes give a default rule instead of a partly read one; bytes beyond the rule are
  // ignored.
  if (bytes.size() < 12) return rule;
  RecordReader in(bytes);
  ReadDateRule(in, rule);
  return rule;
}

// One rule shared by all callers. It keeps its last value until someone writes through the
// reference.
TaskDateRule& StartRuleExchange() {
  static TaskDateRule rule;
  return rule;
}

// A single shared date, held in the same way as the rule above.
DateTimeRecord& DynamicRadixDate() {
  static DateTimeRecord date;
  return date;
}

void SetStepRequest(TaskStepRecord& step, const DynamicRequestRecord& request) {
  const std::vector<std::uint8_t> bytes = StoreDynamicRequest(request);
  step.Request.assign(bytes.begin(), bytes.end());
  // The request is brought to the fixed block size, so LoadDynamicRequest later receives it with
  // any zero filling still at the end.
  step.Request.resize(kTaskRequestBlockSize, '\0');
}

// Returns whether the block could be read, so the request should be used only after true.
bool StepRequest(const TaskStepRecord& step, DynamicRequestRecord& request) {
  const std::vector<std::uint8_t> bytes(step.Request.begin(), step.Request.end());
  return LoadDynamicRequest(bytes, request);
}

}  // namespace hy
