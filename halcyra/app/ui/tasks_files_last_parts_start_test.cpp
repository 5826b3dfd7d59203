// A user's path through the print queue, the recorder and the file choices, on the real start-up
// with a fresh HALCYRA_HOME and no printer set up: a chart page and a dynamic report are queued
// and the queue prints them to PDF files; a session is recorded in the recorder window (a chart
// cast, a fixed-stars file chosen from Chart Options in File Management, the report shown and
// copied, the time map printed), saved with the recorder still on screen, and replayed: each
// step's output is found.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTreeView>
#include <QMimeData>
#include <QSpinBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TasksFilesLastPartsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPdfPathAsker({});
    PrintQueue().Clear(false);
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyTaskRecorder();
    DestroyMultiWheel();
    DestroyReportView();
    DestroyChartView();
    ResetChartDB();
    DestroyPrintWait();
    SetFileManagerWindow({});
    DestroyFileManager();
    ResetTaskList();
    ProgramPrinter().setOutputFileName(QString());
    test::ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    SetPrintQueueServices({});
    SetTaskPlayerServices({});
  }
  // The program started as main.cpp starts it, every feature installed; null (with the reason
  // reported) when the start stopped.
  MainWindow* Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return window_.get();
  }
  // Acts on the print dialog as soon as a window shows it modally.
  static void WhenPrintDialogShows(std::function<void(PrintWait&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      poll->stop();
      poll->deleteLater();
      act(ThePrintWait());
    });
    poll->start();
  }
  // Answers the next file dialog of that name with `path`.
  static void WhenFileDialogShows(const char* name, const std::string& path) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, name, path] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name) continue;
        if (!test::ChooseFileAndAccept(*dialog, path)) return;  // asked again at the next poll
        poll->stop();
        poll->deleteLater();
        return;
      }
    });
    poll->start();
  }
  // Answers the next "Copy Image To..." with a code (and a JPEG quality when given).
  static void AnswerCopyImage(int code, int quality = 0) {
    QTimer::singleShot(0, [code, quality] {
      auto* dialog = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "no Copy Image To... dialog";
      dialog->ChooseCode(code);
      if (quality > 0) dialog->findChild<QSpinBox*>("txtQuality")->setValue(quality);
      dialog->findChild<QPushButton*>("btnOK")->click();
    });
  }
  bool IsPdf(const std::string& path) { return QFile::exists(QString::fromStdString(path)) && ReadFile(path).rfind("%PDF", 0) == 0; }
};

TEST_F(TasksFilesLastPartsStartTest, QueueToPdfWithoutAPrinterThenRecordSaveAndReplayASession) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  ProgramPrinter().setOutputFileName(QString());
  ASSERT_TRUE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Queued Child", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // Chart > Print Chart... > Queue..., and Dynamic > Transits & Progressions > Queue...
  WhenPrintDialogShows([](PrintWait& dialog) { dialog.findChild<QPushButton*>("QueueButton")->click(); });
  w.Action("PrintChart")->trigger();
  ASSERT_TRUE(w.Action("DynTransits")->isEnabled());
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dynamic = DynamicEntryInstance();
  ASSERT_TRUE(dynamic);
  ASSERT_TRUE(dynamic->QueueButton()->isEnabled());
  dynamic->QueueButton()->click();
  ASSERT_EQ(PrintQueue().JobCount(), 2);

  // Chart > Print Queue > Start: each job goes to the PDF file the user names.
  std::vector<std::string> pdfs = {home() + "queued page.pdf", home() + "queued transits.pdf"};
  std::size_t asked = 0;
  SetPdfPathAsker([&](QWidget*, const std::string&) { return asked < pdfs.size() ? pdfs[asked++] : std::string(); });
  w.Action("PrintQueue")->trigger();
  EXPECT_EQ(asked, 2u);
  EXPECT_TRUE(IsPdf(pdfs[0]));
  EXPECT_TRUE(IsPdf(pdfs[1]));
  EXPECT_EQ(PrintQueue().JobCount(), 0);
  for (const MessageRequest& m : boxes_->shown) EXPECT_EQ(m.prompt.find("Corrupt"), std::string::npos) << m.prompt;
  // The queued report ran through its window, which the user had not opened: it is not left open.
  EXPECT_FALSE(DynamicEventsWindowInstance() && DynamicEventsWindowInstance()->isVisible());
  delete DynamicEntryInstance();

  // Utilities > the recorder: it opens clear of the main window's menus and bars.
  w.Action("UtilAssist")->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder && recorder->isVisible());
  EXPECT_GE(recorder->frameGeometry().top(), w.menuBar()->mapToGlobal(QPoint(0, w.menuBar()->height())).y());

  // Record: a chart cast, a fixed-stars file chosen from Chart Options > Files in File Management,
  // the chart's report shown and copied to the clipboard.
  const std::string stars_folder = FileKindFolder(kFileKindFixedStars);
  const std::string original_stars = MainSettings().StarFileName;
  ASSERT_TRUE(QFile::copy(QString::fromStdString(stars_folder + original_stars + ".fst"),
                          QString::fromStdString(stars_folder + "mine.fst")));
  recorder->ClickButton(3);
  ASSERT_TRUE(TaskList().TaskRecording);
  test::CastThroughChartNew(w, {"Recorded Child", "2 Feb 2002", "14:00", "GMT"});
  bool chooser_shown = false;
  test::AnswerFileManager("mine.fst", &chooser_shown);
  w.Action("SelectStars")->trigger();
  EXPECT_TRUE(chooser_shown);
  EXPECT_EQ(MainSettings().StarFileName, "mine");
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  QGuiApplication::clipboard()->clear();
  TheReportView().findChild<QPushButton*>("CopyButton")->click();
  EXPECT_EQ(boxes_->shown.back().title, "Send Report to Clipboard?");
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_FALSE(copied.isEmpty());
  // Dynamic > Transits & Progressions, then the event list's Copy: the titled report.
  w.Action("DynTransits")->trigger();
  ASSERT_TRUE(DynamicEntryInstance());
  DynamicEntryInstance()->ChartDate()->setText("1 Jan 2010");
  DynamicEntryInstance()->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_TRUE(events);
  events->findChild<QPushButton*>("CopyButton")->click();
  EXPECT_EQ(boxes_->shown.back().title, "Send Report to Clipboard?");
  const QString dynamic_text = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(dynamic_text.startsWith("DYNAMIC REPORT\r\n\r\n")) << dynamic_text.left(80).toStdString();
  EXPECT_TRUE(dynamic_text.endsWith("\r\n*** END REPORT ***\r\n"));
  EXPECT_FALSE(dynamic_text.contains(copied));  // Yes: the clipboard was cleared first
  // The event list's Time Map, printed: without a printer, to the PDF file the user names.
  events->findChild<QPushButton*>("MapButton")->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_TRUE(map && map->isVisible());
  std::string map_pdf = home() + "time map.pdf";
  SetPdfPathAsker([&map_pdf](QWidget*, const std::string&) { return map_pdf; });
  WhenPrintDialogShows([](PrintWait& dialog) { dialog.findChild<QPushButton*>("OKButton")->click(); });
  map->PrintButton()->click();
  EXPECT_TRUE(IsPdf(map_pdf));
  map->hide();
  recorder->ClickButton(5);
  const TaskListState& list = TaskList();
  ASSERT_EQ(list.Header.StepCount, 8);
  EXPECT_EQ(list.Header.BaseChartCount, 0);
  EXPECT_EQ(TaskList().Step(1).StepKind, kTaskCastChart);
  EXPECT_EQ(TaskList().Step(2).StepKind, kTaskSelectFile);
  EXPECT_EQ(TaskList().Step(2).OptionA, kFileKindFixedStars);
  EXPECT_EQ(TrimBlanks(TaskList().Step(2).PageFile), "mine");
  EXPECT_EQ(TaskList().Step(3).StepKind, kTaskReport);
  EXPECT_EQ(TaskList().Step(3).Destination, kDestView);
  EXPECT_EQ(TaskList().Step(4).StepKind, kTaskReport);
  EXPECT_EQ(TaskList().Step(4).Destination, kDestClipboard);
  EXPECT_EQ(TaskList().Step(4).OptionA, 1);  // cleared first
  EXPECT_EQ(TaskList().Step(5).StepKind, kTaskDynamicReport);
  EXPECT_EQ(TaskList().Step(5).Destination, kDestView);
  EXPECT_EQ(TaskList().Step(6).StepKind, kTaskDynamicReport);
  EXPECT_EQ(TaskList().Step(6).Destination, kDestClipboard);
  EXPECT_EQ(TaskList().Step(6).OptionA, 1);
  EXPECT_EQ(TaskList().Step(7).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(7).Destination, kDestView);
  EXPECT_EQ(TaskList().Step(8).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(8).Destination, kDestPrint);

  // Save: the recorder is still on screen after its dialog.
  const std::string task_file = FolderPath(kFolderTasks) + "session.tsk";
  WhenFileDialogShows("TaskFileDialog", task_file);
  recorder->ClickButton(2);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(task_file)));
  EXPECT_TRUE(TaskList().Header.Saved);
  EXPECT_TRUE(recorder->isVisible());
  test::Screenshot(*recorder, "recorder_after_save.png");

  // Replay from the recorder: the chart again, the stars file chosen again, the reports copied
  // (the dynamic one last, replacing the static one).
  MainSettings().StarFileName = original_stars;
  QGuiApplication::clipboard()->clear();
  const int charts_before = w.GetChartCount();
  map_pdf = home() + "replayed time map.pdf";
  WhenPrintDialogShows([](PrintWait& dialog) { dialog.findChild<QPushButton*>("OKButton")->click(); });
  recorder->ClickButton(6);
  EXPECT_TRUE(IsPdf(map_pdf));  // the time map printed again
  EXPECT_EQ(w.GetChartCount(), charts_before + 1);
  EXPECT_EQ(MainSettings().StarFileName, "mine");
  const QString replayed = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(replayed.startsWith("DYNAMIC REPORT\r\n\r\n"));
  EXPECT_EQ(replayed.count("\r\n"), dynamic_text.count("\r\n"));
  EXPECT_TRUE(recorder->isVisible());
  w.SkipUnsavedCheck = true;
}

TEST_F(TasksFilesLastPartsStartTest, ChartViewCopiesThroughTheOneCopyImageDialog) {
  ASSERT_TRUE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Copied Child", "1 Jan 2000", "12:00", "GMT"});
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  auto* copy = view.findChild<QPushButton*>("ImageButton");
  ASSERT_TRUE(copy);

  // A JPEG file at quality 40: the save dialog proposes the page's name in Reports & Graphics.
  const std::string jpeg = home() + "copied page.jpg";
  AnswerCopyImage(5, 40);
  WhenFileDialogShows("SaveImageDialog", jpeg);
  copy->click();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(jpeg)));
  EXPECT_FALSE(QImage(QString::fromStdString(jpeg), "JPEG").isNull());
  EXPECT_EQ(ReadIniNumber(kSecProduct, "CopyDestination", -1), 5);
  EXPECT_EQ(ReadIniNumber(kSecProduct, "JPEGQuality", -1), 40);

  // A GIF by e-mail: written, then handed to the mail program.
  static std::vector<std::string> mailed;
  mailed.clear();
  SetMailLauncher([](const std::vector<std::string>& arguments, std::string&) {
    mailed = arguments;
    return true;
  });
  const std::string gif = home() + "mailed page.gif";
  AnswerCopyImage(8);
  WhenFileDialogShows("SaveImageDialog", gif);
  copy->click();
  SetMailLauncher(nullptr);
  EXPECT_EQ(ReadFile(gif).substr(0, 4), "GIF8");
  ASSERT_FALSE(mailed.empty());
  EXPECT_EQ(mailed.back(), gif);

  // The clipboard's bitmap: a picture, no vector copy.
  QGuiApplication::clipboard()->clear();
  AnswerCopyImage(1);
  copy->click();
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
  EXPECT_EQ(ReadIniNumber(kSecProduct, "CopyDestination", -1), 1);
  w.SkipUnsavedCheck = true;
}

TEST_F(TasksFilesLastPartsStartTest, ChartFilesAreSavedAndCopiedThroughFileManagement) {
  ASSERT_TRUE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Saved Child", "3 Mar 2003", "09:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  // Create in File Management: a new chart file of that name in the listed folder, then selected.
  auto create = [](const char* name) {
    return [name](FileManagerDialog& d) {
      QTimer::singleShot(0, [name] {
        NewFileWindow().NameField()->setText(name);
        NewFileWindow().findChild<QPushButton*>("OKButton")->click();
      });
      d.findChild<QPushButton*>("CreateButton")->click();
    };
  };

  // Chart > Save: the destination is chosen in File Management, "Save Chart/s To...".
  std::string caption;
  bool shown = false;
  test::AnswerFileManager("family.HYcht", &shown, [&](FileManagerDialog& d) {
    caption = d.findChild<QLabel*>("FileType")->text().toStdString();
    create("family")(d);
  });
  w.Action("ChartSave")->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(caption, "Save Chart/s To...");
  const std::string family = FolderPath(kFolderCharts) + "family.HYcht";
  EXPECT_TRUE(ChartTable(SlotOfRow(1)).Saved);
  EXPECT_EQ(ChartTable(SlotOfRow(1)).FileName, family);

  // The Chart Database's Copy: "Copy Chart/s To..." in File Management, into a file of another
  // folder made there.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  // The saved file listed, as its File button's choice does.
  db.SetListedFile(family, false);
  db.LoadChartFileList(0);
  db.SelectionChanged();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 1);
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const std::string other = home() + "Other Charts/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
  shown = false;
  test::AnswerFileManager("copies.HYcht", &shown, [&](FileManagerDialog& d) {
    caption = d.findChild<QLabel*>("FileType")->text().toStdString();
    d.MoveToFolder(other);
    create("copies")(d);
  });
  db.findChild<QPushButton*>("CopyButton")->click();
  ASSERT_TRUE(shown);
  EXPECT_EQ(caption, "Copy Chart/s To...");
  ASSERT_TRUE(QFile::exists(QString::fromStdString(other + "copies.HYcht")));
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Copy Completed");
  EXPECT_EQ(boxes_->shown.back().prompt.rfind("Selected records have been copied successfully.", 0), 0u)
      << boxes_->shown.back().prompt;
  db.hide();

  // An interpretation file shows its description.
  std::string description;
  test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
    d.SetSelectedIndex(-1);
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "standard.int") d.SetSelectedIndex(static_cast<int>(i));
    }
    description = d.findChild<QLabel*>("FileText")->text().toStdString();
  });
  SetupFileList(kFileKindInterpretations, "standard", 0, "");
  EXPECT_EQ(description, "Natal Interpretations");
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
