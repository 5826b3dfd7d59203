// Client Details opened from the Client List in a fresh home, as a real window manager shows them:
// the frames' tops are level at every opening, the details 100 twips right of the list, or pulled
// left onto the screen when there is no room there; never lifted above the list. Closed by its close
// box and opened again after the list has moved, it is placed beside the list again.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

class FullLookBClientDetailsInnerStartTest : public test::WindowManagerStartTest {};

// The frame the details should have beside `list`: 100 twips right of it, pulled left so that it
// ends on the screen.
QPoint BesideTheList(const QRect& list, const QRect& details) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int left = list.right() + 1 + static_cast<int>(std::lround(100.0 / ScreenTwips().x));
  return QPoint(std::max(screen.left(), std::min(left, screen.right() + 1 - details.width())), list.top());
}

void ExpectBesideTheList(const QRect& list, const QRect& details, const char* when) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint beside = BesideTheList(list, details);
  const std::string seen = std::string(when) + ": list " + test::RectText(list) + ", details " + test::RectText(details);
  EXPECT_EQ(details.top(), list.top()) << seen;
  if (beside.x() > list.right()) {
    EXPECT_EQ(details.left(), beside.x()) << seen;
  } else {
    // No room right of the list: pulled left, wholly on the screen.
    EXPECT_LE(details.right(), screen.right()) << seen;
    EXPECT_GE(details.left(), screen.left()) << seen;
  }
}

TEST_F(FullLookBClientDetailsInnerStartTest, DISABLED_ClientDetailsStandsBesideTheListAtEveryOpening) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(0));
  MainWindow& w = *window_;
  w.Action("mnuClients")->trigger();
  ClientListWindow& list = ClientListForm();
  ASSERT_TRUE(test::BecomesViewable(list));
  const QRect list_frame = test::FrameOnScreen(list);
  ASSERT_FALSE(list_frame.isEmpty());

  list.findChild<QPushButton*>("btnAddClient")->click();
  ClientDetailsWindow& details = ClientDetailsForm();
  ASSERT_TRUE(test::BecomesViewable(details));
  const QRect first = test::FrameOnScreen(details);
  ASSERT_FALSE(first.isEmpty());
  ExpectBesideTheList(list_frame, first, "first opening");

  // Closed by its close box, as the title bar's x does.
  QProcess wmctrl;
  wmctrl.start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(details.winId()), 16)});
  wmctrl.waitForFinished(test::kWaitBoundMs);
  ASSERT_TRUE(test::WaitFor([&details] { return !details.isVisible(); }));

  // The user drags the list to the left of the screen and asks for a new client again.
  const QPoint list_at(20, 90);
  list.move(list_at);
  QRect moved;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        moved = test::FrameOnScreen(list);
        return moved.topLeft() == list_at;
      },
      test::kWaitBoundMs))
      << test::RectText(moved);
  list.findChild<QPushButton*>("btnAddClient")->click();
  ClientDetailsWindow& again = ClientDetailsForm();
  ASSERT_TRUE(test::BecomesViewable(again));
  const QRect second = test::FrameOnScreen(again);
  ASSERT_FALSE(second.isEmpty());
  ExpectBesideTheList(moved, second, "after the list moved");
}

TEST(FullLookBClientDetailsStartTest, ClientDetailsStandsBesideTheListAtEveryOpeningUnderOpenbox) {
  test::RunUnderWindowManager(
      "1280x800", "FullLookBClientDetailsInnerStartTest.DISABLED_ClientDetailsStandsBesideTheListAtEveryOpening", 1);
}

}  // namespace
}  // namespace hy
