/*
 * Edits a date rule that belongs to the caller. A user's change is written straight into the rule,
 * then the enabled controls and the resolved date are refreshed, and the changed handler is called
 * last, so it sees the finished state. The flag showing_ marks the times when the box itself sets
 * the controls, so that their signals are not taken for edits. A caller sets the resolver and the
 * rule first and then calls ShowRule.
 */
#include "halcyra/tasks/ui/task_date_rule_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/resource_strings.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {
// The "Go to" periods are strings 290 to 295, the adjustment units 297 to 299.
constexpr int kPeriodCount = 6;
constexpr int kUnitCount = 3;
// The id counts from 260, so 30 gives string 290 and 37 gives string 297.
QString TaskString(int id) { return QString::fromStdString(GetResString(260, id)); }
// A task's base time as the program writes every time (midnight on the 12-hour clock is 0:00 am).
QString ClockTime(const DateTimeRecord& d) { return QString::fromStdString(TimeText(d)); }
}  // namespace

TaskDateRuleBox::TaskDateRuleBox(const TaskDateRuleBoxOptions& options, QWidget* parent)
    : QGroupBox(options.title, parent), options_(options) {
  setObjectName("frameDate");
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) {
    opt_[i] = new QRadioButton(options.option_captions[i], this);
    opt_[i]->setObjectName(QString("optDate%1").arg(i));
    grid->addWidget(opt_[i], i, 0, 1, 3);
    connect(opt_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled comes from both the button going off and the one going on, and also when code
      // checks a button; only the user's new choice may write the kind.
      if (!on || showing_ || !rule_) return;
      rule_->Kind = static_cast<std::uint8_t>(i + 1);
      ApplyLayout();
      if (changed_) changed_();
    });
  }
  if (options.with_base_chart) {
    base_ = new QSpinBox(this);
    base_->setObjectName("txtBaseCht");
    // Just one chart can be picked until SetRule gives the real maximum.
    base_->setRange(1, 1);
    grid->addWidget(base_, 2, 3);
    connect(base_, &QSpinBox::valueChanged, this, [this](int value) {
      if (showing_ || !base_chart_) return;
      *base_chart_ = static_cast<std::int16_t>(value);
      ShowResolvedDate();
      if (changed_) changed_();
    });
  }
  auto* dates = new QHBoxLayout;
  date_ = new QLineEdit(this);
  date_->setObjectName("txtDate");
  dates->addWidget(date_, 2);
  // Checked at each leave (and Enter), not when the window closes.
  FieldLeave::Watch(date_, [this](QWidget*) { DateLeft(); });
  if (options.with_time) {
    time_ = new QLineEdit(this);
    time_->setObjectName("txtTime");
    dates->addWidget(time_, 1);
    FieldLeave::Watch(time_, [this](QWidget*) { TimeLeft(); });
  }
  grid->addLayout(dates, 3, 0, 1, 4);
  back_ = new QCheckBox("Go to ", this);
  back_->setObjectName("chkBack");
  period_ = new QComboBox(this);
  period_->setObjectName("cmbPeriod");
  for (int p = 0; p < kPeriodCount; ++p) period_->addItem(TaskString(30 + p));
  grid->addWidget(back_, 4, 0);
  grid->addWidget(period_, 4, 1, 1, 3);
  adjust_ = new QCheckBox("Adjust date by", this);
  adjust_->setObjectName("chkAdjust");
  adjust_count_ = new QSpinBox(this);
  adjust_count_->setObjectName("txtAdjust");
  adjust_count_->setRange(-99, 99);
  adjust_unit_ = new QComboBox(this);
  adjust_unit_->setObjectName("cmbAdjust");
  for (int u = 0; u < kUnitCount; ++u) adjust_unit_->addItem(TaskString(37 + u));
  grid->addWidget(adjust_, 5, 0);
  grid->addWidget(adjust_count_, 5, 1);
  grid->addWidget(adjust_unit_, 5, 2, 1, 2);
  grid->setColumnStretch(2, 1);

  // clicked comes only from the user, so showing_ need not be tested.
  connect(back_, &QCheckBox::clicked, this, [this](bool on) {
    if (!rule_) return;
    // Periods are stored from 1, with 0 for none: the third item, index 2, is stored as 3.
    // Clearing the tick leaves the list's choice alone, so ticking again brings it back.
    rule_->GoToPeriod = static_cast<std::uint8_t>(on ? period_->currentIndex() + 1 : 0);
    ApplyLayout();
    if (changed_) changed_();
  });
  connect(period_, &QComboBox::activated, this, [this](int i) {
    if (!rule_) return;
    rule_->GoToPeriod = static_cast<std::uint8_t>(i + 1);
    ShowResolvedDate();
    if (changed_) changed_();
  });
  connect(adjust_, &QCheckBox::clicked, this, [this](bool on) {
    if (!rule_) return;
    // A count of 0 means no adjustment. Ticking the box while it reads 0 therefore changes nothing
    // in the rule until a number is entered.
    rule_->AdjustCount = static_cast<std::int16_t>(on ? adjust_count_->value() : 0);
    ApplyLayout();
    if (changed_) changed_();
  });
  connect(adjust_count_, &QSpinBox::valueChanged, this, [this](int value) {
    // Unlike activated, valueChanged also fires when ShowRule sets the number, hence the showing_
    // test.
    if (showing_ || !rule_) return;
    rule_->AdjustCount = static_cast<std::int16_t>(value);
    ShowResolvedDate();
    if (changed_) changed_();
  });
  connect(adjust_unit_, &QComboBox::activated, this, [this](int i) {
    if (!rule_) return;
    rule_->AdjustUnit = static_cast<std::uint8_t>(std::max(0, i));
    ShowResolvedDate();
    if (changed_) changed_();
  });
}

// Only stores the pointers and the range, so ShowRule must follow to display them. The rule and
// the base chart must stay in place while the box holds them; passing nullptr lets go of both.
void TaskDateRuleBox::SetRule(TaskDateRule* rule, std::int16_t* base_chart, int base_chart_max) {
  rule_ = rule;
  base_chart_ = base_chart;
  if (base_) base_->setRange(1, std::max(1, base_chart_max));
}

int TaskDateRuleBox::SelectedOption() const {
  for (int i = 0; i < 3; ++i) {
    if (opt_[i]->isChecked()) return i;
  }
  // No checked button counts as the first option.
  return 0;
}

void TaskDateRuleBox::ShowRule() {
  if (!rule_) return;
  setEnabled(true);
  // Setting the controls below sends signals that would otherwise write the shown, limited values
  // into the rule: a stored count of 150 shows as 99 but has to remain 150.
  showing_ = true;
  const TaskDateRule& r = *rule_;
  // The stored date is a first filling; ApplyLayout replaces it with the resolved one when there
  // is a resolver.
  date_->setText(QString::fromStdString(hy::DateText(r.BaseDate, 0)));
  if (time_) {
    time_->setEnabled(true);
    time_->setText(ClockTime(r.BaseDate));
  }
  // Values a file may hold out of range are shown as the nearest item; the rule keeps them.
  period_->setCurrentIndex(std::clamp<int>(r.GoToPeriod - 1, 0, period_->count() - 1));
  adjust_count_->setValue(std::clamp<int>(r.AdjustCount, -99, 99));
  adjust_unit_->setCurrentIndex(std::clamp<int>(r.AdjustUnit, 0, adjust_unit_->count() - 1));
  back_->setChecked(r.GoToPeriod != 0);
  adjust_->setChecked(r.AdjustCount != 0);
  // Kinds 1 to 3 select options 0 to 2, and any other kind shows as the first option without being
  // changed.
  opt_[r.Kind >= 1 && r.Kind <= 3 ? r.Kind - 1 : 0]->setChecked(true);
  if (base_ && base_chart_) {
    // A base chart outside the charts the list uses becomes the first.
    if (*base_chart_ < 1 || *base_chart_ > base_->maximum()) *base_chart_ = 1;
    base_->setValue(*base_chart_);
  }
  showing_ = false;
  ApplyLayout();
}

// Returns to the first option under showing_, so that a rule still attached is not altered.
// ShowRule enables the frame again.
void TaskDateRuleBox::DisableAll() {
  showing_ = true;
  opt_[0]->setChecked(true);
  showing_ = false;
  setEnabled(false);
}

// Only a fixed rule has a date to type; the period and adjustment belong to the relative ones.
// Their values stay in the rule while disabled and count again when a relative option is chosen.
void TaskDateRuleBox::ApplyLayout() {
  const int o = SelectedOption();
  date_->setEnabled(o == 0);
  back_->setEnabled(o != 0);
  adjust_->setEnabled(o != 0);
  period_->setEnabled(o != 0 && back_->isChecked());
  adjust_count_->setEnabled(o != 0 && adjust_->isChecked());
  adjust_unit_->setEnabled(o != 0 && adjust_->isChecked());
  if (base_) base_->setEnabled(o == 2);
  ShowResolvedDate();
}

// For a relative rule the box shows a derived date while BaseDate keeps its own.
void TaskDateRuleBox::ShowResolvedDate() {
  if (!rule_ || !resolve_) return;
  date_->setText(QString::fromStdString(hy::DateText(resolve_(*rule_), 0)));
}

QString TaskDateRuleBox::DateText() const { return date_->text(); }

void TaskDateRuleBox::DateLeft() {
  // A disabled box shows a derived date, which must not be read back as the base date.
  if (!rule_ || showing_ || !date_->isEnabled()) return;
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  showing_ = true;  // the message box takes the focus: no second round
  ParseDate(date_->text().toStdString(), day, month, year, failed, calendar, true, rule_->BaseDate.Month,
            rule_->BaseDate.Year);
  showing_ = false;
  // The rule keeps its old date, and the refused text stays selected for retyping; the handler is
  // not called.
  if (failed) {
    date_->setFocus();
    date_->selectAll();
    return;
  }
  SetDate(year, month, day, rule_->BaseDate);
  ShowResolvedDate();
  if (changed_) changed_();
}

void TaskDateRuleBox::TimeLeft() {
  // The time box may not exist. Where it does, it stays open for relative rules too, since
  // ApplyLayout leaves it alone.
  if (!rule_ || showing_ || !time_ || !time_->isEnabled()) return;
  std::int16_t hour = 0, minute = 0, second = 0;
  bool failed = false;
  showing_ = true;
  ParseTime(time_->text().toStdString(), hour, minute, second, failed, true);
  showing_ = false;
  if (failed) {
    time_->setFocus();
    time_->selectAll();
    return;
  }
  SetTime(hour, minute, second, rule_->BaseDate);
  // Puts the accepted time back in the program's own form, whatever way it was typed.
  time_->setText(ClockTime(rule_->BaseDate));
  if (changed_) changed_();
}

}  // namespace hy
