// The details window proposes what was kept; whatever way a box is entered, what the user types
// replaces the proposal instead of being added to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "halcyra/userfiles/ui/user_details_dialog.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class UserDetailsDialogTest : public test::TempHomeTest {};

TEST_F(UserDetailsDialogTest, TypingInABoxReplacesTheProposedText) {
  SaveUserDetails({"Jane Doe", "jane@example.org", "1 Main St", "Hobart", "Tas", "7000", "Australia"});
  UserDetailsDialog d;
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));

  // The window opens in the first box: typing there replaces the kept name.
  ASSERT_TRUE(QTest::qWaitFor([&d] { return d.txtFullName->hasFocus(); }, test::kWaitBoundMs));
  QTest::qWait(0);
  QTest::keyClicks(d.txtFullName, "Ann Other");
  EXPECT_EQ(d.txtFullName->text(), "Ann Other");

  struct Box {
    const char* name;
    QWidget* widget;
    QLineEdit* edit;
  } boxes[] = {{"txtEmail", d.txtEmail, d.txtEmail},       {"txtAddr1", d.txtAddr1, d.txtAddr1},
               {"txtAddr2", d.txtAddr2, d.txtAddr2},       {"txtState", d.txtState, d.txtState},
               {"txtPCode", d.txtPCode, d.txtPCode},       {"cmbCountry", d.cmbCountry, d.cmbCountry->lineEdit()},
               {"txtFullName", d.txtFullName, d.txtFullName}};
  const std::function<void(Box&)> entries[] = {
      [](Box& b) { QTest::mouseClick(b.edit, Qt::LeftButton, {}, QPoint(4, b.edit->height() / 2)); },
      [](Box& b) { b.widget->setFocus(Qt::TabFocusReason); },
      [](Box& b) { b.widget->setFocus(Qt::OtherFocusReason); },
  };
  int round = 0;
  for (const auto& enter : entries) {
    for (Box& b : boxes) {
      d.btnCancel->setFocus();  // each box is entered from elsewhere
      const QString typed = QString("Typed %1 %2").arg(b.name).arg(round);
      b.edit->setText("Proposed");
      enter(b);
      ASSERT_TRUE(QTest::qWaitFor([&b] { return b.widget->hasFocus(); }, test::kWaitBoundMs)) << b.name;
      QTest::qWait(0);
      QTest::keyClicks(b.edit, typed);
      EXPECT_EQ(b.edit->text(), typed) << b.name << " entered by way " << round;
    }
    ++round;
  }
  d.reject();
}

}  // namespace
}  // namespace hy
