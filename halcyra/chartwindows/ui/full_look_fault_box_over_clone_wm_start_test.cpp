// A box over a Clone kept "Always on top", under a real window manager: the program runs on a
// virtual X display (Xvfb) under openbox, with a fresh home. A box comes up in front of the Clone
// and stays in front of it when the user clicks the Clone (the window manager raises the clicked
// window): it must never drop under it, where it would hold the keyboard unseen and the program
// would seem to hang.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/foundation/message_box.h"
#include "platform/ui/qt_message_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::ActiveWindowId;
using test::IdOf;
using test::StackedAbove;

class FullLookFaultBoxOverCloneInnerStartTest : public test::WindowManagerStartTest {};

QWidget* ShownClone() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle().startsWith("Clone ")) return top;
  }
  return nullptr;
}

// The stacking order once it has stayed the same for two seconds.
std::vector<unsigned long> SettledStackingOrder() {
  std::vector<unsigned long> last;
  QElapsedTimer held;
  test::WaitFor([&] {
    const std::vector<unsigned long> now = test::StackingOrder();
    if (now != last || !held.isValid()) {
      last = now;
      held.start();
      return false;
    }
    return held.elapsed() >= 2000;
  });
  return last;
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultBoxOverCloneInnerStartTest, DISABLED_TheBoxStaysInFrontOfTheCloneTheUserClicks) {
  if (!test::ProgramFound("wmctrl")) GTEST_SKIP() << "wmctrl is not installed";
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Kept On Top", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  // Chart > Clone: "Always on top" is ticked from the start.
  w.Action("mnuChartClone")->trigger();
  QWidget* clone = ShownClone();
  ASSERT_NE(clone, nullptr) << "no Clone";
  ASSERT_TRUE(clone->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(test::BecomesViewable(*clone));
  ASSERT_TRUE(test::ActivateAsUser(w));
  SetMessageBackend(std::make_unique<QtMessageBackend>());

  bool came = false, in_front_at_first = false, in_front_after_click = false, still_active = false;
  test::WhenReady(
      [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && ActiveWindowId() == IdOf(*box);
      },
      [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        came = true;
        SettledStackingOrder();
        in_front_at_first = StackedAbove(*box, *clone);
        // The user clicks the Clone: the window manager raises it and hands it the keyboard, which
        // the program passes on to the box.
        QProcess wmctrl;
        wmctrl.start("wmctrl", {"-i", "-a", "0x" + QString::number(IdOf(*clone), 16)});
        wmctrl.waitForFinished(test::kWaitBoundMs);
        SettledStackingOrder();
        in_front_after_click = StackedAbove(*box, *clone);
        still_active = QApplication::activeModalWidget() == box;
        QTest::keyClick(box, Qt::Key_Return);
      });
  ShowMessage("The date is not valid.", kMbIconStop, "Error in Date");
  ASSERT_TRUE(came) << "the box never held the keyboard";
  EXPECT_TRUE(in_front_at_first) << "the box came up under the Clone";
  EXPECT_TRUE(in_front_after_click) << "the box dropped under the Clone the user clicked";
  EXPECT_TRUE(still_active);
  w.SkipUnsavedCheck = true;
}

TEST(FullLookFaultBoxOverCloneUnderWindowManagerTest, TheBoxStaysInFrontOfTheClone) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultBoxOverCloneInnerStartTest.DISABLED_*", 1);
}

}  // namespace
}  // namespace hy
