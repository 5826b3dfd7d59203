#pragma once
// "View Birthday Reminders": the reminders of Birthday.ini with the days to each birthday; the
// current ones or all, deleted, dismissed for 90 days or restored, their charts listed in the
// Chart Database, and the lead-up and overdue days.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace hy {

struct DateTimeRecord;

class BirthdayWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BirthdayWindow(bool current_only, QWidget* parent = nullptr);
  void FillList();
  void DeleteSelected();
  void DismissSelected();
  void OpenSelectedChart();
  QTreeWidget* List() const { return lstReminders_; }

 protected:
  void done(int result) override;

 private:
  std::vector<std::string> SelectedSections() const;
  QTreeWidget* lstReminders_ = nullptr;
  QRadioButton* optCurrent_ = nullptr;
  QRadioButton* optAll_ = nullptr;
  QSpinBox* txtLeadup_ = nullptr;
  QSpinBox* txtOverdue_ = nullptr;
  QCheckBox* chkStartup_ = nullptr;
};

// The age reached on the birthday `days_away` days from `today` (negative: one already passed):
// the years from the birth to that birthday, not the age today.
int AgeAtBirthday(const DateTimeRecord& birth, const DateTimeRecord& today, int days_away);

// The main window's Birthdays command: the window with every reminder, or a message when there is none.
void ShowBirthdayReminders(QWidget* parent, bool current_only);

}  // namespace hy
