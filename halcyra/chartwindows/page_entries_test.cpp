// The chart view's page entries: the ring of rows and the turning of a page's charts.
#include "halcyra/chartwindows/page_entries.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hy
