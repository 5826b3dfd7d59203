// Practice management as a consultant meets it after a fresh start: clients entered through the
// Client List and Client Details, an appointment booked in the Appointment Manager and mailed as a
// reminder, all there again after a restart; and natal charts of the chart database made clients.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/client_import.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

// Everything the run writes to Qt's message handler and to the standard error stream.
class OutputCapture {
 public:
  // Redirects descriptor 2 itself, so text written past the C stream is caught as well. What was
  // buffered before is flushed first and still goes to the real stream; a duplicate of the
  // descriptor is kept for Stop to put back.
  OutputCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    file_ = std::tmpfile();
    dup2(fileno(file_), 2);
    Messages().clear();
    // Qt takes a plain function pointer here, so the lambda cannot capture this object and
    // collects into the static text instead. It is cleared beforehand, as it outlives each
    // capture.
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      Messages() += text.toStdString() + "\n";
    });
  }
  // Puts the stream and the handler back when a failed ASSERT leaves the test before its own call
  // to Stop.
  ~OutputCapture() { Stop(); }
  // May be called more than once: the first call restores everything and sets saved_ to -1, and
  // later calls just return the text already collected.
  std::string Stop() {
    if (saved_ < 0) return text_;
    qInstallMessageHandler(previous_);
    // Must come before the descriptor is put back, or text still buffered would go to the real
    // stream and be missed.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    // Writing left the position at the end of the file, so reading has to go back to the start.
    std::rewind(file_);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, n);
    std::fclose(file_);
    // While the handler was installed Qt's messages went to it and not to the stream, so they are
    // added here, after the stream's text.
    text_ += Messages();
    return text_;
  }

 private:
  static std::string& Messages() {
    static std::string text;
    return text;
  }
  int saved_ = -1;
  std::FILE* file_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  std::string text_;
};

struct SentMail {
  std::string subject, body, recipients;
};

class PracticeStartTest : public test::ProgramRunTest {
 protected:
  // The mail function installed by a test writes to a local of its body, which is gone by now, so
  // it is removed first. The chart database is reset before the base class ends the run.
  void TearDown() override {
    SetSendMailFunction({});
    SetClientImportHooks({});
    if (window_) window_->SkipUnsavedCheck = true;
    ResetChartDB();
    ProgramRunTest::TearDown();
  }
  // A failed ASSERT here only returns to the caller, so window_ can still be null afterwards.
  void Start() {
    InstallPracticeManagement();  // as main.cpp does through InstallFeatures
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // The old window is destroyed and the run's state reset before the second start, so what is
  // found afterwards has to come from the files. Windows and records are fetched anew after this
  // call; references from before it are not used again.
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_.reset();
    ResetProgramRun();
    Start();
  }
  // The row is scrolled into view first: its rectangle is in viewport coordinates, and the middle
  // of a hidden row would lie outside the area that takes clicks.
  static void Click(QTreeWidget* list, QTreeWidgetItem* row) {
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  }
  // The first name is in column 1. Gives the first match, or null when there is none.
  static QTreeWidgetItem* RowNamed(QTreeWidget* list, const QString& firstname) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      if (list->topLevelItem(i)->text(1) == firstname) return list->topLevelItem(i);
    }
    return nullptr;
  }
  // Gives the first box whose prompt begins with `start`, or null. The beginning is enough, since
  // prompts go on with details such as a date.
  const MessageRequest* BoxSaying(const std::string& start) const {
    for (const MessageRequest& m : boxes_->shown) {
      if (m.prompt.rfind(start, 0) == 0) return &m;
    }
    return nullptr;
  }
};

TEST_F(PracticeStartTest, ClientsAndABookedAppointmentAreThereAfterARestart) {
  // Begins before the program starts, so that the start, the entries, the mail and the restart are
  // all covered by the check at the end.
  OutputCapture output;
  Start();
  QAction* client_item = window_->Action("mnuClients");
  QAction* manager_item = window_->Action("mnuAppointments");
  ASSERT_TRUE(client_item && manager_item);
  EXPECT_TRUE(client_item->isEnabled());
  EXPECT_TRUE(manager_item->isEnabled());

  // Appointments > Client List; two clients entered through New and the Client Details window.
  client_item->trigger();
  ClientListWindow& list = ClientListForm();
  ASSERT_TRUE(list.isVisible());
  // Goes through the buttons and boxes as a user would. A failed ASSERT in here leaves the lambda
  // but not the test; the row count after the two calls shows whether both clients arrived.
  auto add = [&](const QString& first, const QString& last, const QString& email) {
    list.findChild<QPushButton*>("btnAddClient")->click();
    ClientDetailsWindow& details = ClientDetailsForm();
    ASSERT_TRUE(details.isVisible());
    details.Box(0)->setText(first);
    details.Box(1)->setText(last);
    details.Box(12)->setText(email);
    details.Box(15)->setText("10 Dec 1985");
    details.findChild<QPushButton*>("btnClientSave")->click();
    EXPECT_FALSE(details.DataChanged());
  };
  add("Ada", "Quill", "ada@example.org");
  add("Bram", "Stone", "");
  ASSERT_EQ(list.List()->topLevelItemCount(), 2);
  EXPECT_EQ(list.findChild<QLabel*>("lblClients")->text(), "Clients (2)");
  ASSERT_TRUE(BoxSaying("Add a new client named Ada Quill?"));
  test::Screenshot(list, "client_list.png");
  test::Screenshot(ClientDetailsForm(), "client_details.png");

  // Appointments > Appointment Manager: New, Pick Client (a click in the Client List), the moment
  // and the length, Save.
  manager_item->trigger();
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  ASSERT_TRUE(manager.isVisible());
  manager.findChild<QPushButton*>("btnNew")->click();
  QPushButton* pick = manager.findChild<QPushButton*>("btnClient");
  EXPECT_EQ(pick->text(), "Pick Client");
  // Puts the manager into a waiting state in which the next client clicked in the Client List
  // becomes the appointment's client. The list therefore has to be open already.
  pick->click();
  EXPECT_TRUE(manager.AwaitingClient());
  QTreeWidgetItem* ada = RowNamed(list.List(), "Ada");
  ASSERT_TRUE(ada);
  Click(list.List(), ada);
  // Client() counts from 1, and this client was entered first.
  const std::int32_t ada_id = Clients().Client(1)->ID;
  EXPECT_EQ(manager.CurrentClientID(), ada_id);
  EXPECT_EQ(manager.findChild<QLabel*>("lblClient")->text(), "Ada Quill");
  manager.findChild<QDateEdit*>("appDatePicker")->setDate(QDate(2024, 3, 5));
  manager.findChild<QLineEdit*>("txbAppointmentTime")->setText("10:00");
  manager.findChild<QLineEdit*>("txbDuration")->setText("1 hr 30 mins");
  manager.findChild<QPushButton*>("btnSave")->click();
  ASSERT_TRUE(BoxSaying("Add a new appointment for Ada Quill on "));
  ASSERT_EQ(AppointmentList().Count(), 1);
  // Saving ends the editing of the new appointment.
  EXPECT_FALSE(manager.EditModeOn());
  // The list shows the day of the appointment, with it selected.
  ASSERT_EQ(manager.List()->topLevelItemCount(), 1);
  EXPECT_EQ(manager.List()->topLevelItem(0)->text(1), "Ada Quill");
  EXPECT_EQ(manager.findChild<QLabel*>("lblDuration")->text(), "1 hr 30 mins");
  test::Screenshot(manager, "appointment_manager.png");

  // Email Reminder hands the mail to the mail service.
  std::vector<SentMail> sent;
  // The third argument is left out of the record, as the test checks the other ones. The function
  // replaces the sending, so no mail leaves the machine.
  SetSendMailFunction([&sent](const std::string& subject, const std::string& body, const std::string&,
                              const std::string& recipients) { sent.push_back({subject, body, recipients}); });
  manager.findChild<QPushButton*>("btnEmailReminder")->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].subject, "Meeting Reminder");
  EXPECT_EQ(sent[0].recipients, "ada@example.org");
  EXPECT_EQ(sent[0].body.rfind("Dear Ada Quill,\r\n\r\n Please find below the details of your appointment: ", 0), 0u);

  // After a restart everything is read back from the private files.
  Restart();
  const std::string clients_file = Clients().FilePath();
  // The import test below stores two clients with quite different texts and expects the same 4440
  // bytes, so the size does not follow the length of the names.
  EXPECT_EQ(fs::file_size(clients_file), 4440u);
  // Both files hold clients' private data, so reading and writing are for the owner alone. The
  // mask leaves out the special mode bits.
  EXPECT_EQ(fs::status(clients_file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(AppointmentList().FilePath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(Clients().Count(), 2);
  ASSERT_EQ(AppointmentList().Count(), 1);
  const AppointmentClass& booked = *AppointmentList().Appointment(1);
  // Stored in seconds: 1 hr 30 mins is 3600 + 1800 = 5400.
  EXPECT_EQ(booked.Duration, 5400);
  // The link between appointment and client is an ID, so it has to have the same value after the
  // restart or the appointment would lose its client.
  EXPECT_EQ(booked.ClientID, ada_id);
  EXPECT_EQ(booked.ADate()->UniformDateTimeString(), "2024-03-05 10:00:00");
  ASSERT_TRUE(Clients().Client(1)->Created());
  window_->Action("mnuClients")->trigger();
  EXPECT_EQ(ClientListForm().List()->topLevelItemCount(), 2);

  // No client's data reached a log or the standard error stream.
  const std::string out = output.Stop();
  // Each word is looked for by itself, so a first name without its last name is found too.
  for (const char* secret : {"Ada", "Quill", "Bram", "Stone", "ada@example.org"}) {
    EXPECT_EQ(out.find(secret), std::string::npos) << secret;
  }
}

TEST_F(PracticeStartTest, ImportChartsMakesClientsOfTheSelectedNatalCharts) {
  Start();
  ChartRecord weber = test::MakeChart("Anna Maria Weber", 1985, 7, 9, 14, 20, 0, -10.0f, 53.55f, -1.0f, "CET",
                                      "Hamburg", "Germany");
  // The event type decides the title: female gives Ms., while the chart with an unspecified type
  // gets none.
  weber.EventType = EventType::kFemale;
  weber.Source = "Birth certificate";
  ChartRecord cher = test::MakeChart("Cher", 1946, 5, 20, 7, 25, 0, 117.0f, 33.8f, 8.0f, "PST", "El Centro", "CA");
  cher.EventType = EventType::kUnspecified;
  // Has the same name as the first chart but is not natal. If it were imported there would be a
  // second client of that name and a count of 3.
  ChartRecord progressed = test::MakeChart("Anna Maria Weber", 2024, 1, 1, 12, 0, 0, -10.0f, 53.55f, -1.0f);
  progressed.ChartType = ChartType::kSecondaryProgressed;
  OpenChartFileEntry file;
  for (const ChartRecord& r : {weber, cher, progressed}) file.Charts.push_back({r, {}, {}});
  // The file the chart database lists when it opens, which is why the charts are written here
  // before the window is asked for.
  const std::string path = FolderPath(kFolderCharts) + ChartSaving().ChartFileName + ChartSaving().ChartFileExt;
  ASSERT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, file));

  // Client List > Import Charts opens the chart database in its import mode.
  window_->Action("mnuClients")->trigger();
  ClientListWindow& list = ClientListForm();
  list.findChild<QPushButton*>("btnImportCharts")->click();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_TRUE(db.isVisible());
  auto* import = db.findChild<QPushButton*>("ViewButton");
  // The dialog's usual view button carries this caption in import mode, so it is found under its
  // ordinary name.
  EXPECT_EQ(import->text(), "&Import");
  auto* charts = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(charts->model()->rowCount(), 3);
  // Select adds to the selection, so after the loop all three rows are chosen; ClearAndSelect
  // would leave just the last one.
  for (int i = 0; i < 3; ++i) charts->selectionModel()->select(charts->model()->index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  import->click();

  // All three were selected, so the import itself leaves out the progressed chart, and the message
  // counts it among the 3.
  const MessageRequest* done = BoxSaying("2 out of 3 charts successfully imported");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title, "Import Complete");
  EXPECT_FALSE(db.isVisible());
  ASSERT_EQ(Clients().Count(), 2);
  ASSERT_EQ(list.List()->topLevelItemCount(), 2);
  const ClientRecordClass* anna = nullptr;
  const ClientRecordClass* single = nullptr;
  // Sorted out by last name, so the test does not depend on the order of the import. Two clients
  // with the same last name would leave the other pointer null and fail the check below.
  for (int i = 1; i <= 2; ++i) {
    const ClientRecordClass* c = Clients().Client(i);
    (c->Lastname == "Weber" ? anna : single) = c;
  }
  ASSERT_TRUE(anna && single);
  EXPECT_EQ(anna->Title, "Ms.");
  // The last word of the chart's name becomes the last name and the words before it the first
  // name; a name of a single word goes into the first name.
  EXPECT_EQ(anna->Firstname, "Anna Maria");
  EXPECT_EQ(anna->Notes, "Birth certificate");
  EXPECT_EQ(anna->Birthplace, "Hamburg");
  EXPECT_EQ(anna->Birthday()->UniformDateTimeString(), "1985-07-09 14:20:00");
  EXPECT_EQ(single->Title, "");
  EXPECT_EQ(single->Firstname, "Cher");
  EXPECT_EQ(single->Lastname, "");
  // Saved at once, and the first client imported is in view.
  EXPECT_EQ(fs::file_size(Clients().FilePath()), 4440u);
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < 2; ++i) {
    // Rows are matched by the client ID kept in their user data, because the order of the list
    // need not be that of the records.
    if (list.List()->topLevelItem(i)->data(0, Qt::UserRole).toInt() == Clients().Client(1)->ID) {
      first = list.List()->topLevelItem(i);
    }
  }
  ASSERT_TRUE(first);
  // A row scrolled out of view has its rectangle outside the viewport. Being partly visible is
  // enough here.
  EXPECT_TRUE(list.List()->viewport()->rect().intersects(list.List()->visualItemRect(first)));
}

}  // namespace
}  // namespace hy
