// From a fresh start, File Management's Merge on a chart file: a copy of a chart the file holds,
// whose birth time was only put a minute later, is the same chart and is not brought in again.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultChartMergeStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartMergeWindow();
    DestroyFileManager();
    ResetChartDB();
    ResetOpenChartFiles();
    ProgramRunTest::TearDown();
  }
  static void MakeChartFile(const std::string& path, const std::vector<ChartRecord>& charts) {
    OpenChartFileEntry entry;
    entry.Header.Description = "New Chart File";
    for (const ChartRecord& r : charts) entry.Charts.push_back(ChartListEntry{r, {}, {}});
    entry.Header.ChartCount = static_cast<int>(charts.size());
    ASSERT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, entry));
  }
  static std::vector<ChartListEntry> Charts(const std::string& path) {
    OpenChartFileEntry entry;
    EXPECT_TRUE(LoadChartFileToMemory(path, entry));
    return entry.Charts;
  }
};

TEST_F(FullLookFaultChartMergeStartTest, AChartWhoseBirthTimeIsAMinuteLaterIsNotBroughtInAgain) {
  ASSERT_TRUE(StartInstalled());
  const std::string charts = FolderPath(kFolderCharts);
  const ChartRecord ann = test::MakeChart("Ann", 1990, 1, 1, 12, 0, 0, -0.13f, 51.5f, 0.0f, "GMT", "London");
  const ChartRecord bob = test::MakeChart("Bob", 1985, 2, 2, 8, 30, 0, -0.13f, 51.5f, 0.0f, "GMT", "London");
  ChartRecord ann_a_minute_later = ann;
  ann_a_minute_later.Details.Moment.Minute = 1;
  MakeChartFile(charts + "Alpha.HYcht", {bob, ann});
  MakeChartFile(charts + "Delta.HYcht", {ann_a_minute_later});
  const std::string alpha_before = ReadFile(charts + "Alpha.HYcht");

  ChartDatabaseDialog& db = ChartDB(window_.get());
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(db.isVisible());
  bool merged = false;
  test::WhenModal("FileManager", [&](QWidget& fm_widget) {
    auto& fm = static_cast<FileManagerDialog&>(fm_widget);
    const std::vector<std::string> names = fm.FileNames();
    const auto alpha = std::find(names.begin(), names.end(), "Alpha.HYcht");
    ASSERT_NE(alpha, names.end());
    fm.SetSelectedIndex(static_cast<int>(alpha - names.begin()));
    test::WhenModal("MergeCharts", [&](QWidget& mw_widget) {
      auto& mw = static_cast<ChartMergeWindow&>(mw_widget);
      const auto found = mw.Files()->findItems("Delta.HYcht", Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      found.front()->setSelected(true);
      mw.findChild<QPushButton*>("AddButton")->click();
      mw.findChild<QPushButton*>("OKButton")->click();
      merged = true;
    });
    fm.findChild<QPushButton*>("EditButton")->click();
  });
  db.findChild<QPushButton*>("FileButton")->click();
  ASSERT_TRUE(merged);

  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().prompt,
            "Merge finished.\r\n\r\n1 files were merged into \"" + charts + "Alpha.HYcht\", bringing in 0 merged charts.");
  const std::vector<ChartListEntry> after = Charts(charts + "Alpha.HYcht");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].Record.Details.Moment.Minute, 0);
  EXPECT_EQ(ReadFile(charts + "Alpha.HYcht"), alpha_before);
  db.close();
}

}  // namespace
}  // namespace hy
