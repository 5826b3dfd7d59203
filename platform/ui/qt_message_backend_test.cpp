// The program's message box on screen: wide enough for its title, whatever the length of its text.
#include "platform/ui/qt_message_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

namespace hy {
namespace {

// Shows the box and returns its width and the width its title needs in a bold caption font.
std::pair<int, int> ShownWidthAndTitleWidth(const std::string& title, const std::string& prompt) {
  int shown = -1;
  int needed = 0;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      if (waited.elapsed() > 20000) poll.stop();
      return;
    }
    QFont caption = box->font();
    caption.setBold(true);
    needed = QFontMetrics(caption).horizontalAdvance(box->windowTitle());
    shown = box->width();
    poll.stop();
    box->reject();
  });
  poll.start();
  MessageRequest request;
  request.title = title;
  request.prompt = prompt;
  QtMessageBackend().Show(request);
  return {shown, needed};
}

TEST(QtMessageBoxTest, TheBoxIsWideEnoughForItsTitleAndTheFrameButtons) {
  struct Case {
    const char* title;
    const char* prompt;
  } cases[] = {
      {"Cannot translate", "No current file loaded"},
      {"Invalid Wheel File Version", "?"},
      {"Error", "A prompt much longer than its title, which sets the width of the box by itself alone."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto [shown, needed] = ShownWidthAndTitleWidth(c.title, c.prompt);
    ASSERT_GT(shown, 0) << "the box never showed";
    EXPECT_GE(shown, needed + 100);
  }
}

// Escape closes a box with OK alone, also when it carries a Help button, and answers OK.
TEST(QtMessageBoxTest, EscapeClosesAnOkBoxWithAHelpButton) {
  for (int style : {0, 64, 16384, 16384 | 48}) {
    SCOPED_TRACE(style);
    bool escaped = false;
    bool forced = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) {
        if (waited.elapsed() > 20000) poll.stop();
        return;
      }
      if (escaped) {
        forced = true;  // Escape left it up: close it to end the wait
        box->reject();
        poll.stop();
        return;
      }
      escaped = true;
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(box, &escape);
    });
    poll.start();
    MessageRequest request;
    request.title = "Halcyra";
    request.prompt = "There are currently no birthday reminders.";
    request.style = style;
    const MessageAnswer answer = QtMessageBackend().Show(request);
    poll.stop();
    ASSERT_TRUE(escaped) << "the box never showed";
    EXPECT_FALSE(forced) << "Escape left the box up";
    EXPECT_EQ(answer.button, 1);  // OK
  }
}

// The rich box's check box stands under the buttons, and its state comes back with the button pressed.
TEST(QtMessageBoxTest, TheCheckBoxStandsUnderTheButtons) {
  int check_top = -1;
  int buttons_bottom = -1;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      if (waited.elapsed() > 20000) poll.stop();
      return;
    }
    poll.stop();
    auto* check = box->findChild<QCheckBox*>();
    auto* buttons = box->findChild<QDialogButtonBox*>();
    if (check == nullptr || buttons == nullptr) {
      box->reject();
      return;
    }
    check_top = check->mapTo(box, QPoint(0, 0)).y();
    buttons_bottom = buttons->mapTo(box, QPoint(0, buttons->height())).y();
    check->setChecked(true);
    box->button(QMessageBox::No)->click();
  });
  poll.start();
  MessageRequest request;
  request.title = "Create Vedic Natal Chart First?";
  request.prompt = "The base chart has not been calculated in the required sidereal zodiac.";
  request.style = 51;
  request.check_text = "Don't show this warning again";
  const MessageAnswer answer = QtMessageBackend().Show(request);
  ASSERT_GE(check_top, 0) << "the box or its check box never showed";
  EXPECT_GE(check_top, buttons_bottom);
  EXPECT_EQ(answer.button, 7);
  EXPECT_TRUE(answer.ticked);
}

// A window kept "Always on top" is open and the user has gone back to the main window, where a
// command brings up a box: the box must come up in front of the window kept on top, else it is
// active but hidden and the program seems to hang. With no window kept on top the box is an
// ordinary one.
TEST(FullLookFaultMessageBoxOnTop, TheBoxStaysAboveAWindowKeptOnTopOfTheProgram) {
  for (const bool kept_on_top : {true, false}) {
    SCOPED_TRACE(kept_on_top ? "a window kept on top is open" : "no window kept on top");
    QWidget main_window;
    main_window.setWindowTitle("Main");
    main_window.show();
    QWidget clone;
    clone.setWindowTitle("Clone");
    if (kept_on_top) clone.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    clone.show();
    main_window.activateWindow();
    bool seen = false;
    bool box_on_top = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) {
        if (waited.elapsed() > 60000) poll.stop();
        return;
      }
      seen = true;
      box_on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      poll.stop();
      box->reject();
    });
    poll.start();
    MessageRequest request;
    request.title = "Save Defaults";
    request.prompt = "Save the current settings as the defaults?";
    request.style = 4;
    QtMessageBackend().Show(request);
    ASSERT_TRUE(seen) << "the box never showed";
    EXPECT_EQ(box_on_top, kept_on_top);
  }
}

}  // namespace
}  // namespace hy
