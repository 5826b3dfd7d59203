// View > Current Chart, Chart and Grid and Grid from a fresh start with several rows selected in the
// list of calculated charts: each selected chart is drawn on the page, one page a chart, and the
// list's current chart stays current with the selection kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pages/displayed_pages.h"

namespace hy {
namespace {

// The command of the View menu.
class FullLookAViewSelectedStartTest : public test::ProgramRunTest,
                                       public testing::WithParamInterface<const char*> {};

TEST_P(FullLookAViewSelectedStartTest, TheFixedPageShowsEverySelectedChart) {
  const char* item = GetParam();
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  for (const char* name : {"First", "Second", "Third"})
    test::CastThroughChartNew(w, {name, "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 3);
  // The second row made current, then the first and third added with Ctrl.
  w.SelectSingleChart(2);
  auto* list = w.findChild<ChartListView*>();
  ASSERT_NE(list, nullptr);
  for (int row : {0, 2})
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(w.GetChartSelCount(), 3);
  int current = 0;
  ASSERT_TRUE(w.GetChartIndex(current));
  const std::vector<std::int16_t>& ids = ChartList().ListChartIds;
  const std::set<int> selected(ids.begin(), ids.end());

  w.Action(item)->trigger();
  std::set<int> shown;
  for (int row = 1; row <= ChartViewRowCount(); ++row) {
    const DisplayedPageSlot* page = DisplayedPage(ImageSlotOfIndex(row));
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < page->PageChartCount; ++i) shown.insert(page->PageChartIds[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(shown, selected);
  int after = 0;
  ASSERT_TRUE(w.GetChartIndex(after));
  EXPECT_EQ(after, current) << "another chart became current";
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, current);
  EXPECT_EQ(w.GetChartSelCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Pages, FullLookAViewSelectedStartTest, testing::Values("ViewChart", "ViewChGr", "ViewGrid"));

}  // namespace
}  // namespace hy
