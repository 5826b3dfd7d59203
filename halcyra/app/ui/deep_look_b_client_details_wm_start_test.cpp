// Client Details opened from the Client List stands beside it as a real window manager shows them:
// the program runs on a virtual X display (Xvfb) under openbox and both frames are read from the X
// server. The frames' tops are level (the title bars side by side) and 100 twips lie between
// them. Skipped where Xvfb, openbox or the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

class DeepLookBClientDetailsInnerStartTest : public test::WindowManagerStartTest {};

TEST_F(DeepLookBClientDetailsInnerStartTest, DISABLED_ClientDetailsOpensBesideTheClientList) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(0));
  MainWindow& w = *window_;
  w.Action("mnuClients")->trigger();
  ClientListWindow& list = ClientListForm();
  ASSERT_TRUE(test::BecomesViewable(list));
  ASSERT_FALSE(test::FrameOnScreen(list).isEmpty());
  // The user drags the list to the left of the screen, so that the details have room beside it.
  const QPoint list_at(20, 90);
  list.move(list_at);
  QRect list_frame;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        list_frame = test::FrameOnScreen(list);
        return list_frame.topLeft() == list_at;
      },
      30000))
      << test::RectText(list_frame);

  list.findChild<QPushButton*>("btnAddClient")->click();
  ClientDetailsWindow& details = ClientDetailsForm();
  ASSERT_TRUE(test::BecomesViewable(details));
  const QRect details_frame = test::FrameOnScreen(details);
  ASSERT_FALSE(details_frame.isEmpty());
  EXPECT_EQ(details_frame.top(), list_frame.top())
      << "list " << test::RectText(list_frame) << ", details " << test::RectText(details_frame);
  // 100 twips, in the screen's pixels.
  EXPECT_EQ(details_frame.left() - (list_frame.right() + 1), std::lround(100.0 / ScreenTwips().x))
      << "list " << test::RectText(list_frame) << ", details " << test::RectText(details_frame);
}

TEST(DeepLookBClientDetailsStartTest, ClientDetailsOpensBesideTheClientListUnderOpenbox) {
  test::RunUnderWindowManager("1600x1000",
                              "DeepLookBClientDetailsInnerStartTest.DISABLED_ClientDetailsOpensBesideTheClientList", 1);
}

}  // namespace
}  // namespace hy
