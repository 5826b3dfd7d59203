// A modal window comes up mapped and in front every time, as a real window manager shows it: the
// program runs on a virtual X display (Xvfb) under openbox, and the X server's own record of the
// window (xwininfo's map state) and the window manager's active window are read while it is open.
// The return choice window ("Prenatal Selection") is opened and cancelled thirty times: it shows
// the search's progress just before it is shown again as the modal choice. Skipped where Xvfb,
// openbox or the X utilities are missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

namespace hy {
namespace {

class ModalWindowsMappedInnerStartTest : public test::WindowManagerStartTest {};

TEST_F(ModalWindowsMappedInnerStartTest, DISABLED_TheReturnChoiceWindowComesUpEveryTime) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Modal", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  w.Action("ChartPreNatal")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  methods->setCurrentRow(0);
  ASSERT_EQ(methods->currentItem()->text().toStdString(), "Bailey Conception");
  auto* ok = dialog.findChild<QPushButton*>("OKButton");
  ASSERT_TRUE(ok);

  for (int round = 1; round <= 30; ++round) {
    std::string title;
    bool viewable = false, active = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* choice = QApplication::activeModalWidget();
      if (!choice || choice->objectName() != "ReturnSelect") return;
      poll.stop();
      title = choice->windowTitle().toStdString();
      viewable = test::BecomesViewable(*choice);
      active = test::WaitFor([choice] { return test::ActiveWindowId() == static_cast<unsigned long>(choice->winId()); });
      // Cancelled as a user does: by its button, or by Escape in the list.
      if (round % 2) {
        choice->findChild<QPushButton*>("CancelButton")->click();
      } else {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(choice->findChild<QListWidget*>("ReturnList"), &escape);
      }
    });
    poll.start(50);
    ok->click();
    poll.stop();
    ASSERT_EQ(title, "Prenatal Selection") << "round " << round << ": no choice window came";
    EXPECT_TRUE(viewable) << "round " << round << ": the choice window's modal loop ran with the window unmapped";
    EXPECT_TRUE(active) << "round " << round << ": the choice window is not the active window";
    ASSERT_TRUE(dialog.isVisible()) << "round " << round << ": a cancelled choice keeps the dialog open";
  }
  dialog.hide();
}

TEST(ModalWindowsMappedStartTest, TheReturnChoiceWindowIsMappedThirtyTimesUnderOpenbox) {
  test::RunUnderWindowManager("1280x800", "ModalWindowsMappedInnerStartTest.DISABLED_TheReturnChoiceWindowComesUpEveryTime",
                              1);
}

}  // namespace
}  // namespace hy
