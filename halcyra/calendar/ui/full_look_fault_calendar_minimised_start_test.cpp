// The calendar minimised and asked for again by Dynamic > Calendar: the window already open comes
// back on the screen, restored, rather than staying minimised where nothing shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/ui/calendar_window.h"

namespace hy {
namespace {

class FullLookFaultCalendarMinimised : public test::ProgramRunTest {
 protected:
  // The calendar is deleted before the fixture's own tear-down, so no window outlives the program
  // run it was opened in.
  void TearDown() override {
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookFaultCalendarMinimised, AskedForAgainTheMinimisedWindowIsRestoredInFront) {
  std::string stop;
  InstallFeatures();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"Minimised", "1 Jan 2000", "12:00", "0:00"});
  // Confirms that the chart was cast; a failure here is one of the set-up and not of the calendar.
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  window_->Action("mnuCalendar")->trigger();
  // The QPointer turns null if the window is destroyed, which is why each wait below tests it
  // before use.
  QPointer<CalendarWindow> cal = CalendarWindowInstance();
  ASSERT_TRUE(cal);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cal.data(), test::kWaitBoundMs));
  // The window is minimised only once it is idle, so unfinished work cannot blur the result.
  ASSERT_TRUE(test::WaitFor([&] { return cal && !cal->Busy(); }));

  cal->showMinimized();
  ASSERT_TRUE(test::WaitFor([&] { return cal && cal->isMinimized(); }));
  window_->Action("mnuCalendar")->trigger();
  // The same instance must come back; a new visible window would otherwise hide that the first
  // stayed minimised.
  ASSERT_EQ(CalendarWindowInstance(), cal.data()) << "a second calendar was opened";
  EXPECT_TRUE(test::WaitFor([&] { return cal && !cal->isMinimized() && cal->isVisible(); }))
      << "the calendar asked for again stayed minimised";
}

}  // namespace
}  // namespace hy
