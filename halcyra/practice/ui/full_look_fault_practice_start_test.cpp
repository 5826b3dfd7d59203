// Faults met in the practice windows after a fresh start: birth dates of an imported contacts file
// written year first with "/" (the form the program itself writes for a birthday) were dropped
// while the import reported every contact as imported.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/kv_date_time.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/import_contact_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

class FullLookFaultPracticeStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallPracticeManagement();  // as main.cpp does through InstallFeatures
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
};

// Appointments > Client List > Import CSV, Next, Browse... to the file, Import: every birth date
// that reads as a date is the client's birthday, whether or not the file has a Birth Time column.
TEST_F(FullLookFaultPracticeStartTest, ImportedBirthDatesWrittenYearFirstAreKept) {
  struct Case {
    const char* first;
    const char* birthday;  // as the file has it
    const char* stored;    // the client's birthday as stored without a Birth Time column, "" for none
  };
  const Case cases[] = {
      {"Aa", "1985/10/01", "1985-10-01 00:00:00"},
      {"Bb", "1985/10/1 12:00:00 AM", "1985-10-01 00:00:00"},
      {"Cc", "1990/03/4 08:30:00 PM", "1990-03-04 20:30:00"},
      {"Dd", "1985-10-01", "1985-10-01 00:00:00"},
      {"Ee", "01/10/1985", "1985-10-01 00:00:00"},
      {"Ff", "1 Oct 1985", "1985-10-01 00:00:00"},
      {"Gg", "someday", ""},
  };
  window_->Action("mnuClients")->trigger();
  int imported = 0;
  for (const bool with_time : {false, true}) {
    SCOPED_TRACE(with_time ? "with a Birth Time column of 14:30" : "without a Birth Time column");
    std::string text = with_time ? "First,Last,Birthday,Birth Time\r\n" : "First,Last,Birthday\r\n";
    for (const Case& c : cases)
      text += std::string(c.first) + ",Client," + c.birthday + (with_time ? ",14:30" : "") + "\r\n";
    const std::string csv = WriteFile(with_time ? "timed.csv" : "contacts.csv", text);

    ClientListForm().findChild<QPushButton*>("btnClientImport")->click();
    ImportContactWindow& import = ImportContactForm();
    ASSERT_TRUE(import.isVisible());
    import.findChild<QPushButton*>("btnNext1")->click();
    SetAtlasModalRunner([&csv](QDialog& dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(&dialog);
      if (!chooser) return static_cast<int>(QDialog::Rejected);
      chooser->selectFile(QString::fromStdString(csv));
      return static_cast<int>(QDialog::Accepted);
    });
    import.findChild<QPushButton*>("btnBrowse")->click();
    ASSERT_EQ(import.CurrentStep(), 2);
    ASSERT_EQ(import.ColumnBox(17)->text(), "3");  // Birth Date
    import.findChild<QPushButton*>("btnImport")->click();

    // The clients as stored, read back from the file.
    ClientListClass stored;
    ASSERT_TRUE(stored.LoadClients());
    ASSERT_EQ(stored.Count(), imported + static_cast<int>(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const ClientRecordClass& client = *stored.Client(imported + static_cast<int>(k) + 1);
      const Case& c = cases[k];
      ASSERT_EQ(client.Firstname, c.first);
      std::string expected = c.stored;
      if (with_time && !expected.empty()) expected = expected.substr(0, 10) + " 14:30:00";
      EXPECT_EQ(client.Birthday() ? client.Birthday()->UniformDateTimeString() : "", expected)
          << "\"" << c.birthday << "\" in the file";
    }
    imported = stored.Count();
  }
}

}  // namespace
}  // namespace hy
