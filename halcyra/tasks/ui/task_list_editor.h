#pragma once
// "Task List": edits the task list in place (title, description, each step's date rule, base
// chart, report duration and save option) and deletes steps; it keeps a private copy of the list
// so that Cancel restores it byte for byte.
#include <QDialog>

#include <string>
#include <vector>

#include "halcyra/tasks/task_list.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace hy {

class TaskDateRuleBox;

class TaskListEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TaskListEditor(QWidget* parent = nullptr);

  void TakeTaskListSnapshot();
  bool TaskListChanged() const;
  void RestoreTaskListSnapshot();
  int CurrentStep() const { return current_step_; }
  void SelectStep(int row);  // 0-based
  void DeleteStep();
  void Ok();
  // Cancel, Escape: asks before edits are let go.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowStep();
  void ShowStepValues();
  void RebuildList();
  void ShowBaseCharts();
  void StepDateChanged();
  void PeriodLeft();
  void UnitChosen(int unit);
  // True when the window may close (nothing changed, or the user let the edits go).
  bool MayClose();

  QLineEdit* title_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QLabel* base_charts_ = nullptr;
  QListWidget* steps_ = nullptr;
  QPushButton* delete_ = nullptr;
  QGroupBox* save_frame_ = nullptr;
  QRadioButton* save_opt_[2] = {};
  QGroupBox* period_frame_ = nullptr;
  QLineEdit* period_ = nullptr;
  QRadioButton* unit_[3] = {};
  TaskDateRuleBox* date_box_ = nullptr;
  int current_step_ = 0;
  std::uint8_t unit_high_ = 0;
  bool showing_ = false;
  bool closing_ = false;
  TaskFileHeader snapshot_header_;
  std::vector<TaskStepRecord> snapshot_steps_;
  std::string snapshot_bytes_;
};

// The number at the start of a typed text (0 when there is none), rounded half to even and held
// within the 16-bit range.
std::int16_t TypedNumber16(const std::string& text);

}  // namespace hy
