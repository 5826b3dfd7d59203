// Saving charts and ending the run, as a user meets them in a fresh home: a chart file that cannot
// be used for the save is told in one box, the one that says why; a chart file dropped from the
// recently used list stays dropped at the next start; and Exit in "Unsaved Charts" once every chart
// is saved ends the run without asking about discarding charts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "platform/record_io.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultSaving : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetChartFileChooser({});
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  void Start() { ASSERT_TRUE(StartInstalled()); }
  // The program's next start in the same home: what the last run wrote is what it finds.
  void StartAgain() {
    window_.reset();
    ResetProgramRun();
    ResetFeatureHooks();
    Start();
  }
};

// Chart > New, then Chart > Save into a chart file that cannot take the chart: the chart-file
// layer's box says why, and no second box follows it; the chart stays unsaved.
class FullLookFaultSaveIntoUnusableFileStartTest : public FullLookFaultSaving {};

TEST_F(FullLookFaultSaveIntoUnusableFileStartTest, TheFileIsToldOnceByTheBoxThatSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  const std::string charts = FolderPath(kFolderCharts);
  {
    // A chart file of the current format whose chart count is negative.
    RecordWriter out;
    out.I16(ChartFileFormat::kCurrent);
    out.FixedText("Broken", kDescriptionWidth);
    out.I32(-5);
    std::ofstream(charts + "Broken.HYcht", std::ios::binary | std::ios::trunc) << out.data();
  }
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(charts + "Folder.HYcht")));
  struct Case {
    const char* file;
    const char* title;  // of the one box
  };
  const Case cases[] = {
      {"Broken.HYcht", "Invalid Chart File"},  // opened, and refused as no chart file
      {"Folder.HYcht", "File Open Error"},     // a folder where the file would be made
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::CastThroughChartNew(w, {"Unsaved Here", "1 Jan 2000", "12:00", "0:00"});
    const int slot = CurrentChart();
    ASSERT_TRUE(IsValidSlot(slot));
    const std::string target = charts + c.file;
    SetChartFileChooser([target](QWidget*, const std::string&, const std::string&) { return target; });
    boxes_->shown.clear();
    w.Action("ChartSave")->trigger();
    test::RunQueued();
    std::string told;
    for (const MessageRequest& m : boxes_->shown) told += "\n" + m.title + ": " + m.prompt;
    ASSERT_EQ(boxes_->shown.size(), 1u) << told;
    EXPECT_EQ(boxes_->shown[0].title, c.title) << boxes_->shown[0].prompt;
    EXPECT_NE(boxes_->shown[0].prompt.find(target), std::string::npos) << boxes_->shown[0].prompt;
    EXPECT_FALSE(ChartTable(slot).Saved);
  }
}

// The lists of recently used chart files and folders hold three each when a run ends. In the next
// run a chart file and a folder of the middle are removed; Chart > Open and the chart file chosen
// from the list drop it, as the File Management window drops a folder that has gone. After Chart >
// Exit and a new start the lists are as they were left: nothing dropped comes back, and nothing
// stands in them twice.
class FullLookFaultRecentFilesStartTest : public FullLookFaultSaving {};

TEST_F(FullLookFaultRecentFilesStartTest, WhatWasDroppedFromTheListsStaysDroppedAfterTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string charts = FolderPath(kFolderCharts);
  const std::string first = charts + "First.HYcht", gone = charts + "Gone.HYcht", last = charts + "Last.HYcht";
  for (const std::string& path : {first, gone, last}) ASSERT_TRUE(test::WriteTwoChartFile(path));
  std::vector<std::string> folders;
  for (const char* name : {"One", "Two", "Three"}) {
    folders.push_back(FolderPath(kFolderCharts) + name + "/");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folders.back())));
  }
  MainSettings().RecentChartFiles = {first, gone, last};
  MainSettings().RecentFolders = folders;
  window_->Action("ExitSystem")->trigger();
  ASSERT_TRUE(MainWindowShutDown());

  ASSERT_NO_FATAL_FAILURE(StartAgain());
  MainWindow& w = *window_;
  ASSERT_EQ(MainSettings().RecentFolders, folders);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  // The list as the menu offers it now; the one removed is chosen.
  const std::vector<std::string> offered = RecentChartFiles();
  const auto at = std::find(offered.begin(), offered.end(), gone);
  ASSERT_NE(at, offered.end());
  QAction* item = ChartDB().findChild<QAction*>(QString("MRUFile%1").arg(at - offered.begin() + 1));
  ASSERT_NE(item, nullptr);
  item->trigger();
  const std::vector<std::string> files_left = RecentChartFiles();
  ASSERT_EQ(std::find(files_left.begin(), files_left.end(), gone), files_left.end());
  ASSERT_EQ(files_left.size(), offered.size() - 1);
  ChartDB().hide();
  folders.erase(folders.begin() + 1);
  MainSettings().RecentFolders = folders;
  w.Action("ExitSystem")->trigger();
  ASSERT_TRUE(MainWindowShutDown());

  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_EQ(MainSettings().RecentChartFiles, files_left);
  EXPECT_EQ(MainSettings().RecentFolders, folders);
}

// Chart > New, Chart > Exit: "Unsaved Charts" lists the chart; Save puts it into the chart file
// (made for it), and the list is empty. Exit (the button's caption once nothing is left) then ends
// the run at once: nothing is left to discard, so nothing is asked.
class FullLookFaultUnsavedExitStartTest : public FullLookFaultSaving {};

TEST_F(FullLookFaultUnsavedExitStartTest, ExitAfterEveryChartIsSavedAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Saved At Exit", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(UnsavedChartIds().size(), 1u);
  // Should Save ask for a chart file, it is this one.
  const std::string target = FolderPath(kFolderCharts) + "Kept.HYcht";
  SetChartFileChooser([target](QWidget*, const std::string&, const std::string&) { return target; });
  bool acted = false;
  std::vector<std::string> asked;
  test::WhenModal("frmUnsaved", [&](QWidget& window) {
    acted = true;
    auto& dialog = static_cast<UnsavedChartsDialog&>(window);
    ASSERT_EQ(dialog.RowCount(), 1);
    dialog.findChild<QPushButton*>("btnSave")->click();
    ASSERT_EQ(dialog.RowCount(), 0);
    boxes_->shown.clear();
    auto* exit = dialog.findChild<QPushButton*>("btnDiscardAll");
    ASSERT_EQ(exit->text().toStdString(), "E&xit");
    exit->click();
    for (const MessageRequest& m : boxes_->shown) asked.push_back(m.title);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());
  });
  w.Action("ExitSystem")->trigger();
  EXPECT_TRUE(acted);
  EXPECT_TRUE(asked.empty()) << "asked: " << (asked.empty() ? std::string() : asked.front());
  EXPECT_TRUE(MainWindowShutDown());
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace hy
