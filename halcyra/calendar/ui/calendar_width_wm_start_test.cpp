// The calendar's week and month views as a real window manager shows them: the program runs on a
// virtual X display (Xvfb) under openbox and the window's frame is read from the X server. Both
// views span the screen's free width exactly, frame included, whether the window opens in the view
// or is switched to it. Skipped where Xvfb, openbox or the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>

#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calendar/ui/calendar_window.h"

namespace hy {
namespace {

class CalendarWidthInnerStartTest : public test::WindowManagerStartTest {};

TEST_F(CalendarWidthInnerStartTest, DISABLED_WeekAndMonthViewsSpanTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(false));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Week Client"});
  // Switched to each view, and opened again in the view it was left in.
  const struct {
    int view;
    bool reopen;
  } steps[] = {{1, false}, {2, false}, {2, true}, {1, false}, {1, true}};
  for (const auto& step : steps) {
    const int view = step.view;
    const bool reopen = step.reopen;
    SCOPED_TRACE("view " + std::to_string(view) + (reopen ? ", opened again" : ""));
    if (reopen) {
      if (CalendarWindow* open = CalendarWindowInstance()) open->close();
      ASSERT_TRUE(test::WaitFor([] { return !CalendarWindowInstance() || !CalendarWindowInstance()->isVisible(); }));
    }
    w.Action("mnuCalendar")->trigger();
    CalendarWindow* cal = CalendarWindowInstance();
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(test::BecomesViewable(*cal));
    if (!reopen) cal->Action(("mnuView" + std::to_string(view)).c_str())->trigger();
    ASSERT_EQ(cal->View(), view);
    const QRect free = cal->screen()->availableGeometry();
    QRect frame;
    const bool spans = QTest::qWaitFor(
        [&] {
          frame = test::FrameOnScreen(*cal);
          return frame.left() == free.left() && frame.width() == free.width();
        },
        30000);
    EXPECT_TRUE(spans) << "frame " << test::RectText(frame) << ", screen's free area " << test::RectText(free);
  }
}

TEST(CalendarWidthStartTest, WeekAndMonthViewsSpanTheScreenUnderOpenbox) {
  test::RunUnderWindowManager("1600x1000", "CalendarWidthInnerStartTest.DISABLED_WeekAndMonthViewsSpanTheScreen", 1);
}

}  // namespace
}  // namespace hy
