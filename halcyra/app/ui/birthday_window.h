#pragma once
// "View Birthday Reminders": the reminders of Birthday.ini, one line each with the days to the
// birthday and the age reached on it; the current ones or all, dismissed, restored or deleted,
// their charts opened in the Chart Database, and the lead-up and overdue days.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace hy {

struct BirthdayEntry;
struct DateTimeRecord;

class BirthdayWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BirthdayWindow(bool current_only, QWidget* parent = nullptr);
  // Rebuilds the list from the reminders file and selects row `row` (clamped to the last row).
  void FillReminderList(int row);
  void FillList() { FillReminderList(0); }
  void DeleteSelected();
  void DismissSelected();
  void OpenSelectedChart();
  QListWidget* List() const { return lstReminders_; }

 protected:
  void done(int result) override;

 private:
  void OptionClicked(int index);
  void RowClicked();
  bool ShowAll() const;
  std::string SelectedSection() const;
  QListWidget* lstReminders_ = nullptr;
  QRadioButton* optShow_[2] = {nullptr, nullptr};
  QSpinBox* txtBeforeDays_ = nullptr;
  QSpinBox* txtAfterDays_ = nullptr;
  QLabel* labels_[3] = {nullptr, nullptr, nullptr};
  QCheckBox* chkStartup_ = nullptr;
  QPushButton* btnDismiss_ = nullptr;
  QPushButton* btnChart_ = nullptr;
  QPushButton* btnDel_ = nullptr;
};

// The age reached on the birthday `days_away` days from `today` (negative: one already passed):
// the years from the birth to today, rounded (a half to even) near the birthday, or the whole years
// plus one when the birthday is 90 days or more away.
int AgeAtBirthday(const DateTimeRecord& birth, const DateTimeRecord& today, int days_away);

// One row of the list: "12 Days - Sample Chart (5th Mar, 41yo)", " [Dismissed]" after it when asked.
std::string BirthdayRowText(const BirthdayEntry& entry, const DateTimeRecord& today, int days_away, bool month_first,
                            bool dismissed_suffix);

// The main window's Birthdays command: the window with every reminder, or a message when there is none.
void ShowBirthdayReminders(QWidget* parent, bool current_only);

}  // namespace hy
