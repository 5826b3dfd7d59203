// The chart view's page entries: the ring of rows and the turning of a page's charts.
#include "halcyra/chartwindows/page_entries.h"

#include <gtest/gtest.h>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"

namespace hy {
namespace {

TEST(ChartViewEntriesTest, RowsFollowTheRingAndSwapRotatesCharts) {
  ResetChartViewEntries();
  for (int i = 1; i <= 15; ++i) {
    const int e = StorePageEntry("none.pag", {i});
    EXPECT_EQ(e, i);
    EXPECT_EQ(ImageSlotOfIndex(i), i);
  }
  const int reused = StorePageEntry("none.pag", {16});
  EXPECT_EQ(reused, 1);                         // the oldest entry is reused
  EXPECT_EQ(ImageSlotOfIndex(15), reused);      // and shows as the last row
  EXPECT_EQ(ImageSlotOfIndex(1), 2);
  EXPECT_EQ(ChartViewRowCount(), 15);

  ResetChartViewEntries();
  int e = StorePageEntry("none.pag", {12, 13});
  ViewEntry(e)->RowText = "Bi 12 13";
  SwapEntryCharts(e);
  EXPECT_EQ(ViewEntry(e)->ChartIds[0], 13);
  EXPECT_EQ(ViewEntry(e)->ChartIds[1], 12);
  EXPECT_EQ(ViewEntry(e)->RowText, "Bi 13 12");
  e = StorePageEntry("none.pag", {1, 2, 3});
  SwapEntryCharts(e);
  EXPECT_EQ(ViewEntry(e)->ChartIds[0], 2);
  EXPECT_EQ(ViewEntry(e)->ChartIds[2], 1);
  ResetChartViewEntries();
}

// A progressed chart carries its name in the details of the chart it was made from; the caption names
// it as the chart list does and adds its kind, a natal chart gets no kind.
TEST(ChartViewEntriesTest, CaptionNamesAChartMadeFromAnotherByItsBaseName) {
  const ChartRecord natal_before = ChartTable(1).Record, progressed_before = ChartTable(2).Record;
  ChartRecord natal;
  natal.ChartType = 1;
  natal.Details.Name = "Ann";
  ChartRecord progressed;
  progressed.ChartType = 2;
  progressed.BaseDetails.Name = "Ann";
  ChartTable(1).Record = natal;
  ChartTable(2).Record = progressed;
  EXPECT_EQ(PageEntryCaption("  Two wheels ", {1, 2}),
            "Two wheels: Ann/Ann (" + ChartKindName(2, progressed.Method, progressed.EventType) + ")");
  ChartTable(1).Record = natal_before;
  ChartTable(2).Record = progressed_before;
}

}  // namespace
}  // namespace hy
