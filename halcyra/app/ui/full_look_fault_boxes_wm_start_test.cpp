// Under a real window manager, from a fresh home, the boxes of one request and the window in front
// after them: an empty point file chosen for the chart while the chart view is open is told once,
// and the main window the choice was made in stays in front of the chart view; a click on the
// chart's row in the list, wherever on the row and whether its press makes the row current or not,
// and a move to the row with the keys, say it once; with the report
// window open too, each later request (a display switch, View > Current Chart, the chart view's
// ReDraw) is told once and leaves the window asked for in front; a chart search of a
// file with more charts than 16-bit counts reach stops at the match limit with its box, after which
// the results window is in front of the search dialog.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/search/search_criteria.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

using test::BoxAnswerer;
using test::IdOf;
using test::SettledActiveWindow;
using test::ShownWindowNamed;
using test::StackedAbove;
using test::WindowName;

class FullLookFaultBoxesInnerStartTest : public test::WindowManagerStartTest {};

// Runs only on the display the outer test made.
TEST_F(FullLookFaultBoxesInnerStartTest, DISABLED_AnEmptyPointFileChosenBesideTheChartViewIsToldOnceOverTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"In Front", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  { std::ofstream(FolderPath(kFolderPointsColors) + "empty.pts", std::ios::trunc); }
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  // View Chart (Ctrl+C); then the user goes back to the main window.
  {
    const BoxAnswerer earlier;
    w.Action("ViewChart")->trigger();
    SettledActiveWindow();
  }
  QWidget* view = ShownWindowNamed("ChartView");
  ASSERT_NE(view, nullptr) << "no chart view";
  ASSERT_TRUE(test::ActivateAsUser(w));

  // Chart Options > Current Chart's Points..., empty.pts, Select.
  BoxAnswerer boxes;
  bool chosen = false;
  test::AnswerFileManager("empty.pts", &chosen);
  w.Action("SelectPointsCur")->trigger();
  ASSERT_TRUE(chosen);
  const unsigned long active = SettledActiveWindow();
  ASSERT_FALSE(boxes.titles.empty()) << "the empty point file was not told";
  EXPECT_EQ(boxes.titles.size(), 1u) << "one choice of the file is told more than once";
  for (const std::string& title : boxes.titles) EXPECT_EQ(title, "Empty File");
  EXPECT_EQ(active, IdOf(w)) << "after the box " << WindowName(active) << " is active, not the main window";
  EXPECT_TRUE(StackedAbove(w, *view)) << "the chart view came in front of the main window";
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultBoxesInnerStartTest, DISABLED_EachChoiceOfTheChartsRowTellsAnEmptyPointFileOnce) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Row One", "1 Jan 2000", "12:00", "0:00"});
  test::CastThroughChartNew(w, {"Row Two", "2 Feb 2001", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  { std::ofstream(FolderPath(kFolderPointsColors) + "empty.pts", std::ios::trunc); }
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  auto* list = w.findChild<ChartListView*>();
  ASSERT_NE(list, nullptr);
  // The first column of a row (Type) and its last (Name, which fills the rest of the list).
  const auto cell = [list](int row, int column) {
    return list->visualRect(list->model()->index(row, column)).center();
  };
  const int name_column = list->columnCount() - 1;
  ASSERT_GT(name_column, 0);
  const auto click = [list](QPoint at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); };
  ASSERT_TRUE(test::ActivateAsUser(w));
  // The first chart made current by a click on its Type, then Chart Options > Current Chart's
  // Points..., empty.pts, Select: told once, the box answered.
  {
    const BoxAnswerer earlier;
    click(cell(0, 0));
    bool chosen = false;
    test::AnswerFileManager("empty.pts", &chosen);
    w.Action("SelectPointsCur")->trigger();
    ASSERT_TRUE(chosen);
    SettledActiveWindow();
  }
  ASSERT_TRUE(test::ActivateAsUser(w));
  struct Step {
    const char* what;
    std::function<void()> act;
    int row;    // the row current afterwards, from 0
    int boxes;  // "Empty File" boxes it brings
  };
  const Step steps[] = {
      {"a click on the Name of the current row", [&] { click(cell(0, name_column)); }, 0, 1},
      {"the same click again", [&] { click(cell(0, name_column)); }, 0, 1},
      {"a click on the other chart's row", [&] { click(cell(1, name_column)); }, 1, 0},
      {"a click on the Name of the first row again", [&] { click(cell(0, name_column)); }, 0, 1},
      {"Down to the other chart", [&] { QTest::keyClick(list, Qt::Key_Down); }, 1, 0},
      {"Up to the first chart", [&] { QTest::keyClick(list, Qt::Key_Up); }, 0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    BoxAnswerer boxes;
    step.act();
    SettledActiveWindow();
    EXPECT_EQ(boxes.titles.size(), static_cast<std::size_t>(step.boxes)) << "one choice of the row told that often";
    for (const std::string& title : boxes.titles) EXPECT_EQ(title, "Empty File");
    // The current chart, the one the preview shows, follows the row.
    EXPECT_EQ(list->GetChartListIndex(), step.row);
    EXPECT_EQ(ChartTable(CurrentChart()).ChartId, ChartList().ListChartIds[static_cast<std::size_t>(step.row)]);
  }
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultBoxesInnerStartTest, DISABLED_AnEmptyPointFileMetByTheReportWindowTooIsToldOncePerRequest) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Zeta", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  { std::ofstream(FolderPath(kFolderPointsColors) + "empty.pts", std::ios::trunc); }
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  // Chart Options > Current Chart's Points..., empty.pts, Select: told once.
  {
    const BoxAnswerer earlier;
    bool chosen = false;
    test::AnswerFileManager("empty.pts", &chosen);
    w.Action("SelectPointsCur")->trigger();
    ASSERT_TRUE(chosen);
    SettledActiveWindow();
  }
  // Reports > Current Chart (Shift+F1): the report window reads the chart's points too.
  {
    const BoxAnswerer earlier;
    w.Action("ReportCurrent")->trigger();
    SettledActiveWindow();
  }
  QWidget* report = ShownWindowNamed("ReportView");
  ASSERT_NE(report, nullptr) << "no report window";

  // With the report window open, each request is told once, and the window it asked for is in front
  // after the box: the report window's redraw when the window manager hands it the keyboard on the
  // way is part of the request, not a request of its own.
  struct Request {
    const char* what;
    std::function<QWidget*()> ask;  // makes the request; the window the user asked for
  };
  const Request requests[] = {
      {"Display Options > Aspect Lines",
       [&]() -> QWidget* {
         if (!test::ActivateAsUser(w)) return nullptr;
         w.Action("AspLines")->trigger();
         return &w;
       }},
      {"View > Current Chart (Ctrl+C)",
       [&]() -> QWidget* {
         if (!test::ActivateAsUser(w)) return nullptr;
         w.Action("ViewChart")->trigger();
         return ShownWindowNamed("ChartView");
       }},
      {"View > Current Chart (Ctrl+C) again",
       [&]() -> QWidget* {
         if (!test::ActivateAsUser(w)) return nullptr;
         w.Action("ViewChart")->trigger();
         return ShownWindowNamed("ChartView");
       }},
      {"ReDraw in the chart view",
       [&]() -> QWidget* {
         QWidget* view = ShownWindowNamed("ChartView");
         if (!view || !test::ActivateAsUser(*view)) return nullptr;
         view->findChild<QPushButton*>("ReDrawButton")->click();
         return view;
       }},
      {"Display Options > Aspect Lines beside the chart view",
       [&]() -> QWidget* {
         if (!test::ActivateAsUser(w)) return nullptr;
         w.Action("AspLines")->trigger();
         return &w;
       }},
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(request.what);
    BoxAnswerer boxes;
    QWidget* asked = request.ask();
    ASSERT_NE(asked, nullptr) << "the window asked in or for is not there";
    const unsigned long active = SettledActiveWindow();
    ASSERT_FALSE(boxes.titles.empty()) << "the empty point file was not told";
    EXPECT_EQ(boxes.titles.size(), 1u) << "one request is told more than once";
    for (const std::string& title : boxes.titles) EXPECT_EQ(title, "Empty File");
    EXPECT_EQ(active, IdOf(*asked)) << "after the box " << WindowName(active) << " is active, not "
                                    << WindowName(IdOf(*asked));
    EXPECT_TRUE(StackedAbove(*asked, *report)) << "the report window is in front of " << WindowName(IdOf(*asked));
  }
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultBoxesInnerStartTest, DISABLED_ASearchStoppedByTheMatchLimitLeavesTheResultsInFront) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  // The current chart file, written by the program's own chart-file writer: more charts than a
  // 16-bit count holds, every one of them a match.
  constexpr int kCharts = kMaxChartsInFile + 233;
  {
    OpenChartFileEntry e;
    e.Charts.resize(kCharts);
    for (int i = 0; i < kCharts; ++i) {
      ChartRecord& r = e.Charts[static_cast<std::size_t>(i)].Record;
      r.ChartType = r.Method = 1;
      r.Details.Name = "Many " + std::to_string(i + 1);
      r.Details.Moment = {1970, 1, 1, 12, 0, 0};
      r.Details.Place = "Greenwich";
    }
    ASSERT_TRUE(SaveChartFile(FolderPath(kFolderCharts) + "Many.HYcht", ChartFileFormat::kCurrent, e));
  }
  ChartSaving().ChartFileName = "Many";
  ChartSaving().ChartFileExt = ".HYcht";

  // Chart > Chart Search...; the one condition: the name contains "Many"; Search.
  w.Action("mnuChartSearch")->trigger();
  QWidget* dialog = ShownWindowNamed("frmResearch");
  ASSERT_NE(dialog, nullptr) << "no search dialog";
  ASSERT_TRUE(test::ActivateAsUser(*dialog));
  SearchCriterion name;
  name.Kind = kChartData;
  name.Item1 = 1;
  name.TextMatch = 0;
  name.TextValue = "Many";
  SearchState().Criteria.Items = {name};
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  BoxAnswerer boxes;
  dialog->findChild<QPushButton*>("btnOK")->click();
  const unsigned long active = SettledActiveWindow();
  QWidget* results = ShownWindowNamed("ChartSearch");
  ASSERT_NE(results, nullptr) << "no results window";
  EXPECT_EQ(SearchState().FoundCharts.size(), static_cast<std::size_t>(MatchLimit));
  ASSERT_EQ(boxes.titles.size(), 1u) << "the search met " << boxes.titles.size() << " boxes";
  EXPECT_EQ(boxes.titles[0], "Halcyra");
  for (QWidget* owner : boxes.owners) EXPECT_EQ(owner, results) << "the box stood over another window";
  EXPECT_EQ(active, IdOf(*results)) << "after the box " << WindowName(active) << " is active, not the results";
  EXPECT_TRUE(StackedAbove(*results, *dialog)) << "the results window is behind the search dialog";
  w.SkipUnsavedCheck = true;
}

TEST(FullLookFaultBoxesUnderWindowManagerTest, OneRequestToldOnceAndTheWindowAskedForInFront) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultBoxesInnerStartTest.DISABLED_*", 4, 600000);
}

}  // namespace
}  // namespace hy
