// The folder creation's wait window comes up only when the work lasts or ends, and gives way to a
// question asked before it came up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "halcyra/userfiles/ui/wait_window.h"

namespace hy {
namespace {

class WaitWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseWaitWindow(); }
  static void Steps(UserFilesWaitWindow& wait, int n) {
    for (int i = 0; i < n; ++i) {
      wait.SetFileCaption("file.dat");
      wait.StepProgress();
    }
  }
};

TEST_F(WaitWindowTest, QuickWorkShowsTheWindowAtItsEndAndLongWorkWhileItRuns) {
  // Quick work: fourteen folders' steps fill the bar without bringing the window up; the step
  // after them, which ends the work, shows the full bar.
  auto quick = MakeUserFilesWaitWindow();
  quick->InitForFolderCreation("Charts");
  Steps(*quick, 14);
  ASSERT_NE(ShownUserFilesWaitWidget(), nullptr);
  EXPECT_FALSE(ShownUserFilesWaitWidget()->isVisible());
  quick->StepProgress();
  EXPECT_TRUE(quick->IsShowing());
  auto* bar = ShownUserFilesWaitWidget()->findChild<QProgressBar*>("pbWait");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), bar->maximum());
  quick->HideProgress();
  quick->Close();
  EXPECT_EQ(ShownUserFilesWaitWidget(), nullptr);

  // Work that lasts: the window comes up with the first caption or step after the moment.
  auto slow = MakeUserFilesWaitWindow();
  slow->InitForFolderCreation("Charts");
  Steps(*slow, 1);
  EXPECT_FALSE(slow->IsShowing());
  QTest::qWait(250);
  slow->SetFileCaption("slow.dat");
  EXPECT_TRUE(slow->IsShowing());
  Steps(*slow, 3);
  EXPECT_TRUE(slow->IsShowing());
  slow->Close();
}

TEST_F(WaitWindowTest, AQuestionBeforeTheWindowCameUpKeepsItAway) {
  auto wait = MakeUserFilesWaitWindow();
  wait->InitForFolderCreation("Charts");
  QDialog question;
  question.setModal(true);
  question.show();
  QTest::qWait(250);
  Steps(*wait, 15);  // the work ends with the question still up
  EXPECT_FALSE(wait->IsShowing());
  question.hide();
  wait->HideProgress();
  wait->Close();
}

}  // namespace
}  // namespace hy
