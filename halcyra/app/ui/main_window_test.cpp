#include "halcyra/app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "halcyra/app/chart_commands.h"
#include "halcyra/app/main_settings.h"
#include "halcyra/app/program_tables.h"
#include "halcyra/app/startup.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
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
  ResetChartTable();
  ResetChartList();
  ResetMenuState();
  ResetMainSettings();
  ResetStartup();
  ResetProgramTables();
  ResetOpenChartFiles();
  RetainedCount() = 0;
}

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

  std::string next_name_ = "Ada";
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, ACastChartIsListedPreviewedSavedRetainedAndFoundAtTheNextStart) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_FALSE(w.Action("ChartOpen")->isEnabled());  // present, its feature not built

  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(w.GetChartSelCount(), 1);
  EXPECT_GT(w.Preview()->topLevelItemCount(), 12);
  EXPECT_EQ(w.Preview()->topLevelItem(0)->text(0).toStdString(), "Moon");
  EXPECT_NE(Label("PanelStatus").find("Ada"), std::string::npos);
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
    UnsavedChartsDialog dialog(UnsavedChartIds());
    dialog.findChild<QPushButton*>("btnFile")->click();
    EXPECT_EQ(dialog.RowCount(), 0);
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnDiscardAll")->text().toStdString(), "E&xit");
    EXPECT_EQ(ChartsInFile(FolderPath(kFolderCharts) + "My Family.HYcht"), 2);
    EXPECT_TRUE(UnsavedChartIds().empty());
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

}  // namespace
}  // namespace hy
