// The Electional Search Results window from a fresh start, as a user meets it: Dynamic >
// Electional Search at London (own settings, fixed zone GMT), the Moon in Taurus searched. Dial
// draws the previewed row as a dial; the results stand in front when the search ends, also after
// Search was pressed again while it ran; Animate starts at the row's own instant.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTreeView>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultElectionalResultsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetSearchYield([] { QCoreApplication::processEvents(); });
    DestroyElectionalResults();
    DestroyChartPreview();
    DestroyAnimationWindow();
    ClearAnimCharts();
    DestroySearchDialog();
    ResetSearchState();
    ChartViewWheelType() = 0;
    test::ProgramRunTest::TearDown();
  }

  // The program started, Dynamic > Electional Search with own settings at London (fixed zone
  // GMT), and the Moon in Taurus added.
  SearchDialog& OpenWithMoonInTaurus() {
    EXPECT_TRUE(StartInstalled());
    window_->Action("mnuElectionalSearch")->trigger();
    SearchDialog& d = TheSearchDialog();
    test::ChooseOwnSettingsAtLondon(d, false);
    EXPECT_TRUE(test::AddMoonInSign(d, 2));
    return d;
  }
};

// Preview ticked, a row clicked, Dial ticked: the row's chart is drawn as a dial in the dial design
// of one chart, and as a wheel again once Dial is cleared. The program's choice of wheels comes
// back when the window closes.
TEST_F(FullLookFaultElectionalResultsStartTest, DialDrawsTheRowAsADialWhileTheWindowIsOpen) {
  SearchDialog& d = OpenWithMoonInTaurus();
  test::SearchPeriod(d, "1 Jan 2000", "1 Feb 2000");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  QTreeView* list = results.List();
  ASSERT_GE(list->model()->rowCount(), 2);
  auto* preview = results.findChild<QCheckBox*>("chkPreview");
  auto* dial = results.findChild<QCheckBox*>("chkDial");
  ASSERT_TRUE(preview && dial);
  EXPECT_FALSE(dial->isChecked());
  preview->click();
  list->setCurrentIndex(list->model()->index(1, 0));
  emit list->clicked(list->currentIndex());
  ASSERT_TRUE(ChartPreviewLoaded());
  EXPECT_FALSE(ChartPreview().DialShown());

  dial->click();
  EXPECT_TRUE(ChartPreview().DialShown()) << "design " << ChartPreview().PreviewDesign;
  EXPECT_EQ(ChartPreview().PreviewDesign, "dial90b");
  list->setCurrentIndex(list->model()->index(0, 0));
  emit list->clicked(list->currentIndex());
  EXPECT_TRUE(ChartPreview().DialShown()) << "another row";

  dial->click();
  EXPECT_FALSE(ChartPreview().DialShown());
  dial->click();
  EXPECT_EQ(ChartViewWheelType(), 1);
  results.CancelButton()->click();
  EXPECT_EQ(ChartViewWheelType(), 0) << "the wheels the program showed before";
}

// Search pressed again in the dialog while the search runs (the dialog comes up over the results):
// when the search has ended the results window is the one in front.
TEST_F(FullLookFaultElectionalResultsStartTest, TheResultsAreInFrontWhenTheSearchEnds) {
  SearchDialog& d = OpenWithMoonInTaurus();
  bool pressed = false;
  SetSearchYield([&] {
    QCoreApplication::processEvents();
    if (pressed || !ElectionalResultsLoaded() || !ElectionalResults().isVisible()) return;
    pressed = true;
    d.raise();
    d.activateWindow();
    QCoreApplication::processEvents();
    d.findChild<QPushButton*>("btnOK")->click();
  });
  test::SearchPeriod(d, "1 Jan 2000", "1 Jan 2002");
  SetSearchYield([] { QCoreApplication::processEvents(); });
  ASSERT_TRUE(pressed);
  ASSERT_TRUE(ElectionalResultsLoaded());
  EXPECT_EQ(ElectionalResults().CancelButton()->text().toStdString(), "&Quit");
  EXPECT_TRUE(test::WaitFor([] { return QApplication::activeWindow() == &ElectionalResults(); }))
      << "in front: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "");
}

// The row "Enters 24 Jul 2000 7:43:39 am GMT +0:00" (a fixed zone), Animate... with the animation's
// Auto DST ticked: the animation starts at that instant, shown in the summer time then in force
// (8:43:39 am BST), not an hour earlier at 7:43:39 am BST.
TEST_F(FullLookFaultElectionalResultsStartTest, AnimateStartsAtTheRowsInstant) {
  SearchDialog& d = OpenWithMoonInTaurus();
  test::SearchPeriod(d, "1 Jul 2000", "1 Aug 2000");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  QTreeView* list = results.List();
  ASSERT_GE(list->model()->rowCount(), 1);
  ASSERT_EQ(list->model()->index(0, 2).data().toString().toStdString(), "7:43:39 am");
  ASSERT_EQ(list->model()->index(0, 3).data().toString().toStdString(), "GMT +0:00");
  list->setCurrentIndex(list->model()->index(0, 0));
  results.findChild<QPushButton*>("btnAnimate")->click();
  ASSERT_TRUE(AnimationWindowExists());
  AnimationWindow& animation = AnimationWindowInstance();
  ASSERT_TRUE(animation.findChild<QCheckBox*>("chkAutoDST")->isChecked());
  const DateTimeRecord universal = StepMoment(animation.Moment(), kStepHours, animation.Zone());
  EXPECT_EQ(universal, (DateTimeRecord{2000, 7, 24, 7, 43, 39}))
      << static_cast<int>(animation.Moment().Hour) << ":" << static_cast<int>(animation.Moment().Minute) << " zone "
      << animation.Zone();
  EXPECT_FLOAT_EQ(animation.Zone(), -1.0f) << "British summer time";
}

}  // namespace
}  // namespace hy
