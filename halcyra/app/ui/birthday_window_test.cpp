// The birthday reminders window: one line a reminder ("12 Days - Name (5th Mar, 41yo)"), most
// overdue first; the filter's day fields only for the current reminders; Dismiss, Restore and
// Delete on the selected row, the selection kept at its place.
#include "halcyra/app/ui/birthday_window.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

DateTimeRecord Date(int year, int month, int day) {
  DateTimeRecord d;
  d.Year = static_cast<std::int16_t>(year);
  d.Month = static_cast<std::uint8_t>(month);
  d.Day = static_cast<std::uint8_t>(day);
  return d;
}

TEST(BirthdayRowTest, TheAgeIsRoundedNearTheBirthdayAndCountedOnFarFromIt) {
  const DateTimeRecord birth = Date(1985, 3, 5);
  struct Case {
    DateTimeRecord today;
    int days;
    int age;
  };
  // 13 days ahead (40.96 years): 41; 3 days past (41.01): 41; 200 days ahead (40.45): the whole
  // years plus one, 41, where rounding would give 40.
  for (const Case& c : {Case{Date(2026, 2, 20), 13, 41}, Case{Date(2026, 3, 8), -3, 41}, Case{Date(2025, 8, 17), 200, 41}}) {
    EXPECT_EQ(AgeAtBirthday(birth, c.today, c.days), c.age) << c.days;
  }
  BirthdayEntry e;
  e.Name = "Sample Chart";
  e.BirthDate = birth;
  EXPECT_EQ(BirthdayRowText(e, Date(2026, 2, 20), 12, false, false), "12 Days - Sample Chart (5th Mar, 41yo)");
  EXPECT_EQ(BirthdayRowText(e, Date(2026, 3, 8), -3, true, true), "-3 Days - Sample Chart (Mar 5th, 41yo) [Dismissed]");
  EXPECT_EQ(BirthdayRowText(e, Date(2026, 3, 6), -1, false, false), "-1 Days - Sample Chart (5th Mar, 41yo)");
}

class BirthdayWindowTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
    BirthdaySettings() = {};
  }
  void TearDown() override {
    BirthdaySettings() = {};
    ResetFolderTable();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  // A reminder whose birthday is `days` from today, for someone born 30 years before.
  static void Remind(const std::string& name, int days) {
    const QDate birthday = QDate::currentDate().addDays(days).addYears(-30);
    ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry(name, Date(birthday.year(), birthday.month(), birthday.day()), "", 0),
                                    true));
  }
  static QStringList Rows(const BirthdayWindow& w) {
    QStringList rows;
    for (int i = 0; i < w.List()->count(); ++i) rows << w.List()->item(i)->text();
    return rows;
  }
};

TEST_F(BirthdayWindowTest, AllRemindersInDayOrderWithTheFilterFieldsOffUntilCurrentOnlyIsChosen) {
  Remind("Far Away", 100);
  Remind("Soon", 5);
  Remind("Just Past", -2);
  BirthdayWindow w(false);
  const QStringList rows = Rows(w);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].startsWith("-2 Days - Just Past (")) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith("5 Days - Soon (")) << rows[1].toStdString();
  EXPECT_TRUE(rows[2].startsWith("100 Days - Far Away (")) << rows[2].toStdString();
  EXPECT_TRUE(rows[1].endsWith(", 30yo)")) << rows[1].toStdString();
  auto* before = w.findChild<QSpinBox*>("txtBeforeDays");
  auto* after = w.findChild<QSpinBox*>("txtAfterDays");
  auto* dismiss = w.findChild<QPushButton*>("btnDismiss");
  EXPECT_FALSE(before->isEnabled());
  EXPECT_FALSE(after->isEnabled());
  EXPECT_FALSE(w.findChild<QLabel*>("Label1")->isEnabled());
  // In show-all mode a reminder that is not dismissed cannot be dismissed.
  EXPECT_EQ(w.List()->currentRow(), 0);
  EXPECT_EQ(dismiss->text(), "&Dismiss");
  EXPECT_FALSE(dismiss->isEnabled());
  EXPECT_EQ(w.findChild<QPushButton*>("btnChart")->text(), "&Go to Chart...");
  EXPECT_EQ(w.findChild<QPushButton*>("btnQuit")->text(), "&Quit");

  w.findChild<QRadioButton*>("optShow1")->click();
  EXPECT_TRUE(before->isEnabled());
  EXPECT_TRUE(after->isEnabled());
  EXPECT_EQ(Rows(w).size(), 2);  // 100 days ahead is not due
  EXPECT_TRUE(w.findChild<QRadioButton*>("optShow1")->font().bold());
  EXPECT_FALSE(w.findChild<QRadioButton*>("optShow0")->font().bold());
  // Dismissing the first current reminder takes it off; the next one takes its row.
  ASSERT_TRUE(dismiss->isEnabled());
  dismiss->click();
  ASSERT_EQ(Rows(w).size(), 1);
  EXPECT_TRUE(Rows(w)[0].startsWith("5 Days - Soon ("));
  EXPECT_EQ(w.List()->currentRow(), 0);

  // Show all: the dismissed one carries its mark and can be restored.
  w.findChild<QRadioButton*>("optShow0")->click();
  ASSERT_EQ(Rows(w).size(), 3);
  EXPECT_TRUE(Rows(w)[0].endsWith("yo) [Dismissed]")) << Rows(w)[0].toStdString();
  w.List()->setCurrentRow(0);
  EXPECT_EQ(dismiss->text(), "&Restore");
  ASSERT_TRUE(dismiss->isEnabled());
  dismiss->click();
  EXPECT_FALSE(Rows(w)[0].contains("[Dismissed]"));

  // Delete removes the reminder at once, without a question, and keeps the row's place.
  w.List()->setCurrentRow(2);
  messages().shown.clear();
  w.findChild<QPushButton*>("btnDel")->click();
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(Rows(w).size(), 2);
  EXPECT_EQ(w.List()->currentRow(), 1);
  EXPECT_EQ(ListBirthdayReminders().size(), 2u);
}

TEST_F(BirthdayWindowTest, TheDailyCheckOpensOnTheCurrentRemindersAndTheDaysChangeTheList) {
  Remind("Soon", 5);
  Remind("In Forty", 40);
  BirthdayWindow w(true);
  EXPECT_EQ(Rows(w).size(), 1);
  w.findChild<QSpinBox*>("txtBeforeDays")->setValue(45);
  EXPECT_EQ(BirthdaySettings().LeadupReminder, 45);
  EXPECT_EQ(Rows(w).size(), 2);
  w.reject();
  // The days are kept in the reminders file when the window closes.
  EXPECT_EQ(ReadIniNumber("~Options~", "LeadupReminder", 0.0, BirthdayFilePath()), 45);
}

}  // namespace
}  // namespace hy
