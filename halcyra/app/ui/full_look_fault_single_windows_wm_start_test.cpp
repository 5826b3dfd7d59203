// Under a real window manager, from a fresh home: a menu command whose window is already open but
// behind the main window (the user clicked the main window since) brings that window to the front
// and gives it the keyboard, as Dynamic > Calendar... does for the calendar.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <string>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calendar/calendar_settings.h"

namespace hy {
namespace {

// A click of the left button at a point of the screen, made by the X server as a user's own.
void ClickOnScreen(const QPoint& at) {
  QProcess xdotool;
  xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  xdotool.waitForFinished(test::kWaitBoundMs);
}

class FullLookFaultSingleWindowsInnerStartTest : public test::WindowManagerStartTest {};

// Runs only on the display the outer test made.
TEST_F(FullLookFaultSingleWindowsInnerStartTest, DISABLED_TheCommandOfAnOpenWindowBringsItToTheFront) {
  if (!test::ProgramFound("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"In Front", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const struct {
    const char* item;
    const char* window;
  } cases[] = {{"mnuCalendar", kCalendarWindowName}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    w.Action(c.item)->trigger();
    QWidget* opened = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return (opened = test::ShownWindowNamed(c.window)) != nullptr; }));
    ASSERT_TRUE(test::BecomesViewable(*opened));
    test::SettledActiveWindow();
    // The user clicks the main window's empty chart list: the window goes behind it.
    ASSERT_TRUE(test::ActivateAsUser(w));
    QWidget* list = w.ChartList()->viewport();
    ClickOnScreen(list->mapToGlobal(list->rect().center()));
    ASSERT_TRUE(test::WaitFor([&] { return test::StackedAbove(w, *opened); })) << "the window stays in front";
    // The command again, chosen with the mouse from its menu.
    QAction* item = w.Action(c.item);
    QMenu* menu = nullptr;
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>()) {
      if (m->actions().contains(item) && w.menuBar()->actions().contains(m->menuAction())) menu = m;
    }
    ASSERT_NE(menu, nullptr);
    ClickOnScreen(w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(test::WaitFor([menu] { return menu->isVisible() && test::IsViewable(*menu); }));
    ClickOnScreen(menu->mapToGlobal(menu->actionGeometry(item).center()));
    const unsigned long active = test::SettledActiveWindow();
    EXPECT_EQ(active, test::IdOf(*opened)) << test::WindowName(active) << " is active";
    EXPECT_TRUE(test::StackedAbove(*opened, w)) << "the window stays behind the main window";
    opened->close();
  }
}

TEST(FullLookFaultSingleWindowsUnderWindowManagerTest, TheCommandOfAnOpenWindowBringsItToTheFront) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultSingleWindowsInnerStartTest.DISABLED_*", 1);
}

}  // namespace
}  // namespace hy
