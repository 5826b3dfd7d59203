// Rectify Assist's Apply on a chart shown in the chart view: the page shows the adjusted chart at
// once, behind the dialog that stays open for the next adjustment, not only after it is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/primary/ui/rectify_dialog.h"
#include "halcyra/program/chart_commands.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Gives each test a clean chart-window state and a New Chart command that casts one fixed chart,
// so that triggering ChartCreate needs no input.
class SecondLookRectifyApplyStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    test::ResetChartWindowsRun();
    SetNewChartCommand([](QWidget*) {
      CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  void TearDown() override {
    // The view and the main window go before the hooks they may call. The Rectify opener outlives
    // a test, so an empty one replaces it.
    DestroyChartView();
    window_.reset();
    test::UninstallChartViewHooks();
    SetRectifyOpener({});
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(SecondLookRectifyApplyStartTest, ApplyShowsTheAdjustedChartWhileTheDialogStaysOpen) {
  InstallChartPages();
  InstallPageDrawing();
  InstallPrimaryWindows();
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  window_->Action("ChartCreate")->trigger();
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const int entry = view.SelectedEntry();
  const int first_id = ViewEntry(entry)->ChartIds[0];
  auto* list = view.findChild<QListWidget*>("ChartList");
  ASSERT_NE(list, nullptr);
  const QString first_row = list->currentItem()->text();

  bool seen = false;
  int shown_after_apply = 0;
  QString row_after_apply;
  // Queued before the click because the Rectify button does not return until the modal dialog
  // closes. The zero timer fires inside the dialog's own event loop, where the dialog is the
  // active modal widget.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<RectifyDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    d->Field(4)->setText("48N51");
    // setText clears the modified mark, and the box's leave check reads only a box that carries
    // it, so the mark is set by hand as typing would do.
    d->Field(4)->setModified(true);
    ASSERT_TRUE(d->TakeField(4));
    d->findChild<QPushButton*>("btnApply")->click();
    QApplication::processEvents();
    // Still open: the page behind already shows the adjusted chart.
    EXPECT_TRUE(d->isVisible());
    shown_after_apply = ViewEntry(entry)->ChartIds[0];
    row_after_apply = list->currentItem() ? list->currentItem()->text() : QString();
    // Closes the dialog, which lets the click on RectifyButton return and the checks below run on
    // the values captured here.
    d->findChild<QPushButton*>("CancelButton")->click();
  });
  view.findChild<QPushButton*>("RectifyButton")->click();
  // Without this check a dialog that never opened would go unnoticed: shown_after_apply would
  // still be 0, which also differs from first_id.
  ASSERT_TRUE(seen);
  EXPECT_NE(shown_after_apply, first_id);
  EXPECT_NE(row_after_apply, first_row);
  // The view holds chart ids while the chart table is indexed by slot, so the id is looked up
  // first.
  const int slot = GetChartSlot(shown_after_apply);
  ASSERT_GT(slot, 0);
  EXPECT_EQ(ChartTable(slot).Record.Details.Place, "Adjusted");
  // Cancel after an Apply keeps what was applied.
  EXPECT_EQ(ViewEntry(entry)->ChartIds[0], shown_after_apply);
}

}  // namespace
}  // namespace hy
