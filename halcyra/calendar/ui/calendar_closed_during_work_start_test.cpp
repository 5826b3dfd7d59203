// The calendar closed while it calculates its month, as a user closes it while "Calendar Progress"
// runs: by the title bar's close box or by Escape. The window leaves the screen at once, the run
// stops, a view asked for meanwhile (a resize) is not calculated for the closed window, and the
// window goes. Opened again by Dynamic > Calendar before the stopped run has ended, it stays open
// and calculates the month in full.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/ui/calendar_progress_panel.h"
#include "halcyra/calendar/ui/calendar_window.h"

namespace hy {
namespace {

class DeepLookFaultCalendarClose : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetSearchYield([] { QCoreApplication::processEvents(); });
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    ProgramRunTest::TearDown();
  }
};

TEST_F(DeepLookFaultCalendarClose, ClosedWhileItsMonthIsCalculatedItLeavesAtOnceAndTheRunStops) {
  std::string stop;
  InstallFeatures();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"Closing", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  const struct {
    const char* route;
    bool escape;   // Escape, else the close box (the window manager asks the window to close)
    bool reopen;   // Dynamic > Calendar at once, while the stopped run still unwinds
    DateTimeRecord month;
  } cases[] = {
      {"close box", false, false, {2031, 3, 1, 0, 0, 0}},
      {"Escape", true, false, {2032, 5, 1, 0, 0, 0}},
      {"close box, then Dynamic > Calendar at once", false, true, {2033, 7, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    window_->Action("mnuCalendar")->trigger();
    QPointer<CalendarWindow> cal = CalendarWindowInstance();
    ASSERT_TRUE(cal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cal.data(), test::kWaitBoundMs));
    if (cal->View() != 2) cal->Action("mnuView2")->trigger();
    const int chart_id = ChartTable(cal->RadixSlot()).ChartId;

    bool asked = false, gone_at_once = false, shown_again = false;
    SetSearchYield([&] {
      QCoreApplication::processEvents();
      CalendarProgressPanel* panel = CalendarProgressPanelInstance();
      if (asked || !panel || !panel->isVisible() || !cal) return;
      asked = true;
      // A resize meanwhile asks for the view again.
      cal->resize(cal->size() + QSize(40, 0));
      if (c.escape) {
        QTest::keyClick(cal.data(), Qt::Key_Escape);
      } else {
        cal->windowHandle()->close();
      }
      gone_at_once = cal && !cal->isVisible();
      if (c.reopen) {
        window_->Action("mnuCalendar")->trigger();
        shown_again = cal && cal->isVisible();
      }
    });
    cal->SetViewDate(c.month);  // a month not calculated yet
    SetSearchYield([] { QCoreApplication::processEvents(); });
    ASSERT_TRUE(asked) << "the month was not calculated under the progress panel";
    EXPECT_TRUE(gone_at_once) << "the window stayed on the screen until its work ended";
    EXPECT_FALSE(CancelRequested());
    EXPECT_EQ(CalendarProgressPanelInstance(), nullptr);

    if (!c.reopen) {
      EXPECT_FALSE(IsDateInCachedPeriod(c.month, chart_id)) << "the month was calculated for the closed window";
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(cal.isNull()) << "the closed window was kept";
    } else {
      ASSERT_TRUE(cal);
      EXPECT_TRUE(shown_again);
      EXPECT_TRUE(cal->isVisible()) << "opened again, the window was closed when the stopped run ended";
      EXPECT_FALSE(cal->Busy());
      EXPECT_TRUE(IsDateInCachedPeriod(c.month, chart_id)) << "the stopped month was not calculated again";
      cal->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(cal.isNull());
    }
  }
}

}  // namespace
}  // namespace hy
