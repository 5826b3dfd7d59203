// The practice windows' saves and their failures, the client pick, and the natal chart of a client.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/client_import.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "platform/file_io.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Runs each test against a started main program. The tests drive the windows through their public
// operations or through child widgets found by object name, and read the message boxes recorded in
// boxes_ to see what the user was told.
class PracticeWindowsTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    // A failed assertion ends SetUp with window_ null; TearDown runs even so, which is why it
    // tests the pointer.
    ASSERT_TRUE(window_) << stop;
  }
  void TearDown() override {
    // The simulated write failure is switched off first, since a test that stopped at an assertion
    // may have left it on for the tear-down and the tests after it.
    SimulateCrashBeforeRename(false);
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  // Stores a client that has nothing but a name and returns its id. EXPECT is used because ASSERT
  // needs a function returning void.
  std::int32_t AddClient(const std::string& first, const std::string& last) {
    const std::int32_t id =
        Clients().ClientAdd("", first, last, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
    EXPECT_TRUE(Clients().SaveClients());
    return id;
  }
  // With no box shown this gives an empty string, so a comparison fails in the ordinary way
  // instead of reading the back of an empty list.
  std::string LastPrompt() const { return boxes_->shown.empty() ? std::string() : boxes_->shown.back().prompt; }
};

// Follows one client through a failed save, a repeated save, its deletion elsewhere and a save
// without a name.
TEST_F(PracticeWindowsTest, ClientSavesReportFailuresAndKeepTheEdits) {
  ClientListForm().show();
  ClientDetailsWindow& details = ClientDetailsForm();
  details.show();
  details.Clear();
  details.Box(0)->setText("Ada");
  // A failed write: the user is told, the edits stay marked unsaved.
  SimulateCrashBeforeRename(true);
  EXPECT_FALSE(details.SaveClientDetails());
  EXPECT_TRUE(details.DataChanged());
  EXPECT_NE(LastPrompt().find("could not be saved"), std::string::npos) << LastPrompt();
  SimulateCrashBeforeRename(false);
  // Nothing is typed again: the same edits that failed to be written must now go through.
  ASSERT_TRUE(details.SaveClientDetails());
  EXPECT_FALSE(details.DataChanged());
  const ClientRecordClass* saved = Clients().ClientByID(details.ClientID());
  ASSERT_TRUE(saved);
  ASSERT_TRUE(saved->Created());  // set by the first save
  // The list window has been open since the start, and must show the new client without being told
  // to by the test.
  EXPECT_EQ(ClientListForm().List()->topLevelItemCount(), 1);

  // The client was deleted meanwhile: saving says so and stores nothing.
  Clients().DeleteClient(details.ClientID());
  // The edit is made after the deletion, so the save has something to store; the count of 0 below
  // shows that the client is not quietly added again.
  details.Box(1)->setText("Quill");
  EXPECT_FALSE(details.SaveClientDetails());
  EXPECT_NE(LastPrompt().find("no longer in the client list"), std::string::npos) << LastPrompt();
  EXPECT_EQ(Clients().Count(), 0);

  // No name, no client.
  details.Clear();
  details.Box(2)->setText("1 High Street");
  // The button is pressed here instead of calling the save, so its connection is covered as well.
  details.findChild<QPushButton*>("btnClientSave")->click();
  EXPECT_EQ(LastPrompt(), "Error: Information not saved, we need a name for the client.");
  EXPECT_EQ(Clients().Count(), 0);
}

// Takes an appointment from a refused save without a client, through a failed write, to its
// deletion along with the client.
TEST_F(PracticeWindowsTest, AppointmentSavesKeepTheDetailsWhenTheFileCannotBeWritten) {
  const std::int32_t id = AddClient("Ada", "Quill");
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.show();
  // Without a client a new appointment cannot be saved.
  manager.findChild<QPushButton*>("btnNew")->click();
  manager.findChild<QLineEdit*>("txbDuration")->setText("45");
  EXPECT_FALSE(manager.SaveButton());
  EXPECT_EQ(LastPrompt(), "Please select a client for this new appointment.");

  manager.CreateAppointmentFor(id);
  // The duration is entered once more because CreateAppointmentFor begins another new appointment.
  manager.findChild<QLineEdit*>("txbDuration")->setText("45");
  manager.findChild<QDateEdit*>("appDatePicker")->setDate(QDate(2024, 3, 4));
  SimulateCrashBeforeRename(true);
  EXPECT_FALSE(manager.SaveButton());
  EXPECT_TRUE(manager.DetailsChanged());
  // The window must stay in edit mode after the failure, so that the next SaveButton call can
  // store the same details.
  EXPECT_TRUE(manager.EditModeOn());
  SimulateCrashBeforeRename(false);
  ASSERT_TRUE(manager.SaveButton());
  // An empty time box is noon, and the question said so.
  ASSERT_EQ(AppointmentList().Count(), 1);
  EXPECT_EQ(AppointmentList().Appointment(1)->ADate()->UniformDateTimeString(), "2024-03-04 12:00:00");
  // The box takes minutes and the record holds seconds: 45 * 60 = 2700.
  EXPECT_EQ(AppointmentList().Appointment(1)->Duration, 2700);
  EXPECT_FALSE(manager.DetailsChanged());

  // The reminder needs an address.
  manager.findChild<QPushButton*>("btnEmailReminder")->click();
  // AddClient left the e-mail address empty, which leads to this message.
  EXPECT_EQ(LastPrompt(), "Cannot send email to this client - Email address is missing");

  // Deleting the client deletes its appointments too.
  ClientListWindow& list = ClientListForm();
  list.show();
  list.SelectClientByID(id, true);
  list.findChild<QPushButton*>("btnClientDelete")->click();
  EXPECT_EQ(Clients().Count(), 0);
  EXPECT_EQ(AppointmentList().Count(), 0);
  // The manager was open all along, so its rows must disappear without a reload by the test.
  EXPECT_EQ(manager.List()->topLevelItemCount(), 0);
}

// The appointment's time and the client's birth date and time are read at every leave, the same
// bad text reported again each time: the time keeps the focus, the birth fields are emptied.
TEST_F(PracticeWindowsTest, TimeAndBirthFieldsAreReadAtEveryLeave) {
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.show();
  manager.findChild<QPushButton*>("btnNew")->click();
  ClientDetailsWindow& details = ClientDetailsForm();
  details.show();
  details.Clear();
  // Each row names a window, the field to leave, the bad text, the field that takes the focus, the
  // title of the expected box, and whether the bad text and the focus stay.
  const struct {
    QDialog* window;
    const char* field;
    const char* bad;
    const char* other;
    const char* title;
    bool keeps_focus;
  } cases[] = {
      {&manager, "txbAppointmentTime", "25:70", "txbDuration", "Error in Time", true},
      {&details, "txtBox15", "45 Foo 2000", "txtBox17", "Error in Date", false},
      {&details, "txtBox16", "25:70", "txtBox17", "Error in Time", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    c.window->activateWindow();
    QApplication::setActiveWindow(c.window);
    // Focus changes reach the fields only in the active window, so the test waits for that before
    // it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window, test::kWaitBoundMs));
    auto* field = c.window->findChild<QLineEdit*>(c.field);
    // The second round enters the same bad text again, which would go unnoticed if the window
    // reported a text only when it differs from the last one.
    for (int leave = 1; leave <= 2; ++leave) {
      field->setFocus(Qt::TabFocusReason);
      // The time field still holds "25:70" in the second round; selecting it makes the typing
      // replace it instead of adding to it.
      field->selectAll();
      QTest::keyClicks(field, c.bad);
      // Emptied before each leave, so that the size of 1 below counts this leave alone.
      boxes_->shown.clear();
      c.window->findChild<QWidget*>(c.other)->setFocus(Qt::TabFocusReason);
      // Lets queued events run before the focus and the text are looked at.
      QApplication::processEvents();
      ASSERT_EQ(boxes_->shown.size(), 1u) << "leave " << leave;
      EXPECT_EQ(boxes_->shown[0].title, c.title);
      if (c.keeps_focus) {
        EXPECT_EQ(QApplication::focusWidget(), field) << "leave " << leave;
        EXPECT_EQ(field->text().toStdString(), c.bad);
      } else {
        EXPECT_TRUE(field->text().isEmpty()) << "leave " << leave;
      }
    }
  }
}

// A day clicked before or during a new appointment becomes its date, while an appointment already
// stored keeps its own.
TEST_F(PracticeWindowsTest, ADayClickedInTheCalendarIsTheNewAppointmentsDay) {
  const std::int32_t id = AddClient("Ada", "Quill");
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.show();
  auto* calendar = manager.findChild<QCalendarWidget*>("MonthView1");
  auto* picker = manager.findChild<QDateEdit*>("appDatePicker");
  calendar->setSelectedDate(QDate(2024, 3, 5));
  manager.CreateAppointmentFor(id);
  EXPECT_EQ(picker->date(), QDate(2024, 3, 5));
  for (int range : {0, 1}) {  // also when the month's list stays as it is
    manager.findChild<QComboBox*>("comboApptRange")->setCurrentIndex(range);
    // Range 0 clicks 9 March and range 1 clicks 10 March, so the two rounds cannot pass on the
    // same date. The last one is what the save stores, hence 2024-03-10 below.
    const QDate day(2024, 3, 9 + range);
    calendar->setSelectedDate(day);
    EXPECT_EQ(picker->date(), day) << range;
  }
  ASSERT_TRUE(manager.SaveButton());
  ASSERT_EQ(AppointmentList().Count(), 1);
  EXPECT_EQ(AppointmentList().Appointment(1)->ADate()->UniformDateString(), "2024-03-10");
  // Clicking a day while an existing appointment is edited leaves its date alone.
  manager.EditButton();
  calendar->setSelectedDate(QDate(2024, 3, 20));
  EXPECT_EQ(picker->date(), QDate(2024, 3, 10));
}

// The three appointments are added out of order and lie on both sides of midnight, so the test
// covers the sorting as well as the limits of a day.
TEST_F(PracticeWindowsTest, TheRangesListTheirDaysInOrder) {
  const std::int32_t id = AddClient("Ada", "Quill");
  for (const char* when : {"2024-03-05 23:59:00", "2024-03-06 00:00:00", "2024-03-05 09:00:00"}) {
    AppointmentClass& a = AppointmentList().NewAppointment();
    a.ClientID = id;
    a.SetAppointmentTime(when);
    a.SetCreatedTime("");
    a.SetModifiedTime("");
  }
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.findChild<QCalendarWidget*>("MonthView1")->setSelectedDate(QDate(2024, 3, 5));
  auto* range = manager.findChild<QComboBox*>("comboApptRange");
  auto sort_times = [&] {
    std::vector<std::string> times;
    for (int i = 0; i < manager.List()->topLevelItemCount(); ++i) {
      // Column 2 holds the date and time as year-first text, which can be compared exactly.
      times.push_back(manager.List()->topLevelItem(i)->text(2).toStdString());
    }
    return times;
  };
  range->setCurrentIndex(0);
  // With 5 March selected, 23:59:00 still belongs to the day and 00:00:00 of the next day does
  // not.
  EXPECT_EQ(sort_times(), (std::vector<std::string>{"2024-03-05 09:00:00", "2024-03-05 23:59:00"}));
  range->setCurrentIndex(2);
  EXPECT_EQ(sort_times(), (std::vector<std::string>{"2024-03-05 09:00:00", "2024-03-05 23:59:00",
                                                    "2024-03-06 00:00:00"}));
  range->setCurrentIndex(3);
  // Index 3 lists nothing for 5 March, although two appointments lie on that day and one after it;
  // with 7 March selected all three appear, the latest first.
  EXPECT_TRUE(sort_times().empty());
  manager.findChild<QCalendarWidget*>("MonthView1")->setSelectedDate(QDate(2024, 3, 7));
  EXPECT_EQ(sort_times(), (std::vector<std::string>{"2024-03-06 00:00:00", "2024-03-05 23:59:00",
                                                    "2024-03-05 09:00:00"}));
}

TEST_F(PracticeWindowsTest, NoChartIsImportedIntoAClientListThatCannotBeSaved) {
  // Something that cannot be read as a file stands where the client database belongs.
  std::filesystem::create_directories(FolderPath(kFolderDatabases) + "myClients");
  // Drops the lists already in memory, so that the next use of Clients() has to read from disk.
  ResetPracticeStore();
  InstallPracticeManagement();
  // Checked before the call below, since calling an empty hook would throw.
  ASSERT_TRUE(ClientImport().begin);
  EXPECT_FALSE(ClientImport().begin());
  EXPECT_NE(LastPrompt().find("is not overwritten"), std::string::npos) << LastPrompt();
  // The hooks are shared by the whole program and would otherwise stay set after this test.
  SetClientImportHooks({});
}

// Fills in the birth data of a stored client, presses the button and reads what arrives in the
// chart entry dialog.
TEST_F(PracticeWindowsTest, CreateNatalChartFillsTheChartEntryWindow) {
  AddClient("Ada", "Quill");
  ClientDetailsWindow& details = ClientDetailsForm();
  details.show();
  details.LoadClientData(Clients().Client(1)->ID, false);
  details.findChild<QComboBox*>("cmbTitle")->setEditText("Mrs.");
  details.Box(15)->setText("10 Dec 1985");
  details.Box(16)->setText("8:30 am");
  details.Box(17)->setText("Hamburg");
  details.Box(18)->setText("Germany");
  QString name, date;
  // Starts at -1, so that a runner that is not called cannot look like a chosen event type.
  int event_type = -1;
  // Stands in for running the dialog: it copies the fields while the dialog exists and returns 0
  // at once, so no user is needed.
  SetAtlasModalRunner([&](QDialog& dialog) {
    name = dialog.findChild<QLineEdit*>("ChartName")->text();
    date = dialog.findChild<QLineEdit*>("ChartDate")->text();
    event_type = dialog.findChild<QComboBox*>("cmbEventType")->currentIndex();
    return 0;
  });
  details.findChild<QPushButton*>("btnCreateNatalChart")->click();
  // The runner refers to local variables of this test and must be gone before they are.
  SetAtlasModalRunner({});
  // The unsaved edits were saved first (the question's default answer).
  EXPECT_FALSE(details.DataChanged());
  EXPECT_EQ(Clients().Client(1)->Title, "Mrs.");
  // First and last name are joined with a space, and the title is left out.
  EXPECT_EQ(name, "Ada Quill");
  EXPECT_EQ(date, "10 Dec 1985");
  // No sex is entered anywhere in the test; the expected type goes with the title "Mrs.".
  EXPECT_EQ(event_type, EventType::kFemale);
}

}  // namespace
}  // namespace hy
