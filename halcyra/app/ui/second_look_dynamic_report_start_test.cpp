// The dynamic report of a fresh start, held as a user reads it: its copy on the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class SecondLookDynamicReportStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    window_.reset();
    SetAtlasModalRunner({});
    ChartWindowOpenerHooks() = {};
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  // A chart cast through Chart > New and the default transit report of it, shown.
  DynamicEventsWindow* RunDefaultReport() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    if (!window_) return nullptr;
    MainWindow& w = *window_;
    test::CastThroughChartNew(w, {"Copy Client"});
    if (w.GetChartCount() != 1) return nullptr;
    w.Action("DynTransits")->trigger();
    if (!DynamicEntryInstance()) return nullptr;
    DynamicEntryInstance()->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
  std::unique_ptr<MainWindow> window_;
};

// The copy holds each event line as the line cells write it in text: the cells of the current
// columns separated by one tab; a separator line is an empty line.
TEST_F(SecondLookDynamicReportStartTest, CopyWritesEventLinesAsTabSeparatedCells) {
  ASSERT_NE(RunDefaultReport(), nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranLines(), 20);
  QApplication::clipboard()->clear();
  ASSERT_TRUE(CopyDynamicReportToClipboard(1));
  const QStringList lines = QApplication::clipboard()->text().split("\r\n");
  const int columns = DynamicColumnLayout().NumCols;
  ASSERT_GT(columns, 2);
  // The event lines follow the headings line and one empty line.
  int first = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].count('\t') == columns && lines[i].endsWith('\t')) first = i + 2;
  ASSERT_GT(first, 0) << "the column headings, each followed by a tab";
  ASSERT_GE(lines.size(), first + report.TranLines());
  int separators = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const QString& text = lines[first + line - 1];
    const int event = report.TrIndex(line);
    if (event < 0) {
      EXPECT_TRUE(text.isEmpty()) << line;
      ++separators;
      continue;
    }
    EXPECT_EQ(text.toStdString(), FormatDynamicEventLine(report, event)) << line;
    // One tab between two cells and none after the last (a station's empty Pos2 leaves the line
    // ending in the tab before it).
    EXPECT_EQ(text.count('\t'), columns - 1) << line << ": " << text.toStdString();
  }
  EXPECT_GT(separators, 0) << "a year's report is separated by months";
  EXPECT_EQ(lines[first + report.TranLines()], "");
  EXPECT_EQ(lines[first + report.TranLines() + 1], "*** END REPORT ***");
}

}  // namespace
}  // namespace hy
