// The search dialog's condition editor as a user meets it at a fresh start: the aspect and phase
// conditions never offer a point with itself in one chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTabBar>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/search_dialog.h"

namespace hy {
namespace {

class SecondLookSearchEditorStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroySearchDialog();
    ResetSearchState();
    test::ProgramRunTest::TearDown();
  }
};

// Dynamic > Electional Search, then the "In Aspect" and "In Phase" tabs: both lists start at the
// first point, and the first row moves on so that the two rows name different points.
TEST_F(SecondLookSearchEditorStartTest, AspectAndPhaseTabsStartWithTwoDifferentPoints) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  for (const char* menu : {"mnuElectionalSearch", "mnuChartSearch"}) {
    window_->Action(menu)->trigger();
    ASSERT_TRUE(SearchDialogLoaded());
    SearchDialog& d = TheSearchDialog();
    for (const char* caption : {"In Aspect", "In Phase"}) {
      QTabBar* tabs = d.Tabs();
      for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
      }
      auto* row1 = d.findChild<QComboBox*>("cmbItem1");
      auto* row3 = d.findChild<QComboBox*>("cmbItem3");
      ASSERT_TRUE(row1 && row3);
      EXPECT_NE(row1->currentData().toInt(), row3->currentData().toInt()) << menu << " " << caption;
      EXPECT_EQ(row1->currentIndex(), (row3->currentIndex() + 1) % row3->count()) << menu << " " << caption;
    }
    DestroySearchDialog();
  }
}

}  // namespace
}  // namespace hy
