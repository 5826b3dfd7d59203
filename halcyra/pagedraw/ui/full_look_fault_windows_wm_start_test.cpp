// A box that a window's drawing meets, under a real window manager: the program runs on a virtual X
// display (Xvfb) under openbox, with a fresh home, and the boxes are the program's own, answered with
// Return once the window manager has given them the keyboard. A page drawn for a window opened by
// the user (Ctrl+C, with a points file that is empty or a wheel design that cannot be read) tells
// what it met over that window, and once the box is answered that window is the active one, in
// front of the main window; the report window opened from the chart view likewise stays in front
// of the chart view.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

using test::ActiveWindowId;
using test::BoxAnswerer;
using test::IdOf;
using test::SettledActiveWindow;
using test::ShownWindowNamed;
using test::StackedAbove;
using test::WindowName;

class FullLookFaultWindowsInnerStartTest : public test::WindowManagerStartTest {
 protected:
  MainWindow& StartWithAChart() {
    StartPastTheSplash(true);
    MainWindow& w = *window_;
    test::CastThroughChartNew(w, {"In Front", "1 Jan 2000", "12:00", "0:00"});
    EXPECT_EQ(w.GetChartCount(), 1);
    EXPECT_TRUE(test::ActivateAsUser(w));
    return w;
  }
  // The chart view shown by Ctrl+C from the main window, once every box is answered: it is the
  // active window and in front of the main window.
  void ExpectChartViewInFront(MainWindow& w, const BoxAnswerer& boxes) {
    w.Action("ViewChart")->trigger();
    const unsigned long active = SettledActiveWindow();
    QWidget* view = ShownWindowNamed("ChartView");
    ASSERT_NE(view, nullptr) << "no chart view";
    for (QWidget* owner : boxes.owners) EXPECT_EQ(owner, view) << "a box stood over another window";
    EXPECT_EQ(active, IdOf(*view)) << "after the boxes " << WindowName(active) << " is active, not the chart view";
    EXPECT_TRUE(StackedAbove(*view, w)) << "the chart view is behind the main window";
  }
};

// Runs only on the display the outer test made.
TEST_F(FullLookFaultWindowsInnerStartTest, DISABLED_AfterTheBoxesOfAnEmptyPointFileTheOpenedWindowIsInFront) {
  MainWindow& w = StartWithAChart();
  { std::ofstream(FolderPath(kFolderPointsColors) + "empty.pts", std::ios::trunc); }
  // Chart Options > Current Chart's Points..., empty.pts, Select.
  bool chosen = false;
  test::AnswerFileManager("empty.pts", &chosen);
  w.Action("SelectPointsCur")->trigger();
  ASSERT_TRUE(chosen);
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  {
    BoxAnswerer boxes;
    ASSERT_NO_FATAL_FAILURE(ExpectChartViewInFront(w, boxes));
    ASSERT_FALSE(boxes.titles.empty());
    for (const std::string& title : boxes.titles) EXPECT_EQ(title, "Empty File");
  }
  // Reports... from the chart view: the report window is in front of the chart view after its box.
  QWidget* view = ShownWindowNamed("ChartView");
  ASSERT_TRUE(test::ActivateAsUser(*view));
  BoxAnswerer boxes;
  view->findChild<QPushButton*>("ReportButton")->click();
  const unsigned long active = SettledActiveWindow();
  QWidget* report = ShownWindowNamed("ReportView");
  ASSERT_NE(report, nullptr) << "no report window";
  EXPECT_FALSE(boxes.titles.empty()) << "the report met no box";
  EXPECT_EQ(active, IdOf(*report)) << "after the boxes " << WindowName(active) << " is active, not the report window";
  EXPECT_TRUE(StackedAbove(*report, *view)) << "the report window is behind the chart view";
}

TEST_F(FullLookFaultWindowsInnerStartTest, DISABLED_AfterTheBoxesOfADamagedDesignTheChartViewIsInFront) {
  MainWindow& w = StartWithAChart();
  {
    std::string bytes(kWheelDesignSize, '\0');
    bytes[0] = 3;
    std::ofstream(FolderPath(kFolderWheelsDials) + "uni2.wh1", std::ios::binary | std::ios::trunc) << bytes;
  }
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  BoxAnswerer boxes;
  ExpectChartViewInFront(w, boxes);
  // Each drawing (the window manager's placing of the window asks for one more) says both.
  ASSERT_FALSE(boxes.titles.empty());
  ASSERT_EQ(boxes.titles.size() % 2, 0u);
  for (std::size_t i = 0; i < boxes.titles.size(); i += 2) {
    EXPECT_EQ(boxes.titles[i], "Error");
    EXPECT_EQ(boxes.titles[i + 1], "Draw Error");
  }
}

TEST(FullLookFaultWindowsUnderWindowManagerTest, AWindowOpenedByTheUserIsInFrontAfterTheBoxesItsDrawingMet) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultWindowsInnerStartTest.DISABLED_*", 2);
}

}  // namespace
}  // namespace hy
