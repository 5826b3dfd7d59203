#include "halcyra/app/ui/main_window.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <set>

#include <swephexp.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "halcyra/calc/library_calls.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/stations.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

ChartRecord TestRecord(const std::string& name) {
  return test::MakeChart(name, 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England");
}

// Everything a run of the program keeps in memory, back to a fresh start.
void ResetRun() {
  ResetProgramRun();
}

double Wrap180(double degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

// What the chart-entry window shows when it is launched, and the OK that follows.
struct EntryVisit {
  std::string caption;
  std::string name;
  bool apply_enabled = false;
  int edited_slot = -1;
};

int ChartsInFile(const std::string& path) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return -1;
  CloseChartFile(CurrentFileFormat(), handle);
  return count;
}

int SlotFilesLeft() {
  return static_cast<int>(
      QDir(QString::fromStdString(FolderPath(kFolderAppDataLocal))).entryList({"~S7*"}, QDir::Files).size());
}

class MainWindowTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([this](QWidget*) { CastChart(TestRecord(next_name_)); });
  }
  void TearDown() override {
    window_.reset();
    SetNewChartCommand({});
    SetUnsavedChartsPrompt({});
    SetChartFileChooser({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  std::string Label(const char* name) { return window_->findChild<QLabel*>(name)->text().toStdString(); }
  // The chart-entry window's modal run: notes what it shows, types a new name (and time, when
  // given) and presses OK, or Cancel when `cancel`.
  void AnswerEntryWindow(EntryVisit& visit, const QString& name, const QString& time = {}, bool cancel = false) {
    SetAtlasModalRunner([&visit, name, time, cancel](QDialog& dialog) {
      auto* name_field = dialog.findChild<QLineEdit*>("ChartName");
      visit.caption = dialog.windowTitle().toStdString();
      visit.name = name_field->text().toStdString();
      visit.apply_enabled = dialog.findChild<QPushButton*>("btnApply")->isEnabled();
      visit.edited_slot = EditedChart();
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      name_field->setText(name);
      if (!time.isEmpty()) dialog.findChild<QLineEdit*>("ChartTime")->setText(time);
      dialog.findChild<QPushButton*>(cancel ? "CancelButton" : "OK_Command")->click();
      return 0;
    });
  }

  std::string next_name_ = "Ada";
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, ACastChartIsListedPreviewedSavedRetainedAndFoundAtTheNextStart) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(w.Action("ChartOpen")->isEnabled());

  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(w.GetChartSelCount(), 1);
  // The preview lists the shipped default selection's points in zodiacal order, then the cusps.
  EXPECT_GT(w.Preview()->topLevelItemCount(), 12);
  EXPECT_EQ(w.Preview()->findItems("Moon", Qt::MatchExactly).size(), 1);
  EXPECT_TRUE(w.Preview()->findItems("Vertex", Qt::MatchExactly).isEmpty());
  EXPECT_NE(ChartNameText(CurrentChart()).find("Ada"), std::string::npos);
  EXPECT_EQ(Label("lblSaved"), "Not Saved");
  EXPECT_TRUE(w.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(w.Action("ChartDelete")->isEnabled());

  const std::string chart_file = FolderPath(kFolderCharts) + "Test.HYcht";
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string&) { return chart_file; });
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(ChartsInFile(chart_file), 1);
  EXPECT_EQ(Label("lblSaved"), "Is Saved");

  w.Action("ChartRetain")->trigger();
  EXPECT_EQ(messages().shown.back().prompt, "1 new charts have been added to your list of retained charts.");
  EXPECT_EQ(Label("lblSaved"), "Is Retained");

  bool asked = false;
  SetUnsavedChartsPrompt([&](QWidget*, const std::vector<int>&) { return asked = true; });
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(asked);
  EXPECT_EQ(SlotFilesLeft(), 0);

  window_.reset();
  ResetRun();
  messages().shown.clear();
  MainWindow& again = Start();
  ASSERT_EQ(again.GetChartCount(), 1);
  int id = 0;
  ASSERT_TRUE(again.GetChartIndex(id));
  EXPECT_EQ(ChartNameText(GetChartSlot(id)), "Ada");
  EXPECT_EQ(Label("lblSaved"), "Is Retained");
  EXPECT_TRUE(again.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(messages().shown.empty());

  // Clear Retained, answered OK: the chart is no longer retained, and the preview says so at once.
  again.Action("ChartClear")->trigger();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Confirm Clear");
  EXPECT_EQ(Label("lblSaved"), "Is Saved");
}

// The first start opens maximised; a normal placement written at shut-down is restored next time.
TEST_F(MainWindowTest, WindowPlacementIsKeptFromOneRunToTheNext) {
  MainWindow& w = Start();
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  w.setWindowState(Qt::WindowNoState);
  w.setGeometry(40, 60, 700, 500);
  const QRect placed = w.geometry();
  EXPECT_TRUE(w.close());

  window_.reset();
  ResetRun();
  MainWindow& again = Start();
  EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(again.geometry().size(), placed.size());
  EXPECT_EQ(again.geometry().topLeft(), placed.topLeft());
}

// A later start brings the running window back as it was before it was minimised: maximised
// stays maximised.
TEST_F(MainWindowTest, ASecondStartRestoresTheMinimisedWindowToItsFormerState) {
  MainWindow& w = Start();
  auto* handover = new InstanceHandover(&w);
  w.SetHandover(handover);
  w.show();
  ASSERT_TRUE(w.windowState() & Qt::WindowMaximized);
  w.setWindowState(w.windowState() | Qt::WindowMinimized);
  ASSERT_TRUE(w.isMinimized());
  emit handover->ActivationRequested();
  EXPECT_FALSE(w.isMinimized());
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

// The edit commands follow whether the current chart can be saved; a chart marked as read from a
// file whose place is unknown says so in the saved label's tip.
TEST_F(MainWindowTest, CurrentChartDecidesEditCommandsAndSavedLabelTip) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  ChartSlot& slot = ChartTable(GetChartSlot(id));
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());

  slot.Record.ChartType = 5;  // a derived-ascendant combined chart cannot be saved
  slot.Record.Method = 3;
  w.RefreshCurrentChart();
  EXPECT_EQ(Label("lblSaved"), "Cannot Be Saved");
  EXPECT_FALSE(w.Action("ChartEdit")->isEnabled());
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());

  slot.Record.ChartType = 1;
  slot.Record.Method = 1;
  slot.Saved = true;
  slot.FileName.clear();
  w.RefreshCurrentChart();
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lblSaved")->toolTip().toStdString(),
            "Saved file location not found - chart re-save is recommended");
}

// Chart > Edit > Edit Chart Events on the selected chart: the panel's label counts the new events at
// once, not only once the row is clicked again.
TEST_F(MainWindowTest, EditedEventsShowInThePanelAtOnce) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  w.SelectSingleChart(1);
  EXPECT_EQ(Label("lblEvents"), "Events: None");
  int added = 0;
  SetAtlasModalRunner([&added](QDialog& dialog) {
    auto* editor = qobject_cast<LifeEventsEditor*>(&dialog);
    if (!editor) return 0;
    editor->AddNew();
    editor->AddNew();
    added = static_cast<int>(editor->Events().size());
    editor->Save();
    return 1;
  });
  w.Action("ChartEditEvents")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(added, 2);
  EXPECT_EQ(Label("lblEvents"), "Events: 2");
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  EXPECT_EQ(SlotEvents(GetChartSlot(id)).size(), 2u);
}

// Several selected charts: one file question, no already-saved question, all into that file; a
// cancelled file question saves nothing.
TEST_F(MainWindowTest, SavingSeveralChartsAsksForTheFileOnce) {
  MainWindow& w = Start();
  for (const char* name : {"One", "Two", "Three"}) {
    next_name_ = name;
    w.Action("ChartCreate")->trigger();
  }
  ASSERT_EQ(w.GetChartCount(), 3);
  messages().shown.clear();  // casting may have noted missing ephemeris files once
  const std::string chart_file = FolderPath(kFolderCharts) + "Several.HYcht";
  int asked = 0;
  std::string answer;
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string&) {
    ++asked;
    return answer;
  });
  w.ChartList()->selectAll();
  ASSERT_EQ(w.GetChartSelCount(), 3);
  w.Action("ChartSave")->trigger();  // cancelled
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ChartsInFile(chart_file), -1);
  EXPECT_TRUE(messages().shown.empty());

  answer = chart_file;
  asked = 0;
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ChartsInFile(chart_file), 3);
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_FALSE(ChartSaving().SavingSeveralCharts);
  for (int row = 1; row <= 3; ++row) EXPECT_TRUE(ChartTable(SlotOfRow(row)).Saved) << row;

  // One saved chart saved again: the already-saved question comes first.
  w.SelectSingleChart(2);
  messages().QueueAnswer(kIdCancel);
  w.Action("ChartSave")->trigger();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt, "This chart is already saved. Do you wish to save another copy?");
  EXPECT_EQ(ChartsInFile(chart_file), 3);
}

TEST_F(MainWindowTest, CancellingTheUnsavedChartsQuestionKeepsTheProgramRunning) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  w.SelectSingleChart(1);
  const int current_id = ChartTable(CurrentChart()).ChartId;

  std::vector<int> asked_about;
  SetUnsavedChartsPrompt([&](QWidget*, const std::vector<int>& ids) {
    asked_about = ids;
    CurrentChart() = -1;  // what the dialog's reloading may leave behind
    return false;
  });
  EXPECT_FALSE(w.close());
  EXPECT_EQ(asked_about, (std::vector<int>{1, 2}));
  ASSERT_TRUE(IsListSlot(CurrentChart()));
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, current_id);
  EXPECT_EQ(SlotFilesLeft(), 2);  // nothing of the shut-down ran

  SetUnsavedChartsPrompt([](QWidget*, const std::vector<int>&) { return true; });
  EXPECT_TRUE(w.close());
  EXPECT_EQ(SlotFilesLeft(), 0);
}

TEST_F(MainWindowTest, DeletingTheSelectedChartsEmptiesTheListAndTheMenuState) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  w.ChartList()->selectAll();
  messages().QueueAnswer(kIdCancel);
  w.Action("ChartDelete")->trigger();
  EXPECT_EQ(w.GetChartCount(), 2);
  messages().QueueAnswer(kIdOk);
  w.Action("ChartDelete")->trigger();
  EXPECT_EQ(messages().shown.back().prompt,
            "2 charts are currently selected. Do you wish to remove them from the list of Calculated Charts?");
  EXPECT_EQ(w.GetChartCount(), 0);
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_FALSE(LastMenuState());
}

TEST_F(MainWindowTest, UnsavedChartsWindowSavesCancelsAndDiscards) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();

  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    EXPECT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameSave")->title().toStdString(), " Save Location  - 2 Charts Selected ");
    dialog.reject();  // Escape or the close box
    EXPECT_TRUE(dialog.Cancelled());
  }
  {
    // No family file yet: File... makes it in the Charts folder and saves into it at once.
    messages().shown.clear();  // the casts' notice of missing ephemeris files
    UnsavedChartsDialog dialog(UnsavedChartIds());
    dialog.findChild<QPushButton*>("btnFile")->click();
    EXPECT_EQ(dialog.RowCount(), 0);
    EXPECT_EQ(ChartsInFile(FolderPath(kFolderCharts) + "My Family.HYcht"), 2);
    EXPECT_TRUE(UnsavedChartIds().empty());
    EXPECT_TRUE(messages().shown.empty());
    // Nothing is left unsaved: the window stays, its discard button now "E&xit", which closes it
    // without asking (nothing would be discarded).
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnDiscardAll")->text().toStdString(), "E&xit");
    dialog.findChild<QPushButton*>("btnDiscardAll")->click();
    EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().title;
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Cancelled());
  }
  w.Action("ChartCreate")->trigger();
  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameSave")->title().toStdString(), " Save Location  - 1 Chart Selected ");
    messages().QueueAnswer(kIdOk);
    dialog.findChild<QPushButton*>("btnDiscardAll")->click();
    EXPECT_EQ(messages().shown.back().title, "Discarding unsaved Charts");
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

// A name typed in the save dialog without an extension is saved as a chart file with the chart
// files' extension, which the chart-file layer reads back.
TEST_F(MainWindowTest, ATypedNameWithoutExtensionSavesAChartFile) {
  MainWindow& w = Start();
  next_name_ = "Newcomer";
  w.Action("ChartCreate")->trigger();
  const std::string charts = FolderPath(kFolderCharts);
  std::string proposed;
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& name) {
    proposed = folder + name;
    return charts + "Newcomer Test";
  });
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(proposed, charts + "My Family.HYcht");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(charts + "Newcomer Test")));
  const std::string saved = charts + "Newcomer Test.HYcht";
  ASSERT_EQ(ChartsInFile(saved), 1);
  ChartRecord record;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(saved, 1, record, comments, events, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(TrimBlanks(TrimNull(record.Details.Name)), "Newcomer");
  EXPECT_EQ(Label("lblSaved"), "Is Saved");

  struct Case {
    std::string typed, chosen;
  };
  {
    QFile old(QString::fromStdString(charts + "Old Family"));  // an existing file is taken as it is
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  }
  const Case cases[] = {
      {charts + "Smith", charts + "Smith.HYcht"},
      {charts + "Mr. Smith", charts + "Mr. Smith.HYcht"},
      {charts + "family.zvx", charts + "family.zvx"},
      {charts + "Old Family", charts + "Old Family"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithChartFileExtension(c.typed), c.chosen) << c.typed;
}

// The preview shows a newly current chart from its top, not where the last one was scrolled to.
TEST_F(MainWindowTest, PreviewShowsANewlyCurrentChartFromItsTop) {
  MainWindow& w = Start();
  w.show();
  w.Preview()->setFixedHeight(150);  // shorter than the rows, whatever the window's own minimum
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  w.SelectSingleChart(1);
  QApplication::processEvents();
  QScrollBar* bar = w.Preview()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  w.SelectSingleChart(2);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(w.Preview()->indexAt(QPoint(2, 2)).row(), 0);
}

// The program as a user meets it: a fresh home with the shipped defaults, a restart after the
// user named a user-defined points file and a station method, and a chart cast in the entry window.
TEST_F(MainWindowTest, AFreshStartCastsAChartWithTheShippedSelectionsExtraPointsAndSettingsInForce) {
  Start();
  // The shipped default selections are in force from the first start.
  const PointSelection& displayed = PointSelections().DisplayedPoints;
  for (int p : {1, 3, 5, 12, 13, 20, 22, 23}) EXPECT_TRUE(displayed.IsSelected(p, 1)) << p;
  EXPECT_FALSE(displayed.IsSelected(24, 1));  // the Vertex is not in "plan&ch"
  EXPECT_GT(PointSelections().AspectedPoints.GeoCount, 30);
  EXPECT_GT(PointSelections().TransitingPoints.GeoCount, 30);
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
  // The shipped rulership sets are loaded and named in the research modifiers.
  EXPECT_EQ(ProgramTables().ResearchModifierNames[2], "Traditional Ruler of");
  EXPECT_TRUE(ProgramTables().ResearchModifierNames[3].empty());

  // The user adds a fixed star (Regulus, the 11th star of the shipped "brady" file) and the Part of
  // Fortune (the 1st part of "allparts") as user-defined points and chooses the speed criterion for
  // stations; then restarts.
  UserPointRecord star;
  star.PointType = UserPointType::kFixedStar;
  star.Param1 = 11;
  star.DataFile = "brady";
  star.Name = "Regulus";
  UserPointRecord fortune;
  fortune.PointType = UserPointType::kArabicPart;
  fortune.Param1 = 1;
  fortune.DataFile = "allparts";
  fortune.Name = "Fortune";
  ASSERT_TRUE(WriteUserPointFile(FolderPath(kFolderPointsColors) + "mine.ptu", {star, fortune}));
  WriteIniString("Halcyra", "UDPFileName", "mine");
  WriteIniString("Halcyra", "StationMethod", "2");
  WriteIniString("Halcyra", "StationMinAbsDailyRate", "0.04");
  window_.reset();
  ResetRun();
  MainWindow& w = Start();
  EXPECT_EQ(NumPoints(), 52);
  EXPECT_EQ(StationOptions().Method, 2);

  // Chart > New, typed in the entry window and OK.
  SetNewChartCommand({});
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    const std::pair<const char*, const char*> fields[] = {
        {"ChartName", "Test"}, {"ChartDate", "1 Jan 2000"}, {"ChartTime", "12:00"},
        {"TimezoneEntry", "GMT 0:00"}, {"Latitude", "51N30"}, {"Longitude", "0W07"}};
    for (const auto& [name, text] : fields) dialog.findChild<QLineEdit*>(name)->setText(text);
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  const int slot = CurrentChart();
  const ChartSlot& chart = ChartTable(slot);
  EXPECT_EQ(chart.Record.Details.Name, "Test");

  // SortedPoints: the selection (the user-defined points switched on with it) by longitude.
  std::set<int> expected = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22, 23, 51, 52};
  std::set<int> sorted;
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    sorted.insert(chart.SortedPoints[i]);
    if (i > 1) EXPECT_LE(chart.Longitude[chart.SortedPoints[i - 1]], chart.Longitude[chart.SortedPoints[i]]);
  }
  EXPECT_EQ(sorted, expected);
  // DisplayList, made for the preview: the same points but the Ascendant and Midheaven, which the
  // cusps show.
  expected.erase(22);
  expected.erase(23);
  ASSERT_EQ(chart.DisplayedCount, static_cast<int>(expected.size()));
  std::set<int> shown;
  for (int i = 1; i <= chart.DisplayedCount; ++i) shown.insert(chart.DisplayList[static_cast<std::size_t>(i)]);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(w.Preview()->findItems("Regulus", Qt::MatchExactly).size(), 1);
  if (const QByteArray dir = qgetenv("HY_SCREENSHOT_DIR"); !dir.isEmpty()) {
    w.resize(1100, 700);
    w.grab().save(QString::fromLocal8Bit(dir) + "/main_window_fresh_start.png");
  }

  // The extra points: Regulus where the library's star catalogue puts it, Fortune = Asc + Moon - Sun
  // by day.
  double xx[6];
  char serr[AS_MAXCH] = {0};
  char name[SE_MAX_STNAME * 2 + 2] = ",alLeo";
  ASSERT_GE(swe::FixStar2(name, chart.JulianDayET, SEFLG_SWIEPH, xx, serr), 0) << serr;
  EXPECT_NEAR(chart.Longitude[51], xx[0], 1e-6);
  EXPECT_NEAR(chart.Longitude[52], std::fmod(chart.Longitude[22] + chart.Longitude[1] - chart.Longitude[3] + 720, 360),
              1e-9);

  // The station criterion of the settings: speed below the fixed daily rate.
  int stationary = 0;
  for (int p = 5; p <= 12; ++p) {
    int which = 0;
    double days = 0;
    const bool near = StationProximity(slot, p, which, days);
    stationary += near ? 1 : 0;
    EXPECT_EQ(near, std::fabs(chart.LongitudeSpeed[static_cast<std::size_t>(p)]) < 0.04) << p;
  }
  EXPECT_GT(stationary, 0);  // the slow outer planets
  EXPECT_LT(stationary, 8);

  // The chart-slot forms read the chart itself.
  for (int p : {1, 3, 5, 51}) EXPECT_EQ(HousePosition(chart.Longitude[static_cast<std::size_t>(p)], slot), chart.House[static_cast<std::size_t>(p)]) << p;
  EXPECT_EQ(ChartLatitudeText(slot), FormatLatitude(chart.Record.Details.Latitude));
  EXPECT_EQ(LunarPhaseOctant(slot), LunarPhaseOctant(chart.Longitude[1], chart.Longitude[3]));
  for (const auto& m : messages().shown) {
    EXPECT_NE(m.prompt.find("Swiss Ephemeris file"), std::string::npos) << m.prompt;  // only the asteroid notice
  }
}

TEST_F(MainWindowTest, AChartFileWhosePathHoldsBlanksOpensFromTheCommandLine) {
  Start();
  const int first = CastChart(TestRecord("First"), "one");
  const int second = CastChart(TestRecord("Second"), "two");
  const std::string file = FolderPath(kFolderCharts) + "My Family.HYcht";  // "Halcyra User Files/Charts/"
  ASSERT_NE(file.find(' '), std::string::npos);
  ASSERT_TRUE(SaveSlotToChartFile(first, file, false));
  ASSERT_TRUE(SaveSlotToChartFile(second, file, false));

  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {{file}, {"First", "Second"}},
      {{"LOAD", file, "2"}, {"Second"}},
      {{"load", file, "1", "/V"}, {"First"}},
      // A name typed in another letter case finds the file.
      {{"LOAD", FolderPath(kFolderCharts) + "my family.hycht", "2"}, {"Second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    window_.reset();
    DeleteChartSlotFiles();  // the run ends normally
    ResetRun();
    std::string stop;
    window_ = StartMainProgram(CommandLineFromArguments(c.arguments), nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    std::vector<std::string> names;
    for (int row = 1; row <= window_->GetChartCount(); ++row) names.push_back(ChartTable(SlotOfRow(row)).Record.Details.Name);
    EXPECT_EQ(names, c.listed);
  }
}

TEST(CommandLineTest, ArgumentsStayWholeItems) {
  const std::string path = "/home/a b/Halcyra User Files/Charts/My Family.HYcht";
  EXPECT_EQ(CommandLineFromArguments({"LOAD", path, "3"}), "LOAD \"" + path + "\" 3");
  EXPECT_EQ(SplitCommandLine(CommandLineFromArguments({"LOAD", path, "3"})),
            (std::vector<std::string>{"LOAD", path, "3"}));
  EXPECT_EQ(SplitCommandLine("LIST,\"a, b.cht\"  /V"), (std::vector<std::string>{"LIST", "a, b.cht", "/V"}));
  EXPECT_EQ(SplitCommandLine("   "), std::vector<std::string>{});
  EXPECT_EQ(SingleCommandItem(CommandLineFromArguments({"/x/My Course.ini"})), "/x/My Course.ini");
  EXPECT_EQ(SingleCommandItem("LOAD \"a b\" 2"), "LOAD \"a b\" 2");
}

TEST_F(MainWindowTest, UnsavedChartsWindowSavesIntoEveryFormatWholeOrNotAtAll) {
  Start();
  struct Case {
    std::string file;
    int format;
    bool with_event;
    bool saved;
    const char* refusal;  // the start of the message when refused
  };
  const std::string charts = FolderPath(kFolderCharts);
  const Case cases[] = {
      {charts + "Current.HYcht", ChartFileFormat::kCurrent, true, true, ""},
      {charts + "Older.cht", ChartFileFormat::kV34, false, true, ""},
      {charts + "Middle.cht", ChartFileFormat::kV5, false, true, ""},
      {charts + "Middle.cht", ChartFileFormat::kV5, true, false, "Chart files of this format cannot hold life events."},
      {charts + "Exchange.zvx", ChartFileFormat::kZarvex, false, false, "Zarvex chart files cannot hold chart comments."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!QFileInfo::exists(QString::fromStdString(c.file))) ASSERT_TRUE(CreateChartFile(c.file, c.format, "test"));
    ChartSaving().ChartFileName = StripExtension(FileNamePart(c.file));
    ChartSaving().ChartFileExt = "." + ExtensionPart(c.file);
    MainSettings().ChartFileName = ChartSaving().ChartFileName;
    MainSettings().ChartFileExt = ChartSaving().ChartFileExt;
    const int slot = CastChart(TestRecord("Kept"), "A comment that must come back");
    ASSERT_NE(slot, 0);
    if (c.with_event) {
      ChartEvent e;
      e.Details = ChartTable(slot).Record.Details;
      e.Details.Name = "Wedding";
      SlotEvents(slot) = {e};
    }
    const int id = ChartTable(slot).ChartId;
    messages().shown.clear();

    UnsavedChartsDialog dialog(UnsavedChartIds());
    ASSERT_EQ(dialog.TargetPath(), c.file);
    dialog.findChild<QPushButton*>("btnSave")->click();
    EXPECT_EQ(ChartTable(GetChartSlot(id)).Saved, c.saved);
    if (c.saved) {
      EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
      EXPECT_EQ(dialog.RowCount(), 0);
      ChartRecord read;
      std::string comments;
      EventList events;
      int status = -1;
      ReadChartFromFile(c.file, ChartTable(GetChartSlot(id)).RecordNumber, read, comments, events, status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(read.Details.Name, "Kept");
      EXPECT_EQ(comments, "A comment that must come back");
      EXPECT_EQ(events.size(), c.with_event ? 1u : 0u);
    } else {
      ASSERT_EQ(messages().shown.size(), 1u);
      EXPECT_EQ(messages().shown[0].prompt.rfind(c.refusal, 0), 0u) << messages().shown[0].prompt;
      EXPECT_EQ(dialog.RowCount(), 1);  // still listed, still unsaved
      EXPECT_NE(std::find(UnsavedChartIds().begin(), UnsavedChartIds().end(), id), UnsavedChartIds().end());
    }
    // Whatever was left unsaved is discarded before the next format.
    ChartTable(GetChartSlot(id)).Saved = true;
  }
}

TEST_F(MainWindowTest, EditRecalculatesTheCurrentChartInItsSlotAndCopyEditAddsANewChart) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.Action("ChartEdit")->isEnabled());
  EXPECT_FALSE(w.Action("ChartCopy")->isEnabled());
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());
  EXPECT_TRUE(w.Action("ChartCopy")->isEnabled());
  EXPECT_TRUE(w.Action("ChartEditEvents")->isEnabled());
  EXPECT_TRUE(w.Action("ChartEditComment")->isEnabled());

  w.SelectSingleChart(1);
  const int slot = CurrentChart();
  const int id = ChartTable(slot).ChartId;
  const double moon_noon = ChartTable(slot).Longitude[ChartPoint::kMoon];
  messages().shown.clear();

  // Cancel changes nothing and ends the edit.
  EntryVisit visit;
  AnswerEntryWindow(visit, "Ignored", {}, true);
  w.Action("ChartEdit")->trigger();
  EXPECT_EQ(visit.edited_slot, slot);
  EXPECT_EQ(EditedChart(), 0);
  EXPECT_EQ(ChartNameText(slot), "Ada");

  AnswerEntryWindow(visit, "Ada Lovelace", "3:00 pm");
  w.Action("ChartEdit")->trigger();
  EXPECT_EQ(visit.caption, "Edit Chart Data");
  EXPECT_EQ(visit.name, "Ada");
  EXPECT_FALSE(visit.apply_enabled);
  EXPECT_EQ(visit.edited_slot, slot);
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].prompt;
  EXPECT_EQ(EditedChart(), 0);
  EXPECT_EQ(w.GetChartCount(), 2);
  EXPECT_EQ(ChartTable(slot).ChartId, id);
  EXPECT_EQ(ChartNameText(slot), "Ada Lovelace");
  EXPECT_EQ(ChartTable(slot).Record.Details.Moment.Hour, 15);
  // Three hours later the Moon has moved 3/24 of its 11.8..15.4 degrees a day.
  const double moved = Wrap180(ChartTable(slot).Longitude[ChartPoint::kMoon] - moon_noon);
  EXPECT_GT(moved, 1.45);
  EXPECT_LT(moved, 1.95);
  int current = 0;
  ASSERT_TRUE(w.GetChartIndex(current));
  EXPECT_EQ(current, id);
  EXPECT_EQ(ChartNameText(CurrentChart()), "Ada Lovelace");

  // Copy & Edit: a new listed chart; the original stays as it is.
  const double moon_edited = ChartTable(slot).Longitude[ChartPoint::kMoon];
  AnswerEntryWindow(visit, "Ada copy");
  w.Action("ChartCopy")->trigger();
  EXPECT_EQ(visit.caption, "New Chart Data Entry");
  EXPECT_EQ(visit.name, "Ada Lovelace");
  EXPECT_TRUE(visit.apply_enabled);
  EXPECT_EQ(visit.edited_slot, 0);
  ASSERT_EQ(w.GetChartCount(), 3);
  const int copy_slot = SlotOfRow(3);
  EXPECT_NE(copy_slot, slot);
  EXPECT_NE(ChartTable(copy_slot).ChartId, id);
  EXPECT_EQ(ChartNameText(copy_slot), "Ada copy");
  EXPECT_NEAR(ChartTable(copy_slot).Longitude[ChartPoint::kMoon], moon_edited, 1e-6);
  EXPECT_EQ(ChartTable(slot).ChartId, id);
  EXPECT_EQ(ChartNameText(slot), "Ada Lovelace");
  EXPECT_EQ(ChartNameText(SlotOfRow(2)), "Bea");
  ASSERT_TRUE(w.GetChartIndex(current));
  EXPECT_EQ(current, ChartTable(copy_slot).ChartId);
}

// Each toggle recalculates the selected chart in its slot with the option switched; a second
// toggle brings the first positions back; with nothing selected nothing changes.
TEST_F(MainWindowTest, TogglesRecalculateTheSelectedChartInItsSlot) {
  struct Case {
    const char* item;
    std::function<void(const ChartSlot& before, const ChartSlot& after)> check;
  };
  const Case cases[] = {
      {"ChartToggleZodiac",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_NE(after.Record.Zodiac, ZodiacCode::kTropical);
         // Every point moves back by the same ayanamsa, about 23 to 25 degrees in 1990.
         const double sun_shift = Wrap180(before.Longitude[ChartPoint::kSun] - after.Longitude[ChartPoint::kSun]);
         const double moon_shift = Wrap180(before.Longitude[ChartPoint::kMoon] - after.Longitude[ChartPoint::kMoon]);
         EXPECT_GT(sun_shift, 22.0);
         EXPECT_LT(sun_shift, 26.0);
         EXPECT_NEAR(moon_shift, sun_shift, 1e-3);
       }},
      {"ChartToggleNode",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_NE(after.TrueNode, before.TrueNode);
         // The true node swings around the mean node by less than two degrees.
         const double d = std::abs(Wrap180(after.Longitude[ChartPoint::kNorthNode] -
                                           before.Longitude[ChartPoint::kNorthNode]));
         EXPECT_GT(d, 1e-4);
         EXPECT_LT(d, 2.0);
         EXPECT_NEAR(after.Longitude[ChartPoint::kSun], before.Longitude[ChartPoint::kSun], 1e-9);
       }},
      {"ChartToggleCoords",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_EQ(after.Record.Coordinates, CoordinateCode::kHeliocentric);
         EXPECT_GT(std::abs(Wrap180(after.Longitude[ChartPoint::kMars] - before.Longitude[ChartPoint::kMars])), 1.0);
       }},
  };
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = w.Action(c.item);
    ASSERT_TRUE(item->isEnabled());
    w.SelectSingleChart(1);
    const int slot = CurrentChart();
    const ChartSlot before = ChartTable(slot);
    const ChartSlot other = ChartTable(SlotOfRow(2));

    w.ClearChartSelection();
    item->trigger();
    EXPECT_EQ(ChartTable(slot).Record, before.Record);
    EXPECT_EQ(ChartTable(slot).Longitude, before.Longitude);

    w.SelectSingleChart(1);
    item->trigger();
    const ChartSlot after = ChartTable(slot);
    EXPECT_EQ(after.ChartId, before.ChartId);
    EXPECT_EQ(w.GetChartCount(), 2);
    c.check(before, after);
    EXPECT_EQ(ChartTable(SlotOfRow(2)).Longitude, other.Longitude);  // not selected
    // Mars is displayed in geocentric and heliocentric charts alike.
    ASSERT_EQ(w.Preview()->findItems("Mars", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(w.Preview()->findItems("Mars", Qt::MatchExactly)[0]->text(1).toStdString(),
              FormatZodiacPosSecs(after.Longitude[ChartPoint::kMars]) +
                  (after.RetroFlag[ChartPoint::kMars] ? " R" : ""));

    item->trigger();
    const ChartSlot back = ChartTable(slot);
    EXPECT_EQ(back.ChartId, before.ChartId);
    EXPECT_EQ(back.Record, before.Record);
    EXPECT_EQ(back.TrueNode, before.TrueNode);
    for (int p = 1; p <= NumPoints(); ++p) {
      EXPECT_NEAR(back.Longitude[static_cast<std::size_t>(p)], before.Longitude[static_cast<std::size_t>(p)], 1e-9)
          << "point " << p;
    }
    for (int h = 1; h <= 12; ++h) {
      EXPECT_NEAR(back.Cusps[static_cast<std::size_t>(h)], before.Cusps[static_cast<std::size_t>(h)], 1e-9)
          << "cusp " << h;
    }
  }
}

}  // namespace
}  // namespace hy
