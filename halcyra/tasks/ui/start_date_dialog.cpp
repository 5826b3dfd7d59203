/*
 * Lets the user edit a start-date rule in a modal dialog and passes it through the shared
 * StartRuleExchange(). EditStartDateRule decodes the bytes into it and sets DynamicRadixDate()
 * before the dialog exists, because the constructor copies the rule at once. The rule box then
 * edits that copy through a pointer, and Ok puts it back for encoding.
 */
#include "halcyra/tasks/ui/start_date_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/foundation/resource_strings.h"
#include "halcyra/tasks/task_dates.h"
#include "halcyra/tasks/ui/task_date_rule_box.h"

namespace hy {

StartDateDialog::StartDateDialog(QWidget* parent) : QDialog(parent), rule_(StartRuleExchange()) {
  setObjectName("frmDate");
  setWindowTitle("Report Start Date");
  // A rule that names no kind is a date as entered.
  if (rule_.Kind == 0) rule_.Kind = 1;
  auto* layout = new QVBoxLayout(this);
  TaskDateRuleBoxOptions options;
  options.title = "Date Selection Options";
  options.option_captions[0] = "Fixed date - as entered";
  options.option_captions[1] = "Relative to current date";
  options.option_captions[2] = "Relative to radix chart date";
  box_ = new TaskDateRuleBox(options, this);
  box_->SetResolver([](const TaskDateRule& rule) { return ResolveTaskDate(rule, DynamicRadixDate()); });
  box_->SetRule(&rule_);
  layout->addWidget(box_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setToolTip("Proceed");
  ok->setDefault(true);
  auto* quit = new QPushButton("&Cancel", this);
  quit->setObjectName("btnQuit");
  quit->setToolTip("Exit without saving");
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  layout->addLayout(buttons);
  SetCaptionFromRes(quit, 100, 3);
  SetCaptionFromRes(ok, 100, 1);
  connect(ok, &QPushButton::clicked, this, &StartDateDialog::Ok);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last, since SetRule and SetResolver only store what they are given and display nothing.
  box_->ShowRule();
}

void StartDateDialog::Ok() {
  // Handed back before accept(), because the caller reads the exchange as soon as exec() returns.
  StartRuleExchange() = rule_;
  accept();
}

bool EditStartDateRule(QWidget* parent, std::string& rule_bytes, const DateTimeRecord& radix_date,
                       DateTimeRecord& start) {
  StartRuleExchange() = LoadTaskDateRule(rule_bytes);
  // A selection that never had a rule starts from the date its dialog shows.
  if (StartRuleExchange().Kind == 0) StartRuleExchange().BaseDate = start;
  DynamicRadixDate() = radix_date;
  StartDateDialog dialog(parent);
  // After Cancel the caller's bytes and start date are untouched, though the exchange and the
  // radix date keep what was loaded above.
  if (dialog.exec() != QDialog::Accepted) return false;
  rule_bytes = StoreTaskDateRule(StartRuleExchange());
  start = ResolveTaskDate(StartRuleExchange(), radix_date);
  return true;
}

}  // namespace hy
