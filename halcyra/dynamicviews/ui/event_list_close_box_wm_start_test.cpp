// The event list's close box while a report runs, as a real window manager gives it: the program
// runs on a virtual X display (Xvfb) under openbox, and the close box is the window manager's (asked
// to close the window as its title bar's x does). Skipped where Xvfb, openbox, wmctrl or the X
// utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"

namespace hy {
namespace {

class DeepLookFaultEventListCloseInner : public test::WindowManagerStartTest {};

// Twenty-five years of transits: the close box is used once the run has stored its first events
// and the window is on the screen; the run stops there, and the window stays with what was found,
// as after Escape.
TEST_F(DeepLookFaultEventListCloseInner, DISABLED_CloseBoxDuringARunStopsIt) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(600));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Closer", "1 Jan 2000", "12:00", "0:00"});
  w.activateWindow();
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  for (int i = 1; i <= 17; ++i) dialog->CheckDyn(i)->setChecked(i == 1);
  dialog->ChartDate()->setText("1 Jan 2025");
  dialog->Period()->setText("25");
  dialog->OptionYear()->setChecked(true);

  // Watched from a timer, which the run's turns of the window system serve.
  bool asked = false;
  std::unique_ptr<QProcess> wmctrl;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    DynamicEventsWindow* events = DynamicEventsWindowInstance();
    if (asked || !events || !events->Running() || DynamicReport(0).TranEvents() < 1 || !test::IsViewable(*events))
      return;
    asked = true;
    watch.stop();
    wmctrl = std::make_unique<QProcess>();
    wmctrl->start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(events->winId()), 16)});
  });
  watch.start();
  dialog->OKButton()->click();
  watch.stop();
  if (wmctrl) wmctrl->waitForFinished(5000);
  ASSERT_TRUE(asked) << "the run ended before the close box could be used";
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->Running());
  EXPECT_TRUE(DynamicRunStopped()) << "the run went on to its end";
  EXPECT_TRUE(events->isVisible());
  EXPECT_EQ(events->RunState()->text(), "Finished");
}

TEST(DeepLookFaultEventListClose, CloseBoxDuringARunStopsItUnderOpenbox) {
  if (!test::ProgramFound("wmctrl")) GTEST_SKIP() << "wmctrl is not installed";
  test::RunUnderWindowManager("1280x800", "DeepLookFaultEventListCloseInner.DISABLED_CloseBoxDuringARunStopsIt", 1);
}

}  // namespace
}  // namespace hy
