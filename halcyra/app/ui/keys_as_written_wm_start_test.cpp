// The keys of the program's fields as a user presses them, on a virtual X display under openbox
// (window_manager_test_run.h): in each window a bad value is typed and the field left by Tab,
// Shift+Tab, a click on another field, Enter, Escape and the window's Cancel; the message boxes
// that come up are counted and closed one by one, once the window manager has given them the
// keyboard. A leave that reports the value puts the focus back in the field; Escape closes the
// window without a check; Cancel does too where the window exempts it. The windows whose Enter is
// their OK take it; the graphic ephemeris moves the pointer by the arrows whatever has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/program/main_settings.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

using test::WaitMs;

// Counts the message boxes as they come up and closes each with its default button, as a user
// does once the box has the keyboard.
class BoxCloser {
 public:
  BoxCloser() {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  std::vector<std::string> titles;
  bool BoxUp() const {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
  }

 private:
  void Tick() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      seen_ = nullptr;
      return;
    }
    if (box != seen_) {
      seen_ = box;
      clock_.start();
      return;
    }
    if (clock_.elapsed() < 100 || (QApplication::activeWindow() != box && clock_.elapsed() < 3000)) return;
    titles.push_back(box->windowTitle().toStdString());
    seen_ = nullptr;
    if (QAbstractButton* button = box->defaultButton()) button->click();
    else box->reject();
  }
  QTimer timer_;
  QPointer<QMessageBox> seen_;
  QElapsedTimer clock_;
};

QWidget* ShownWindowNamed(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name && top->isVisible()) return top;
  }
  return nullptr;
}

void CloseWindow(QWidget* window) {
  if (!window || !window->isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
  else window->close();
}

// Opens a window with `open` (which may run it modally) and runs `act` on it once it is shown and
// active; what `act` leaves open is closed. False when the window did not come.
bool OpenAndAct(const std::function<void()>& open, const char* name, const std::function<void(QWidget&)>& act) {
  bool acted = false;
  QTimer poll;
  poll.setInterval(50);
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = ShownWindowNamed(name);
    if (!window) return;
    if (QApplication::activeWindow() != window && clock.elapsed() < 5000) return;
    poll.stop();
    act(*window);
    acted = true;
    CloseWindow(window);
  });
  poll.start();
  open();
  for (int i = 0; i < 100 && !acted; ++i) WaitMs(100);
  poll.stop();
  return acted;
}

// Waits until the boxes a key brought have come and gone (a box comes within the key's handling
// or from the loop; none stays up for long).
void Settle(const BoxCloser& boxes) {
  QElapsedTimer clock;
  clock.start();
  qint64 quiet_since = 0;
  while (clock.elapsed() < 8000) {
    WaitMs(100);
    if (boxes.BoxUp()) quiet_since = clock.elapsed();
    else if (clock.elapsed() - quiet_since >= 600) return;
  }
}

enum Key { kTab, kBacktab, kClick, kEnter, kEscape, kCancel };
const char* const kKeyNames[] = {"Tab", "Shift+Tab", "click", "Enter", "Escape", "Cancel"};

struct FieldCase {
  const char* title;        // for the messages
  const char* window;       // the window's object name
  std::function<void()> open;
  const char* field;
  const char* bad;
  const char* cancel;       // the window's Cancel (or Quit)
  std::array<int, 6> boxes; // after Tab, Shift+Tab, click, Enter, Escape, Cancel
  std::function<void(QWidget&)> prepare = {};
  const char* first_focus = nullptr;  // the field that has the focus at every opening
  const char* click_on = nullptr;     // the field clicked on (another field of the window when none)
};

bool InField(QWidget* field) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == field || field->isAncestorOf(focus));
}

// Another field of the window to click on.
QWidget* OtherField(QWidget& window, QWidget* field) {
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
    if (edit == field || field->isAncestorOf(edit) || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
      continue;
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) continue;
    return edit;
  }
  return nullptr;
}

class KeysAsWrittenInnerStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    features_ = std::make_unique<test::FeaturesInstalled>();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, true);
    ASSERT_TRUE(window_) << stop;
    // Past the splash, which hands the keyboard to the main window a second after the start.
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 10000) {
      bool splash = false;
      for (QWidget* top : QApplication::topLevelWidgets())
        splash = splash || (top->isVisible() && top->windowType() == Qt::SplashScreen);
      if (!splash) break;
      WaitMs(100);
    }
    WaitMs(1200);
    // Real boxes from here: they take the keyboard and give it back as the window manager decides.
    SetMessageBackend(std::make_unique<QtMessageBackend>());
    closer_ = std::make_unique<BoxCloser>();
  }
  void TearDown() override {
    closer_.reset();
    SetMessageBackend(std::make_unique<test::AnsweringBackend>());
    window_.reset();
    features_.reset();
    ProgramRunTest::TearDown();
  }

  // Types the bad value into the field, presses `key` and counts the boxes.
  int Press(QWidget& window, const FieldCase& c, Key key) {
    auto* field = window.findChild<QWidget*>(c.field);
    if (!field) {
      ADD_FAILURE() << c.title << ": no field " << c.field;
      return -1;
    }
    field->setFocus(Qt::MouseFocusReason);
    WaitMs(50);
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit) edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, c.bad);
    const std::size_t before = closer_->titles.size();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : edit;
    switch (key) {
      case kTab: QTest::keyClick(focus, Qt::Key_Tab); break;
      case kBacktab: QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case kClick: {
        QWidget* other = c.click_on ? window.findChild<QWidget*>(c.click_on) : OtherField(window, field);
        if (!other) {
          ADD_FAILURE() << c.title << ": no other field to click";
          return -1;
        }
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(4, other->height() / 2));
        break;
      }
      case kEnter: QTest::keyClick(focus, Qt::Key_Return); break;
      case kEscape: QTest::keyClick(focus, Qt::Key_Escape); break;
      case kCancel: {
        auto* cancel = window.findChild<QPushButton*>(c.cancel);
        if (!cancel) {
          ADD_FAILURE() << c.title << ": no button " << c.cancel;
          return -1;
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
      }
    }
    Settle(*closer_);
    const int count = static_cast<int>(closer_->titles.size() - before);
    std::string titles;
    for (std::size_t i = before; i < closer_->titles.size(); ++i) titles += " \"" + closer_->titles[i] + "\"";
    EXPECT_EQ(count, c.boxes[key]) << c.title << ", " << c.field << " \"" << c.bad << "\" then " << kKeyNames[key]
                                   << ": boxes" << titles;
    if (count > 0 && window.isVisible()) {
      EXPECT_TRUE(InField(field)) << c.title << " after " << kKeyNames[key] << ": the focus is on "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                  : std::string("nothing"))
                                  << ", not back in " << c.field;
    }
    if ((key == kEscape || key == kCancel) && c.boxes[key] == 0)
      EXPECT_FALSE(window.isVisible()) << c.title << ": " << kKeyNames[key] << " left the window open";
    return count;
  }

  // The six keys: the first four in one opening (each report puts the focus back), then Escape and
  // Cancel in an opening each.
  void Sweep(const FieldCase& c) {
    const std::vector<std::vector<Key>> openings = {{kTab, kBacktab, kClick, kEnter}, {kEscape}, {kCancel}};
    for (const std::vector<Key>& keys : openings) {
      const bool came = OpenAndAct(c.open, c.window, [&](QWidget& window) {
        if (c.first_focus) {
          QWidget* focus = QApplication::focusWidget();
          EXPECT_TRUE(focus && focus->objectName() == c.first_focus)
              << c.title << " opens with the focus on "
              << (focus ? focus->objectName().toStdString() : std::string("nothing")) << ", not " << c.first_focus;
        }
        if (c.prepare) c.prepare(window);
        for (Key key : keys) {
          if (!window.isVisible()) break;
          Press(window, c, key);
        }
      });
      EXPECT_TRUE(came) << c.title << " did not open";
    }
  }

  std::unique_ptr<test::FeaturesInstalled> features_;
  std::unique_ptr<BoxCloser> closer_;
};

TEST_F(KeysAsWrittenInnerStartTest, DISABLED_EnterAndEscapeWhereTheWindowGivesThem) {
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // Page margins: a good value then Enter asks "Reset Margins?" once, with 0.3 as 30 percent.
  std::size_t before = closer_->titles.size();
  EXPECT_TRUE(OpenAndAct([&w] { w.Action("Margins")->trigger(); }, "UserInput", [&](QWidget& d) {
    QWidget* box = d.findChild<QWidget*>("cmbUserText");
    auto* edit = box->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "0.3");
    QTest::keyClick(edit, Qt::Key_Return);
    Settle(*closer_);
    EXPECT_FALSE(d.isVisible()) << "Enter with a good value did not close the input";
  }));
  ASSERT_EQ(closer_->titles.size() - before, 1u) << "one \"Reset Margins?\" per Enter";
  EXPECT_EQ(closer_->titles.back(), "Reset Margins?");

  // Midpoint report options: Escape is Cancel, and the report does not run.
  MidpointReportSettings().MidpointReportCancelled = false;
  EXPECT_TRUE(OpenAndAct([&w] { w.Action("mnuMidpoints0")->trigger(); }, "frmMidpMod", [](QWidget& d) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    WaitMs(200);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_TRUE(MidpointReportSettings().MidpointReportCancelled) << "Escape ran the midpoint report";

  // File Management's Create New File: Enter in the name is OK. The editor the new file then
  // opens in is closed as it comes.
  QTimer stray;
  stray.setInterval(200);
  QObject::connect(&stray, &QTimer::timeout, [] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal || qobject_cast<QMessageBox*>(modal)) return;
    if (modal->objectName() != "FileCreate" && modal->objectName() != "FileManager") modal->reject();
  });
  stray.start();
  bool created = false;
  QTimer::singleShot(0, [&] {
    auto* manager = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
    if (!manager) {
      ADD_FAILURE() << "no File Management window";
      return;
    }
    created = OpenAndAct([manager] { manager->findChild<QPushButton*>("CreateButton")->click(); }, "FileCreate",
                         [&](QWidget& d) {
                           auto* name = d.findChild<QLineEdit*>("FileName");
                           name->setFocus();
                           QTest::keyClicks(name, "keys");
                           QTest::keyClick(name, Qt::Key_Return);
                           WaitMs(300);
                           EXPECT_FALSE(d.isVisible()) << "Enter in the file name was not OK";
                         });
    // An editor the new file opens in, and the manager, are closed.
    for (int i = 0; i < 5; ++i) {
      WaitMs(300);
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
      else break;
    }
  });
  w.Action("SelectAst")->trigger();
  stray.stop();
  EXPECT_TRUE(created);
}

TEST_F(KeysAsWrittenInnerStartTest, DISABLED_TheGraphicEphemerisTakesTheArrowsBeforeItsControls) {
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  EXPECT_TRUE(OpenAndAct([&w] { w.Action("DynEphemeris")->trigger(); }, "DynamicEntry",
                         [](QWidget& d) { d.findChild<QPushButton*>("OKButton")->click(); }));
  QWidget* graphic = nullptr;
  for (int i = 0; i < 100 && !graphic; ++i) {
    WaitMs(100);
    graphic = ShownWindowNamed("Graphic");
  }
  ASSERT_TRUE(graphic) << "no graphic ephemeris";
  auto* print = graphic->findChild<QPushButton*>("PrintButton");
  graphic->activateWindow();
  WaitMs(500);
  print->setFocus();
  QCursor::setPos(graphic->mapToGlobal(graphic->rect().center()));
  WaitMs(200);
  const QPoint start = QCursor::pos();
  QTest::keyClick(print, Qt::Key_Right);
  WaitMs(200);
  EXPECT_EQ(QCursor::pos() - start, QPoint(1, 0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
  WaitMs(200);
  EXPECT_EQ(QCursor::pos() - start, QPoint(1, 10));
  EXPECT_EQ(QApplication::focusWidget(), print) << "the arrow moved the focus";
  graphic->close();
}

TEST(KeysAsWrittenStartTest, EveryWindowsKeysUnderAWindowManager) {
  test::RunUnderWindowManager("1280x800", "KeysAsWrittenInnerStartTest.DISABLED_*", 2);
}

}  // namespace
}  // namespace hy
