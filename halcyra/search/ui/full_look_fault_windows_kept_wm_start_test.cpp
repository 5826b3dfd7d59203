// Under a real window manager, from a fresh home: the program's windows stay where the user left
// them. Animate... in the Electional Search Results window while an animation window is already
// open starts the animation anew in front, and the search windows stay above the main window. A
// message box that the window manager minimises while it blocks the program comes back at once.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "platform/ui/qt_message_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::IdOf;
using test::StackedAbove;
using test::WindowName;

// The stacking order once it has stayed the same for two seconds.
std::vector<unsigned long> SettledStackingOrder() {
  std::vector<unsigned long> last;
  QElapsedTimer held;
  test::WaitFor([&] {
    const std::vector<unsigned long> now = test::StackingOrder();
    if (now != last || !held.isValid()) {
      last = now;
      held.start();
      return false;
    }
    return held.elapsed() >= 2000;
  });
  return last;
}

std::string OrderText(const std::vector<unsigned long>& ids) {
  std::string text;
  for (unsigned long id : ids) text += (text.empty() ? "" : ", ") + WindowName(id);
  return text;
}

// Notes that the window manager minimised the watched window.
class MinimiseSeen : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized()) seen = true;
    return false;
  }
};

class FullLookFaultWindowsKeptInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void TearDown() override {
    DestroyElectionalResults();
    DestroySearchDialog();
    ResetSearchState();
    WindowManagerStartTest::TearDown();
  }
};

// Runs only on the display the outer test made.
TEST_F(FullLookFaultWindowsKeptInnerStartTest, DISABLED_AnimateFromTheResultsKeepsTheSearchWindowsAboveTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Animated", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  // Dynamic > Animate Chart...: an animation window is open.
  w.Action("Animate1")->trigger();
  QWidget* first = test::ShownWindowNamed("frmAnimate");
  ASSERT_NE(first, nullptr) << "no animation window";
  ASSERT_TRUE(test::BecomesViewable(*first));

  // Dynamic > Electional Search (Shift+F6), the Moon in Aries, 1 Jan 2010 to 1 Mar 2010, Search.
  w.Action("mnuElectionalSearch")->trigger();
  SearchDialog& d = TheSearchDialog();
  test::ChooseOwnSettingsAtLondon(d, false);
  ASSERT_TRUE(test::AddMoonInSign(d, 1));
  test::SearchPeriod(d, "1 Jan 2010", "1 Mar 2010");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  ASSERT_TRUE(test::BecomesViewable(results));
  QTreeView* list = results.List();
  ASSERT_GT(list->model()->rowCount(), 0);
  list->setCurrentIndex(list->model()->index(0, 0));
  ASSERT_TRUE(test::ActivateAsUser(results));
  ASSERT_TRUE(StackedAbove(results, w));

  results.findChild<QPushButton*>("btnAnimate")->click();
  const std::vector<unsigned long> order = SettledStackingOrder();
  QWidget* animation = test::ShownWindowNamed("frmAnimate");
  ASSERT_NE(animation, nullptr) << "no animation window after Animate...";
  ASSERT_TRUE(test::BecomesViewable(*animation));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), IdOf(*animation)) << "the animation is not in front: " << OrderText(order);
  EXPECT_TRUE(StackedAbove(results, w)) << "the results window went behind the main window: " << OrderText(order);
  if (d.isVisible()) {
    EXPECT_TRUE(StackedAbove(d, w)) << "the search dialog went behind the main window: " << OrderText(order);
  }
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultWindowsKeptInnerStartTest, DISABLED_AMinimisedBoxOverTheChartDialogComesBackInFront) {
  if (!test::ProgramFound("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  std::string title;
  bool back = false;
  QPointer<QWidget> dialog;
  // Chart > New (F2): a date that is none, OK; the box it brings is minimised with the button in
  // its title bar.
  test::WhenReady(
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->objectName() == "ChartEntry" && test::IsViewable(*modal);
      },
      [&] {
        dialog = QApplication::activeModalWidget();
        test::WhenReady(
            [] {
              auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
              return box && test::IsViewable(*box);
            },
            [&] {
              QPointer<QWidget> box = QApplication::activeModalWidget();
              title = box->windowTitle().toStdString();
              MinimiseSeen minimised;
              box->installEventFilter(&minimised);
              // The minimise button of openbox's title bar: the third from the frame's right edge.
              const QRect frame = test::FrameOnScreen(*box);
              const QPoint button(frame.right() - 47, frame.top() + 10);
              QProcess::execute("xdotool", {"mousemove", QString::number(button.x()), QString::number(button.y()),
                                            "click", "1"});
              const bool went = test::WaitFor([&] { return minimised.seen; });
              EXPECT_TRUE(went) << "the box was not minimised";
              back = went && test::WaitFor([&] {
                return box && dialog && !box->isMinimized() && !dialog->isMinimized() && test::IsViewable(*box) &&
                       test::IsViewable(*dialog) && test::ActiveWindowId() == IdOf(*box);
              });
              if (box) box->removeEventFilter(&minimised);
              if (box) QTest::keyClick(box, Qt::Key_Return);
            });
        dialog->findChild<QLineEdit*>("ChartDate")->setText("45 Xyz 1990");
        dialog->findChild<QPushButton*>("OK_Command")->click();
        if (dialog) static_cast<QDialog*>(dialog.data())->reject();
      });
  w.Action("ChartCreate")->trigger();
  EXPECT_EQ(title, "Error in Date");
  EXPECT_TRUE(back) << "the minimised box stays minimised while it blocks the program";
}

TEST(FullLookFaultWindowsKeptUnderWindowManagerTest, WindowsStayWhereTheUserLeftThem) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultWindowsKeptInnerStartTest.DISABLED_*", 2);
}

}  // namespace
}  // namespace hy
