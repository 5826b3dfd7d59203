// A birthday reminders file spoilt by hand or by another program: a section that names no person
// or no birth date is no reminder. The daily check at start and View Birthday Reminders pass it
// over, the real reminders beside it still come up and can be deleted, and the section stays in
// the file as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/file_io.h"
#include "platform/profile.h"

namespace hy {
namespace {

class DeepLookFaultBirthdaysStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  void Start() {
    if (window_) {
      window_->SkipUnsavedCheck = true;
      window_->close();  // the shut-down, as closing the program does
      window_.reset();
      ResetProgramRun();
    }
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
};

TEST_F(DeepLookFaultBirthdaysStartTest, ASectionWithoutNameOrDateIsNoReminder) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string file = BirthdayFilePath();
  const QDate birthday = QDate::currentDate().addDays(15).addYears(-30);
  DateTimeRecord born;
  born.Year = static_cast<std::int16_t>(birthday.year());
  born.Month = static_cast<std::uint8_t>(birthday.month());
  born.Day = static_cast<std::uint8_t>(birthday.day());
  struct Case {
    const char* what;
    const char* section;
  };
  for (const Case& c : {Case{"a bare word", "x"}, Case{"a name alone", "Ann Abbot"},
                        Case{"no name before the date", " 01011990"}, Case{"a date that is none", "Ann 99999999"},
                        Case{"the day 0", "Ann 00011990"}, Case{"letters for the date", "Ann 0101abcd"}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileAtomically(file, std::string("[") + c.section + "]\r\nChartRec=3\r\n"));
    ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("Bea Soon", born, "", 0), true));
    const std::vector<std::string> sections_before = ProfileSections(file);
    ASSERT_NO_FATAL_FAILURE(Start());  // the next start makes the day's check

    std::vector<std::string> rows;
    int shown = 0;
    SetAtlasModalRunner([&](QDialog& dialog) {
      ++shown;
      EXPECT_EQ(dialog.objectName().toStdString(), "frmBirthday");
      auto* list = dialog.findChild<QListWidget*>("lstReminders");
      for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
      if (list->count() > 0) {
        list->setCurrentRow(0);
        dialog.findChild<QPushButton*>("btnDel")->click();
      }
      return 0;
    });
    for (int i = 0; i < 4; ++i) window_->TimerTick();
    SetAtlasModalRunner({});
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0].rfind("15 Days - Bea Soon (", 0), 0u) << rows[0];

    // Delete took the real reminder; the spoilt section is still there, untouched.
    ASSERT_EQ(sections_before.size(), 2u) << ::testing::PrintToString(sections_before);
    const std::vector<std::string> sections_after = ProfileSections(file);
    auto holds = [&sections_after](const std::string& section) {
      return std::find(sections_after.begin(), sections_after.end(), section) != sections_after.end();
    };
    EXPECT_TRUE(holds(sections_before[0])) << ::testing::PrintToString(sections_after);
    EXPECT_FALSE(holds(sections_before[1])) << ::testing::PrintToString(sections_after);
    EXPECT_EQ(ProfileReadString(file, sections_before[0], "ChartRec", ""), "3");

    // With it alone, there are no reminders to view.
    boxes_->shown.clear();
    window_->Action("UtilBirthdays")->trigger();
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].prompt.rfind("There are currently no birthday reminders.", 0), 0u);
  }
}

}  // namespace
}  // namespace hy
