// The keys of the program's fields as a user presses them, on a virtual X display under openbox
// (window_manager_test_run.h): one table of windows and keys. In each window a bad value is typed
// and the field left by Tab, Shift+Tab, a click on another field, Enter, Escape and the window's
// Cancel; the message boxes that come up are counted and closed one by one, once the window
// manager has given them the keyboard. A leave that reports the value puts the focus back in the
// field; Escape closes the window without a check; Cancel does too where the window exempts it.
// A second table holds the windows whose Enter or Escape is one of their buttons: Enter in the
// field or list they name does that button's work, Escape closes them wherever the focus is. The
// graphic ephemeris moves the pointer by the arrows whatever has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/practice/invoice_settings.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {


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
  std::vector<std::string> texts;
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
    if (clock_.elapsed() < 100 || (QApplication::activeWindow() != box && clock_.elapsed() < test::kWaitBoundMs)) return;
    titles.push_back(box->windowTitle().toStdString());
    texts.push_back(box->text().toStdString());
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
// the window manager has made it active (or, failing that, once the bound of a loaded machine has
// passed since it showed), and `ready` says so where given (a search has ended); what `act` leaves
// open is closed. False when the window did not come within that bound.
bool OpenAndAct(const std::function<void()>& open, const char* name, const std::function<void(QWidget&)>& act,
                const std::function<bool(QWidget&)>& ready = {}) {
  bool acted = false;
  QTimer poll;
  poll.setInterval(50);
  QElapsedTimer shown;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = ShownWindowNamed(name);
    if (!window || (ready && !ready(*window))) return;
    if (!shown.isValid()) shown.start();
    if (QApplication::activeWindow() != window && shown.elapsed() < test::kWaitBoundMs) return;
    poll.stop();
    // A window that Escape unloads is gone after `act`.
    QPointer<QWidget> guard(window);
    act(*window);
    acted = true;
    CloseWindow(guard);
  });
  poll.start();
  open();
  test::WaitFor([&acted] { return acted; }, 3 * test::kWaitBoundMs);
  poll.stop();
  // A window unloaded in there (Escape, a close) is deleted only from this level: the next opening
  // must not find it still standing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return acted;
}

// An opening through another window: `open_parent` opens the window named `parent` (modal or not),
// `open_child` opens the modal window wanted from it; the parent is closed again once the child has
// returned. A parent that first does work of its own (the calendar gathers its month) is used once
// `ready` says that work has ended, as a user waits for it: a command given during the work waits
// for its end, and closing the parent meanwhile drops it.
std::function<void()> Through(std::function<void()> open_parent, const char* parent,
                              std::function<void(QWidget&)> open_child,
                              std::function<bool(QWidget&)> ready = {}) {
  return [open_parent, parent, open_child, ready] {
    // Stopped, never deleted, from its own tick: the child runs in that tick.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&poll, parent, open_child, ready] {
      QWidget* window = ShownWindowNamed(parent);
      if (!window || (ready && !ready(*window))) return;
      poll.stop();
      QPointer<QWidget> guard(window);
      open_child(*window);
      CloseWindow(guard);
    });
    poll.start();
    open_parent();
    test::WaitFor([&poll] { return !poll.isActive(); }, 3 * test::kWaitBoundMs);
    poll.stop();
  };
}

// Waits until the boxes a key brought have come and gone: a box comes within the key's handling, from
// what the key left queued, or when the keyboard comes back to a window after a box. So the event
// loop is turned until everything queued by then has run with no box up and a window of the program
// other than a box holds the keyboard again, and then once more for what that queued in turn.
void Settle(const BoxCloser& boxes) {
  auto turn_with = [&boxes](const std::function<bool()>& also) {
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    test::WaitFor([&] { return turned && !boxes.BoxUp() && also(); });
  };
  auto settle = [&turn_with] {
    turn_with([] {
      QWidget* active = QApplication::activeWindow();
      return active && !qobject_cast<QMessageBox*>(active);
    });
    turn_with([] { return true; });
  };
  settle();
  // A box counts only once it has come, and "no second box" holds only over a while: the loop keeps
  // turning until a quarter of a second has passed with no box coming, settling again after any.
  for (;;) {
    const std::size_t seen = boxes.titles.size();
    QElapsedTimer quiet;
    quiet.start();
    test::WaitFor([&] { return boxes.BoxUp() || boxes.titles.size() != seen || quiet.elapsed() >= 250; });
    if (!boxes.BoxUp() && boxes.titles.size() == seen) break;
    settle();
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
  const char* cancel;       // the window's Cancel (or Quit); none where the window has no Cancel
  std::array<int, 6> boxes; // after Tab, Shift+Tab, click, Enter, Escape, Cancel
  std::function<void(QWidget&)> prepare = {};
  const char* first_focus = nullptr;  // the field that has the focus at every opening
  const char* click_on = nullptr;     // the field clicked on (another field of the window when none)
  bool focus_back = true;             // a reported value keeps the focus (else the field is emptied)
};

// A key whose action a window gives to one of its buttons: Enter as OK, Select, Open or Add in the
// field or list where the window takes it, Escape as Cancel or Quit wherever the focus is.
struct KeyCase {
  const char* title;
  const char* window;
  std::function<void()> open;
  Qt::Key key;
  bool closes;  // the action closes the window
  // Puts the window where the key acts (a row current, a name typed) and returns the control the
  // key is pressed in; the control the window gave the focus when none.
  std::function<QWidget*(QWidget&)> target = {};
  // What else the action did, seen before the window is closed: empty when right, else what is wrong.
  std::function<std::string()> done = {};
  std::function<bool(QWidget&)> ready = {};
  const char* box = nullptr;  // the one message box the action shows, where it shows one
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

class KeysAsWrittenInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void SetUp() override {
    WindowManagerStartTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
    // Real boxes from here: they take the keyboard and give it back as the window manager decides.
    SetMessageBackend(std::make_unique<QtMessageBackend>());
    closer_ = std::make_unique<BoxCloser>();
  }
  void TearDown() override {
    closer_.reset();
    WindowManagerStartTest::TearDown();
  }

  // Types the bad value into the field, presses `key` and counts the boxes.
  int Press(QWidget& window, const FieldCase& c, Key key) {
    auto* field = window.findChild<QWidget*>(c.field);
    if (!field) {
      ADD_FAILURE() << c.title << ": no field " << c.field;
      return -1;
    }
    field->setFocus(Qt::MouseFocusReason);
    test::WaitFor([field] { return InField(field); });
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
    if (count > 0 && c.focus_back && shown && window.isVisible()) {
      // The window manager gives the window the keyboard back when it will.
      test::WaitFor([&] { return InField(field); });
      EXPECT_TRUE(InField(field)) << c.title << " after " << kKeyNames[key] << ": the focus is on "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                  : std::string("nothing"))
                                  << ", not back in " << c.field;
    }
    if ((key == kEscape || key == kCancel) && c.boxes[key] == 0) {
      test::WaitFor([&] { return !shown || !window.isVisible(); });
      EXPECT_FALSE(shown && window.isVisible()) << c.title << ": " << kKeyNames[key] << " left the window open";
    }
    return count;
  }

  // The six keys: the first four in one opening (each report puts the focus back), then Escape and
  // Cancel in an opening each; every opening starts where the window puts the focus.
  void Sweep(const FieldCase& c) {
    SCOPED_TRACE(std::string(c.title) + ", " + c.field);
    std::vector<std::vector<Key>> openings = {{kTab, kBacktab, kClick, kEnter}, {kEscape}};
    if (c.cancel) openings.push_back({kCancel});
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

  // Opens the window, presses the key where the window takes it, and holds the outcome against the
  // row: the window closed or not, no message box, and what else the action did.
  void PressKey(const KeyCase& c) {
    const char* key = c.key == Qt::Key_Escape ? "Escape" : "Enter";
    SCOPED_TRACE(std::string(c.title) + ", " + key);
    const std::size_t before = closer_->titles.size();
    const bool came = OpenAndAct(
        c.open, c.window,
        [&](QWidget& window) {
          // Without a field of its own the key goes where the window puts the keyboard, once it has.
          if (!c.target) test::WaitFor([&window] { return InField(&window); });
          QWidget* target = c.target ? c.target(window) : QApplication::focusWidget();
          ASSERT_TRUE(target) << c.title << ": nowhere to press " << key;
          if (c.target) {
            target->setFocus(Qt::MouseFocusReason);
            test::WaitFor([target] { return InField(target); });
          }
          QPointer<QWidget> shown(&window);
          QTest::keyClick(target, c.key);
          Settle(*closer_);
          if (c.closes) test::WaitFor([&] { return !shown || !window.isVisible(); });
          const bool open = shown && window.isVisible();
          EXPECT_EQ(open, !c.closes) << c.title << ": " << key << (c.closes ? " left the window open" : " closed the window");
          if (c.done) {
            const std::string wrong = c.done();
            EXPECT_TRUE(wrong.empty()) << c.title << ", " << key << ": " << wrong;
          }
        },
        c.ready);
    ASSERT_TRUE(came) << c.title << " did not open; on the screen:" << ShownWindows();
    std::string titles;
    for (std::size_t i = before; i < closer_->titles.size(); ++i)
      titles += " \"" + closer_->titles[i] + "\": " + closer_->texts[i];
    const std::vector<std::string> expected = c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{};
    EXPECT_EQ(std::vector<std::string>(closer_->titles.begin() + static_cast<std::ptrdiff_t>(before), closer_->titles.end()),
              expected)
        << c.title << ": boxes" << titles;
  }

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
  auto calendar_idle = [](QWidget& window) {
    auto* calendar = qobject_cast<CalendarWindow*>(&window);
    return calendar && !calendar->Busy();
  };
  constexpr std::array<int, 6> kAsWritten = {1, 1, 1, 1, 0, 0};
  constexpr std::array<int, 6> kQuitChecks = {1, 1, 1, 1, 0, 1};
  // Escape in a changed Client Details asks before the edits are given up, as its close box does.
  constexpr std::array<int, 6> kEscapeAsks = {1, 1, 1, 1, 1, 0};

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
      {"Calendar preferences", "frmCalOptions",
       Through(menu("mnuCalendar"), "frmCalendar", menu_inside("mnuOptSettings"), calendar_idle),
       "Latitude", "95N", "btnCancel", kAsWritten, own_place},
      {"Find eclipses", "EclFind", menu("DynEclipses"), "txtDate0", "45 Foo 2000", "btnQuit", kQuitChecks},
      // A new appointment's time; its Cancel undoes the edit and is no exempt Cancel.
      {"Appointment manager", "frmAppointmentsManager", menu("mnuAppointments"), "txbAppointmentTime", "25:70",
       "btnUndo", kQuitChecks, press("btnNew"), nullptr, "txbDuration"},
      // A new client's birth date and time: an unreadable one is emptied and the focus goes on. The
      // window has no Cancel ("Undo Changes" undoes the edits and keeps the window).
      {"Client details", "frmClientDetails", Through(menu("mnuClients"), "frmClients", press("btnAddClient")),
       "txtBox15", "45 Foo 2000", nullptr, kEscapeAsks, {}, nullptr, nullptr, false},
      {"Client details", "frmClientDetails", Through(menu("mnuClients"), "frmClients", press("btnAddClient")),
       "txtBox16", "25:70", nullptr, kEscapeAsks, {}, nullptr, nullptr, false},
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
    EXPECT_TRUE(test::WaitFor([&d] { return !d.isVisible(); }));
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
                           EXPECT_TRUE(test::WaitFor([&d] { return !d.isVisible(); }))
                               << "Enter in the file name was not OK";
                         });
    // An editor the new file opens in is closed as it comes (above); then the manager is closed.
    test::WaitFor([] {
      QWidget* modal = QApplication::activeModalWidget();
      return modal && modal->objectName() == "FileManager";
    });
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  w.Action("SelectAst")->trigger();
  stray.stop();
  EXPECT_TRUE(created);
}

// The row of a list made current, for a list whose Enter opens or picks it.
std::function<QWidget*(QWidget&)> FirstRowOf(const char* list) {
  return [list](QWidget& window) -> QWidget* {
    auto* view = window.findChild<QAbstractItemView*>(list);
    if (!view || !view->model() || view->model()->rowCount() == 0) return nullptr;
    view->setCurrentIndex(view->model()->index(0, 0));
    return view;
  };
}

// The first page of the first category with pages, selected in the page browser as by a click.
void SelectAPage(QWidget& window) {
  auto* browser = dynamic_cast<PageBrowser*>(&window);
  if (!browser) return;
  for (int category = 1; category <= 20 && browser->DisplayCount() == 0; ++category)
    browser->SelectCategoryNumber(category);
  browser->SelectItem(1);
}

// One table, windows by their Enter and Escape. Enter where a window gives it to a button (in the
// field or list it names) does that button's work; Escape where a window gives it to Cancel or
// Quit closes the window, wherever the focus is. No message box comes.
TEST_F(KeysAsWrittenInnerStartTest, DISABLED_EnterAndEscapeAsTheirWindowsGiveThem) {
  MainWindow& w = *window_;
  auto menu = [&w](const char* item) { return [&w, item] { w.Action(item)->trigger(); }; };
  auto press = [](const char* button) {
    return [button](QWidget& window) { window.findChild<QAbstractButton*>(button)->click(); };
  };
  // A chart, kept in a chart file for the chart database and its search.
  std::string file;
  SetChartFileChooser([&file](QWidget*, const std::string& folder, const std::string& proposed) {
    return file = folder + proposed;
  });
  // Born half a year from any day of the run: no reminder is current, so none comes up by itself.
  const QDate today = QDate::currentDate();
  const QDate birthday(2000, today.addMonths(6).month(), 1);
  test::CastThroughChartNew(w, {"Keys", birthday.toString("d MMM yyyy"), "12:00", "0:00"});
  w.Action("ChartSave")->trigger();
  SetChartFileChooser({});
  ASSERT_FALSE(file.empty());
  // A second chart file beside it, for the merge window.
  const QString second = QString::fromStdString(file).replace(".HYcht", " copy.HYcht");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(file), second));
  // Its birthday, for the reminders' window (which does not open on an empty list).
  w.Action("mnuChartBirthday")->trigger();

  // The rows whose action casts a chart count the charts from their opening.
  int charts_before = 0;
  auto counting = [&charts_before](std::function<void()> open) {
    return [&charts_before, open] {
      charts_before = ChartList().NumListCharts();
      open();
    };
  };
  auto one_more_chart = [&charts_before]() -> std::string {
    const int now = ChartList().NumListCharts();
    if (now == charts_before + 1) return {};
    return "charts " + std::to_string(charts_before) + " before, " + std::to_string(now) + " after";
  };
  auto closed_behind = [](const char* name) {
    return [name]() -> std::string {
      if (QWidget* left = ShownWindowNamed(name)) CloseWindow(left);
      return {};
    };
  };
  auto page_chosen = []() -> std::string {
    return PageBrowserStatus().Result.empty() ? "no page was chosen" : std::string();
  };
  auto shown_then_closed = [](const char* name, const char* what) {
    return [name, what]() -> std::string {
      QWidget* shown = nullptr;
      test::WaitFor([&] { return (shown = ShownWindowNamed(name)) != nullptr; });
      if (!shown) return std::string(what) + " did not show";
      CloseWindow(shown);
      return {};
    };
  };

  // The return choice, after the prenatal search of the subsidiary chart window.
  auto prenatal = Through(menu("ChartPreNatal"), "SubsidEntry", [](QWidget& d) {
    d.findChild<QListWidget*>("MethodList")->setCurrentRow(0);
    d.findChild<QPushButton*>("OKButton")->click();
  });
  auto zones = Through(menu("ChartCreate"), "ChartEntry", press("ZoneButton"));
  // The place files' window, where the place files are used in place of the atlas.
  auto place_files = [&w, press] {
    const bool atlas = AtlasBinding().UseAtlas;
    AtlasBinding().UseAtlas = false;
    Through([&w] { w.Action("ChartCreate")->trigger(); }, "ChartEntry", press("PlaceButton"))();
    AtlasBinding().UseAtlas = atlas;
  };
  // The pages' one-line input, asking the name of a page's copy.
  auto page_name = Through(menu("ViewPage"), "PageBrowser", [](QWidget& browser) {
    SelectAPage(browser);
    for (QAction* item : browser.findChild<QMenu*>("mnuPopUp2")->actions())
      if (item->text() == "&Copy...") item->trigger();
  });
  auto typed = [](const char* text) {
    return [text](QWidget& d) -> QWidget* {
      auto* field = d.findChild<QLineEdit*>("Text1");
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, text);
      return field;
    };
  };
  // The chart search's results: the chart's name looked for in every chart file.
  auto chart_search = Through(menu("ChartOpen"), "ChartDB", [](QWidget& db) {
    SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) {
      return std::string("keys");
    });
    db.findChild<QPushButton*>("SearchButton")->click();
    SetChartDatabaseTextInput({});
  });
  // The electional search's results: the Moon entering Aries in January 2025 (the conditions stay
  // with the dialog from one opening to the next).
  auto electional = [&w] {
    w.Action("mnuElectionalSearch")->trigger();
    auto* d = dynamic_cast<SearchDialog*>(ShownWindowNamed("frmResearch"));
    if (!d) return;
    // The editor's condition goes into the list (in place of the one restored), so that the search
    // asks nothing.
    for (int i = 0; i < d->Tabs()->count(); ++i)
      if (d->Tabs()->tabText(i) == "In Sign") d->Tabs()->setCurrentIndex(i);
    for (const char* item : {"cmbItem1", "cmbItem2"}) {
      auto* box = d->findChild<QComboBox*>(item);
      box->setCurrentIndex(box->findData(1));
      emit box->activated(box->currentIndex());
    }
    if (d->Conditions()->count() == 0) {
      d->findChild<QPushButton*>("btnAdd")->click();
    } else {
      d->Conditions()->setCurrentRow(0);
      d->findChild<QPushButton*>("btnReplace")->click();
    }
    d->findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
    d->findChild<QLineEdit*>("StartTime")->setText("0:00 am");
    d->findChild<QLineEdit*>("EndDate")->setText("1 Feb 2025");
    d->findChild<QLineEdit*>("EndTime")->setText("0:00 am");
    d->findChild<QPushButton*>("btnOK")->click();
  };
  // The merge window, from File Management's Merge... on the chart file, and its second file selected.
  const std::string chart_file = file.substr(file.find_last_of('/') + 1);
  auto merge = Through(Through(menu("ChartOpen"), "ChartDB", press("FileButton")), "FileManager",
                       [chart_file](QWidget& window) {
                         auto& fm = dynamic_cast<FileManagerDialog&>(window);
                         const std::vector<std::string> names = fm.FileNames();
                         for (std::size_t i = 0; i < names.size(); ++i)
                           if (names[i] == chart_file) fm.SetSelectedIndex(static_cast<int>(i));
                         fm.findChild<QPushButton*>("EditButton")->click();
                       });
  auto copy_selected = [](QWidget& window) -> QWidget* {
    auto* files = window.findChild<QListWidget*>("Files");
    files->clearSelection();
    for (QListWidgetItem* item : files->findItems(" copy.HYcht", Qt::MatchEndsWith)) item->setSelected(true);
    return files;
  };
  auto copy_added = [] () -> std::string {
    auto* merge = dynamic_cast<ChartMergeWindow*>(ShownWindowNamed("MergeCharts"));
    if (!merge) return "no merge window";
    for (const std::string& item : merge->MergeItems())
      if (item.find(" copy.HYcht") != std::string::npos) return {};
    return "the selected file is not in the merge list";
  };
  // A search's window takes keys once the search has ended.
  auto search_ended = [](QWidget& window) {
    auto* quit = window.findChild<QPushButton*>("btnCancel");
    return quit && quit->text() == "&Quit";
  };

  const KeyCase cases[] = {
      // Enter as the window's OK, Select, Open or Add.
      // The chart is cast once the choice has closed, and says so.
      {"Return choice", "ReturnSelect", prenatal, Qt::Key_Return, true, FirstRowOf("ReturnList"), {}, {},
       "Prenatal Chart Found"},
      {"Time zone selection", "TimeZones", zones, Qt::Key_Return, true, FirstRowOf("TimeZoneList")},
      // The place taken has a zone-history table: its zone is the one in force, with nothing to ask.
      {"Place files", "PlaceDB", place_files, Qt::Key_Return, true, FirstRowOf("Places")},
      {"File management", "FileManager", menu("SelectAst"), Qt::Key_Return, true, FirstRowOf("Files")},
      {"Page browser", "PageBrowser", menu("ViewPage"), Qt::Key_Return, true,
       [](QWidget& browser) {
         SelectAPage(browser);
         return QApplication::focusWidget();
       },
       page_chosen},
      {"Pages' one-line input", "UserInputSimple", page_name, Qt::Key_Return, true, typed("Keys page")},
      {"Chart database", "ChartDB", counting(menu("ChartOpen")), Qt::Key_Return, true, FirstRowOf("lstPrimary"),
       one_more_chart},
      {"Chart search results", "ChartSearch", chart_search, Qt::Key_Return, true, FirstRowOf("ListView1"),
       shown_then_closed("ChartDB", "the chart's file"), search_ended},
      {"Electional search results", "ElectionalSearch", counting(electional), Qt::Key_Return, true,
       FirstRowOf("ListView1"), one_more_chart, search_ended},
      // Enter in the merge window's file list is its Add, and the window stays.
      {"Chart merge", "MergeCharts", merge, Qt::Key_Return, false, copy_selected, copy_added},
      // Escape as the window's Cancel or Quit.
      {"Time zone selection", "TimeZones", zones, Qt::Key_Escape, true},
      {"Place files", "PlaceDB", place_files, Qt::Key_Escape, true},
      {"File management", "FileManager", menu("SelectAst"), Qt::Key_Escape, true},
      {"Page browser", "PageBrowser", menu("ViewPage"), Qt::Key_Escape, true},
      {"Pages' one-line input", "UserInputSimple", page_name, Qt::Key_Escape, true, typed("Not kept")},
      {"Chart database", "ChartDB", menu("ChartOpen"), Qt::Key_Escape, true},
      {"Chart search results", "ChartSearch", chart_search, Qt::Key_Escape, true, {}, {}, search_ended},
      // Pressed in its list: the search dialog may still hold the keyboard when the results come.
      {"Electional search results", "ElectionalSearch", electional, Qt::Key_Escape, true, FirstRowOf("ListView1"),
       closed_behind("frmResearch"), search_ended},
      {"Chart view", "ChartView", menu("ViewChart"), Qt::Key_Escape, true},
      {"Report window", "ReportView", menu("ReportCurrent"), Qt::Key_Escape, true},
      {"Calendar", "frmCalendar", menu("mnuCalendar"), Qt::Key_Escape, true},
      {"Preferences", "frmPrefs", menu("mnuPrefs"), Qt::Key_Escape, true},
      {"Birthday reminders", "frmBirthday", menu("UtilBirthdays"), Qt::Key_Escape, true},
      {"Toolbar editor", "frmTBEdit", menu("mnuToolbar"), Qt::Key_Escape, true},
      {"Font selection", "FontSelect", menu("Fonts"), Qt::Key_Escape, true},
      // A rate typed and then Escape: the window closes as Cancel closes it, nothing saved.
      {"Receipt settings", "frmInvoicePrefs", menu("mnuInvoice"), Qt::Key_Escape, true,
       [](QWidget& d) -> QWidget* {
         auto* rate = d.findChild<QLineEdit*>("txtRate");
         rate->setFocus();
         rate->selectAll();
         QTest::keyClicks(rate, "123");
         return rate;
       },
       [] { return InvoiceSettings().HourlyRate == 123.0 ? std::string("the typed rate was saved") : std::string(); }},
  };
  for (const KeyCase& c : cases) PressKey(c);
}

TEST_F(KeysAsWrittenInnerStartTest, DISABLED_TheGraphicEphemerisTakesTheArrowsBeforeItsControls) {
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  EXPECT_TRUE(OpenAndAct([&w] { w.Action("DynEphemeris")->trigger(); }, "DynamicEntry",
                         [](QWidget& d) { d.findChild<QPushButton*>("OKButton")->click(); }));
  QWidget* graphic = nullptr;
  test::WaitFor([&] { return (graphic = ShownWindowNamed("Graphic")) != nullptr; });
  ASSERT_TRUE(graphic) << "no graphic ephemeris";
  auto* print = graphic->findChild<QPushButton*>("PrintButton");
  test::ActivateAsUser(*graphic);
  ASSERT_TRUE(test::WaitFor([graphic] { return QApplication::activeWindow() == graphic; }))
      << "the graphic ephemeris did not get the keyboard";
  print->setFocus();
  const QPoint centre = graphic->mapToGlobal(graphic->rect().center());
  QCursor::setPos(centre);
  // The pointer is where it was put once the X server says so.
  test::WaitFor([centre] { return QCursor::pos() == centre; });
  const QPoint start = QCursor::pos();
  QTest::keyClick(print, Qt::Key_Right);
  EXPECT_TRUE(test::WaitFor([start] { return QCursor::pos() - start == QPoint(1, 0); }))
      << "Right moved the pointer by " << (QCursor::pos() - start).x() << ", " << (QCursor::pos() - start).y();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(test::WaitFor([start] { return QCursor::pos() - start == QPoint(1, 10); }))
      << "Shift+Down moved the pointer to " << (QCursor::pos() - start).x() << ", " << (QCursor::pos() - start).y();
  EXPECT_EQ(QApplication::focusWidget(), print) << "the arrow moved the focus";
  graphic->close();
}

TEST(KeysAsWrittenStartTest, EveryWindowsKeysUnderAWindowManager) {
  test::RunUnderWindowManager("1280x800", "KeysAsWrittenInnerStartTest.DISABLED_*", 4, 1800000);
}

}  // namespace
}  // namespace hy
