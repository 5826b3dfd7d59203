/*
 * Edits the live task list in place, so a change is in TaskList() at once and not first at OK. A
 * snapshot taken at opening makes Cancel possible: its copy of header and steps restores the list,
 * and its file bytes tell whether anything changed. Selecting a row runs ShowStep, which loads
 * that step into the controls and points the date box at its rule; the handlers then write back to
 * current_step_. A current_step_ of 0 means that no step is shown, and the handlers do nothing.
 */
#include "halcyra/tasks/ui/task_list_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/tasks/task_dates.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_date_rule_box.h"

namespace hy {

namespace {

// Decides for which kinds the date box is attached to the step's rule; for the others it is
// disabled.
bool HasDate(int kind) {
  return kind == kTaskCalculate || kind == kTaskDynamicReport || kind == kTaskTimemap ||
         kind == kTaskGraphicEphemeris || kind == kTaskCastChart;
}
// These kinds hold a dynamic request with a length and a unit, and each of them also has a date.
bool HasPeriod(int kind) {
  return kind == kTaskDynamicReport || kind == kTaskTimemap || kind == kTaskGraphicEphemeris;
}

}  // namespace

// Reads as much of the text as forms a number: "12abc" gives 12, 2.5 gives 2 and 3.5 gives 4. Text
// without a number, and values that are not finite, give 0.
std::int16_t TypedNumber16(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);  // half to even in the default rounding mode
  // Limited before the cast, so that 40000 becomes 32767 and does not wrap to a negative number.
  return static_cast<std::int16_t>(std::clamp<double>(rounded, std::numeric_limits<std::int16_t>::min(),
                                                      std::numeric_limits<std::int16_t>::max()));
}

TaskListEditor::TaskListEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTasks");
  setWindowTitle("Task List");
  setProperty("tag", 1);
  LoadTaskKindNames();
  auto* layout = new QGridLayout(this);

  auto* title_label = new QLabel("Title", this);
  title_label->setObjectName("Label1");
  title_label->setProperty("tag", 2);
  layout->addWidget(title_label, 0, 0);
  title_ = new QLineEdit(this);
  title_->setObjectName("txtTitle");
  title_->setMaxLength(80);
  layout->addWidget(title_, 0, 1, 1, 2);
  base_charts_ = new QLabel(this);
  base_charts_->setObjectName("lblBaseCharts");
  layout->addWidget(base_charts_, 0, 3);
  auto* description_label = new QLabel("Description", this);
  description_label->setObjectName("Label2");
  description_label->setProperty("tag", 4);
  layout->addWidget(description_label, 1, 0, Qt::AlignTop);
  description_ = new QPlainTextEdit(this);
  description_->setObjectName("txtDesc");
  description_->setFixedHeight(56);
  layout->addWidget(description_, 1, 1, 1, 3);

  auto* tasks = new QGroupBox("Tasks", this);
  tasks->setObjectName("Frame1");
  tasks->setProperty("tag", 5);
  auto* tasks_layout = new QVBoxLayout(tasks);
  steps_ = new QListWidget(tasks);
  steps_->setObjectName("lstSubTasks");
  tasks_layout->addWidget(steps_);
  delete_ = new QPushButton("&Delete", tasks);
  delete_->setObjectName("btnDelete");
  tasks_layout->addWidget(delete_, 0, Qt::AlignRight);
  layout->addWidget(tasks, 2, 0, 2, 2);

  TaskDateRuleBoxOptions date_options;
  date_options.title = "Date && Time Options";
  date_options.option_captions[0] = "Use specifed date and time";
  date_options.option_captions[1] = "Use current date and time as base";
  date_options.option_captions[2] = "Use chart date and time as base";
  date_options.with_time = true;
  date_options.with_base_chart = true;
  date_box_ = new TaskDateRuleBox(date_options, this);
  // A chart-relative rule shows the date it gives for a chart dated at the rule's own date.
  date_box_->SetResolver([](const TaskDateRule& rule) { return ResolveTaskDate(rule, rule.BaseDate); });
  date_box_->SetChangedHandler([this] { StepDateChanged(); });
  layout->addWidget(date_box_, 2, 2, 1, 2);
  // The date frame's texts are the task list's strings 269 to 273 and 300.
  const std::pair<const char*, int> date_tags[] = {{"frameDate", 9}, {"optDate0", 10}, {"optDate1", 11},
                                                   {"optDate2", 40}, {"chkBack", 12},  {"chkAdjust", 13}};
  for (const auto& [name, tag] : date_tags) {
    // The frame is compared by name first because findChild looks only among its children, not at
    // the frame itself.
    if (QObject* control = date_box_->objectName() == name ? date_box_ : date_box_->findChild<QObject*>(name)) {
      control->setProperty("tag", tag);
    }
  }

  // The save option and the report duration share one place; the step's kind decides which is
  // shown. Both keep their room while hidden, so that a change of kind moves nothing else.
  auto* shared = new QWidget(this);
  auto* shared_layout = new QGridLayout(shared);
  shared_layout->setContentsMargins(0, 0, 0, 0);
  save_frame_ = new QGroupBox("Save Option", shared);
  save_frame_->setObjectName("frmSave");
  save_frame_->setProperty("tag", 6);
  auto* save_layout = new QVBoxLayout(save_frame_);
  save_opt_[0] = new QRadioButton("Save to default chart file", save_frame_);
  save_opt_[1] = new QRadioButton("Prompt user for chart file", save_frame_);
  for (int i = 0; i < 2; ++i) {
    save_opt_[i]->setObjectName(QString("optSave%1").arg(i));
    save_opt_[i]->setProperty("tag", 7 + i);
    save_layout->addWidget(save_opt_[i]);
    connect(save_opt_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // The index is the stored value: 0 saves to the default file, 1 prompts. The frame is
      // enabled for save steps only, which keeps OptionC of other kinds out of the user's reach.
      if (!on || showing_ || current_step_ < 1) return;
      TaskList().Step(current_step_).OptionC = static_cast<std::uint8_t>(i);
    });
  }
  shared_layout->addWidget(save_frame_, 0, 0, Qt::AlignTop);
  period_frame_ = new QGroupBox("Report Duration", shared);
  period_frame_->setObjectName("frmDynPeriod");
  auto* period_layout = new QHBoxLayout(period_frame_);
  period_layout->addWidget(new QLabel("Period", period_frame_));
  period_ = new QLineEdit(period_frame_);
  period_->setObjectName("Period");
  period_->setMaximumWidth(70);
  period_layout->addWidget(period_);
  const char* const units[] = {"&Days", "&Months", "&Years"};
  const char* const unit_names[] = {"OptionDay", "OptionMonth", "OptionYear"};
  for (int i = 0; i < 3; ++i) {
    unit_[i] = new QRadioButton(units[i], period_frame_);
    unit_[i]->setObjectName(unit_names[i]);
    period_layout->addWidget(unit_[i]);
    BoldWhileChecked(unit_[i]);
    connect(unit_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // Each change of unit sends two signals, one from the button going off; only the one going
      // on counts.
      if (on) UnitChosen(i);
    });
  }
  connect(period_, &QLineEdit::editingFinished, this, &TaskListEditor::PeriodLeft);
  shared_layout->addWidget(period_frame_, 0, 0, Qt::AlignTop);
  for (QWidget* frame : {static_cast<QWidget*>(save_frame_), static_cast<QWidget*>(period_frame_)}) {
    QSizePolicy policy = frame->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(policy);
  }
  layout->addWidget(shared, 3, 2, 1, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setToolTip("Proceed");
  auto* quit = new QPushButton("&Cancel", this);
  quit->setObjectName("btnQuit");
  quit->setToolTip("Exit without saving");
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  layout->addLayout(buttons, 4, 0, 1, 4);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(1, 1);

  // Runs once the tagged controls exist. A tag is an offset from 260, so tag 40 gives string 300.
  // OK and Cancel have no tag and get their captions separately.
  LocalizeForm(this, 260);
  SetCaptionFromRes(quit, 100, 3);
  SetCaptionFromRes(ok, 100, 1);

  connect(ok, &QPushButton::clicked, this, &TaskListEditor::Ok);
  connect(quit, &QPushButton::clicked, this, &TaskListEditor::reject);
  connect(delete_, &QPushButton::clicked, this, &TaskListEditor::DeleteStep);
  connect(steps_, &QListWidget::currentRowChanged, this, [this] { ShowStep(); });
  // textEdited is sent for typing only, so filling in the title below needs no guard.
  connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
    TaskList().Header.Title = TrimBlanks(text.toStdString());
  });
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged is also sent by setPlainText, which would write the description back, trimmed,
    // before the snapshot is taken.
    if (showing_) return;
    // Text after the first 255 characters stays visible in the box but is not stored.
    TaskList().Header.Description = TrimBlanks(description_->toPlainText().left(255).toStdString());
  });

  const TaskFileHeader& h = TaskList().Header;
  showing_ = true;
  title_->setText(QString::fromStdString(TrimNull(h.Title)));
  description_->setPlainText(QString::fromStdString(TrimNull(h.Description)));
  showing_ = false;
  ShowBaseCharts();
  // Has to come before RebuildList, which selects a step and so asks TaskListChanged; without
  // bytes to compare with, the untouched list would count as edited.
  TakeTaskListSnapshot();
  RebuildList();
  // The right-hand column keeps one width whatever the step shown (its texts differ by kind), so
  // that nothing in the window moves from one step to the next.
  const int right = std::max(date_box_->sizeHint().width(), shared->sizeHint().width()) + 24;
  date_box_->setFixedWidth(right);
  shared->setFixedWidth(right);
  // A fixed dialog border: the window keeps its size (and cannot be maximised).
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setFixedSize(QSize(760, 480).expandedTo(minimumSizeHint()));
}

void TaskListEditor::ShowBaseCharts() {
  base_charts_->setText(QString::fromStdString(GetResString(260, 3)) + " " +
                        QString::number(TaskList().Header.BaseChartCount));
}

void TaskListEditor::RebuildList() {
  const TaskListState& list = TaskList();
  const int steps = std::min<int>(list.Header.StepCount, static_cast<int>(list.Steps.size()) - 1);
  // Silent while the rows are replaced, so that no step is shown from a half-filled list.
  steps_->blockSignals(true);
  steps_->clear();
  for (int n = 1; n <= steps; ++n) steps_->addItem(QString::fromStdString(BuildTaskListText(n)));
  steps_->blockSignals(false);
  if (steps_->count() > 0) {
    steps_->setCurrentRow(0);
  } else {
    // In an empty list no row becomes current and no signal comes, so the empty state is shown by
    // hand.
    current_step_ = 0;
    ShowStep();
  }
}

// Rows count from 0, so row 0 is step 1; the list's signal then leads to ShowStep.
void TaskListEditor::SelectStep(int row) { steps_->setCurrentRow(row); }

void TaskListEditor::ShowStep() {
  // Showing a step writes its shown values back (a corrected base chart, a Cast chart named after
  // its date). That is no edit of the user's: while nothing else has changed, the copy that Cancel
  // returns to and OK compares with takes them in.
  const bool unedited = !TaskListChanged();
  ShowStepValues();
  if (unedited) TakeTaskListSnapshot();
}

void TaskListEditor::ShowStepValues() {
  // With no row selected currentRow() is -1, which gives 0, the value for no step.
  current_step_ = steps_->currentRow() + 1;
  delete_->setEnabled(current_step_ > 0);
  if (current_step_ < 1 || current_step_ > TaskList().Header.StepCount) {
    current_step_ = 0;
    save_frame_->setEnabled(false);
    period_frame_->hide();
    // Takes away the box's pointer to the step shown before.
    date_box_->SetRule(nullptr);
    date_box_->DisableAll();
    return;
  }
  showing_ = true;
  TaskStepRecord& step = TaskList().Step(current_step_);
  const int kind = step.StepKind;
  save_frame_->setEnabled(kind == kTaskSaveChart);
  // Any value but 0 shows as the prompt option. It is set for all kinds, but means something only
  // where the frame is enabled.
  save_opt_[step.OptionC == 0 ? 0 : 1]->setChecked(true);
  if (HasPeriod(kind)) {
    save_frame_->hide();
    period_frame_->show();
    DynamicRequestRecord request;
    StepRequest(step, request);
    period_->setText(QString::number(request.Period));
    std::uint8_t low = 0;
    // The low half of OptDMY is the unit, and the high half is kept so that UnitChosen can put it
    // back. A value of 0x21 shows Months and remembers 2; choosing Years then stores 0x22.
    SplitNibbles(request.OptDMY, low, unit_high_);
    for (QRadioButton* b : unit_) {
      // An exclusive group does not let its checked button be cleared, so the exclusion is lifted
      // for a moment.
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
    // A unit above 2 has no button, and none is checked.
    if (low <= 2) unit_[low]->setChecked(true);
  } else {
    period_frame_->hide();
    save_frame_->show();
  }
  showing_ = false;
  if (HasDate(kind)) {
    // The box now writes directly into this step, so Steps must not be reallocated while it is
    // shown. The base chart may be any number up to the highest reference, made charts included,
    // and the limit is at least 1.
    date_box_->SetRule(&step.DateRule, &step.DateBaseChart, std::max(1, CountTaskBaseCharts()));
    date_box_->ShowRule();
  } else {
    date_box_->SetRule(nullptr);
    date_box_->DisableAll();
  }
}

// Called after the box has written the rule; the step's row is rebuilt because its text may
// contain the date.
void TaskListEditor::StepDateChanged() {
  if (current_step_ < 1) return;
  TaskStepRecord& step = TaskList().Step(current_step_);
  if (step.StepKind == kTaskCastChart) {
    // The chart takes the name of its new date when it is named after its date.
    ChartRecord record = StepChart(step);
    // Uses the date as the box shows it, so a relative rule names the chart after the resolved
    // date.
    record.Details.Name = EventChartTitle(TrimNull(record.Details.Name), date_box_->DateText().toStdString());
    SetStepChart(step, record);
  }
  if (QListWidgetItem* item = steps_->item(current_step_ - 1)) {
    item->setText(QString::fromStdString(BuildTaskListText(current_step_)));
  }
}

void TaskListEditor::PeriodLeft() {
  if (current_step_ < 1 || showing_) return;
  TaskStepRecord& step = TaskList().Step(current_step_);
  DynamicRequestRecord request;
  // A step whose request cannot be read is left as it is.
  if (!StepRequest(step, request)) return;
  request.Period = TypedNumber16(period_->text().toStdString());
  // Shows the number really stored, so that text without a number turns into 0 before the user's
  // eyes.
  period_->setText(QString::number(request.Period));
  SetStepRequest(step, request);
}

void TaskListEditor::UnitChosen(int unit) {
  if (current_step_ < 1 || showing_) return;
  TaskStepRecord& step = TaskList().Step(current_step_);
  DynamicRequestRecord request;
  if (!StepRequest(step, request)) return;
  // Only the unit changes; the other half comes from the step shown last.
  request.OptDMY = JoinNibbles(unit, unit_high_);
  SetStepRequest(step, request);
}

// Removes the step shown and closes the gap. The snapshot is not renewed here, so Cancel can still
// bring the step back.
void TaskListEditor::DeleteStep() {
  TaskListState& list = TaskList();
  if (current_step_ < 1 || current_step_ > list.Header.StepCount) return;
  // Deleting the step that makes a chart turns that chart into a base chart if a later step uses
  // it. With a cast step and a report on its chart, deleting the cast takes BaseChartCount from 0
  // to 1, so at the limit the deletion is refused.
  if (list.Step(current_step_).ResultChartRef != 0 && list.Header.BaseChartCount >= kTaskMaxChartRefs) {
    ShowMessage(GetResString(279, 0), kMbOk | kMbIconExclamation, "Halcyra");
    return;
  }
  const int count = list.Header.StepCount;
  // Of five steps, deleting the second moves 3, 4 and 5 down one place, and slot 5 is then reset.
  for (int n = current_step_; n < count; ++n) list.Step(n) = list.Step(n + 1);
  list.Step(count) = TaskStepRecord{};
  list.Step(count).DateRule.Kind = 1;
  list.Header.StepCount = static_cast<std::int16_t>(count - 1);
  // Needs the reduced count, so that the removed step no longer takes part in the numbering.
  RenumberTaskChartRefs();
  ShowBaseCharts();
  RebuildList();
}

void TaskListEditor::TakeTaskListSnapshot() {
  const TaskListState& list = TaskList();
  snapshot_header_ = list.Header;
  const int steps = std::min<int>(list.Header.StepCount, static_cast<int>(list.Steps.size()) - 1);
  // The extra one takes in slot 0, so that indexes match on restoring. With no slots at all steps
  // is -1 and the copy is empty.
  snapshot_steps_.assign(list.Steps.begin(), list.Steps.begin() + steps + 1);
  snapshot_bytes_ = TaskFileBytes();
}

// Compares what would be written to a file, so an edit that was undone by hand does not count as a
// change.
bool TaskListEditor::TaskListChanged() const { return TaskFileBytes() != snapshot_bytes_; }

void TaskListEditor::RestoreTaskListSnapshot() {
  TaskListState& list = TaskList();
  list.Header = snapshot_header_;
  // The vector is only ever lengthened here; slots beyond the snapshot may remain, but the
  // restored step count leaves them out.
  if (list.Steps.size() < snapshot_steps_.size()) list.Steps.resize(snapshot_steps_.size());
  std::copy(snapshot_steps_.begin(), snapshot_steps_.end(), list.Steps.begin());
}

void TaskListEditor::Ok() {
  // A list confirmed without changes keeps its saved state.
  if (TaskListChanged()) TaskList().Header.Saved = false;
  TakeTaskListSnapshot();
  closing_ = true;
  accept();
}

// Asks before changes are thrown away; OK in the message restores the snapshot and anything else
// keeps the window open. After restoring, the list matches the snapshot again, so another call
// does not ask twice.
bool TaskListEditor::MayClose() {
  if (closing_ || !TaskListChanged()) return true;
  if (ShowMessage(GetResString(274, 0), kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
    return false;
  }
  RestoreTaskListSnapshot();
  return true;
}

// Cancel and the Escape key both arrive here.
void TaskListEditor::reject() {
  if (!MayClose()) return;
  closing_ = true;
  QDialog::reject();
}

void TaskListEditor::closeEvent(QCloseEvent* event) {
  // Unloaded unseen at the program's end, the window asks nothing.
  if (isVisible() && !MayClose()) {
    event->ignore();
    return;
  }
  // Set first because QDialog::closeEvent calls reject() on a visible dialog, and the question
  // must not come a second time.
  closing_ = true;
  QDialog::closeEvent(event);
}

}  // namespace hy
