// Faults met in the dynamic report's windows, each from a fresh start as a user meets it: the event
// summary opened from the time map as narrow as a bare window while the event list is wide, and a
// recorded task whose replay leaves the event list and the time map up after the user closed them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_lines.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultDynamicStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    delete DynamicEventsWindowInstance();
    ResetTaskList();
    DestroyPrintWait();
    ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    TimeMapOpener() = nullptr;
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
    RecordedStepWindowCloser() = nullptr;
  }
  // A fresh start with every feature, a chart cast through Chart > New and the default year of
  // transits from the first of this month, shown in the event list.
  DynamicEventsWindow* StartAndRunYear() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    if (!window_) {
      ADD_FAILURE() << stop;
      return nullptr;
    }
    test::CastThroughChartNew(*window_, {"Fault Client"});
    if (window_->GetChartCount() != 1) return nullptr;
    window_->Action("DynTransits")->trigger();
    if (!DynamicEntryInstance()) return nullptr;
    const QDate today = QDate::currentDate();
    DynamicEntryInstance()->ChartDate()->setText(
        QLocale::c().toString(QDate(today.year(), today.month(), 1), "d MMM yyyy"));
    DynamicEntryInstance()->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
  // Runs `open` and returns the width of the "Dynamic Item Summary" line box it shows (0: none came).
  static int SummaryLineBoxWidth(const std::function<void()>& open) {
    int width = 0;
    test::WhenModal("DynInfo", [&width](QWidget& box) {
      if (auto* lines = box.findChild<QListWidget*>("ReportBox")) width = lines->width();
      test::Screenshot(box, "full_look_fault_summary.png");
    });
    open();
    return width;
  }
};

// The summary of a time-map line is as wide as the event list's line box, as the summary from the
// list's own Item Info is: a layout that fits the list fits the summary, Pos2 included.
TEST_F(FullLookFaultDynamicStartTest, SummaryFromTheTimeMapIsAsWideAsTheEventList) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranEvents(), 20);
  // The user has sized the event list: its line box is far from the 640 pixels of a bare window.
  events->resize(events->minimumWidth(), events->height());
  QApplication::processEvents();
  const int list_width = events->List()->width();
  ASSERT_LT(list_width, 600);

  // Item Info on the first event line.
  int first_event_row = -1;
  for (int i = 0; i < events->List()->count() && first_event_row < 0; ++i)
    if (DynamicReport(0).TrIndex(i + 1) > 0) first_event_row = i;
  ASSERT_GE(first_event_row, 0);
  events->List()->setCurrentRow(first_event_row);
  const int from_list = SummaryLineBoxWidth([events] { events->InfoButton()->click(); });
  EXPECT_EQ(from_list, list_width);

  // A double click on the time map's first line.
  events->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  QApplication::processEvents();
  const double pitch = map->View().LinePitch;
  const int from_map = SummaryLineBoxWidth([map, pitch] {
    QTest::mouseDClick(map->MapPicture(), Qt::LeftButton, Qt::NoModifier, QPoint(200, static_cast<int>(pitch * 0.5)));
  });
  EXPECT_EQ(from_map, list_width) << "the time map's summary is " << from_map << " px wide";
}

// Recording: the report viewed, its time map shown, the map quit, the list quit. The replay shows
// the two windows for their steps and closes them after, as the user did.
TEST_F(FullLookFaultDynamicStartTest, RecordedTaskClosesTheEventListAndTheTimeMapItShowed) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Task Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int chart_id = ChartTable(CurrentChart()).ChartId;

  StartTaskRecording();
  w.Action("DynTransits")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  DynamicEntryInstance()->ChartDate()->setText("1 Jan 2027");
  DynamicEntryInstance()->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranLines(), 0);
  events->MapButton()->click();
  ASSERT_NE(TimeMapWindowInstance(), nullptr);
  TimeMapWindowInstance()->QuitButton()->click();
  QApplication::processEvents();
  events->QuitButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(events->isVisible());
  StopTaskRecording();

  ASSERT_EQ(TaskList().Header.StepCount, 2);
  EXPECT_EQ(TaskList().Step(1).StepKind, kTaskDynamicReport);
  EXPECT_EQ(TaskList().Step(1).OptionC, 0) << "the list was still up when its map was shown";
  EXPECT_EQ(TaskList().Step(2).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(2).OptionC, 1) << "the map and the list were closed after the map's step";

  // The replay ends with neither window up.
  EXPECT_TRUE(RunTask({0, chart_id}));
  QApplication::processEvents();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->isVisible()) << "\"Dynamic Events Report\" stays up";
  TimeMapWindow* map = TimeMapWindowInstance();
  EXPECT_TRUE(map == nullptr || !map->isVisible()) << "\"Astrological Time Map\" stays up";

  // Closing by the close box or Escape is closing too: a map shown again and closed by Escape while
  // recording marks its step.
  StartTaskRecording();
  w.Action("DynTransits")->trigger();
  DynamicEntryInstance()->OKButton()->click();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  events->MapButton()->click();
  ASSERT_NE(TimeMapWindowInstance(), nullptr);
  QTest::keyClick(TimeMapWindowInstance(), Qt::Key_Escape);
  QApplication::processEvents();
  StopTaskRecording();
  ASSERT_EQ(TaskList().Header.StepCount, 2);
  EXPECT_EQ(TaskList().Step(2).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(2).OptionC, 1);
}

}  // namespace
}  // namespace hy
