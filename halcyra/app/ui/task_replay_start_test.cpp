// A user's path through task replay, on the real start-up with a fresh HALCYRA_HOME: the recorder
// from the Utilities menu, a chart cast and its single-wheel page drawn to PDF while recording,
// the list saved; a second start, the list opened from the recorder's menu and run: the new PDF
// matches the first outside the printed date and time. Then the base-chart groups, the chart
// selection that asks for missing base charts, a settings round trip and the start-up file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/search/search_test_charts.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/wheel/colour_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TaskReplayStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyTaskRecorder();
    DestroyMultiWheel();
    DestroyReportView();
    DestroyChartView();
    ResetTaskList();
    test::ProgramRunTest::TearDown();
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
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Ends the run as closing the main window does, so that the next Start is a new start.
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    DestroyTaskRecorder();
    DestroyMultiWheel();
    DestroyReportView();
    DestroyChartView();
    window_.reset();
    ResetTaskList();
    ResetProgramRun();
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
  static int PdfPages(const std::string& pdf) {
    QFile f(QString::fromStdString(pdf));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = f.readAll();
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
  }
  // Page `page` of a PDF at 100 dpi.
  QImage Rendered(const std::string& pdf, int page) {
    const QString prefix = QString::fromStdString(home()) + QString("render%1").arg(++renders_);
    QProcess p;
    p.start("pdftoppm", {"-r", "100", "-f", QString::number(page), "-l", QString::number(page), "-png", "-singlefile",
                         QString::fromStdString(pdf), prefix});
    p.waitForFinished(60000);
    return QImage(prefix + ".png");
  }
  int renders_ = 0;
};

TEST_F(TaskReplayStartTest, RecordAPageToPdfSaveRestartAndReplayIt) {
  MainWindow& w = Start();
  QAction* item = w.Action("UtilAssist");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), "&Vavuravezu'v Arivavade...");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder && recorder->isVisible());
  EXPECT_EQ(recorder->windowTitle(), "Vavuravezu'v Arivavade");
  EXPECT_EQ(recorder->StatusText(), "No tasks to run");
  test::Screenshot(*recorder, "task_recorder.png");

  // Record: the chart 2000-01-01 12:00 UT at 51°30'N 0°07'W, its single wheel drawn to a PDF file.
  recorder->Button(3)->trigger();
  EXPECT_TRUE(TaskList().TaskRecording);
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Millennium Noon");
    dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
    dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
    dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
    dialog.findChild<QLineEdit*>("Latitude")->setText("51N30");
    dialog.findChild<QLineEdit*>("Longitude")->setText("0W07");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  const ChartDetails cast = ChartTable(CurrentChart()).Record.Details;
  EXPECT_NEAR(cast.Latitude, 51.5, 1e-4);
  EXPECT_NEAR(cast.Longitude, 7.0 / 60, 1e-4);
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "uni.pag", {ChartTable(CurrentChart()).ChartId}));
  const std::string first_pdf = home() + "first.pdf";
  std::string error;
  ASSERT_TRUE(view.SaveImageAs(first_pdf, error)) << error;
  recorder->Button(5)->trigger();
  EXPECT_FALSE(TaskList().TaskRecording);
  const TaskListState& recorded = TaskList();
  ASSERT_EQ(recorded.Header.StepCount, 3);
  EXPECT_EQ(recorded.Steps[1].StepKind, kTaskCastChart);
  EXPECT_EQ(recorded.Steps[2].StepKind, kTaskPage);
  EXPECT_EQ(recorded.Steps[3].Destination, kDestDiskPdf);
  EXPECT_EQ(recorder->StatusText().toStdString().rfind("3 Tasks: ", 0), 0u);
  const std::string task_file = FolderPath(kFolderTasks) + "noon.tsk";
  WhenFileDialogShows("TaskFileDialog", task_file);
  recorder->Button(2)->trigger();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(task_file)));
  EXPECT_TRUE(TaskList().Header.Saved);

  // A new start: toolbar button 21 shows the recorder; the list is opened from its menu of task
  // files and run.
  Restart();
  MainWindow& again = Start();
  ASSERT_TRUE(again.Bars() && again.Bars()->Button(21));
  ASSERT_TRUE(again.Bars()->Button(21)->isEnabled());
  again.Bars()->Button(21)->trigger();
  recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder && recorder->isVisible());
  QMenu* menu = recorder->FillTaskFilesMenu();
  ASSERT_GE(menu->actions().size(), 1);
  EXPECT_TRUE(menu->actions()[0]->text().startsWith("noon.tsk - "));
  menu->actions()[0]->trigger();
  ASSERT_EQ(TaskList().Header.StepCount, 3);
  EXPECT_EQ(TaskList().Header.BaseChartCount, 0);
  const int charts_before = again.GetChartCount();
  const std::string second_pdf = home() + "second.pdf";
  WhenFileDialogShows("SaveImageDialog", second_pdf);
  ASSERT_TRUE(recorder->Button(6)->isEnabled());
  recorder->Button(6)->trigger();
  EXPECT_EQ(again.GetChartCount(), charts_before + 1);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(second_pdf)));
  const int pages = PdfPages(first_pdf);
  ASSERT_GE(pages, 1);
  EXPECT_EQ(PdfPages(second_pdf), pages);
  for (int page = 1; page <= pages; ++page) {
    const QImage a = Rendered(first_pdf, page), b = Rendered(second_pdf, page);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Only the printed date and time may differ: a narrow band of one text line.
    int top = a.height(), bottom = -1, differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) == b.pixel(x, y)) continue;
        ++differing;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (differing > 0) EXPECT_LE(bottom - top, 40) << "rows " << top << ".." << bottom;
  }
  Restart();
}

// View > Current Chart while recording gives one Page step, however often the view then draws
// the page again (shown, resized, zoomed).
TEST_F(TaskReplayStartTest, OneViewOfAPageIsOneStep) {
  MainWindow& w = Start();
  w.Action("UtilAssist")->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder);
  test::CastThroughChartNew(w, {"Viewed Once"});
  recorder->Button(3)->trigger();
  ASSERT_TRUE(TaskList().TaskRecording);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  QApplication::processEvents();
  view.resize(view.width() + 60, view.height() + 40);
  QApplication::processEvents();
  view.DoReDraw();
  recorder->Button(5)->trigger();
  int pages = 0;
  for (int i = 1; i <= TaskList().Header.StepCount; ++i) pages += TaskList().Steps[i].StepKind == kTaskPage;
  EXPECT_EQ(pages, 1);
}

TEST_F(TaskReplayStartTest, BaseChartGroupsTheChartSelectionAndASettingsRoundTrip) {
  MainWindow& w = Start();
  for (int i = 1; i <= 5; ++i) {
    test::CastThroughChartNew(w, {QString("Chart %1").arg(i), QString("%1 Jan 2001").arg(i), "12:00", "GMT"});
  }
  ASSERT_EQ(w.GetChartCount(), 5);
  // A list of one Page step on two base charts, run with all five selected: charts 1-2, then 3-4.
  ResetTaskList();
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Header.BaseChartCount = 2;
  list.Steps.resize(2);
  TaskStepRecord& page = list.Step(1);
  page.StepKind = kTaskPage;
  page.Destination = kDestView;
  page.ChartRefCount = 2;
  page.ChartRefs[1] = 1;
  page.ChartRefs[2] = 2;
  page.PageFile = "bi";
  page.OptionA = 1;
  std::vector<std::vector<int>> drawn;
  const auto draw = TaskPlayer().draw_page;
  TaskPlayer().draw_page = [&drawn, draw](const TaskPageOrder& order, std::string& name) {
    drawn.push_back(order.chart_ids);
    return draw(order, name);
  };
  for (int row = 1; row <= 5; ++row) w.SelectSingleChart(row);
  std::vector<int> ids;
  for (int row = 1; row <= 5; ++row) ids.push_back(ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]);
  TaskPlayer().selected_chart_ids = [ids] { return ids; };
  RunTaskList();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], (std::vector<int>{ids[0], ids[1]}));
  EXPECT_EQ(drawn[1], (std::vector<int>{ids[2], ids[3]}));

  // One chart selected and three base charts: the chart selection asks for them, its OK is Run.
  list.Header.BaseChartCount = 3;
  page.ChartRefCount = 3;
  page.ChartRefs[3] = 3;
  page.PageFile = "tri";
  list.Header.Title = "Three Charts";
  TaskPlayer().selected_chart_ids = [ids] { return std::vector<int>{ids[0]}; };
  drawn.clear();
  bool asked = false;
  test::WhenReady([] { return MultiWheel().isVisible(); }, [&asked, &ids] {
    MultiWheelWindow& mw = MultiWheel();
    asked = mw.isVisible();
    EXPECT_EQ(mw.windowTitle(), "TaskList: Three Charts");
    ASSERT_EQ(mw.WheelList()->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mw.PositionText(i).rfind("Chart " + std::to_string(i + 1) + "\t", 0) == 0);
    EXPECT_EQ(mw.ViewButton()->text(), "&Run");
    EXPECT_TRUE(mw.PrintButton()->isHidden());
    EXPECT_TRUE(mw.ReportButton()->isHidden());
    EXPECT_FALSE(mw.findChild<QPushButton*>("CancelButton")->isEnabled());
    test::Screenshot(mw, "task_base_charts.png");
    for (int i = 0; i < 3; ++i) {
      mw.ClickPosition(i);
      mw.ClickChartId(ids[static_cast<std::size_t>(i + 2)]);
    }
    mw.View();
  });
  RunTaskList();
  EXPECT_TRUE(asked);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], (std::vector<int>{ids[2], ids[3], ids[4]}));
  EXPECT_EQ(MultiWheel().ViewButton()->text(), "&View");
  EXPECT_FALSE(TaskList().TaskReplaying);

  // Save Settings, Select file (another point selection), Page, Restore Settings.
  PointSelection chosen;
  chosen.Set(1, kGeoColumn, true);
  chosen.Set(2, kGeoColumn, true);
  chosen.GeoCount = 2;
  ASSERT_TRUE(WritePointFile(FolderPath(kFolderPointsColors) + "lights.pts", chosen));
  const std::string points_before = PointSelections().PointFileName;
  const PointSelection selection_before = PointSelections().DisplayedPoints;
  ASSERT_NE(points_before, "lights");
  ResetTaskList();
  list.Header.StepCount = 4;
  list.Header.BaseChartCount = 1;
  list.Steps.resize(5);
  list.Step(1).StepKind = kTaskSaveSettings;
  list.Step(2).StepKind = kTaskSelectFile;
  list.Step(2).OptionA = kFileKindPoints;
  list.Step(2).PageFile = "lights";
  list.Step(3).StepKind = kTaskPage;
  list.Step(3).Destination = kDestView;
  list.Step(3).ChartRefCount = 1;
  list.Step(3).ChartRefs[1] = 1;
  list.Step(3).PageFile = "uni";
  list.Step(3).OptionA = 1;
  list.Step(4).StepKind = kTaskRestoreSettings;
  std::string points_on_page;
  PointSelection selection_on_page;
  drawn.clear();
  TaskPlayer().draw_page = [&](const TaskPageOrder& order, std::string& name) {
    points_on_page = PointSelections().PointFileName;
    selection_on_page = PointSelections().DisplayedPoints;
    drawn.push_back(order.chart_ids);
    return draw(order, name);
  };
  TaskPlayer().selected_chart_ids = [ids] { return std::vector<int>{ids[0]}; };
  RunTaskList();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(points_on_page, "lights");
  for (int point = 1; point <= 3; ++point) {
    EXPECT_EQ(selection_on_page.IsSelected(point, kGeoColumn), point <= 2) << point;
  }
  EXPECT_EQ(PointSelections().PointFileName, points_before);
  EXPECT_EQ(MainSettings().PointFileName, points_before);
  EXPECT_EQ(PointSelections().DisplayedPoints, selection_before);
  w.SkipUnsavedCheck = true;
}

// Select file steps put their files in force for the steps after them and in the main window;
// Restore Settings puts back every file the saved settings name, colours included; a chart's own
// point selection goes to the chart of the run.
TEST_F(TaskReplayStartTest, SelectedFilesServeTheRunAndRestoreSettingsPutsThemAllBack) {
  MainWindow& w = Start();
  for (int i = 1; i <= 2; ++i) {
    test::CastThroughChartNew(w, {QString("Chart %1").arg(i), QString("%1 Jan 2001").arg(i), "12:00", "GMT"});
  }
  ASSERT_EQ(w.GetChartCount(), 2);
  const std::vector<int> ids(ChartList().ListChartIds.begin(), ChartList().ListChartIds.end());
  std::string description, colour_ext;
  GetFileTypeInfo(kFileKindColours, 2, description, colour_ext);
  const std::uint32_t warm = ColourRgb(201, 17, 3);
  ASSERT_TRUE(WriteColourFile(FileKindFolder(kFileKindColours) + "warm" + colour_ext,
                              std::vector<std::uint32_t>(101, warm)));
  PointSelection lights;
  lights.Set(1, kGeoColumn, true);
  lights.Set(2, kGeoColumn, true);
  lights.GeoCount = 2;
  ASSERT_TRUE(WritePointFile(FolderPath(kFolderPointsColors) + "lights.pts", lights));
  const std::string colours_before = CurrentColours().ColPntFileName;
  const std::uint32_t colour_before = ColourTables().PointColours[1];
  ASSERT_NE(colours_before, "warm");
  ASSERT_NE(colour_before, warm);
  const std::string own_before = ChartTable(GetChartSlot(ids[0])).SelectionName;

  ResetTaskList();
  TaskListState& list = TaskList();
  list.Header.StepCount = 5;
  list.Header.BaseChartCount = 1;
  list.Steps.resize(6);
  list.Step(1).StepKind = kTaskSaveSettings;
  TaskStepRecord& colours = list.Step(2);
  colours.StepKind = kTaskSelectFile;
  colours.OptionA = kFileKindColours;
  colours.OptionB = 2;
  // As older versions wrote it: the name ends at a NUL, leftovers of a longer name after it.
  colours.PageFile = std::string("warm\0ish", 8);
  TaskStepRecord& own = list.Step(3);
  own.StepKind = kTaskSelectFile;
  own.OptionA = kFileKindPoints;
  own.OptionB = -7;  // recorded for the chart with id 7; replayed, the run's chart takes it
  own.ChartRefCount = 1;
  own.ChartRefs[1] = 1;
  own.PageFile = "lights";
  TaskStepRecord& page = list.Step(4);
  page.StepKind = kTaskPage;
  page.Destination = kDestView;
  page.ChartRefCount = 1;
  page.ChartRefs[1] = 1;
  page.PageFile = "uni";
  page.OptionA = 1;
  list.Step(5).StepKind = kTaskRestoreSettings;

  std::string colours_on_page;
  std::uint32_t colour_on_page = 0;
  int pages = 0;
  const auto draw = TaskPlayer().draw_page;
  TaskPlayer().draw_page = [&](const TaskPageOrder& order, std::string& name) {
    colours_on_page = CurrentColours().ColPntFileName;
    colour_on_page = ColourTables().PointColours[1];
    ++pages;
    return draw(order, name);
  };
  bool panel_refreshed = false;
  const auto changed = TaskPlayer().selections_changed;
  ASSERT_TRUE(changed);
  TaskPlayer().selections_changed = [&](int kind, const std::string& path) {
    panel_refreshed = true;
    changed(kind, path);
  };
  TaskPlayer().selected_chart_ids = [&ids] { return std::vector<int>{ids[1]}; };
  RunTaskList();
  ASSERT_EQ(pages, 1);
  EXPECT_TRUE(panel_refreshed);
  EXPECT_EQ(colours.PageFile, "warm");
  EXPECT_EQ(colours_on_page, "warm");
  EXPECT_EQ(colour_on_page, warm);
  EXPECT_EQ(ChartTable(GetChartSlot(ids[1])).SelectionName, "lights");
  EXPECT_EQ(ChartTable(GetChartSlot(ids[0])).SelectionName, own_before);
  EXPECT_EQ(CurrentColours().ColPntFileName, colours_before);
  EXPECT_EQ(MainSettings().ColPntFileName, colours_before);
  EXPECT_EQ(ColourTables().PointColours[1], colour_before);
  w.SkipUnsavedCheck = true;
}

TEST_F(TaskReplayStartTest, ASelectedChartFileIsListedInTheOpenChartDatabase) {
  MainWindow& w = Start();
  std::string description, extension;
  GetFileTypeInfo(kFileKindCharts, 0, description, extension);
  const std::string other = FileKindFolder(kFileKindCharts) + "Other" + extension;
  ASSERT_TRUE(test::WriteDailyChartFile(other, 3));
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded() && ChartDB().isVisible());
  ASSERT_NE(ChartDB().ListFilePath(), other);

  ResetTaskList();
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Steps.resize(2);
  TaskStepRecord& select = list.Step(1);
  select.StepKind = kTaskSelectFile;
  select.OptionA = kFileKindCharts;
  select.PageFile = "Other";
  RunTaskList();
  EXPECT_EQ(ChartDB().ListFilePath(), other);
  EXPECT_EQ(ChartDB().List().Count(), 3);
  ResetChartDB();
  ResetChartDatabase();
}

TEST_F(TaskReplayStartTest, TheStartUpFileIsReplayedAndAPageOutsideThePagesFolderStopsIt) {
  // A list of one Cast chart step, written as a file of the Tasks folder and named by "AutoFile".
  {
    MainWindow& w = Start();
    StartTaskRecording();
    test::CastThroughChartNew(w, {"Start-up Chart", "1 Jan 2000", "12:00", "GMT"});
    StopTaskRecording();
    ASSERT_EQ(TaskList().Header.StepCount, 1);
    ASSERT_TRUE(WriteTaskFile(FolderPath(kFolderTasks) + "auto.tsk"));
    // The same list with a page step whose file name climbs out of the Pages folder.
    TaskListState& list = TaskList();
    list.Header.StepCount = 2;
    list.Steps.resize(3);
    list.Step(2).StepKind = kTaskPage;
    list.Step(2).Destination = kDestView;
    list.Step(2).ChartRefCount = 1;
    list.Step(2).ChartRefs[1] = 1;
    list.Step(2).PageFile = "../x";
    ASSERT_TRUE(WriteTaskFile(FolderPath(kFolderTasks) + "climb.tsk"));
    Restart();
  }
  ResetTaskList();
  WriteIniString("Assistant", "AutoFile", "auto.tsk");
  {
    MainWindow& w = Start();
    EXPECT_EQ(w.GetChartCount(), 1);  // the chart the start-up list cast
    Restart();
  }
  WriteIniString("Assistant", "AutoFile", "climb.tsk");
  boxes_->shown.clear();
  {
    MainWindow& w = Start();
    EXPECT_EQ(w.GetChartCount(), 0);  // nothing of the refused list ran
    bool told = false;
    for (const MessageRequest& m : boxes_->shown) {
      told = told || (m.prompt.find("../x") != std::string::npos && m.prompt.find("not run") != std::string::npos);
    }
    EXPECT_TRUE(told);
    Restart();
  }
}

// A page copied to the clipboard as a bitmap by a task asks for the picture's name as the picture
// files do: the name chosen is offered to the next picture, and Cancel leaves the clipboard alone.
class SecondLookTaskPictureStartTest : public TaskReplayStartTest {};

TEST_F(SecondLookTaskPictureStartTest, AClipboardBitmapStepAsksForThePictureName) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Chart 1", "1 Jan 2001", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ResetTaskList();
  TaskListState& list = TaskList();
  list.Header.StepCount = 3;
  list.Header.BaseChartCount = 1;
  list.Steps.resize(4);
  const int destinations[] = {kDestClipboardBmp, kDestDiskJpg, kDestClipboardBmp};
  for (int n = 1; n <= 3; ++n) {
    TaskStepRecord& page = list.Step(n);
    page.StepKind = kTaskPage;
    page.Destination = static_cast<std::uint8_t>(destinations[n - 1]);
    page.ChartRefCount = 1;
    page.ChartRefs[1] = 1;
    page.PageFile = "uni";
    page.OptionA = 1;
  }
  // Each save dialog in turn: the name it offers is noted, then it is answered.
  const std::string first = home() + "first.bmp", second = home() + "second.jpg";
  std::vector<std::string> answers = {first, second, ""};  // "" cancels
  std::vector<std::string> offered;
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &answers, &offered] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != "SaveImageDialog") continue;
      if (offered.size() < answers.size()) {
        const QStringList chosen = dialog->selectedFiles();
        offered.push_back(chosen.isEmpty() ? std::string() : QFileInfo(chosen.first()).fileName().toStdString());
      }
      const std::string answer = answers[offered.size() - 1];
      if (answer.empty()) dialog->reject();
      else if (!test::ChooseFileAndAccept(*dialog, answer)) return;
      if (offered.size() == answers.size()) {
        poll->stop();
        poll->deleteLater();
      }
      return;
    }
  });
  poll->start();
  const int id = ChartList().ListChartIds[0];
  TaskPlayer().selected_chart_ids = [id] { return std::vector<int>{id}; };
  QApplication::clipboard()->clear();
  RunTaskList();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], "HYPage.bmp");
  EXPECT_EQ(offered[1], "first.jpg");
  EXPECT_EQ(offered[2], "second.bmp");
  // The bitmap went to the clipboard only, not to a file; the JPEG step wrote its file.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(first)));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(second)));
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(copied);
  EXPECT_TRUE(copied->hasImage());
  EXPECT_FALSE(copied->hasFormat("image/svg+xml"));
  // A cancelled copy leaves what was there.
  QApplication::clipboard()->setText("kept");
  answers = {""};
  offered.clear();
  poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != "SaveImageDialog") continue;
      dialog->reject();
      poll->stop();
      poll->deleteLater();
      return;
    }
  });
  poll->start();
  list.Header.StepCount = 1;
  RunTaskList();
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  Restart();
}

}  // namespace
}  // namespace hy
