// The chart preview's "Always on top" from a fresh start, as a user meets it: ticked in the preview
// of a moment the electional search found, the preview and the results closed, then the preview of
// a chart in the Chart Database comes with the box ticked and stands on top. The preview is a
// window of its own throughout (not inside the list it shows charts for), so it keeps its flags and
// outlives the results.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <string>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"

namespace hy {
namespace {

class FullLookFaultPreviewStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetChartFileChooser({});
    DestroyChartPreview();
    DestroyElectionalResults();
    DestroySearchDialog();
    ResetSearchState();
    test::ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookFaultPreviewStartTest, AlwaysOnTopHoldsWhenThePreviewComesForTheChartDatabase) {
  ASSERT_TRUE(StartInstalled());
  // Dynamic > Electional Search at London: the Moon in Aries, between 5 and 6 January 2025.
  window_->Action("mnuElectionalSearch")->trigger();
  SearchDialog& d = TheSearchDialog();
  test::ChooseOwnSettingsAtLondon(d, false);
  ASSERT_TRUE(test::AddMoonInSign(d, 1));
  test::SearchPeriod(d, "5 Jan 2025", "6 Jan 2025");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  QTreeView* list = results.List();
  ASSERT_GE(list->model()->rowCount(), 1);

  // Preview ticked, a row clicked, "Always on top" ticked; the preview, the results and the search
  // closed.
  results.findChild<QCheckBox*>("chkPreview")->setChecked(true);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  ASSERT_TRUE(ChartPreviewLoaded());
  ChartPreviewWindow* preview = &ChartPreview();
  ASSERT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->parentWidget(), nullptr);
  preview->OnTopBox()->click();
  ASSERT_TRUE(preview->OnTopBox()->isChecked());
  EXPECT_TRUE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  preview->close();
  results.close();
  d.close();
  QApplication::processEvents();

  // A chart saved (Chart > Save into the file proposed) and Chart > Open: Preview ticked.
  SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& proposed) {
    return folder + proposed;
  });
  test::CastThroughChartNew(*window_, {"Ada Lovelace", "10 Dec 1815", "1:00 pm", ""});
  window_->Action("ChartSave")->trigger();
  window_->SkipUnsavedCheck = true;
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.List().Count(), 1);
  db.findChild<QCheckBox*>("chkPreview")->click();
  ASSERT_TRUE(ChartPreviewLoaded());
  preview = &ChartPreview();
  ASSERT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->PreviewIndex, 1);
  EXPECT_TRUE(preview->OnTopBox()->isChecked());
  EXPECT_TRUE(preview->OnTop);
  EXPECT_TRUE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "ticked, but not on top";
  EXPECT_EQ(preview->parentWidget(), nullptr);
  // Unticked and ticked again, it follows the box and stays shown.
  preview->OnTopBox()->click();
  EXPECT_FALSE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  preview->OnTopBox()->click();
  EXPECT_TRUE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(preview->isVisible());
  db.close();
}

}  // namespace
}  // namespace hy
