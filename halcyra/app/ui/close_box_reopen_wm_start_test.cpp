// Every window of the program that its close box closes opens again when its command is used, as a
// real window manager shows it: the program runs on a virtual X display (Xvfb) under openbox, each
// window is closed by the window manager's close box (asked as the title bar's x asks), and the X
// server's own record of the window (xwininfo's map state) is read after the command opened it
// again. Skipped where Xvfb, openbox, wmctrl or the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <string>
#include <vector>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"

namespace hy {
namespace {

class RowByRowFaultReopenInner : public test::WindowManagerStartTest {};

// The windows shown now, besides the main window and the passing ones (menus, tips, the splash).
QSet<QWidget*> ShownWindows(const QWidget& main) {
  QSet<QWidget*> shown;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = top->windowType();
    if (top == &main || !top->isVisible() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
      continue;
    shown.insert(top);
  }
  return shown;
}

// The close, hide and show events a window meets while its close box is asked for, said when the
// close box leaves the window up.
class CloseEvents : public QObject {
 public:
  int closes = 0, hides = 0, shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    if (event->type() == QEvent::Hide) ++hides;
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

// The window the command brought up, among the windows shown now that were not before. A window
// that came up with its own parent window (the calendar's "Calendar Progress" panel while the
// calendar gathers its month) passes with that window's work: it is not the one the command opened.
QWidget* OpenedWindow(const QWidget& main, const QSet<QWidget*>& before) {
  const QSet<QWidget*> now = ShownWindows(main);
  for (QWidget* top : now) {
    if (before.contains(top)) continue;
    QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    if (owner && now.contains(owner) && !before.contains(owner)) continue;
    return top;
  }
  return nullptr;
}

// What one opening met: the window's title, whether the X server showed it, whether the close box
// closed it.
struct Opening {
  bool opened = false;
  QString title;
  bool viewable = false;
  bool closed = false;
  std::string seen;
};

// Uses the command `action` and, once a window has come up that was not shown before, closes it by
// its close box (the window manager asks the program to, as the title bar's x does) once the window
// manager has made it active, as a user's window is when its close box is clicked. A window that
// goes with its closing counts as closed once it has gone.
//
// Each step is one look from a timer, so that a modal window's own loop serves as well, and none
// waits where it is: the command's work may still run under the look (a search's yield), and, as
// for a user, it goes on between two looks. Each step is given the bound of a loaded machine.
Opening OpenAndCloseByCloseBox(MainWindow& w, const char* action) {
  enum class Step { kOpen, kShown, kActive, kClosing };
  Opening result;
  bool done = false;
  Step step = Step::kOpen;
  QPointer<QWidget> opened;
  CloseEvents events;
  const QSet<QWidget*> before = ShownWindows(w);
  QElapsedTimer clock;
  clock.start();
  auto* poll = new QTimer;
  poll->setInterval(100);
  auto next = [&clock, &step](Step s) {
    step = s;
    clock.restart();
  };
  auto finish = [&, poll] {
    poll->stop();
    poll->deleteLater();
    if (opened) opened->removeEventFilter(&events);
    done = true;
  };
  QObject::connect(poll, &QTimer::timeout, [&, finish, next] {
    if (done) return;
    const bool overdue = clock.elapsed() > test::kWaitBoundMs;
    if (step != Step::kOpen && !opened) {  // gone with its closing, or before
      result.closed = true;
      finish();
      return;
    }
    switch (step) {
      case Step::kOpen:
        if (QWidget* found = OpenedWindow(w, before)) {
          opened = found;
          result.opened = true;
          result.title = found->windowTitle();
          next(Step::kShown);
        } else if (overdue) {
          finish();
        }
        return;
      case Step::kShown:
        result.viewable = test::IsViewable(*opened);
        if (result.viewable || overdue) next(Step::kActive);
        return;
      case Step::kActive:
        if (test::ActiveWindowId() == static_cast<unsigned long>(opened->winId()) || overdue) {
          opened->installEventFilter(&events);
          QProcess wmctrl;
          wmctrl.start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(opened->winId()), 16)});
          wmctrl.waitForFinished(test::kWaitBoundMs);
          next(Step::kClosing);
        }
        return;
      case Step::kClosing:
        if (!opened->isVisible()) {
          result.closed = true;
          finish();
        } else if (overdue) {
          QWidget* modal = QApplication::activeModalWidget();
          result.seen = "close events " + std::to_string(events.closes) + ", hides " + std::to_string(events.hides) +
                        ", shows " + std::to_string(events.shows) + ", modal " +
                        (modal ? modal->windowTitle().toStdString() : "none");
          finish();
        }
        return;
    }
  });
  poll->start();
  w.activateWindow();
  w.Action(action)->trigger();
  // Every step has its own bound, so this one is met only when the steps themselves stall.
  if (!test::WaitFor([&done] { return done; }, 5 * test::kWaitBoundMs)) finish();
  return result;
}

TEST_F(RowByRowFaultReopenInner, DISABLED_EveryWindowOpensAgainAfterItsCloseBox) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Reopen", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // The command of each window and the start of the title it shows.
  const struct {
    const char* action;
    const char* title;
  } windows[] = {
      {"ReportCurrent", "Chart Reports & Tabulations"},
      {"ChartOpen", "Chart Database"},
      {"ChartEdit", ""},
      {"ChartProgressed", ""},
      {"ChartReturn", ""},
      {"ChartHarmonic", ""},
      {"ViewChart", ""},
      {"ViewPage", ""},
      {"ViewGrid", ""},
      {"DynTransits", "Dynamic Reports Selection"},
      {"DynEphemeris", "Graphic Ephemeris Selection"},
      {"DynEclipses", "Find Eclipses"},
      {"mnuElectionalSearch", "Electional"},
      {"UtilEGen", "Ephemeris"},
      {"mnuCalendar", "Calendar"},
      {"AnimatePage", ""},
      {"mnuChartSearch", "Chart Search"},
      {"mnuSabianOracle", "Sabian"},
      {"HelpInterp", "Reopen"},
      {"InterpsFull", ""},
      {"mnuAspectHighlighting", ""},
      {"SelectPointsCur", ""},
      {"Super", ""},
      {"ColorsScheme", ""},
      {"Fonts", ""},
      {"mnuPrefs", ""},
      {"mnuToolbar", ""},
      {"Margins", ""},
      {"mnuClients", "Client"},
      {"mnuAppointments", "Appointment"},
      {"mnuInvoice", ""},
      {"UtilAssist", ""},
  };
  for (const auto& row : windows) {
    QAction* command = w.Action(row.action);
    ASSERT_TRUE(command) << row.action;
    if (!command->isEnabled()) {
      ADD_FAILURE() << row.action << " is disabled with a chart in the list";
      continue;
    }
    for (int round = 1; round <= 2; ++round) {
      const Opening o = OpenAndCloseByCloseBox(w, row.action);
      if (!o.opened) {
        ADD_FAILURE() << row.action << " opened nothing, round " << round;
        break;
      }
      EXPECT_TRUE(o.title.startsWith(QString::fromUtf8(row.title))) << row.action << ": " << o.title.toStdString();
      EXPECT_TRUE(o.viewable) << row.action << " left its window unmapped, round " << round;
      if (!o.closed) {
        ADD_FAILURE() << row.action << ": the close box did not close \"" << o.title.toStdString() << "\", round " << round
                      << " (" << o.seen << ")";
        break;
      }
    }
  }
}

TEST(RowByRowFaultReopen, EveryWindowOpensAgainAfterItsCloseBoxUnderOpenbox) {
  if (!test::ProgramFound("wmctrl")) GTEST_SKIP() << "wmctrl is not installed";
  test::RunUnderWindowManager("1280x800", "RowByRowFaultReopenInner.DISABLED_EveryWindowOpensAgainAfterItsCloseBox", 1);
}

}  // namespace
}  // namespace hy
