// Windows closed by their close box open again, as a real window manager shows them: the program
// runs on a virtual X display (Xvfb) under openbox, the close box is the window manager's (asked
// to close the window as its title bar's x does), and the X server's own record of each window
// (xwininfo's map state) is read after it is opened again. Skipped where Xvfb, openbox, wmctrl or
// the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"

namespace hy {
namespace {

class WindowsReopenInnerStartTest : public test::WindowManagerStartTest {};

// The shown window whose title starts so, waited for within the bound of a loaded machine; null
// when none came.
QWidget* ShownWindowTitled(const QString& title) {
  QWidget* shown = nullptr;
  test::WaitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle().startsWith(title)) shown = top;
    }
    return shown != nullptr;
  });
  return shown;
}

// Closes `window` as its title bar's close box does: the window manager asks the program to. A
// window that goes with its closing (the calendar) counts as closed once it has gone.
bool CloseByCloseBox(QWidget& window) {
  QPointer<QWidget> watched(&window);
  QProcess wmctrl;
  wmctrl.start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16)});
  if (!wmctrl.waitForFinished(test::kWaitBoundMs)) return false;
  return test::WaitFor([&watched] { return !watched || !watched->isVisible(); });
}

TEST_F(WindowsReopenInnerStartTest, DISABLED_DynamicWindowsOpenAgainAfterTheirCloseBox) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Reopen", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // Graphic Ephemeris: View, the ephemeris quit, the selection closed by its close box.
  w.Action("DynEphemeris")->trigger();
  QWidget* selection = ShownWindowTitled("Graphic Ephemeris Selection");
  ASSERT_TRUE(selection) << "no Graphic Ephemeris Selection";
  ASSERT_TRUE(test::BecomesViewable(*selection));
  selection->findChild<QPushButton*>("OKButton")->click();
  QWidget* ephemeris = nullptr;
  test::WaitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->objectName() != selection->objectName() &&
          top->windowTitle().startsWith("Graphic Ephemeris") && top != selection)
        ephemeris = top;
    }
    return ephemeris != nullptr;
  });
  ASSERT_TRUE(ephemeris) << "no graphic ephemeris window";
  ASSERT_TRUE(test::BecomesViewable(*ephemeris));
  QPointer<QWidget> ephemeris_shown(ephemeris);
  auto* quit = ephemeris->findChild<QPushButton*>("QuitButton");
  ASSERT_TRUE(quit);
  ASSERT_TRUE(test::WaitFor([quit] { return quit->isEnabled(); })) << "the ephemeris's Quit stayed disabled";
  quit->click();
  ASSERT_TRUE(test::WaitFor([&] { return !ephemeris_shown || !ephemeris_shown->isVisible(); }))
      << "Quit left the graphic ephemeris open";
  ASSERT_TRUE(CloseByCloseBox(*selection)) << "the close box did not close the selection";

  // Both selections open again (they share one window), each time after its close box.
  for (int round = 1; round <= 3; ++round) {
    for (const char* item : {"DynTransits", "DynEphemeris"}) {
      w.activateWindow();
      w.Action(item)->trigger();
      QWidget* shown = ShownWindowTitled(item == std::string("DynTransits") ? "Dynamic Reports Selection"
                                                                             : "Graphic Ephemeris Selection");
      ASSERT_TRUE(shown) << item << " opened no selection, round " << round;
      EXPECT_TRUE(test::BecomesViewable(*shown)) << item << " left its selection unmapped, round " << round;
      ASSERT_TRUE(CloseByCloseBox(*shown)) << item << ", round " << round;
    }
  }

  // The calendar, its day and month views, closed by its close box, opens again.
  for (int round = 1; round <= 3; ++round) {
    w.activateWindow();
    w.Action("mnuCalendar")->trigger();
    QWidget* calendar = ShownWindowTitled("Calendar");
    ASSERT_TRUE(calendar) << "Dynamic > Calendar opened nothing, round " << round;
    EXPECT_TRUE(test::BecomesViewable(*calendar)) << "the calendar is unmapped, round " << round;
    for (const char* view : {"mnuView2", "mnuView0"}) {
      if (QAction* a = calendar->findChild<QAction*>(view)) a->trigger();
    }
    ASSERT_TRUE(CloseByCloseBox(*calendar)) << "round " << round;
  }
}

TEST(WindowsReopenStartTest, DynamicWindowsOpenAgainAfterTheirCloseBoxUnderOpenbox) {
  if (!test::ProgramFound("wmctrl")) GTEST_SKIP() << "wmctrl is not installed";
  test::RunUnderWindowManager("1280x800", "WindowsReopenInnerStartTest.DISABLED_DynamicWindowsOpenAgainAfterTheirCloseBox", 1);
}

}  // namespace
}  // namespace hy
