/*
 * Lists the saved birthday reminders in a modal dialog, sorted by days away, and lets the user
 * dismiss, restore or delete one or go to its chart. ShowBirthdayReminders builds the window. Each
 * action finds its reminder through the section name stored in the selected row, reads the entry
 * afresh and, if the reminder changed, refills the list. The filter choice lives in the radio
 * buttons, while the day counts and the startup switch live in the shared BirthdaySettings().
 * Closing passes through done(), which saves the options and the window's place.
 */
#include "halcyra/app/ui/birthday_window.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/message_help_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/profile.h"

namespace hy {
namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The clock part is zeroed so that the record stands for the day, whatever the hour the window is
// opened.
DateTimeRecord Today() {
  DateTimeRecord d = GetNowDateTime();
  d.Hour = d.Minute = d.Second = 0;
  return d;
}

// Shared by the constructor and RowClicked, which puts this tip back after the button has served
// as Restore.
const char* const kDismissTip = "Prevent this person's reminder showing again until next birthday";
}  // namespace

// The stored values are loaded before the signals are connected, so filling the day boxes does not
// run their handlers and refill the list each time.
BirthdayWindow::BirthdayWindow(bool current_only, QWidget* parent) : QDialog(parent) {
  setObjectName("frmBirthday");
  setWindowTitle("View Birthday Reminders");
  // A fixed dialog: a title and a close button, no minimise or maximise, not to be resized.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);

  auto* frame = new QGroupBox(" Filter ", this);
  frame->setObjectName("Frame1");
  auto* frame_layout = new QVBoxLayout(frame);
  optShow_[0] = new QRadioButton("Show &all", frame);
  optShow_[0]->setObjectName("optShow0");
  optShow_[1] = new QRadioButton("Show &current reminders only", frame);
  optShow_[1]->setObjectName("optShow1");
  frame_layout->addWidget(optShow_[0]);
  frame_layout->addWidget(optShow_[1]);
  auto* days = new QHBoxLayout;
  labels_[0] = new QLabel("From", frame);
  labels_[0]->setObjectName("Label1");
  txtBeforeDays_ = new QSpinBox(frame);
  txtBeforeDays_->setObjectName("txtBeforeDays");
  labels_[1] = new QLabel("days before to ", frame);
  labels_[1]->setObjectName("Label2");
  txtAfterDays_ = new QSpinBox(frame);
  txtAfterDays_->setObjectName("txtAfterDays");
  labels_[2] = new QLabel("days after", frame);
  labels_[2]->setObjectName("Label3");
  // The same 0 to 90 limits are used in the clamps that load the stored values below; change them
  // together.
  for (QSpinBox* box : {txtBeforeDays_, txtAfterDays_}) {
    box->setRange(0, 90);
    box->setSingleStep(1);
  }
  days->addWidget(labels_[0]);
  days->addWidget(txtBeforeDays_);
  days->addWidget(labels_[1]);
  days->addWidget(txtAfterDays_);
  days->addWidget(labels_[2]);
  days->addStretch();
  frame_layout->addLayout(days);
  main->addWidget(frame);

  lstReminders_ = new QListWidget(this);
  lstReminders_->setObjectName("lstReminders");
  // The window does not grow with its rows: the list has the room of the window's design.
  lstReminders_->setFixedSize(440, 220);
  main->addWidget(lstReminders_, 1);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* text, const char* tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a day box
    // would then press one of them.
    b->setAutoDefault(false);
    if (tip) b->setToolTip(tip);
    buttons->addWidget(b);
    return b;
  };
  btnDismiss_ = button("btnDismiss", "&Dismiss", kDismissTip);
  btnChart_ = button("btnChart", "&Go to Chart...", "Find chart from which this reminder was created");
  // "&Dismiss" and "&Delete" share the D: Alt+D moves the focus between them.
  btnDel_ = button("btnDel", "&Delete", "Delete this reminder from the list");
  buttons->addStretch();
  main->addLayout(buttons);
  auto* bottom = new QHBoxLayout;
  chkStartup_ = new QCheckBox("Show reminders daily on startup", this);
  chkStartup_->setObjectName("chkStartup");
  bottom->addWidget(chkStartup_);
  bottom->addStretch();
  QPushButton* quit = new QPushButton("&Quit", this);
  quit->setObjectName("btnQuit");
  quit->setAutoDefault(false);
  bottom->addWidget(quit);
  main->addLayout(bottom);

  // Loading: the arrows take the program's values, the switch its own, and the list is filled
  // with every reminder; opening the window counts as the day's birthday check.
  BirthdayOptions& options = BirthdaySettings();
  // A stored 120 shows as 90, and the setting itself stays 120 until the user changes the box.
  txtBeforeDays_->setValue(std::clamp(options.LeadupReminder, 0, 90));
  txtAfterDays_->setValue(std::clamp(options.OverdueReminder, 0, 90));
  chkStartup_->setChecked(options.DoPopups);
  optShow_[0]->setChecked(true);
  // setChecked does not emit clicked, so the bold caption, the enabled state of the day boxes and
  // the first fill need this direct call.
  OptionClicked(0);
  SetBirthdaysChecked();
  options.BirthdaysChecked = true;
  // The daily check opens the window on the current reminders.
  if (current_only) {
    // Radio buttons with the same parent exclude each other, so this also unchecks "Show all". It
    // must come before OptionClicked, whose refill asks ShowAll().
    optShow_[1]->setChecked(true);
    OptionClicked(1);
  }

  connect(optShow_[0], &QRadioButton::clicked, this, [this] { OptionClicked(0); });
  connect(optShow_[1], &QRadioButton::clicked, this, [this] { OptionClicked(1); });
  // The new count goes into the settings before the refill. A value equal to the stored one is
  // ignored, which saves reading the reminders again.
  connect(txtBeforeDays_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v == BirthdaySettings().LeadupReminder) return;
    BirthdaySettings().LeadupReminder = v;
    FillReminderList(0);
  });
  connect(txtAfterDays_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v == BirthdaySettings().OverdueReminder) return;
    BirthdaySettings().OverdueReminder = v;
    FillReminderList(0);
  });
  // Clicking another row can raise both signals. RowClicked only sets the Dismiss button from the
  // selected entry, so running twice gives the same result; currentRowChanged is what covers the
  // arrow keys.
  connect(lstReminders_, &QListWidget::itemClicked, this, [this] { RowClicked(); });
  connect(lstReminders_, &QListWidget::currentRowChanged, this, [this] { RowClicked(); });
  connect(btnDismiss_, &QPushButton::clicked, this, &BirthdayWindow::DismissSelected);
  connect(btnChart_, &QPushButton::clicked, this, &BirthdayWindow::OpenSelectedChart);
  connect(btnDel_, &QPushButton::clicked, this, &BirthdayWindow::DeleteSelected);
  // The switch is written to the file at the click, whereas the day count handlers change only the
  // settings in memory.
  connect(chkStartup_, &QCheckBox::clicked, this, [this](bool on) {
    BirthdaySettings().DoPopups = on;
    ProfileWriteBool(BirthdayFilePath(), "~Options~", "DoPopups", on);
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 420);
  RestoreWindowPlacement(this, "frmBirthday", 0);
}

bool BirthdayWindow::ShowAll() const { return optShow_[0]->isChecked(); }

// Index 0 is all reminders and 1 the current ones. The caller must have the matching radio button
// checked already, since the refill goes by the button and not by this index.
void BirthdayWindow::OptionClicked(int index) {
  for (int i = 0; i < 2; ++i) {
    QFont font = optShow_[i]->font();
    font.setBold(i == index);
    optShow_[i]->setFont(font);
  }
  // The lead-up and overdue days filter the current reminders only.
  const bool filter = index == 1;
  txtBeforeDays_->setEnabled(filter);
  txtAfterDays_->setEnabled(filter);
  for (QLabel* label : labels_) label->setEnabled(filter);
  FillReminderList(0);
}

void BirthdayWindow::FillReminderList(int row) {
  // Blocked signals keep clear() and setCurrentRow() from running RowClicked halfway through the
  // fill; it is called by hand once the row is set.
  const QSignalBlocker quiet(lstReminders_);
  lstReminders_->clear();
  const DateTimeRecord today = Today();
  struct Row {
    int days;
    std::string section;
  };
  std::vector<Row> rows;
  for (const std::string& section : ListBirthdayReminders()) {
    rows.push_back({BirthdayDaysAway(today, ReadBirthdayEntry(section)), section});
  }
  // Most overdue first, then today's, then the coming ones, nearest first.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.days < b.days; });
  const bool show_all = ShowAll();
  for (const Row& r : rows) {
    BirthdayEntry e = ReadBirthdayEntry(r.section);
    // Called in show-all mode too, although its answer is not needed there, so that Dismissed is
    // read after the check, as in RowClicked.
    const bool due = IsBirthdayDue(e, today);
    if (!due && !show_all) continue;
    auto* item = new QListWidgetItem(
        Q(BirthdayRowText(e, today, r.days, DateOrderMonthFirst(), show_all && e.Dismissed)), lstReminders_);
    // Sorting and filtering mean that a row number says nothing about the entry; the section name
    // is the link back to it.
    item->setData(Qt::UserRole, Q(r.section));
  }
  // Deleting the last of three rows asks for row 2 of the two left, and row 1 is selected. An
  // empty list gives -1: nothing is selected, and Go to Chart and Delete are disabled.
  row = std::min(row, lstReminders_->count() - 1);
  if (row >= 0) {
    lstReminders_->setCurrentRow(row);
    RowClicked();
  }
  const bool selected = lstReminders_->currentRow() >= 0;
  btnChart_->setEnabled(selected);
  btnDel_->setEnabled(selected);
}

// Makes one button serve as Dismiss or Restore. Restore is offered only for a dismissed reminder
// in show-all mode; other rows there get a disabled Dismiss, and in current mode Dismiss is
// enabled.
void BirthdayWindow::RowClicked() {
  const std::string section = SelectedSection();
  if (section.empty()) return;  // the button keeps its caption and state
  BirthdayEntry e = ReadBirthdayEntry(section);
  IsBirthdayDue(e, Today());
  if (ShowAll() && e.Dismissed) {
    btnDismiss_->setText("&Restore");
    btnDismiss_->setToolTip("Restore this dismissed reminder");
    btnDismiss_->setEnabled(true);
  } else {
    btnDismiss_->setText("&Dismiss");
    btnDismiss_->setToolTip(kDismissTip);
    btnDismiss_->setEnabled(!ShowAll());
  }
}

// An empty result means that no row is selected, and the callers then do nothing.
std::string BirthdayWindow::SelectedSection() const {
  QListWidgetItem* item = lstReminders_->currentItem();
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

// Gives the age reached at the birthday, not today's. For a birth on 15 May 1990 and today 10 May
// 2024, 5 days away, 12414 days make 33.99 years, rounded to 34. On 28 October 2023, 200 days
// away, the 33.45 years would round to 33, so from 90 days on the whole years plus one are used,
// again 34.
int AgeAtBirthday(const DateTimeRecord& birth, const DateTimeRecord& today, int days_away) {
  const double years =
      (datecalc::JulianDayAt0h(today.Day, today.Month, today.Year) -
       datecalc::JulianDayAt0h(birth.Day, birth.Month, birth.Year)) /
      365.24219907;
  if (std::abs(days_away) >= 90) return static_cast<int>(std::floor(years)) + 1;
  return static_cast<int>(std::nearbyint(years));  // a half goes to the even number
}

std::string BirthdayRowText(const BirthdayEntry& entry, const DateTimeRecord& today, int days_away, bool month_first,
                            bool dismissed_suffix) {
  // A month outside 1 to 12 is pulled to the nearest end, which keeps the table index within 0 to
  // 11.
  const int month = std::clamp<int>(entry.BirthDate.Month, 1, 12);
  const std::string& abbreviation = MonthAbbrevs()[static_cast<std::size_t>(month - 1)];
  const std::string ordinal = OrdinalText(static_cast<double>(entry.BirthDate.Day));
  const std::string date = month_first ? abbreviation + " " + ordinal : ordinal + " " + abbreviation;
  return std::to_string(days_away) + " Days - " + entry.Name + " (" + date + ", " +
         std::to_string(AgeAtBirthday(entry.BirthDate, today, days_away)) + "yo)" +
         (dismissed_suffix ? " [Dismissed]" : "");
}

void BirthdayWindow::DeleteSelected() {
  const std::string section = SelectedSection();
  if (section.empty()) return;
  // Taken before the deletion, so that the refill selects the reminder that moves up into the
  // freed row.
  const int row = lstReminders_->currentRow();
  DeleteBirthdayReminder(ReadBirthdayEntry(section));
  FillReminderList(row);
}

void BirthdayWindow::DismissSelected() {
  const std::string section = SelectedSection();
  if (section.empty()) return;
  const int row = lstReminders_->currentRow();
  BirthdayEntry e = ReadBirthdayEntry(section);
  DismissBirthday(e, ShowAll());  // show-all mode restores, current mode dismisses
  FillReminderList(row);
}

// Refuses with a message when the entry names no file, its record number is below 1 or the file is
// gone; the window then stays open.
void BirthdayWindow::OpenSelectedChart() {
  const std::string section = SelectedSection();
  if (section.empty()) return;
  const BirthdayEntry e = ReadBirthdayEntry(section);
  if (TrimBlanks(e.ChartFile).empty() || e.ChartRec < 1) {
    ShowMessage("This birthday reminder has no saved chart.", kMbIconExclamation, "Halcyra");
    return;
  }
  if (!ChartFileExists(e.ChartFile)) {
    ShowMessage("This chart for this birthday reminder no longer exists in its original location.", kMbIconExclamation,
                "Halcyra");
    return;
  }
  // Given this window's parent and not the window itself, which closes at the end of this method.
  ChartDatabaseDialog& db = ChartDB(parentWidget());
  db.SetListedFile(e.ChartFile, true);
  db.LoadChartFileList(-1);
  db.Launch(0, 0);
  // The record's position is looked up after the file's list has been loaded; if none is found,
  // the list is loaded with -1 as at first.
  const int position = db.List().PositionOf(e.ChartRec);
  db.LoadChartFileList(position > 0 ? position : -1);
  db.SelectionChanged();
  accept();
}

// QDialog's accept and reject both end here, so Quit, the close button and Escape all save. The
// placement is taken before QDialog::done hides the window.
void BirthdayWindow::done(int result) {
  SaveBirthdayOptions();
  SaveWindowPlacement(this, "frmBirthday");
  QDialog::done(result);
}

void ShowBirthdayReminders(QWidget* parent, bool current_only) {
  if (ListBirthdayReminders().empty()) {
    ShowMessageWithHelp("There are currently no birthday reminders.\r\n\r\nUse the Help button to find out how to add "
                        "reminders to the list.",
                        kMbOk, "Halcyra", "chart-menu.html#mnuChartBirthday");
    return;
  }
  // The window is a local object, so it lasts only as long as the modal run.
  BirthdayWindow window(current_only, parent);
  RunAtlasModal(window);
}

}  // namespace hy
