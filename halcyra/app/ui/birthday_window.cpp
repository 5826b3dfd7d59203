#include "halcyra/app/ui/birthday_window.h"

#include "halcyra/foundation/text_utils.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/profile.h"

namespace hy {
namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

DateTimeRecord Today() {
  DateTimeRecord d = GetNowDateTime();
  d.Hour = d.Minute = d.Second = 0;
  return d;
}
}  // namespace

BirthdayWindow::BirthdayWindow(bool current_only, QWidget* parent) : QDialog(parent) {
  setObjectName("frmBirthday");
  setWindowTitle("View Birthday Reminders");
  auto* main = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  optCurrent_ = new QRadioButton("Show &current reminders only", this);
  optCurrent_->setObjectName("optCurrent");
  optAll_ = new QRadioButton("Show &all", this);
  optAll_->setObjectName("optAll");
  (current_only ? optCurrent_ : optAll_)->setChecked(true);
  filter->addWidget(optCurrent_);
  filter->addWidget(optAll_);
  filter->addStretch();
  main->addLayout(filter);
  lstReminders_ = new QTreeWidget(this);
  lstReminders_->setObjectName("lstReminders");
  lstReminders_->setRootIsDecorated(false);
  lstReminders_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstReminders_->setHeaderLabels({"Name", "Birthday", "Days", "Chart File", "Age"});
  lstReminders_->header()->setStretchLastSection(true);
  main->addWidget(lstReminders_, 1);
  auto* days = new QHBoxLayout;
  txtLeadup_ = new QSpinBox(this);
  txtLeadup_->setObjectName("txtLeadup");
  txtLeadup_->setRange(0, 365);
  txtOverdue_ = new QSpinBox(this);
  txtOverdue_->setObjectName("txtOverdue");
  txtOverdue_->setRange(0, 365);
  txtLeadup_->setValue(BirthdaySettings().LeadupReminder);
  txtOverdue_->setValue(BirthdaySettings().OverdueReminder);
  days->addWidget(new QLabel("Remind me", this));
  days->addWidget(txtLeadup_);
  days->addWidget(new QLabel("days before and", this));
  days->addWidget(txtOverdue_);
  days->addWidget(new QLabel("days after a birthday", this));
  days->addStretch();
  main->addLayout(days);
  chkStartup_ = new QCheckBox("Show reminders daily on startup", this);
  chkStartup_->setObjectName("chkStartup");
  chkStartup_->setChecked(BirthdaySettings().DoPopups);
  main->addWidget(chkStartup_);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  auto* open = button("btnChart", "Open &Chart...");
  auto* dismiss = button("btnDismiss", "Di&smiss / Restore");
  auto* remove = button("btnDelete", "&Delete");
  buttons->addStretch();
  auto* close = button("btnClose", "Cl&ose");
  main->addLayout(buttons);
  connect(optCurrent_, &QRadioButton::toggled, this, &BirthdayWindow::FillList);
  connect(txtLeadup_, &QSpinBox::valueChanged, this, [this](int v) {
    BirthdaySettings().LeadupReminder = v;
    FillList();
  });
  connect(txtOverdue_, &QSpinBox::valueChanged, this, [this](int v) {
    BirthdaySettings().OverdueReminder = v;
    FillList();
  });
  connect(open, &QPushButton::clicked, this, &BirthdayWindow::OpenSelectedChart);
  connect(dismiss, &QPushButton::clicked, this, &BirthdayWindow::DismissSelected);
  connect(remove, &QPushButton::clicked, this, &BirthdayWindow::DeleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(lstReminders_, &QTreeWidget::itemDoubleClicked, this, &BirthdayWindow::OpenSelectedChart);
  SetBirthdaysChecked();
  BirthdaySettings().BirthdaysChecked = true;
  resize(640, 420);
  RestoreWindowPlacement(this, "frmBirthday", 0);
  FillList();
  lstReminders_->setColumnWidth(0, 200);
}

void BirthdayWindow::FillList() {
  lstReminders_->clear();
  const DateTimeRecord today = Today();
  struct Row {
    int days;
    std::string section;
    BirthdayEntry entry;
  };
  std::vector<Row> rows;
  for (const std::string& section : ListBirthdayReminders()) {
    BirthdayEntry e = ReadBirthdayEntry(section);
    const bool shown = IsBirthdayDue(e, today);
    if (optCurrent_->isChecked() && !shown) continue;
    rows.push_back({BirthdayDaysAway(today, e), section, e});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.days < b.days; });
  for (const Row& r : rows) {
    auto* item = new QTreeWidgetItem(lstReminders_);
    item->setText(0, Q(r.entry.Name + (r.entry.Dismissed ? " [Dismissed]" : "")));
    item->setText(1, Q(DateText(r.entry.BirthDate, 0)));
    item->setText(2, r.days == 0  ? QString("Today")
                     : r.days < 0 ? QString("%1 days ago").arg(-r.days)
                                  : QString("in %1 days").arg(r.days));
    item->setText(3, Q(FileNamePart(r.entry.ChartFile)));
    item->setText(4, QString("%1yo").arg(AgeAtBirthday(r.entry.BirthDate, today, r.days)));
    item->setData(0, Qt::UserRole, Q(r.section));
  }
}

int AgeAtBirthday(const DateTimeRecord& birth, const DateTimeRecord& today, int days_away) {
  const QDate birthday = QDate(today.Year, today.Month, today.Day).addDays(days_away);
  return birthday.year() - birth.Year;
}

std::vector<std::string> BirthdayWindow::SelectedSections() const {
  std::vector<std::string> out;
  for (QTreeWidgetItem* item : lstReminders_->selectedItems()) out.push_back(item->data(0, Qt::UserRole).toString().toStdString());
  return out;
}

void BirthdayWindow::DeleteSelected() {
  const auto sections = SelectedSections();
  if (sections.empty()) return;
  if (ShowMessage("Delete " + std::to_string(sections.size()) + " birthday reminders?", kMbOkCancel | kMbIconQuestion,
                  "Delete Reminders") != kIdOk) {
    return;
  }
  for (const auto& s : sections) DeleteBirthdayReminder(ReadBirthdayEntry(s));
  FillList();
}

void BirthdayWindow::DismissSelected() {
  const DateTimeRecord today = Today();
  for (const auto& s : SelectedSections()) {
    BirthdayEntry e = ReadBirthdayEntry(s);
    IsBirthdayDue(e, today);
    DismissBirthday(e, e.Dismissed);  // a dismissed reminder is restored
  }
  FillList();
}

void BirthdayWindow::OpenSelectedChart() {
  const auto sections = SelectedSections();
  if (sections.empty()) return;
  const BirthdayEntry e = ReadBirthdayEntry(sections.front());
  if (TrimBlanks(e.ChartFile).empty() || e.ChartRec < 1) {
    ShowMessage("This birthday reminder has no saved chart.", kMbIconExclamation, "Halcyra");
    return;
  }
  if (!ChartFileExists(e.ChartFile)) {
    ShowMessage("This chart for this birthday reminder no longer exists in its original location.", kMbIconExclamation,
                "Halcyra");
    return;
  }
  ChartDatabaseDialog& db = ChartDB(parentWidget());
  db.SetListedFile(e.ChartFile, true);
  db.LoadChartFileList(-1);
  db.Launch(0, 0);
  const int position = db.List().PositionOf(e.ChartRec);
  db.LoadChartFileList(position > 0 ? position : -1);
  db.SelectionChanged();
  accept();
}

void BirthdayWindow::done(int result) {
  BirthdaySettings().DoPopups = chkStartup_->isChecked();
  SaveBirthdayOptions();
  ProfileWriteBool(BirthdayFilePath(), "~Options~", "DoPopups", BirthdaySettings().DoPopups);
  SaveWindowPlacement(this, "frmBirthday");
  QDialog::done(result);
}

void ShowBirthdayReminders(QWidget* parent, bool current_only) {
  if (ListBirthdayReminders().empty()) {
    ShowMessage("There are no birthday reminders yet. Use \"Add to Birthday Reminders...\" of the Chart menu or of "
                "the Chart Database to add charts.",
                kMbIconInformation, "Halcyra");
    return;
  }
  BirthdayWindow window(current_only, parent);
  RunAtlasModal(window);
}

}  // namespace hy
