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

// Closes `window` as its title bar's close box does: the window manager asks the program to. A
// window that goes with its closing counts as closed once it has gone.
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

bool CloseByCloseBox(QWidget& window, std::string* seen = nullptr) {
  QPointer<QWidget> watched(&window);
  CloseEvents events;
  window.installEventFilter(&events);
  QProcess wmctrl;
  wmctrl.start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16)});
  if (!wmctrl.waitForFinished(test::kWaitBoundMs)) return false;
  const bool closed = test::WaitFor([&watched] { return !watched || !watched->isVisible(); });
  if (watched) watched->removeEventFilter(&events);
  if (seen) {
    *seen = "close events " + std::to_string(events.closes) + ", hides " + std::to_string(events.hides) + ", shows " +
            std::to_string(events.shows) + ", modal " +
            (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString() : "none");
  }
  return closed;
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

// Uses the command `action` and, once a window has come up that was not shown before (watched for
// within the bound of a loaded machine, from a timer so that a modal window's own loop serves as
// well), closes it by its close box once the window manager has made it active, as a user's window is
// when its close box is clicked.
Opening OpenAndCloseByCloseBox(MainWindow& w, const char* action) {
  Opening result;
  bool done = false;
  const QSet<QWidget*> before = ShownWindows(w);
  auto* poll = new QTimer;
  poll->setInterval(100);
  QElapsedTimer watching;
  watching.start();
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* found = nullptr;
    for (QWidget* top : ShownWindows(w)) {
      if (!before.contains(top)) found = top;
    }
    if (!found && watching.elapsed() < test::kWaitBoundMs) return;
    poll->stop();
    poll->deleteLater();
    if (found) {
      QPointer<QWidget> opened(found);
      result.opened = true;
      result.title = found->windowTitle();
      result.viewable = test::BecomesViewable(*found);
      test::WaitFor([&opened] {
        return !opened || test::ActiveWindowId() == static_cast<unsigned long>(opened->winId());
      });
      result.closed = opened ? CloseByCloseBox(*opened, &result.seen) : true;
    }
    done = true;
  });
  poll->start();
  w.activateWindow();
  w.Action(action)->trigger();
  test::WaitFor([&done] { return done; }, 3 * test::kWaitBoundMs);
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
        ADD_FAILURE() << row.action << ": the close box did not close it, round " << round << " (" << o.seen << ")";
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
