// Where the save dialogs start on a fresh home when the program was started from another folder:
// each in the user folder its window belongs to, never in the folder the program was started from;
// and a name typed without an extension takes the chosen file type's. The windows are opened from
// the menus and their buttons, as the program installs them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/userfiles/ui/export_window.h"

namespace hy {
namespace {

class SaveDialogsStartInUserFoldersTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    started_from_ = QDir::currentPath();
    elsewhere_ = QString::fromStdString(home() + "started here");
    QDir().mkpath(elsewhere_);
    QDir::setCurrent(elsewhere_);
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    delete GraphicEphemerisWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyTaskRecorder();
    DestroyReportView();
    DestroyChartView();
    DestroyPrintWait();
    ResetPracticeWindows();
    QDir::setCurrent(started_from_);
    ProgramRunTest::TearDown();
    DynamicSelectionOpener() = nullptr;
  }
  // What the next file dialog showed: its caption and the folder it opened in.
  struct Seen {
    QString caption, folder;
  };
  // Watches for the next file dialog: notes it, then `answer` (Cancel when it leaves it open). The
  // picture-type window that comes before some of them is answered with its stored choice.
  static void WhenFileDialogShows(Seen* seen, std::function<void(QFileDialog&)> answer = {}) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, seen, answer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* copy = qobject_cast<CopyImageDialog*>(w)) {
          copy->findChild<QPushButton*>("btnOK")->click();
          return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) continue;
        poll->stop();
        poll->deleteLater();
        seen->caption = dialog->windowTitle();
        seen->folder = dialog->directory().absolutePath();
        if (answer) answer(*dialog);
        if (dialog->isVisible()) dialog->reject();
        return;
      }
    });
    poll->start();
  }
  static QString Folder(int entry) { return QDir(QString::fromStdString(FolderPath(entry))).absolutePath(); }
  QString started_from_;
  QString elsewhere_;
};

TEST_F(SaveDialogsStartInUserFoldersTest, EachSaveDialogStartsInItsUserFolder) {
  InstallFeatures();  // as main.cpp does
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Saving Client", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  struct Row {
    const char* caller;
    QString folder;
    std::function<void()> open;
  };
  const QString reports = Folder(kFolderReports);
  const std::vector<Row> rows = {
      {"Reports > Current Chart > tabulation Copy... to a picture file", reports,
       [&w] {
         w.Action("ReportCurrent")->trigger();
         ReportView& view = TheReportView();
         view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
         view.findChild<QListWidget*>("lstPageObjects")->setCurrentRow(0);
         QApplication::processEvents();
         view.findChild<QPushButton*>("CopyButton")->click();
         view.close();
       }},
      {"View > Chart > Copy... to a picture file", reports,
       [&w] {
         w.Action("ViewChart")->trigger();
         ChartViewWindow().findChild<QPushButton*>("ImageButton")->click();
       }},
      {"Print... without a printer: Print to PDF File", reports, [&w] { AskPdfPath(&w, "Chart Listing"); }},
      {"Calendar > Export > Copy/Send Image... to a file", reports,
       [&w] {
         w.Action("mnuCalendar")->trigger();
         CalendarWindowInstance()->Action("mnuCopySend")->trigger();
       }},
      {"Calendar > Export > Send Calendar Events > to iCalendar file...", reports,
       [] { CalendarWindowInstance()->Action("mnuExpEvents1")->trigger(); }},
      {"Calendar > Export > Send Calendar Events > to vCalendar file...", reports,
       [] {
         CalendarWindowInstance()->Action("mnuExpEvents2")->trigger();
         CalendarWindowInstance()->close();
       }},
      {"Utilities > Ephemeris Generator > Export...", reports, [] { EphemerisView().ExportTo({}); }},
      {"Interps > Full Report > Export...", reports,
       [&w] {
         SetIntPrintRunner([](IntPrint& dialog) {
           InterpSelectionFields().InterpReportView = false;
           dialog.OKButton->click();
         });
         w.Action("InterpsFull")->trigger();
         SetIntPrintRunner({});
       }},
      {"Interpretations shown in the program's window > Save As...", reports,
       [] {
         frmInterpDocument& doc = TheInterpDocument();
         doc.ShowDocument("Interpretations", "Some text", false, "interps.txt");
         doc.findChild<QPushButton*>("btnSaveAs")->click();
       }},
      {"Appointment Manager > Create Receipt > Save As...", reports,
       [] {
         frmInterpDocument& doc = TheInterpDocument();
         doc.ShowDocument("Receipt", "{\\rtf1 Receipt}", true, FolderPath(kFolderReports) + "TemporaryReceipt.rtf",
                          "Receipt");
         doc.findChild<QPushButton*>("btnSaveAs")->click();
         doc.close();
       }},
      {"Chart > Export Charts as Text... > Browse...", reports,
       [&w] {
         // The export window is modal: Export to File and Browse... are pressed once it shows, then
         // it is closed.
         QTimer::singleShot(0, [] {
           for (QWidget* t : QApplication::topLevelWidgets()) {
             if (t->objectName() != "Export" || !t->isVisible()) continue;
             t->findChild<QRadioButton*>("optDest1")->click();  // Export to File
             t->findChild<QPushButton*>("btnBrowse")->click();
             t->close();
           }
         });
         w.Action("ReportExport")->trigger();
       }},
      {"Appointments > Client List > Export List", reports,
       [&w] {
         w.Action("mnuClients")->trigger();
         ClientListForm().findChild<QPushButton*>("btnExport")->click();
       }},
      {"Session recorder > Browse...", reports, [] { SessionRecorderWindow().BrowseButton(); }},
      {"Dynamic > Graphic Ephemeris > Copy... to a picture file", reports,
       [&w] {
         w.Action("DynEphemeris")->trigger();
         DynamicEntryDialog* entry = DynamicEntryInstance();
         entry->ChartDate()->setText("1 Jan 2020");
         entry->Period()->setText("1");
         entry->OptionMonth()->setChecked(true);
         ASSERT_TRUE(entry->ViewReport());
         ASSERT_NE(GraphicEphemerisWindowInstance(), nullptr);
         GraphicEphemerisWindowInstance()->CopyButton()->click();
       }},
      {"Utilities > Task recorder > Save Task List As", Folder(kFolderTasks),
       [&w] {
         // A list with a step: the recorder's Save asks for its name.
         ShowTaskRecorder(&w);
         TaskList().Header.StepCount = 1;
         TaskRecorderInstance()->RefreshRecorderState();
         TaskRecorderInstance()->ClickButton(2);
         TaskList().Header.StepCount = 0;
       }},
      {"Chart Search > Save to File...", Folder(kFolderSettings),
       [&w] {
         w.Action("mnuChartSearch")->trigger();
         emit TheSearchDialog().findChild<QPushButton*>("btnCritSave")->clicked();
         TheSearchDialog().close();
       }},
      {"Chart > Backup & Restore > Backup Files...", QDir::homePath(),
       [&w] { w.Action("mnuBackup")->trigger(); }},
      {"Chart > Backup & Restore > Restore Charts...", QDir::homePath(),
       [&w] { w.Action("mnuRestore")->trigger(); }},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.caller);
    Seen seen;
    WhenFileDialogShows(&seen);
    row.open();
    ASSERT_FALSE(seen.folder.isEmpty()) << "no file dialog";
    EXPECT_EQ(seen.folder, row.folder) << seen.caption.toStdString();
    EXPECT_NE(seen.folder, QDir(elsewhere_).absolutePath());
  }

  // The user files made in the program's own File Management window (Save to File of a chart; a
  // new aspect set, point selection or colour file by its Create): the window lists the kind's own
  // folder, and Create makes the file there.
  const struct {
    const char* caller;
    QString folder;
    std::function<void()> open;
  } file_rows[] = {
      {"Chart > Save to File...", Folder(kFolderCharts), [&w] { w.Action("ChartSave")->trigger(); }},
      {"Aspect sets: File Management > Create", Folder(kFolderAspects),
       [] { SetupFileList(kFileKindAspects, "", 1, ""); }},
      {"Point selections: File Management > Create", Folder(kFolderPointsColors),
       [] { SetupFileList(kFileKindPoints, "", 0, ""); }},
      {"Colour files: File Management > Create", Folder(kFolderPointsColors),
       [] { SetupFileList(kFileKindColours, "", 1, ""); }},
  };
  for (const auto& row : file_rows) {
    SCOPED_TRACE(row.caller);
    bool shown = false;
    QString folder;
    test::AnswerFileManager("", &shown, [&folder](FileManagerDialog& d) {
      folder = QDir(QString::fromStdString(d.Folder())).absolutePath();
    });
    row.open();
    ASSERT_TRUE(shown);
    EXPECT_EQ(folder, row.folder);
  }

  // The list exported under a name typed without an extension: the chosen type's extension is
  // added, and the file lies in Reports & Graphics.
  Seen seen;
  WhenFileDialogShows(&seen, [](QFileDialog& dialog) {
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText("My Clients");
    static_cast<QDialog&>(dialog).accept();
  });
  ClientListForm().findChild<QPushButton*>("btnExport")->click();
  const std::string saved = FolderPath(kFolderReports) + "My Clients.csv";
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(saved))) << saved;
  EXPECT_FALSE(QFileInfo::exists(elsewhere_ + "/My Clients"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderReports) + "My Clients")));
}

}  // namespace
}  // namespace hy
