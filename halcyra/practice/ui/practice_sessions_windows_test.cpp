// The receipt, timer and recorder windows where they refuse: a broken appointment, a second
// appointment while one is timed or recorded, and recording paths the appointment cannot keep;
// and the recorder while it records (its length) and before a recording is saved (Play).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/session_recording.h"
#include "halcyra/practice/session_timer.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/practice/ui/session_timer_window.h"

namespace hy {
namespace {

// Starts the main program for each test but installs no menu items: the tests reach the windows
// through their form functions and call their methods directly.
class PracticeSessionsWindowsTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    // A failure here skips the test body, yet TearDown still runs, which is why it checks the
    // window before using it.
    ASSERT_TRUE(window_) << stop;
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  // Adds a client and an appointment for that client, saves both and returns the appointment's ID,
  // not the client's. The last name and the moment are the same in each call, so two bookings
  // differ by first name and ID.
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
  // Gives an empty text when no box was shown, so a comparison fails in the ordinary way where
  // back() on an empty list would be undefined.
  std::string LastPrompt() const { return boxes_->shown.empty() ? std::string() : boxes_->shown.back().prompt; }
};

TEST_F(PracticeSessionsWindowsTest, AReceiptWithoutItsClientIsRefused) {
  const std::int32_t id = Book("Ada");
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  manager.show();
  manager.SelectAppointment(id);
  // The client goes after the appointment was selected, so the manager still holds an appointment
  // whose ClientID leads nowhere when the receipt is asked for.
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
  // The refusal names the appointment being timed, not the one asked for, and the window stays
  // with the first.
  timer.LaunchForAppointment(second);
  EXPECT_EQ(LastPrompt().rfind("Session Timer already running for Appointment: Ada Quill", 0), 0u) << LastPrompt();
  EXPECT_EQ(timer.AppointmentID(), first);
  timer.LaunchForAppointment(999);
  // Closing ends the hold on the first appointment, so the next call is tested on the unknown ID
  // alone and not on a timer already in use.
  timer.close();
  timer.LaunchForAppointment(999);  // no such appointment: nothing shown
  EXPECT_FALSE(timer.isVisible());

  SessionRecorderWindow& recorder = SessionRecorderForm();
  recorder.LaunchForAppointment(first);
  ASSERT_TRUE(recorder.isVisible());
  // The refusals above are still in the list, so that no box was added can be seen just by
  // comparing the count before and after.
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
  // The ending is compared with its case: .WAV does not count as .wav, so the extension is added
  // after it.
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->RecordingPath, home() + "talk.WAV.wav");
  // The recorder's engine must follow the appointment's path, or a recording would be written to a
  // different file from the one the appointment names.
  EXPECT_EQ(recorder.Engine().Path(), home() + "talk.WAV.wav");

  // 200 letters are over the limit of 150 whatever the length of the home folder's path.
  box->setText(QString::fromStdString(home() + std::string(200, 'x')));
  recorder.FileNameLeft();
  EXPECT_NE(LastPrompt().find("at most 150 characters"), std::string::npos) << LastPrompt();
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->RecordingPath, home() + "talk.WAV.wav");
  // After the refusal the box shows the last accepted path again, so the box, the appointment and
  // the engine agree.
  EXPECT_EQ(box->text().toStdString(), home() + "talk.WAV.wav");
  EXPECT_NE(original, "");
}


// A sound input that hands over what it recorded in whole blocks, as the system's does.
class BlockMicrophone : public AudioInputDevice {
 public:
  // Static because the recorder makes its input through a factory and the test never holds the
  // object. A test puts the next block here, and TakeSamples hands it over once and leaves the
  // buffer empty.
  static std::vector<std::int16_t>& Next() {
    static std::vector<std::int16_t> samples;
    return samples;
  }
  bool Start(const PcmFormat&, std::string&) override { return true; }
  void Stop() override {}
  std::vector<std::int16_t> TakeSamples() override { return std::exchange(Next(), {}); }
};

class SecondLookSessionRecorderTest : public PracticeSessionsWindowsTest {
 protected:
  // The clock reads a local variable of the test body, which is gone by now, so it is replaced
  // before the base class closes the program down.
  void TearDown() override {
    SetSessionClock({});
    SetAudioDevices({});
    PracticeSessionsWindowsTest::TearDown();
  }
};

// Between two blocks of the input the length shown goes on with the time passed; a new block
// gives the length recorded again, and after Stop the length is what was recorded.
TEST_F(SecondLookSessionRecorderTest, TheLengthGrowsBetweenTheInputsBlocks) {
  // Starts away from 0, so the length shown has to come from differences between readings and not
  // from the clock's value.
  std::int64_t now_ms = 100000;
  SetSessionClock([&now_ms] { return now_ms; });
  SetAudioDevices({[] { return std::make_unique<BlockMicrophone>(); }, {}});
  const std::int32_t id = Book("Ada");
  SessionRecorderWindow& recorder = SessionRecorderForm();
  recorder.LaunchForAppointment(id);
  ASSERT_TRUE(recorder.isVisible());
  auto* length = recorder.findChild<QLabel*>("lblLength");
  ASSERT_TRUE(length);
  // Queued before the recording starts, because the length is expected to read 1.0 right after
  // RecordButton.
  BlockMicrophone::Next().assign(16000, 0);  // one second at 16 kHz
  recorder.RecordButton();
  EXPECT_EQ(length->text(), "Recording Length: 1.0 seconds");
  now_ms += 300;
  // No block is waiting, so the time since the last one is added: 1.0 + 0.3, and after the next
  // 400 ms 1.0 + 0.7.
  recorder.RefreshRecorderDisplay();
  EXPECT_EQ(length->text(), "Recording Length: 1.3 seconds");
  now_ms += 400;
  recorder.RefreshRecorderDisplay();
  EXPECT_EQ(length->text(), "Recording Length: 1.7 seconds");
  // With this block 32000 samples are recorded, which is 2.0 seconds. Time alone would have given
  // 1.8, so the samples win over the estimate.
  BlockMicrophone::Next().assign(16000, 0);
  now_ms += 100;
  recorder.RefreshRecorderDisplay();
  EXPECT_EQ(length->text(), "Recording Length: 2.0 seconds");
  now_ms += 500;
  // The 500 ms before Stop brought no samples. The length falls back to the 2.0 seconds recorded
  // and does not read 2.5.
  recorder.StopButton();
  EXPECT_EQ(length->text(), "Recording Length: 2.0 seconds");
  recorder.Engine().Discard();
  recorder.close();
}

// A recording not yet saved: Play can be pressed and offers to save it first; Cancel keeps it
// unsaved, OK saves it into the appointment's file.
TEST_F(SecondLookSessionRecorderTest, PlayOffersToSaveANewRecording) {
  SetAudioDevices({[] { return std::make_unique<BlockMicrophone>(); }, {}});
  const std::int32_t id = Book("Ada");
  SessionRecorderWindow& recorder = SessionRecorderForm();
  recorder.LaunchForAppointment(id);
  ASSERT_TRUE(recorder.isVisible());
  auto* play = recorder.findChild<QPushButton*>("btnPlay");
  ASSERT_TRUE(play);
  BlockMicrophone::Next().assign(16000, 0);
  recorder.RecordButton();
  recorder.StopButton();
  ASSERT_TRUE(recorder.RecordingChanged());
  ASSERT_TRUE(play->isEnabled());
  // Answers are queued before the click, because the box is shown and answered while the click is
  // being handled.
  boxes_->QueueAnswer(kIdCancel);
  play->click();
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Save Work?");
  EXPECT_EQ(LastPrompt(), "Recording has changed - Save it so you can play it back?");
  EXPECT_TRUE(recorder.RecordingChanged());
  boxes_->QueueAnswer(kIdOk);
  play->click();
  EXPECT_FALSE(recorder.RecordingChanged());
  // The flag alone would not show that anything was written, so the file is looked for too.
  EXPECT_TRUE(recorder.Engine().FileExists());
  recorder.close();
}

}  // namespace
}  // namespace hy
