// Under a real window manager, from a fresh home: the program's windows stay where the user left
// them. Animate... in the Electional Search Results window while an animation window is already
// open starts the animation anew in front, and the search windows stay above the main window.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTreeView>

#include <string>
#include <vector>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"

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
  QTabBar* tabs = d.Tabs();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == "In Sign") tabs->setCurrentIndex(i);
  for (const char* combo : {"cmbItem1", "cmbItem2"}) {
    auto* box = d.findChild<QComboBox*>(combo);
    const int i = box ? box->findData(1) : -1;
    ASSERT_GE(i, 0) << combo;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  d.findChild<QPushButton*>("btnAdd")->click();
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

TEST(FullLookFaultWindowsKeptUnderWindowManagerTest, WindowsStayWhereTheUserLeftThem) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultWindowsKeptInnerStartTest.DISABLED_*", 1);
}

}  // namespace
}  // namespace hy
