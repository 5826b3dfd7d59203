#pragma once
// "Report Start Date": how a dynamic report finds its start date: as entered, relative to the
// current date or relative to the radix chart's date, moved to the start of a period and shifted
// by days, months or years. It edits a copy of StartRuleExchange(); only OK hands it back.
#include <QDialog>

#include "halcyra/tasks/task_list.h"

namespace hy {

class TaskDateRuleBox;

class StartDateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StartDateDialog(QWidget* parent = nullptr);
  const TaskDateRule& WorkingRule() const { return rule_; }
  void Ok();

 private:
  TaskDateRule rule_;
  TaskDateRuleBox* box_ = nullptr;
};

// The dynamic selection's "Date &Options...": the rule in its stored bytes edited against the radix
// chart's date; `start` is the date the dialog shows (the base of a rule not set before). True
// after OK, with the rule written back and `start` the date it gives.
bool EditStartDateRule(QWidget* parent, std::string& rule_bytes, const DateTimeRecord& radix_date,
                       DateTimeRecord& start);

}  // namespace hy
