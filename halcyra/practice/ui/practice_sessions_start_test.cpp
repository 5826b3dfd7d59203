// A consultation around an appointment after a fresh start: the receipt settings saved from the
// Appointments menu, an appointment booked and its receipt handed to the word processor, the
// session timed and recorded, and clients imported from an address book's file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextBrowser>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/session_recording.h"
#include "halcyra/practice/session_timer.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/import_contact_window.h"
#include "halcyra/practice/ui/invoice_prefs_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/practice/ui/session_timer_window.h"
#include "halcyra/program/main_settings.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

// Needs no hardware: Start succeeds at once and the samples exist from construction, so the length
// recorded does not depend on how long the test takes.
class SilentMicrophone : public AudioInputDevice {
 public:
  bool Start(const PcmFormat&, std::string&) override { return true; }
  void Stop() override {}
  // The whole buffer is handed over and an empty one left behind. The first call gives 32000
  // samples and later calls give none, so the total stays at 2 seconds however often the recorder
  // asks.
  std::vector<std::int16_t> TakeSamples() override { return std::exchange(samples_, {}); }

 private:
  std::vector<std::int16_t> samples_ = std::vector<std::int16_t>(32000, 0);  // 2 s at 16 kHz
};

class PracticeSessionsStartTest : public test::ProgramRunTest {
 protected:
  // Runs after the test body has returned. The program starter, the session clock and the modal
  // runner installed there capture locals of the body by reference, so they are replaced before
  // the base class takes the program down and could reach them.
  void TearDown() override {
    SetProgramStarter({});
    SetSessionClock({});
    SetAudioDevices({});
    SetAtlasModalRunner({});
    // The window is null when the start failed: ASSERT_TRUE only leaves the test body, and
    // TearDown still runs.
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  // Looks from the oldest box to the newest and gives the first whose prompt begins with `start`,
  // or null. The list keeps growing during a test, so a box from an earlier step with the same
  // beginning would be found first. The pointer leads into that list.
  const MessageRequest* BoxSaying(const std::string& start) const {
    for (const MessageRequest& m : boxes_->shown) {
      if (m.prompt.rfind(start, 0) == 0) return &m;
    }
    return nullptr;
  }
  // A missing child is reported by its name and null is returned. ASSERT_TRUE cannot be used here,
  // as it needs a function returning void.
  template <typename T = QPushButton>
  static T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(name);
    EXPECT_TRUE(child) << name;
    return child;
  }
};

// One long run in which later steps use what earlier ones left: the currency symbol saved first
// appears in the receipt, the one appointment booked is billed, timed and recorded, and its client
// is counted again after the import. A step moved or removed changes what the later ones expect.
TEST_F(PracticeSessionsStartTest, ReceiptTimerRecorderAndContactImportFromTheMenus) {
  InstallPracticeManagement();  // as main.cpp does through InstallFeatures
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;

  // Appointments > Receipt Settings: a currency symbol typed and saved.
  QAction* receipt_item = window_->Action("mnuInvoice");
  ASSERT_TRUE(receipt_item);
  ASSERT_TRUE(receipt_item->isEnabled());
  receipt_item->trigger();
  InvoicePrefsWindow& prefs = InvoicePrefsForm();
  ASSERT_TRUE(prefs.isVisible());
  // Filling the boxes when the window opens must not count as a change, so Save starts disabled
  // and the typed symbol enables it.
  EXPECT_FALSE(Child(prefs, "btnSave")->isEnabled());
  QTest::keyClicks(prefs.Box("txtCurrencySymbol"), "$");
  ASSERT_TRUE(Child(prefs, "btnSave")->isEnabled());
  test::Screenshot(prefs, "receipt_settings.png");
  Child(prefs, "btnSave")->click();
  // Read back from the stored settings and not from the box, which would show the symbol even if
  // nothing had been saved.
  EXPECT_EQ(ReadIniString("Appointment", "CurrencySymbol", ""), "$");
  Child(prefs, "btnCancel")->click();
  EXPECT_FALSE(prefs.isVisible());

  // An appointment of 90 minutes booked for a client.
  const std::int32_t client = Clients().ClientAdd("", "Client", "One", "", "", "", "", "", "", "", "", "", "", "",
                                                  "", "", "", "", "", "");
  ASSERT_TRUE(Clients().SaveClients());
  window_->Action("mnuClients")->trigger();
  window_->Action("mnuAppointments")->trigger();
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  ASSERT_TRUE(manager.isVisible());
  manager.CreateAppointmentFor(client);
  Child<QDateEdit>(manager, "appDatePicker")->setDate(QDate(2024, 3, 5));
  Child<QLineEdit>(manager, "txbAppointmentTime")->setText("10:00");
  Child<QLineEdit>(manager, "txbDuration")->setText("1 hr 30 mins");
  Child(manager, "btnSave")->click();
  ASSERT_EQ(AppointmentList().Count(), 1);
  // Appointment() counts from 1. The ID is kept because the later steps look the appointment up by
  // it.
  const std::int32_t id = AppointmentList().Appointment(1)->ID;
  ASSERT_EQ(manager.CurrentApptID(), id);

  // Create Receipt writes the receipt and hands it to the word processor.
  MainSettings().UseDefaultWP = false;
  MainSettings().WordProcessor = "/bin/sh";
  std::vector<QStringList> started;
  // No program is run: the command line is noted and success reported. The program comes first in
  // each list, so the file handed over is at index 1.
  SetProgramStarter([&started](const QString& program, const QStringList& arguments) {
    started.push_back(QStringList{program} + arguments);
    return true;
  });
  ASSERT_TRUE(Child(manager, "btnAppointmentReceipt")->isEnabled());
  Child(manager, "btnAppointmentReceipt")->click();
  ASSERT_EQ(started.size(), 1u);
  const std::string receipt = FolderPath(kFolderReports) + "TemporaryReceipt.rtf";
  EXPECT_EQ(started[0].value(1).toStdString(), receipt);
  const std::string text = ReadFile(receipt);
  // The amounts carry the symbol saved at the beginning. The second is the first with 15 percent
  // added: 90.00 + 13.50 = 103.50.
  EXPECT_NE(text.find("$90.00"), std::string::npos);
  EXPECT_NE(text.find("$103.50"), std::string::npos);
  // The receipt names a client, so just its owner may read and write it. The mask drops the
  // special mode bits and leaves the nine permission bits to compare.
  EXPECT_EQ(fs::status(receipt).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // On a desktop with no program for the receipt's type the receipt shows in the program's own
  // document window once the desktop's opener has said so.
  {
    const test::NoDesktopHandlers none(home());
    MainSettings().WordProcessor.clear();
    MainSettings().UseDefaultWP = true;
    Child(manager, "btnAppointmentReceipt")->click();
    // The window must not be there straight after the click: the refusal by the desktop's opener
    // arrives later, through the event loop, and the wait below lets it in.
    EXPECT_FALSE(InterpDocumentExists() && TheInterpDocument().isVisible());
    test::WaitFor([] { return InterpDocumentExists() && TheInterpDocument().isVisible(); });
    // The wait's outcome is not looked at, so the condition is asserted again before the window is
    // used.
    ASSERT_TRUE(InterpDocumentExists() && TheInterpDocument().isVisible());
    EXPECT_EQ(TheInterpDocument().windowTitle(), "Receipt");
    EXPECT_TRUE(TheInterpDocument().Text()->toPlainText().contains("$103.50"));
    // The receipt's rows stay rows, and its date is on the right.
    const QString html = TheInterpDocument().Text()->toHtml();
    EXPECT_TRUE(html.contains("<table")) << html.toStdString();
    // Its Save As names a receipt.
    QString save_title;
    // The click on Save As does not return while its dialog is open. The timer fires inside the
    // dialog's event loop, notes the title and rejects the dialog; without it the test would hang
    // at the click.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        save_title = dialog->windowTitle();
        dialog->reject();
      }
    });
    poll.start(20);
    TheInterpDocument().findChild<QPushButton*>("btnSaveAs")->click();
    poll.stop();
    EXPECT_EQ(save_title, "Save Receipt As");
    DestroyInterpDocument();
  }

  // Session Timer: 10 s, a pause of 5 s, 3 s more; Save stores 13 s with the appointment.
  std::int64_t now = 0;
  SetSessionClock([&now] { return now; });
  Child(manager, "btnTimer")->click();
  SessionTimerWindow& timer = SessionTimerForm();
  ASSERT_TRUE(timer.isVisible());
  EXPECT_EQ(Child<QLabel>(timer, "lblAppointment")->text().toStdString().rfind("Appointment: Client One", 0), 0u);
  QPushButton* start = Child(timer, "btnStart");
  start->click();
  EXPECT_EQ(start->text(), "Pause");
  now += 10000;
  start->click();
  EXPECT_EQ(start->text(), "Resume");
  // These 5 seconds fall in the pause and must not count. Running time is 0 to 10000 and 15000 to
  // 18000, which makes 13 seconds.
  now += 5000;
  start->click();
  now += 3000;
  // Called directly, so that the label is brought up to date without waiting in real time.
  timer.Tick();
  EXPECT_EQ(Child<QLabel>(timer, "lblElapsed")->text(), "0:00:13");
  test::Screenshot(timer, "session_timer.png");
  Child(timer, "btnSave")->click();
  ASSERT_TRUE(BoxSaying("Do you want to save the duration for the appointment of Client One?"));
  // The timed length replaces the 1 hr 30 mins booked; it is not added to it.
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->Duration, 13);
  EXPECT_EQ(start->text(), "Start");
  timer.close();

  // Session Recorder: two seconds recorded and saved into the appointment's own file.
  SetAudioDevices({[] { return std::make_unique<SilentMicrophone>(); }, {}});
  Child(manager, "btnRecorder")->click();
  SessionRecorderWindow& recorder = SessionRecorderForm();
  ASSERT_TRUE(recorder.isVisible());
  // The file name is built from the appointment's date and the client's name, with underscores for
  // spaces. The appointment has this path as soon as the recorder opens, before anything is
  // recorded.
  const std::string wave = FolderPath(kFolderUserFiles) + "Recordings/2024-03-05_Client_One.wav";
  EXPECT_EQ(AppointmentList().AppointmentByID(id)->RecordingPath, wave);
  Child(recorder, "btnRecord")->click();
  EXPECT_TRUE(Child<QLabel>(recorder, "lblRecording")->isVisibleTo(&recorder));
  Child(recorder, "btnStop")->click();
  ASSERT_TRUE(Child(recorder, "btnSaveAudio")->isEnabled());
  Child(recorder, "btnSaveAudio")->click();
  ASSERT_TRUE(BoxSaying("Recording successfully saved, and can now be played back."));
  std::int64_t frames = 0;
  PcmFormat format;
  ASSERT_TRUE(WaveFileInfo(wave, frames, format));
  // 32000 frames at 16000 a second are the 2.0 seconds that the label shows.
  EXPECT_EQ(frames, 32000);
  EXPECT_EQ(Child<QLabel>(recorder, "lblLength")->text(), "Recording Length: 2.0 seconds");
  test::Screenshot(recorder, "session_recorder.png");
  recorder.close();


  // Client List > Import CSV: the wizard's three steps with a file of two contacts.
  const std::string csv = WriteFile("contacts.csv",
                                    "First Name,Last Name,E-mail Address,Phone,Notes\r\n"
                                    "Ann,Smith,ann@example.org,0123,\"Prefers mornings, no calls\"\r\n"
                                    "Bo,Lind,,0456,\r\n");
  ClientListWindow& list = ClientListForm();
  Child(list, "btnClientImport")->click();
  ImportContactWindow& import = ImportContactForm();
  ASSERT_TRUE(import.isVisible());
  EXPECT_EQ(import.CurrentStep(), 0);
  test::Screenshot(import, "import_contacts_step1.png");
  Child(import, "btnNext1")->click();
  EXPECT_EQ(import.CurrentStep(), 1);
  // Takes the place of running modal dialogs: a file dialog gets the CSV file selected and is
  // accepted, and other dialogs are rejected.
  SetAtlasModalRunner([&csv](QDialog& dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(&dialog);
    if (!chooser) return static_cast<int>(QDialog::Rejected);
    chooser->selectFile(QString::fromStdString(csv));
    return static_cast<int>(QDialog::Accepted);
  });
  Child(import, "btnBrowse")->click();
  // Steps count from 0. Choosing a file moves the wizard on to its last step without a click on
  // Next.
  ASSERT_EQ(import.CurrentStep(), 2);
  EXPECT_EQ(import.ColumnBox(1)->text(), "1");
  EXPECT_EQ(import.ColumnBox(14)->text(), "");
  // The boxes hold column numbers counted from 1, and Phone is the fourth heading in the file.
  EXPECT_EQ(import.ColumnBox(10)->text(), "4");
  // The heading line is not a contact, so three lines give two rows.
  EXPECT_EQ(import.Preview()->topLevelItemCount(), 2);
  test::Screenshot(import, "import_contacts_step3.png");
  // A click in a column box, then on the fifth column's header: that box takes 5.
  import.activateWindow();
  // A widget has the keyboard focus only in an active window, and the header click below goes to
  // the box that has it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&import, test::kWaitBoundMs));
  import.ColumnBox(14)->setFocus();
  ASSERT_TRUE(import.ColumnBox(14)->hasFocus());
  QHeaderView* header = import.Preview()->header();
  // Sections count from 0, so section 4 is the fifth column. The click is aimed at its middle and
  // sent to the viewport, where scroll areas take their mouse events.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(4) + header->sectionSize(4) / 2, header->height() / 2));
  EXPECT_EQ(import.ColumnBox(14)->text(), "5");
  // The boxes without the focus keep their columns.
  EXPECT_EQ(import.ColumnBox(10)->text(), "4");
  Child(import, "btnImport")->click();
  ASSERT_TRUE(BoxSaying("2 Contacts imported."));
  EXPECT_FALSE(import.isVisible());
  // The client booked at the beginning and the two imported.
  ASSERT_EQ(Clients().Count(), 3);
  // The first contact imported comes second, after the booked client. The comma inside the quotes
  // did not split the field, and the text came from column 5, chosen by the header click.
  EXPECT_EQ(Clients().Client(2)->Notes, "Prefers mornings, no calls");
  EXPECT_EQ(list.List()->topLevelItemCount(), 3);
}

}  // namespace
}  // namespace hy
