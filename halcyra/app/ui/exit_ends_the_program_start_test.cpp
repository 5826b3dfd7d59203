// Exit ends the program, as a user meets it: a session that opens the program's windows (chart
// view, report, interpretations, dynamic report, page browser, calendar, file management and the
// rest of the menus), then Chart > Exit with Discard All. The run's event loop ends by itself,
// no window of it is left open, and a later start finds nobody to hand its request to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>

#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"

namespace hy {
namespace {

class ExitEndsTheProgramStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartView();
    SetUnsavedChartsPrompt({});
    test::ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    TimeMapOpener() = nullptr;
    ResetChartViewEntries();
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::processEvents();
  }
};

std::vector<std::string> VisibleWindows() {
  std::vector<std::string> names;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) names.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
  }
  return names;
}

TEST_F(ExitEndsTheProgramStartTest, ExitWithWindowsOpenEndsTheRun) {
  InstallFeatures();  // as main.cpp does
  // Dynamic > Transits runs the report at once (its selection window is a question of its own).
  DynamicSelectionOpener() = nullptr;
  auto handover = std::make_unique<InstanceHandover>();
  ASSERT_TRUE(handover->Listen());
  std::string stop;
  window_ = StartMainProgram("", handover.get(), &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Exit Session"});
  test::CastThroughChartNew(w, {"Second Session"});
  ASSERT_EQ(w.GetChartCount(), 2);

  // A window that asks something (a modal one) is answered by closing it: the session goes on.
  std::vector<std::string> asked;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      asked.push_back(modal->metaObject()->className());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    }
  });
  answer.start();
  for (const char* command : {"ViewChart", "ReportCurrent", "HelpInterp", "DynTransits", "ViewPage", "mnuCalendar",
                              "mnuClients", "mnuAppointments", "mnuBirthdays", "DynEphemeris", "mnuVantor"}) {
    SCOPED_TRACE(command);
    QAction* action = w.Action(command);
    ASSERT_NE(action, nullptr);
    if (action->isEnabled()) action->trigger();
    QApplication::processEvents();
  }
  const std::vector<std::string> open = VisibleWindows();
  EXPECT_GE(open.size(), 4u);  // the main window and at least three of its others

  // Chart > Exit, and Discard All for the unsaved charts; the run is then left to its event loop.
  SetUnsavedChartsPrompt([](QWidget*, const std::vector<int>&) { return true; });
  bool ended_by_itself = true;
  QTimer::singleShot(50, &w, [&w] { w.Action("ExitSystem")->trigger(); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&ended_by_itself] {
    ended_by_itself = false;
    QCoreApplication::exit(1);
  });
  watchdog.start(20000);
  QApplication::exec();
  watchdog.stop();
  answer.stop();
  EXPECT_TRUE(ended_by_itself) << "still open: " << testing::PrintToString(VisibleWindows());
  EXPECT_TRUE(VisibleWindows().empty()) << testing::PrintToString(VisibleWindows());

  // What main() does once its event loop is left: the window and the hand-over go; a later start
  // then finds nobody to hand over to and starts by itself.
  window_.reset();
  handover.reset();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(HandoverSocketPath())));
  EXPECT_EQ(InstanceHandover::HandOver("LOAD next.HYcht", 300, 300), HandoverResult::kNobodyRuns);
}

}  // namespace
}  // namespace hy
