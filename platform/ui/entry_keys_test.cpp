// Enter and leaving a field in an entry window: Enter commits the field and presses no button; a
// field's check runs once per leave, also when its message box takes the focus and gives it back.
#include "platform/ui/entry_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_backend.h"
#include "platform/ui/typed_number_box.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// A dialog with two fields, a plain button and a default OK, shown and active.
struct EntryWindow {
  QDialog dialog;
  QLineEdit* first = new QLineEdit(&dialog);
  QComboBox* second = new QComboBox(&dialog);
  QPushButton* now = new QPushButton("&Now", &dialog);
  QPushButton* ok = new QPushButton("&OK", &dialog);
  EntryWindow() {
    second->setEditable(true);
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(now),
                       static_cast<QWidget*>(ok)})
      layout->addWidget(w);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(now, &QPushButton::clicked, first, [this] { first->setText("present"); });
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
  }
};

class EntryKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEnterKeyGuard();
    auto backend = std::make_unique<test::ModalBoxBackend>();
    boxes_ = backend.get();
    kept_ = SetMessageBackend(std::move(backend));
  }
  void TearDown() override { SetMessageBackend(std::move(kept_)); }
  test::ModalBoxBackend* boxes_ = nullptr;
  std::unique_ptr<MessageBackend> kept_;
};

TEST_F(EntryKeysTest, EnterInAFieldCommitsItAndPressesNoButton) {
  EntryWindow w;
  QSignalSpy committed(w.first, &QLineEdit::editingFinished);
  w.first->setFocus();
  QTest::keyClicks(w.first, "typed");
  QTest::keyClick(w.first, Qt::Key_Return);
  EXPECT_EQ(committed.count(), 1);
  EXPECT_TRUE(w.dialog.isVisible());
  EXPECT_EQ(w.first->text(), "typed");

  // An editable combo box, whose Enter Qt also hands to the default button.
  w.second->setFocus();
  QTest::keyClicks(w.second, "place");
  QTest::keyClick(w.second, Qt::Key_Enter);
  EXPECT_TRUE(w.dialog.isVisible());
  EXPECT_EQ(w.second->currentText(), "place");

  // The first auto-default button (Now) is not pressed either.
  w.ok->setDefault(false);
  w.first->setFocus();
  QTest::keyClick(w.first, Qt::Key_Return);
  EXPECT_EQ(w.first->text(), "typed");

  // On a button Enter still presses it.
  w.ok->setFocus();
  QTest::keyClick(w.ok, Qt::Key_Return);
  EXPECT_EQ(w.dialog.result(), QDialog::Accepted);
}

TEST_F(EntryKeysTest, AWindowWhoseEnterIsItsOkSaysSo) {
  EntryWindow w;
  LetEnterPressDefault(&w.dialog);
  w.first->setFocus();
  QTest::keyClick(w.first, Qt::Key_Return);
  EXPECT_EQ(w.dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(w.dialog.isVisible());

  // Qt's own dialogs keep their Enter: a typed value is their OK.
  QInputDialog ask;
  ask.show();
  ask.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ask, test::kWaitBoundMs));
  auto* edit = ask.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(ask.result(), QDialog::Accepted);
}

// Two fields with a check each: a bad value shows one message and takes the focus back.
struct CheckedWindow : EntryWindow {
  int first_checks = 0, second_checks = 0;
  CheckedWindow() {
    auto check = [](QWidget* field, int& count) {
      return [field, &count](QWidget*) {
        ++count;
        auto* edit = qobject_cast<QLineEdit*>(field);
        const QString text = edit ? edit->text() : qobject_cast<QComboBox*>(field)->currentText();
        if (text.startsWith("bad")) {
          MessageRequest request;
          request.prompt = "Error in " + field->objectName().toStdString();
          request.title = "Error";
          CurrentMessageBackend().Show(request);
          QTimer::singleShot(0, field, [field] { field->setFocus(); });
        }
      };
    };
    first->setObjectName("First");
    second->setObjectName("Second");
    FieldLeave::Watch(first, check(first, first_checks));
    FieldLeave::Watch(second, check(second, second_checks));
    FieldLeave::SkipCheckTowards(now);
  }
};

TEST_F(EntryKeysTest, ABadValueLeftShowsItsMessageOnce) {
  CheckedWindow w;
  struct Case {
    const char* what;
    std::function<void(CheckedWindow&)> leave;
    int first, second;
  };
  const Case cases[] = {
      {"Enter", [](CheckedWindow& c) { QTest::keyClick(c.first, Qt::Key_Return); }, 1, 0},
      {"Tab to the other field", [](CheckedWindow& c) { QTest::keyClick(c.first, Qt::Key_Tab); }, 1, 0},
      // Both fields bad: the way back to the first does not check the second.
      {"both bad", [](CheckedWindow& c) {
         c.second->setEditText("bad too");
         QTest::keyClick(c.first, Qt::Key_Tab);
       }, 1, 0},
      {"to the skipping button", [](CheckedWindow& c) { c.now->setFocus(Qt::TabFocusReason); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.first_checks = w.second_checks = 0;
    boxes_->shown.clear();
    w.second->setEditText("good");
    w.first->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    w.first->setText("bad value");
    c.leave(w);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(w.first_checks, c.first);
    EXPECT_EQ(w.second_checks, c.second);
    EXPECT_EQ(boxes_->shown.size(), static_cast<std::size_t>(c.first + c.second));
    EXPECT_TRUE(w.dialog.isVisible());
    if (c.first > 0) EXPECT_EQ(QApplication::focusWidget(), w.first);
  }
}

// A window whose field has the one check routine, with Cancel and Place exempt as its window says.
struct CheckRoutineWindow {
  QDialog dialog;
  QLineEdit* field = new QLineEdit(&dialog);
  QLineEdit* other = new QLineEdit(&dialog);
  QPushButton* place = new QPushButton("P&lace...", &dialog);
  QPushButton* now = new QPushButton("No&w", &dialog);
  QPushButton* cancel = new QPushButton("&Cancel", &dialog);
  int checks = 0, place_clicks = 0, now_clicks = 0;
  CheckRoutineWindow() {
    field->setObjectName("Latitude");
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{other, field, now, place, cancel}) layout->addWidget(w);
    QWidget::setTabOrder(other, field);
    QWidget::setTabOrder(field, now);
    QWidget::setTabOrder(now, place);
    QWidget::setTabOrder(place, cancel);
    TagControl(place, "Place");
    TagControl(cancel, "Cancel");
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(place, &QPushButton::clicked, [this] { ++place_clicks; });
    QObject::connect(now, &QPushButton::clicked, [this] { ++now_clicks; });
    FieldLeave::Check(field, {"Cancel", "Place"}, [this] {
      ++checks;
      if (!field->text().startsWith("bad")) return true;
      MessageRequest request;
      request.prompt = "Latitude must be between 90S and 90N";
      request.title = "Error in Latitude";
      CurrentMessageBackend().Show(request);
      return false;
    });
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
  }
};

void Turn() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Every leave of a bad value is reported, one box each, with the focus back in the field and the
// text selected; none towards the exempt controls, none on Escape; a click that left the field on a
// failed check does not press the button.
TEST_F(EntryKeysTest, TheCheckRoutineReportsEveryLeaveButTowardsTheExemptControls) {
  struct Case {
    const char* key;
    std::function<void(CheckRoutineWindow&)> press;
    int boxes;
    bool open_after;
  };
  const Case cases[] = {
      {"Tab", [](CheckRoutineWindow& w) { QTest::keyClick(w.field, Qt::Key_Tab); }, 1, true},
      {"Shift+Tab", [](CheckRoutineWindow& w) { QTest::keyClick(w.field, Qt::Key_Backtab, Qt::ShiftModifier); }, 1,
       true},
      {"click on a field", [](CheckRoutineWindow& w) { QTest::mouseClick(w.other, Qt::LeftButton); }, 1, true},
      {"click on Now", [](CheckRoutineWindow& w) { QTest::mouseClick(w.now, Qt::LeftButton); }, 1, true},
      {"Enter", [](CheckRoutineWindow& w) { QTest::keyClick(w.field, Qt::Key_Return); }, 1, true},
      {"click on Place", [](CheckRoutineWindow& w) { QTest::mouseClick(w.place, Qt::LeftButton); }, 0, true},
      {"Escape", [](CheckRoutineWindow& w) { QTest::keyClick(w.field, Qt::Key_Escape); }, 0, false},
      {"click on Cancel", [](CheckRoutineWindow& w) { QTest::mouseClick(w.cancel, Qt::LeftButton); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CheckRoutineWindow w;
    boxes_->shown.clear();
    w.field->setFocus(Qt::MouseFocusReason);
    Turn();
    // The same bad text left twice: reported twice, not once and then silently.
    for (int leave = 1; leave <= (c.open_after ? 2 : 1); ++leave) {
      w.field->setFocus(Qt::MouseFocusReason);
      Turn();
      w.field->selectAll();
      QTest::keyClicks(w.field, "bad");
      c.press(w);
      Turn();
      EXPECT_EQ(boxes_->shown.size(), static_cast<std::size_t>(c.boxes * leave));
      EXPECT_EQ(w.dialog.isVisible(), c.open_after);
      if (c.boxes > 0) {
        EXPECT_EQ(QApplication::focusWidget(), w.field);
        EXPECT_EQ(w.field->selectedText(), "bad");
      }
    }
    EXPECT_EQ(w.now_clicks, 0) << "the click that left a bad field pressed Now";
    if (c.boxes == 0 && c.open_after) EXPECT_EQ(w.place_clicks, 2);
  }
  // A good value is checked at each leave and the focus goes on.
  CheckRoutineWindow w;
  w.field->setFocus(Qt::MouseFocusReason);
  Turn();
  w.field->setText("35S55");
  QTest::keyClick(w.field, Qt::Key_Tab);
  Turn();
  EXPECT_EQ(w.checks, 1);
  EXPECT_EQ(QApplication::focusWidget(), w.now);
}

// The field the focus only passes through on its way back to a field whose check failed is not
// entered: its own entry step (a look-up that reads the bad field again) does not run.
TEST_F(EntryKeysTest, TheFocusPassingBackThroughAFieldDoesNotEnterIt) {
  CheckRoutineWindow w;
  int entered = 0;
  struct EntryWatch : QObject {
    int* count;
    explicit EntryWatch(int* c) : count(c) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::FocusIn && !FieldLeave::FocusPassingThrough(static_cast<QWidget*>(watched)))
        ++*count;
      return false;
    }
  } watch(&entered);
  w.now->installEventFilter(&watch);
  w.field->setFocus(Qt::MouseFocusReason);
  Turn();
  w.field->setText("bad");
  QTest::keyClick(w.field, Qt::Key_Tab);
  Turn();
  EXPECT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(QApplication::focusWidget(), w.field);
  EXPECT_EQ(entered, 0);
  // Once back in the field, the next leave is the user's own.
  w.field->setText("35S55");
  QTest::keyClick(w.field, Qt::Key_Tab);
  Turn();
  EXPECT_EQ(QApplication::focusWidget(), w.now);
  EXPECT_EQ(entered, 1);
}

// The arrows reach the window's own key handler whichever control has the focus.
TEST_F(EntryKeysTest, AWindowThatSeesTheKeysFirstGetsTheArrowsFromItsButtons) {
  struct Window : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
  } window;
  auto* first = new QPushButton("&Print...", &window);
  auto* second = new QPushButton("&Quit", &window);
  auto* layout = new QHBoxLayout(&window);
  layout->addWidget(first);
  layout->addWidget(second);
  SeeKeysFirst(&window, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down});
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs));
  first->setFocus();
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) QTest::keyClick(first, key);
  EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}));
  EXPECT_EQ(QApplication::focusWidget(), first);
  // Other keys stay the controls'.
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST(TypedNumberBoxTest, ReadsWhatWasTypedByTheWindowsRule) {
  EXPECT_DOUBLE_EQ(TypedLeadingNumber("  13.5 series"), 13.5);
  EXPECT_DOUBLE_EQ(TypedLeadingNumber("-12abc"), -12);
  EXPECT_DOUBLE_EQ(TypedLeadingNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(TypedLeadingNumber("1e3"), 1000);
  EXPECT_DOUBLE_EQ(TypedLeadingNumber("1e"), 1);
  EXPECT_DOUBLE_EQ(RoundHalfEven(12.5), 12);
  EXPECT_DOUBLE_EQ(RoundHalfEven(13.5), 14);

  InstallEnterKeyGuard();
  QDialog dialog;
  auto* box = new TypedNumberBox([](const std::string& typed) {
    const double n = RoundHalfEven(TypedLeadingNumber(typed));
    return n < -32768 || n > 32767 ? 0 : static_cast<int>(n);
  }, &dialog);
  box->setRange(0, 300);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(ok);
  box->setValue(100);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"13.5", 14}, {"99999", 0}, {"abc", 0}, {"250", 250}, {"400", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    box->setValue(100);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), c.value);
    EXPECT_EQ(box->text(), QString::number(c.value));
    EXPECT_TRUE(dialog.isVisible());
  }
  // Read while still being typed (a button pressed by its key leaves the focus in the box).
  box->selectAll();
  QTest::keyClicks(box, "7.5");
  EXPECT_EQ(box->TypedValue(), 8);
}

}  // namespace
}  // namespace hy
