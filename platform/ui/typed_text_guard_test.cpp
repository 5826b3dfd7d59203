// An editable list box takes what is typed: no inline completion from the texts of its list.
#include "platform/ui/typed_text_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace hy {
namespace {

// Typed into a box whose list holds 02°Ar00'00'' and Paris, France: "0" stays 0 and "Par" stays
// Par, whether the box was made editable before it was shown or after.
TEST(TypedTextGuardTest, WhatIsTypedIsNotCompletedFromTheList) {
  InstallTypedTextGuard();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* early = new QComboBox;
  early->setEditable(true);
  auto* late = new QComboBox;
  for (QComboBox* box : {early, late}) {
    box->addItems({"02°Ar00'00''", "Paris, France"});
    layout->addWidget(box);
  }
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  late->setEditable(true);
  const struct {
    const char* typed;
  } cases[] = {{"0"}, {"Par"}};
  for (QComboBox* box : {early, late}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      box->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 20000));
      box->lineEdit()->selectAll();
      QTest::keyClicks(box->lineEdit(), c.typed);
      EXPECT_EQ(box->currentText().toStdString(), c.typed);
      EXPECT_FALSE(box->lineEdit()->hasSelectedText());
      box->clearFocus();
    }
  }
}

}  // namespace
}  // namespace hy
