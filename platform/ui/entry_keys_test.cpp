// Enter and leaving a field in an entry window: Enter commits the field and presses no button; a
// field's check runs once per leave, also when its message box takes the focus and gives it back.
#include "platform/ui/entry_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "platform/message_backend.h"
#include "platform/ui/typed_number_box.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"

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
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ask));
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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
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
