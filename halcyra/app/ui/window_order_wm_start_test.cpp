// Which window is active after a dialog or a message box closes, as a real window manager decides
// it: the program runs on a virtual X display (Xvfb) under openbox, and the window manager's own
// record of the active window (_NET_ACTIVE_WINDOW on the root window) is read after each step.
// Skipped where Xvfb, openbox or the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

constexpr const char* kInnerTests =
    "WindowOrderInnerStartTest.DISABLED_ClosingReturnsToTheOpener:WindowOrderInnerStartTest.DISABLED_OpenedWindowsComeUpInFront:"
    "WindowOrderInnerStartTest.DISABLED_TheRecorderIsAToolWindow:"
    "WindowOrderInnerStartTest.DISABLED_AChartShownByTheStartsCommandIsInFront";

using test::ActiveWindowId;
using test::StackedAbove;

// The title of our window with that id, or the id itself.
std::string WindowName(unsigned long id) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->testAttribute(Qt::WA_WState_Created) && static_cast<unsigned long>(top->winId()) == id) {
      return (top->windowTitle().isEmpty() ? top->objectName() : top->windowTitle()).toStdString();
    }
  }
  return "window 0x" + QString::number(id, 16).toStdString() + " (not the program's)";
}

// Waits (within the bound of a loaded machine) for the window manager to make `window` active.
bool BecomesActive(QWidget& window) {
  return test::WaitFor([&window] { return ActiveWindowId() == static_cast<unsigned long>(window.winId()); });
}

QWidget* ShownWindowNamed(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name && top->isVisible()) return top;
  }
  return nullptr;
}

// The shown window of that object name, waited for within the bound of a loaded machine; null when
// none came.
QWidget* WaitForShownWindow(const char* name) {
  QWidget* shown = nullptr;
  test::WaitFor([&] { return (shown = ShownWindowNamed(name)) != nullptr; });
  return shown;
}

class WindowOrderInnerStartTest : public test::WindowManagerStartTest {};

// Runs only on the display the outer test made.
TEST_F(WindowOrderInnerStartTest, DISABLED_ClosingReturnsToTheOpener) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  ASSERT_TRUE(BecomesActive(w)) << "the main window is not active at start: " << WindowName(ActiveWindowId());
  test::CastThroughChartNew(w, {"Order", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // A dialog opened from the chart view, cancelled: the chart view is active again, not the main
  // window under it.
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  EXPECT_TRUE(BecomesActive(*view)) << "the chart view did not come to the front: " << WindowName(ActiveWindowId());
  for (const char* button : {"ImageButton", "btnCharts", "btnPage"}) {
    auto* b = view->findChild<QPushButton*>(button);
    if (!b || !b->isEnabled() || !b->isVisible()) continue;
    // Cancelled as a user cancels it: once the window manager has made it the active window.
    std::string dialog;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      if (ActiveWindowId() != static_cast<unsigned long>(d->winId()) && waited.elapsed() < test::kWaitBoundMs) return;
      poll.stop();
      dialog = d->windowTitle().toStdString();
      d->reject();
    });
    poll.start(100);
    b->click();
    poll.stop();
    EXPECT_FALSE(dialog.empty()) << button << " opened no dialog";
    EXPECT_TRUE(BecomesActive(*view)) << "after " << dialog << " (from " << button << ") was cancelled, "
                                      << WindowName(ActiveWindowId()) << " is active, not the chart view";
    // Windows that are not modal (the page browser) are closed for the next step.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != view && top != &w && test::IsShownWindow(top)) test::CloseWindow(top);
    }
  }
  view->close();
  ASSERT_TRUE(BecomesActive(w)) << WindowName(ActiveWindowId());

  // An error box, then the report window: the report window is active and in front.
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  // Accepted as a user does: once the window manager has given the box the keyboard.
  QTimer accept_box;
  QObject::connect(&accept_box, &QTimer::timeout, [&accept_box] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || ActiveWindowId() != static_cast<unsigned long>(box->winId())) return;
    accept_box.stop();
    box->accept();
  });
  accept_box.start(100);
  ShowMessage("The report file could not be written.", kMbIconExclamation, "Report Error");
  accept_box.stop();
  w.Action("ReportCurrent")->trigger();
  QWidget* report = WaitForShownWindow("ReportView");
  ASSERT_TRUE(report) << "no report window";
  EXPECT_TRUE(BecomesActive(*report)) << "after the error box, " << WindowName(ActiveWindowId())
                                      << " is active, not the report window";
  report->close();
}

// Windows opened by the user's action come up in front and active: the program's own document
// window that the Full Report's View opens (no word processor took the file) while the report
// dialog stays open; the Interpretations window as it opens; the selection dialog once the graphic
// ephemeris opened from it closes.
TEST_F(WindowOrderInnerStartTest, DISABLED_OpenedWindowsComeUpInFront) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  ASSERT_TRUE(BecomesActive(w)) << WindowName(ActiveWindowId());
  test::CastThroughChartNew(w, {"Front", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // Reports > Full Report, View: no program takes the file, so the program shows it itself.
  SetUrlOpener([](const QUrl&) { return false; });
  std::string report_dialog, active_after_view;
  QWidget* document = nullptr;
  {
    int step = 0;
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (step == 0 && d && ActiveWindowId() == static_cast<unsigned long>(d->winId())) {
        report_dialog = d->windowTitle().toStdString();
        auto* view = d->findChild<QPushButton*>("OKButton");
        if (!view) {
          d->reject();
          return;
        }
        step = 1;
        clock.start();
        view->click();
      } else if (step == 1) {
        document = ShownWindowNamed("frmInterpDocument");
        const unsigned long active = ActiveWindowId();
        if ((document && active == static_cast<unsigned long>(document->winId())) || clock.elapsed() > test::kWaitBoundMs) {
          active_after_view = WindowName(active);
          step = 2;
          poll.stop();
          if (d) d->reject();
        }
      }
    });
    poll.start(150);
    w.Action("InterpsFull")->trigger();
    poll.stop();
  }
  EXPECT_FALSE(report_dialog.empty()) << "Full Report opened no dialog";
  ASSERT_TRUE(document) << "View showed no document window";
  EXPECT_EQ(active_after_view, WindowName(static_cast<unsigned long>(document->winId())))
      << "after View, " << active_after_view << " is active, not the document";
  // Once the report dialog is gone the document stays open, in front of the main window.
  EXPECT_TRUE(document->isVisible());
  EXPECT_TRUE(StackedAbove(*document, w)) << "the document went behind the main window";
  document->close();
  SetUrlOpener({});

  // Reports > Interpretations, then Dynamic > Graphic Ephemeris and its View; the ephemeris closes.
  w.Action("HelpInterp")->trigger();
  QWidget* interps = WaitForShownWindow("Interps");
  ASSERT_TRUE(interps) << "no Interpretations window";
  EXPECT_TRUE(BecomesActive(*interps)) << WindowName(ActiveWindowId()) << " is active, not the Interpretations window";
  ASSERT_TRUE(test::ActivateAsUser(w)) << WindowName(ActiveWindowId());
  w.Action("DynEphemeris")->trigger();
  QWidget* selection = nullptr;
  test::WaitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle() == "Graphic Ephemeris Selection") selection = top;
    }
    return selection != nullptr;
  });
  ASSERT_TRUE(selection) << "no Graphic Ephemeris Selection";
  EXPECT_TRUE(BecomesActive(*selection)) << WindowName(ActiveWindowId()) << " is active, not the selection";
  auto* view = selection->findChild<QPushButton*>("OKButton");
  ASSERT_TRUE(view);
  view->click();
  QWidget* ephemeris = nullptr;
  test::WaitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle().startsWith("Graphic Ephemeris") && top != selection) ephemeris = top;
    }
    return ephemeris != nullptr;
  });
  ASSERT_TRUE(ephemeris) << "no graphic ephemeris window";
  EXPECT_TRUE(BecomesActive(*ephemeris)) << WindowName(ActiveWindowId()) << " is active, not the ephemeris";
  ephemeris->close();
  EXPECT_TRUE(BecomesActive(*selection)) << "after the ephemeris closed, " << WindowName(ActiveWindowId())
                                         << " is active, not the selection it was opened from";
  ASSERT_TRUE(interps->isVisible()) << "the Interpretations window went with the ephemeris";
  // It stays where the user left it: behind the main window, which was brought forward before the
  // graphic ephemeris was opened from its menu.
  EXPECT_FALSE(interps->isMinimized()) << "the Interpretations window was minimised with the ephemeris";
  selection->hide();
  interps->close();
}

// The actions the window manager allows on a window (_NET_WM_ALLOWED_ACTIONS), as xprop names them.
QString AllowedActions(const QWidget& window) {
  QProcess xprop;
  xprop.start("xprop", {"-id", "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16),
                        "_NET_WM_ALLOWED_ACTIONS"});
  if (!xprop.waitForFinished(test::kWaitBoundMs)) return {};
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  return out.contains("_NET_WM_ACTION_") ? out : QString();
}

// Utilities > the recorder: a tool window, which the window manager offers no minimise or maximise
// for (it draws no such buttons), also after the recorder has left the top and come back, as it
// does round its dialogs.
TEST_F(WindowOrderInnerStartTest, DISABLED_TheRecorderIsAToolWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(false));
  MainWindow& w = *window_;
  w.Action("UtilAssist")->trigger();
  QWidget* recorder = WaitForShownWindow("frmRecord");
  ASSERT_TRUE(recorder) << "Utilities opened no recorder";
  auto allowed_when_managed = [&] {
    QString actions;
    test::WaitFor([&] { return !(actions = AllowedActions(*recorder)).isEmpty(); });
    return actions.toStdString();
  };
  std::string actions = allowed_when_managed();
  ASSERT_FALSE(actions.empty()) << "the window manager lists no actions for the recorder";
  EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
  // Off the top and back, as round the recorder's dialogs: a change of its flags.
  recorder->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  recorder->show();
  recorder->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  recorder->show();
  // Managed again: the window manager lists its actions anew.
  test::WaitFor([&] {
    const QString now = AllowedActions(*recorder);
    return now.contains("_NET_WM_ACTION_CLOSE") && !now.contains("_NET_WM_ACTION_MINIMIZE") &&
           !now.contains("_NET_WM_ACTION_MAXIMIZE");
  });
  actions = allowed_when_managed();
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
  recorder->close();
}

// On a screen of 800x600: the report window, larger than the screen as it was last left (or as it
// comes at first), opens with its whole frame, title bar included, within the screen's free area.
// Started with "LOAD <file> 2 /V" (as a double click on a chart file with viewing asked does), the
// program shows the chart's page, and that page is the window in front once the splash has gone,
// not the main window over it.
TEST_F(WindowOrderInnerStartTest, DISABLED_AChartShownByTheStartsCommandIsInFront) {
  const std::string folder = home() + "vera";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const std::string file = folder + "/Two.HYcht";
  ASSERT_TRUE(test::WriteTwoChartFile(file));
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true, "LOAD " + file + " 2 /V"));
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  QWidget* view = ShownWindowNamed("ChartView");
  ASSERT_TRUE(view);
  EXPECT_TRUE(BecomesActive(*view)) << "in front: " << WindowName(ActiveWindowId());
}

TEST_F(WindowOrderInnerStartTest, DISABLED_TheReportWindowOpensWithinTheSmallScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Small", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  w.Action("ReportCurrent")->trigger();
  QWidget* report = WaitForShownWindow("ReportView");
  ASSERT_TRUE(report) << "no report window";
  EXPECT_TRUE(BecomesActive(*report)) << WindowName(ActiveWindowId()) << " is active, not the report window";
  // The frame's extents as the window manager gave them, once the program knows them too.
  const QRect framed = test::FrameOnScreen(*report);
  test::WaitFor([&] { return report->frameGeometry() == framed; });
  const QRect free = report->screen()->availableGeometry();
  const QRect frame = report->frameGeometry();
  EXPECT_EQ(test::ScreenText(*report), "800x600");
  EXPECT_TRUE(free.contains(frame)) << "the report window's frame is " << frame.width() << "x" << frame.height()
                                    << " at (" << frame.x() << ", " << frame.y() << "), the screen's free area "
                                    << free.width() << "x" << free.height() << " at (" << free.x() << ", "
                                    << free.y() << ")";
  // The whole screen, the window manager's frame included, for looking at.
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR"))
    report->screen()->grabWindow(0).save(QString::fromUtf8(dir) + "/ReportView-openbox-800x600.png");
  report->close();
}

TEST(WindowOrderUnderWindowManagerTest, ClosingADialogOrABoxReturnsToTheWindowItWasOpenedFrom) {
  test::RunUnderWindowManager("1280x800", kInnerTests, 4);
}

TEST(WindowOrderUnderWindowManagerTest, TheReportWindowOpensWithinASmallScreen) {
  test::RunUnderWindowManager("800x600", "WindowOrderInnerStartTest.DISABLED_TheReportWindowOpensWithinTheSmallScreen", 1);
}

}  // namespace
}  // namespace hy
