/*
 * Asks which of two charts is male and which female, and stores the answer for the Ashtkoot
 * reports. AskAshtkootGenders sets both slots before LoadCharts, which reads them, and then runs
 * the dialog. Button toggles write the two gender strings; Confirm checks and stores them,
 * CancelChoice empties them, and they are read back once the run ends.
 */
#include "halcyra/reports/ui/chart_events_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_table.h"
#include "halcyra/reports/ashtkoot.h"

namespace hy {

namespace {
ChartEventsRunner& Runner() {
  static ChartEventsRunner runner;
  return runner;
}
}  // namespace

void SetChartEventsRunner(ChartEventsRunner runner) { Runner() = std::move(runner); }

ChartEvents::ChartEvents(QWidget* parent) : QDialog(parent) {
  setObjectName("ChartEvents");
  setWindowTitle("Personal Details");
  auto* layout = new QVBoxLayout(this);
  auto frame = [&](const char* name, const char* caption, QRadioButton*& male, QRadioButton*& female,
                   const char* male_name, const char* female_name, std::string& gender) {
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    male = new QRadioButton("Male", box);
    female = new QRadioButton("Female", box);
    male->setObjectName(male_name);
    female->setObjectName(female_name);
    row->addWidget(male);
    row->addWidget(female);
    // The reference leads to a member string, so the handler stays valid after frame returns. Only
    // switching on writes, so the button going off cannot wipe what its partner sets.
    connect(male, &QRadioButton::toggled, this, [&gender](bool on) {
      if (on) gender = "Male";
    });
    connect(female, &QRadioButton::toggled, this, [&gender](bool on) {
      if (on) gender = "Female";
    });
    layout->addWidget(box);
    return box;
  };
  frame1_ = frame("Chart1", "Name 1", male1_, female1_, "optGenderM1", "optGenderF1", gender1_);
  frame2_ = frame("Chart2", "Name 2", male2_, female2_, "optGenderM2", "optGenderF2", gender2_);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton("&Cancel", this);
  ok->setObjectName("cmdOk");
  cancel->setObjectName("cmdCncl");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelChoice(); });
  setMinimumWidth(320);
}

void ChartEvents::LoadCharts() {
  // Emptied before the buttons change, because checking one below fires toggled and refills the
  // string: role "MALE" for the first slot leaves gender1_ at "Male". Any other role leaves it
  // empty until the user picks.
  gender1_.clear();
  gender2_.clear();
  auto load = [](int slot, QGroupBox* box, QRadioButton* male, QRadioButton* female) {
    box->setTitle(IsValidSlot(slot) ? QString::fromStdString(ChartTable(slot).Record.Details.Name) : QString());
    // Exclusive buttons can only all be off with the exclusivity lifted for a moment.
    for (QRadioButton* b : {male, female}) {
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
    const std::string role = AshtkootRoleOf(slot);
    if (role == "MALE") male->setChecked(true);
    if (role == "FEMALE") female->setChecked(true);
  };
  load(chart1_, frame1_, male1_, female1_);
  load(chart2_, frame2_, male2_, female2_);
}

void ChartEvents::Confirm() {
  // With either choice missing the dialog stays open and nothing is stored.
  if (gender1_.empty() || gender2_.empty()) return;
  // One of each: two of the same make the second chart the other.
  if (gender1_ == gender2_) gender2_ = gender1_ == "Female" ? "Male" : "Female";
  // Stored after the correction above, so "Male" picked twice is saved as "Male" and "Female".
  SetAshtkootCharts(chart1_, true, gender1_);
  SetAshtkootCharts(chart2_, true, gender2_);
  accept();
}

void ChartEvents::CancelChoice() {
  gender1_.clear();
  gender2_.clear();
  reject();
}

bool AskAshtkootGenders(int slot1, int slot2, std::string& gender1, std::string& gender2, QWidget* parent) {
  ChartEvents dialog(parent);
  dialog.SetChart1Pointer(slot1);
  dialog.SetChart2Pointer(slot2);
  dialog.LoadCharts();
  // The runner's return value is ignored; the dialog's own result() decides below.
  if (Runner()) Runner()(dialog);
  else dialog.exec();
  // Both outputs are overwritten whatever the outcome. Escape rejects without passing through
  // CancelChoice, so the strings may still be filled, and the Accepted test then makes the answer
  // false.
  gender1 = dialog.Chart1Gender();
  gender2 = dialog.Chart2Gender();
  return !(gender1.empty() && gender2.empty()) && dialog.result() == QDialog::Accepted;
}

}  // namespace hy
