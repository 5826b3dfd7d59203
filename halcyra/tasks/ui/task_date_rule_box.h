#pragma once
// The frame that edits a date rule: fixed, relative to now or relative to a chart's date; "Go to"
// the start of a period; "Adjust date by" a number of days, months or years. The task list editor
// and the report start-date dialog share it; each says what a relative rule is resolved against.
#include <QGroupBox>

#include <functional>

#include "halcyra/tasks/task_list.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace hy {

struct TaskDateRuleBoxOptions {
  QString title;
  QString option_captions[3];
  bool with_time = false;        // a time box beside the date
  bool with_base_chart = false;  // the base-chart number of chart-relative rules
};

class TaskDateRuleBox : public QGroupBox {
  Q_OBJECT

 public:
  TaskDateRuleBox(const TaskDateRuleBoxOptions& options, QWidget* parent);

  // The rule edited (nullptr: nothing), and what a rule resolves to for the date box.
  void SetRule(TaskDateRule* rule, std::int16_t* base_chart = nullptr, int base_chart_max = 1);
  void SetResolver(std::function<DateTimeRecord(const TaskDateRule&)> resolve) { resolve_ = std::move(resolve); }
  // Called after every edit written into the rule.
  void SetChangedHandler(std::function<void()> changed) { changed_ = std::move(changed); }
  // Shows the rule as stored (an out-of-range kind or period shows the nearest one it can).
  void ShowRule();
  // Disables every control (a step that has no date).
  void DisableAll();
  QString DateText() const;

 private:
  void ApplyLayout();
  void ShowResolvedDate();
  void DateLeft();
  void TimeLeft();
  int SelectedOption() const;

  TaskDateRuleBoxOptions options_;
  TaskDateRule* rule_ = nullptr;
  std::int16_t* base_chart_ = nullptr;
  std::function<DateTimeRecord(const TaskDateRule&)> resolve_;
  std::function<void()> changed_;
  bool showing_ = false;
  QRadioButton* opt_[3] = {};
  QLineEdit* date_ = nullptr;
  QLineEdit* time_ = nullptr;
  QSpinBox* base_ = nullptr;
  QCheckBox* back_ = nullptr;
  QComboBox* period_ = nullptr;
  QCheckBox* adjust_ = nullptr;
  QSpinBox* adjust_count_ = nullptr;
  QComboBox* adjust_unit_ = nullptr;
};

}  // namespace hy
