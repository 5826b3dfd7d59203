// From a fresh start, Help > Get Technical Support by Email..., No: a detail refused by Proceed
// gets the focus back with its whole text selected, so that what the user types then replaces it,
// even when the refused text is only blanks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/userfiles/ui/user_details_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBUserDetailsStartTest : public test::ProgramRunTest {};

TEST_F(FullLookBUserDetailsStartTest, TypingInARefusedDetailReplacesItsText) {
  ASSERT_TRUE(StartInstalled());
  boxes_->answers.push_back({kIdNo, false});  // no update check: on to the details
  bool looked = false;
  test::WhenModal("WebReg", [&](QWidget& widget) {
    auto& d = static_cast<UserDetailsDialog&>(widget);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));
    d.txtFullName->setText("Jo");
    d.txtEmail->setText("a@b.c");
    d.txtAddr1->setText("x");
    d.txtAddr2->setText("  ");
    d.cmbCountry->setCurrentText("UK");
    const struct {
      QLineEdit* refused;
      const char* typed;
    } rounds[] = {{d.txtFullName, "Jo Doe"}, {d.txtAddr2, "y"}};
    for (const auto& round : rounds) {
      const std::size_t before = boxes_->shown.size();
      QTest::mouseClick(d.btnProceed, Qt::LeftButton);
      ASSERT_EQ(boxes_->shown.size(), before + 1) << round.typed;
      EXPECT_EQ(boxes_->shown.back().prompt, "You must complete these details before you can proceed.");
      ASSERT_TRUE(QTest::qWaitFor([&] { return round.refused->hasFocus(); }, test::kWaitBoundMs)) << round.typed;
      QTest::qWait(0);
      QTest::keyClicks(round.refused, round.typed);
      EXPECT_EQ(round.refused->text().toStdString(), round.typed);
    }
    // Cancel: no mail is started from a test.
    d.btnCancel->click();
    looked = true;
  });
  window_->Action("HelpSupport")->trigger();
  EXPECT_TRUE(looked);
  EXPECT_FALSE(UserDetailsConfirmed());
}

}  // namespace
}  // namespace hy
