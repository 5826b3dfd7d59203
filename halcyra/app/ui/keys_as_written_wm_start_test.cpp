// The keys of the program's fields as a user presses them, on a virtual X display under openbox
// (window_manager_test_run.h): one table of windows and keys. In each window a bad value is typed
// and the field left by Tab, Shift+Tab, a click on another field, Enter, Escape and the window's
// Cancel; the message boxes that come up are counted and closed one by one, once the window
// manager has given them the keyboard. A leave that reports the value puts the focus back in the
// field; Escape closes the window without a check; Cancel does too where the window exempts it.
// The windows whose Enter is their OK take it; the graphic ephemeris moves the pointer by the
// arrows whatever has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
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

// The windows on the screen, for a message: object name, caption, and a star on the active one.
std::string ShownWindows() {
  std::string out;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    out += " " + top->objectName().toStdString() + " \"" + top->windowTitle().toStdString() + "\"" +
           (top == QApplication::activeWindow() ? "*" : "");
  }
  return out;
}

void CloseWindow(QWidget* window) {
  if (!window || !window->isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
  else window->close();
}

// Opens a window with `open` (which may run it modally) and runs `act` on it once it is shown and
// the window manager has made it active (or five seconds after it showed); what `act` leaves open
// is closed. False when the window did not come within half a minute.
bool OpenAndAct(const std::function<void()>& open, const char* name, const std::function<void(QWidget&)>& act) {
  bool acted = false;
  QTimer poll;
  poll.setInterval(50);
  QElapsedTimer shown;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = ShownWindowNamed(name);
    if (!window) return;
    if (!shown.isValid()) shown.start();
    if (QApplication::activeWindow() != window && shown.elapsed() < 5000) return;
    poll.stop();
    // A window that Escape unloads is gone after `act`.
    QPointer<QWidget> guard(window);
    act(*window);
    acted = true;
    CloseWindow(guard);
  });
  poll.start();
  open();
  for (int i = 0; i < 300 && !acted; ++i) WaitMs(100);
  poll.stop();
  // A window unloaded in there (Escape, a close) is deleted only from this level: the next opening
  // must not find it still standing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return acted;
}

// An opening through another window: `open_parent` opens the window named `parent` (modal or not),
// `open_child` opens the modal window wanted from it; the parent is closed again once the child has
// returned.
std::function<void()> Through(std::function<void()> open_parent, const char* parent,
                              std::function<void(QWidget&)> open_child) {
  return [open_parent, parent, open_child] {
    // Stopped, never deleted, from its own tick: the child runs in that tick.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&poll, parent, open_child] {
      QWidget* window = ShownWindowNamed(parent);
      if (!window) return;
      poll.stop();
      QPointer<QWidget> guard(window);
      open_child(*window);
      CloseWindow(guard);
    });
    poll.start();
    open_parent();
    for (int i = 0; i < 300 && poll.isActive(); ++i) WaitMs(100);
    poll.stop();
  };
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

// The line edit of a field (a combo box's or spin box's own).
QLineEdit* FieldEdit(QWidget& window, const char* name) {
  auto* field = window.findChild<QWidget*>(name);
  if (!field) return nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field->findChild<QLineEdit*>();
}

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
    QPointer<QWidget> shown(&window);
    Settle(*closer_);
    const int count = static_cast<int>(closer_->titles.size() - before);
    std::string titles;
    for (std::size_t i = before; i < closer_->titles.size(); ++i) titles += " \"" + closer_->titles[i] + "\"";
    EXPECT_EQ(count, c.boxes[key]) << c.title << ", " << c.field << " \"" << c.bad << "\" then " << kKeyNames[key]
                                   << ": boxes" << titles;
    if (count > 0 && shown && window.isVisible()) {
      // The window manager gives the window the keyboard back when it will.
      for (int i = 0; i < 50 && !InField(field); ++i) WaitMs(100);
      EXPECT_TRUE(InField(field)) << c.title << " after " << kKeyNames[key] << ": the focus is on "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                  : std::string("nothing"))
                                  << ", not back in " << c.field;
    }
    if ((key == kEscape || key == kCancel) && c.boxes[key] == 0) {
      for (int i = 0; i < 30 && shown && window.isVisible(); ++i) WaitMs(100);
      EXPECT_FALSE(shown && window.isVisible()) << c.title << ": " << kKeyNames[key] << " left the window open";
    }
    return count;
  }

  // The six keys: the first four in one opening (each report puts the focus back), then Escape and
  // Cancel in an opening each; every opening starts where the window puts the focus.
  void Sweep(const FieldCase& c) {
    SCOPED_TRACE(std::string(c.title) + ", " + c.field);
    const std::vector<std::vector<Key>> openings = {{kTab, kBacktab, kClick, kEnter}, {kEscape}, {kCancel}};
    QString good;
    for (const std::vector<Key>& keys : openings) {
      const bool came = OpenAndAct(c.open, c.window, [&](QWidget& window) {
        if (c.first_focus) {
          QWidget* focus = QApplication::focusWidget();
          EXPECT_TRUE(focus && focus->objectName() == c.first_focus)
              << c.title << " opens with the focus on "
              << (focus ? focus->objectName().toStdString() : std::string("nothing")) << ", not " << c.first_focus;
        }
        if (c.prepare) c.prepare(window);
        QPointer<QWidget> shown(&window);
        // The window keeps its fields for the next opening (one that Escape unloads saves them): the
        // text of the first opening goes back before the window closes.
        QPointer<QLineEdit> edit = FieldEdit(window, c.field);
        if (good.isNull() && edit) good = edit->text();
        for (Key key : keys) {
          if (!shown || !window.isVisible()) break;
          Press(window, c, key);
        }
        if (shown && edit) edit->setText(good);
      });
      EXPECT_TRUE(came) << c.title << " did not open; on the screen:" << ShownWindows();
    }
  }

  std::unique_ptr<test::FeaturesInstalled> features_;
  std::unique_ptr<BoxCloser> closer_;
};

// One table, windows by keys: the windows with a checked field, each with a bad value left by the
// six ways. Expected boxes after Tab, Shift+Tab, a click, Enter, Escape and Cancel: one for each
// leave, none on Escape, none on a Cancel the window exempts; a Quit that the window does not
// exempt checks like any other control, and the window stays.
TEST_F(KeysAsWrittenInnerStartTest, DISABLED_EveryCheckedFieldAsWritten) {
  MainWindow& w = *window_;
  auto menu = [&w](const char* item) { return [&w, item] { w.Action(item)->trigger(); }; };
  auto press = [](const char* button) {
    return [button](QWidget& window) { window.findChild<QAbstractButton*>(button)->click(); };
  };
  auto menu_inside = [](const char* item) {
    return [item](QWidget& window) { window.findChild<QAction*>(item)->trigger(); };
  };
  constexpr std::array<int, 6> kAsWritten = {1, 1, 1, 1, 0, 0};
  constexpr std::array<int, 6> kQuitChecks = {1, 1, 1, 1, 0, 1};

  // The chart entry first, while its first opening in this run is still to come: every opening puts
  // the focus on the name.
  Sweep({"Chart entry", "ChartEntry", menu("ChartCreate"), "ChartTime", "25:70", "CancelButton", kAsWritten, {},
         "ChartName"});
  Sweep({"Chart entry", "ChartEntry", menu("ChartCreate"), "ChartDate", "45 Foo 2000", "CancelButton", kAsWritten, {},
         "ChartName"});
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // The place of its own: the coordinates can be typed.
  auto own_place = [](QWidget& window) {
    for (const char* name : {"optBaseSettings2", "optBaseSettings1", "OptionReloc"}) {
      if (auto* own = window.findChild<QRadioButton*>(name)) {
        own->click();
        return;
      }
    }
  };
  const FieldCase cases[] = {
      // Tab from the time goes to Now, which the time's check exempts.
      {"Subsidiary chart", "SubsidEntry", menu("ChartProgressed"), "ChartTime", "25:70", "CancelButton",
       {0, 1, 1, 1, 0, 0}},
      // The click goes to the place, whose list holds the place typed there.
      {"Graphic ephemeris selection", "DynamicEntry", menu("DynEphemeris"), "ChartDate", "45 Foo 2000", "CancelButton",
       kAsWritten, own_place, nullptr, "Placename"},
      {"Graphic ephemeris selection", "DynamicEntry", menu("DynEphemeris"), "Latitude", "95N", "CancelButton",
       kAsWritten, own_place},
      {"Electional search", "frmResearch", menu("mnuElectionalSearch"), "StartDate", "45 Foo 2000", "btnCancel",
       kQuitChecks},
      {"Electional search", "frmResearch", menu("mnuElectionalSearch"), "StartTime", "25:70", "btnCancel",
       kQuitChecks},
      {"Search location and settings", "frmSearchSettings",
       Through(menu("mnuElectionalSearch"), "frmResearch", press("btnSettings")), "Latitude", "95N", "btnCancel",
       kAsWritten, own_place},
      {"Ephemeris generator", "frmEphGn", menu("UtilEGen"), "StartDate", "45 Foo 2000", "btnQuit", kQuitChecks},
      {"Calendar preferences", "frmCalOptions", Through(menu("mnuCalendar"), "frmCalendar", menu_inside("mnuOptSettings")),
       "Latitude", "95N", "btnCancel", kAsWritten, own_place},
      {"Find eclipses", "EclFind", menu("DynEclipses"), "txtDate0", "45 Foo 2000", "btnQuit", kQuitChecks},
  };
  for (const FieldCase& c : cases) Sweep(c);
}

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
  test::RunUnderWindowManager("1280x800", "KeysAsWrittenInnerStartTest.DISABLED_*", 3, 1200000);
}

}  // namespace
}  // namespace hy
