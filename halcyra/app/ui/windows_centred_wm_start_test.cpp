// Where dialogs and message boxes open, as a real window manager shows them: the program runs on
// a virtual X display (Xvfb) under openbox, and each window's frame is read from the X server
// (its position and the frame the window manager put round it). A window with no stored place is
// centred on the screen, a message box on the window it belongs to, and the whole frame (the
// title bar above all) is on the screen. Skipped where Xvfb, openbox or the X utilities are
// missing.
//
// The outer tests start the display and the window manager and run this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "platform/ui/qt_message_backend.h"
#include "platform/ui/screen_fit.h"

namespace hy {
namespace {

class WindowsCentredInnerStartTest : public test::WindowManagerStartTest {};

// What a menu item opened, as the X server shows it.
struct Opened {
  std::string title;
  bool message_box = false;
  QRect frame;        // the window with the window manager's frame round it
  QRect owner_frame;  // the same of the window it belongs to (a message box's)
};

// Triggers the menu item and measures the first framed window it opens once the window manager
// has framed it, then closes it (Cancel where it asks). A modal window is measured from inside its
// own loop.
bool OpenAndMeasure(MainWindow& w, const char* item, Opened& opened) {
  std::set<QWidget*> before;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible()) before.insert(top);
  }
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && !before.count(top) && IsFramedWindow(top)) shown = top;
    }
    if (!shown) return;
    poll.stop();
    opened.title = shown->windowTitle().toStdString();
    opened.message_box = qobject_cast<QMessageBox*>(shown) != nullptr;
    if (test::BecomesViewable(*shown)) opened.frame = test::FrameOnScreen(*shown);
    if (shown->parentWidget()) opened.owner_frame = test::FrameOnScreen(*shown->parentWidget()->window());
    if (auto* dialog = qobject_cast<QDialog*>(shown)) {
      dialog->reject();
    } else {
      shown->close();
    }
    done = true;
  });
  poll.start(50);
  w.Action(item)->trigger();
  test::WaitFor([&done] { return done; }, 3 * test::kWaitBoundMs);
  poll.stop();
  return done;
}

TEST_F(WindowsCentredInnerStartTest, DISABLED_DialogsAndMessageBoxesOpenCentredWithTheirTitleBarOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  struct Case {
    const char* item;
    bool message_box;  // centred on the window it belongs to; otherwise on the screen
    bool with_chart;   // run once a chart is in the list
  } cases[] = {
      {"LastImage", true, false},       // "There are no existing images to display."
      {"ChartCreate", false, false},    // the chart entry dialog
      {"ChartOpen", false, false},      // the chart database (its place kept in the desktop file)
      {"Margins", false, false},
      {"mnuPrefs", false, false},       // the preferences
      {"ChartHarmonic", false, true},   // a derived-chart dialog
      {"ChartPhase", false, true},
      {"ChartDelete", true, true},      // "Confirm Deletion", cancelled
  };
  // The window manager's frame is not the one the program allows for before it is mapped: a
  // centred frame may stand off the centre by the difference.
  const int slack = test::kFrameSlack;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.with_chart && w.GetChartCount() == 0) {
      test::CastThroughChartNew(w, {"Centred", "1 Jan 2000", "12:00", "0:00"});
      ASSERT_EQ(w.GetChartCount(), 1);
    }
    // The menu is used from the main window, active again once the last window has closed.
    test::ActivateAsUser(w);
    test::WaitFor([&w] { return QApplication::activeWindow() == &w; });
    Opened opened;
    ASSERT_TRUE(OpenAndMeasure(w, c.item, opened)) << "opened no window";
    ASSERT_FALSE(opened.frame.isEmpty()) << opened.title << " was not shown by the window manager";
    EXPECT_EQ(opened.message_box, c.message_box) << opened.title;
    // The whole frame on the screen: the title bar is not above its top edge.
    EXPECT_TRUE(screen.contains(opened.frame)) << opened.title << " at " << test::RectText(opened.frame)
                                               << " on " << test::RectText(screen);
    const QRect area = c.message_box ? opened.owner_frame : screen;
    ASSERT_FALSE(area.isEmpty()) << opened.title << " belongs to no shown window";
    EXPECT_LE(std::abs(opened.frame.center().x() - area.center().x()), slack)
        << opened.title << " at " << test::RectText(opened.frame) << ", centred on " << test::RectText(area);
    EXPECT_LE(std::abs(opened.frame.center().y() - area.center().y()), slack)
        << opened.title << " at " << test::RectText(opened.frame) << ", centred on " << test::RectText(area);
  }
  EXPECT_EQ(w.GetChartCount(), 1);  // the deletion was cancelled
}

constexpr const char* kInnerTest =
    "WindowsCentredInnerStartTest.DISABLED_DialogsAndMessageBoxesOpenCentredWithTheirTitleBarOnTheScreen";

TEST(WindowsCentredStartTest, DialogsAndMessageBoxesOpenCentredUnderOpenboxAt1280x800) {
  test::RunUnderWindowManager("1280x800", kInnerTest, 1);
}

TEST(WindowsCentredStartTest, DialogsAndMessageBoxesOpenCentredUnderOpenboxAt800x600) {
  test::RunUnderWindowManager("800x600", kInnerTest, 1);
}

}  // namespace
}  // namespace hy
