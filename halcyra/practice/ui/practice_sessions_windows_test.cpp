// The receipt, timer and recorder windows where they refuse: a broken appointment, a second
// appointment while one is timed or recorded, and recording paths the appointment cannot keep.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/practice/ui/session_timer_window.h"

namespace hy {
namespace {

class PracticeSessionsWindowsTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  std::int32_t Book(const std::string& first) {
    const std::int32_t client =
        Clients().ClientAdd("", first, "Quill", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
    AppointmentClass& a = AppointmentList().NewAppointment();
    a.ClientID = client;
    a.SetAppointmentTime("2024/03/05 10:00:00 AM");
    EXPECT_TRUE(Clients().SaveClients());
    EXPECT_TRUE(AppointmentList().SaveAppointments());
    return a.ID;
  }
  std::string LastPrompt() const { return boxes_->shown.empty() ? std::string() : boxes_->shown.back().prompt; }
};

TEST_F(PracticeSessionsWindowsTest, AReceiptWithoutItsClientIsRefused) {
  const std::int32_t id = Book("Ada");
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.show();
  manager.SelectAppointment(id);
  Clients().DeleteClient(AppointmentList().AppointmentByID(id)->ClientID);
  manager.CreateReceipt();
  EXPECT_EQ(LastPrompt(), "Unable to generate a receipt for this appointment");
  EXPECT_EQ(boxes_->shown.back().title, "Broken Appointment");
}

TEST_F(PracticeSessionsWindowsTest, OneAppointmentAtATimeIsTimedAndRecorded) {
  const std::int32_t first = Book("Ada");
  const std::int32_t second = Book("Bram");
  SessionTimerWindow& timer = SessionTimerForm();
  timer.LaunchForAppointment(first);
  ASSERT_TRUE(timer.isVisible());
  timer.LaunchForAppointment(second);
  EXPECT_EQ(LastPrompt().rfind("Session Timer already running for Appointment: Ada Quill", 0), 0u) << LastPrompt();
  EXPECT_EQ(timer.AppointmentID(), first);
  timer.LaunchForAppointment(999);
  timer.close();
  timer.LaunchForAppointment(999);  // no such appointment: nothing shown
  EXPECT_FALSE(timer.isVisible());

  SessionRecorderWindow& recorder = SessionRecorderForm();
  recorder.LaunchForAppointment(first);
  ASSERT_TRUE(recorder.isVisible());
  const std::size_t shown = boxes_->shown.size();
  recorder.LaunchForAppointment(first);  // the same one: only brought to the front
  EXPECT_EQ(boxes_->shown.size(), shown);
  recorder.LaunchForAppointment(second);
  EXPECT_EQ(LastPrompt().rfind("Session Recorder already running for Appointment: Ada Quill", 0), 0u);
  EXPECT_EQ(recorder.AppointmentID(), first);
}

TEST_F(PracticeSessionsWindowsTest, TypedRecordingPathsGetTheirExtensionAndAreRefusedWhenTooLong) {
  const std::int32_t id = Book("Ada");
  SessionRecorderWindow& recorder = SessionRecorderForm();
  recorder.LaunchForAppointment(id);
  const std::string original = AppointmentList().AppointmentByID(id)->RecordingPath;
  auto* box = recorder.findChild<QLineEdit*>("txbFilename");
  ASSERT_TRUE(box);
  box->setText(QString::fromStdString(home() + "talk.WAV"));
  recorder.FileNameLeft();
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->RecordingPath, home() + "talk.WAV.wav");
  EXPECT_EQ(recorder.Engine().Path(), home() + "talk.WAV.wav");

  box->setText(QString::fromStdString(home() + std::string(200, 'x')));
  recorder.FileNameLeft();
  EXPECT_NE(LastPrompt().find("at most 150 characters"), std::string::npos) << LastPrompt();
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->RecordingPath, home() + "talk.WAV.wav");
  EXPECT_EQ(box->text().toStdString(), home() + "talk.WAV.wav");
  EXPECT_NE(original, "");
}

}  // namespace
}  // namespace hy
