// Every window the main menus open fits a small screen: at 1280x800 the whole window is on screen
// with every button in view; at 800x600 its default and Cancel buttons and every tab can still be
// reached (in view, or by scrolling). Started as a user starts the program, with one chart cast.
//
// To add a window: add one line to kMenuWindows in window_fit_check.h, the object name of the menu
// item that opens it (as MainWindow::Action knows it, "mnuCalendar"). The test opens it, measures
// whatever window or dialog appears (modal or not), closes it and prints the windows it opened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"

namespace hy {
namespace {


// The chart view's buttons that open a window, by object name.
const char* const kChartViewButtons[] = {"btnPage",    "btnCharts",    "ImageButton",  "btnWheel",  "PrintButton",
                                         "ReportButton", "TransitButton", "RectifyButton", "SaveButton"};

class WindowFitStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    window_.reset();
    features_.reset();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    features_ = std::make_unique<test::FeaturesInstalled>();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, true);
    EXPECT_TRUE(window_) << stop;
    // The user works in the main window: it is the active one, as the window manager makes it.
    if (window_) QApplication::setActiveWindow(window_.get());
    return *window_;
  }
  std::unique_ptr<test::FeaturesInstalled> features_;
};

TEST_F(WindowFitStartTest, EveryMenuWindowFitsTheSmallScreens) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Fit", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  {
    const QSize kept = w.size();
    w.resize(kept.boundedTo(test::SmallScreen()));
    test::Screenshot(w, "MainWindow-800x600.png");
    w.resize(kept);
  }
  std::vector<std::string> faults;
  std::vector<std::string> opened;
  for (const char* item : test::kMenuWindows) {
    QAction* action = w.Action(item);
    if (!action || !action->isEnabled()) {
      faults.push_back(std::string(item) + ": no such menu item, or it is disabled");
      continue;
    }
    // With HY_SCREENSHOT_DIR set, each window is saved as it shows on the small screen, for looking at.
    int shot = 0;
    const std::vector<test::MeasuredWindow> seen = test::OpenAndMeasure(w, [action] { action->trigger(); }, [&](QWidget& window) {
      const QSize kept = window.size();
      window.resize(kept.boundedTo(test::SmallScreen()));
      test::Screenshot(window, (std::string(item) + "-" + std::to_string(shot++) + "-800x600.png").c_str());
      window.resize(kept);
    });
    if (seen.empty()) faults.push_back(std::string(item) + ": opened no window");
    for (const test::MeasuredWindow& m : seen) {
      opened.push_back(std::string(item) + " -> " + m.title);
      for (const std::string& f : m.faults) faults.push_back(std::string(item) + " -> " + m.title + ": " + f);
    }
  }
  std::cout << "Windows opened (" << opened.size() << "):\n";
  for (const std::string& o : opened) std::cout << "  " << o << "\n";
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// Every window a menu opens belongs to the main window (so that the window manager keeps it in
// front and returns there when it closes); every window the chart view's buttons open belongs to
// the chart view.
TEST_F(WindowFitStartTest, EveryWindowBelongsToTheWindowItWasOpenedFrom) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Order", "1 Jan 2000", "12:00", "0:00"});
  std::string strays;
  for (const char* item : test::kMenuWindows) {
    QAction* action = w.Action(item);
    if (!action || !action->isEnabled()) continue;
    // The user gives each command in the main window (or, below, in the chart view): it is active.
    QApplication::setActiveWindow(&w);
    const std::vector<test::MeasuredWindow> seen = test::OpenAndMeasure(w, [action] { action->trigger(); });
    // A window the item's own dialog opens in turn (the import's folder chooser) belongs to that dialog.
    auto opened_here = [&seen](const std::string& title) {
      for (const test::MeasuredWindow& other : seen) {
        if (!title.empty() && other.title == title) return true;
      }
      return false;
    };
    for (const test::MeasuredWindow& m : seen) {
      if (m.opener != &w && !opened_here(m.opener_title)) {
        strays += std::string(item) + " -> " + m.title + " belongs to " +
                  (m.opener_title.empty() ? std::string("no window") : m.opener_title) + "\n";
      }
    }
  }
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  for (const char* button : kChartViewButtons) {
    auto* b = view->findChild<QPushButton*>(button);
    if (!b || !b->isEnabled() || !b->isVisible()) continue;
    QApplication::setActiveWindow(view);
    for (const test::MeasuredWindow& m : test::OpenAndMeasure(*view, [b] { b->click(); })) {
      if (m.opener != view) {
        strays += std::string("chart view ") + button + " -> " + m.title + " belongs to " +
                  (m.opener_title.empty() ? std::string("no window") : m.opener_title) + "\n";
      }
    }
  }
  EXPECT_TRUE(strays.empty()) << strays;
}

TEST_F(WindowFitStartTest, MainWindowShowsItsPanelsOnTheSmallScreen) {
  MainWindow& w = Start();
  w.showNormal();
  w.resize(800, 560);
  QApplication::processEvents();
  // The Current Settings panel and the chart list keep a useful share of the window.
  for (const char* name : {"Info1", "Info8"}) {
    auto* panel_label = w.findChild<QWidget*>(name);
    ASSERT_TRUE(panel_label) << name;
    EXPECT_TRUE(panel_label->isVisible()) << name;
    EXPECT_FALSE(test::VisibleRect(*panel_label).isEmpty()) << name;
  }
  EXPECT_LE(w.minimumSizeHint().width(), 800);
}

}  // namespace
}  // namespace hy
