// The Chart Analysis report as a user opens it, on the real start-up with a fresh HALCYRA_HOME: a
// chart cast through Chart > New, then Reports > Current Chart. The points table writes each right
// ascension to the nearest minute of arc (59' 30" and more go up to the next minute), with the
// display rounding setting off as a fresh home has it, and on.
#include <gtest/gtest.h>

#include <QAction>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {
namespace {

class FullLookFaultChartAnalysisStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyReportView();
    Rounding() = false;
    ProgramRunTest::TearDown();
  }
};

// The cells of the report's column at `x` below the heading `heading`, in row order, up to the next
// section; the heading itself left out.
std::vector<std::string> ColumnCells(const std::string& heading, float x) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  std::vector<std::string> cells;
  bool inside = false;
  for (int r = 1; r <= b.RowCount; ++r) {
    const int first = b.RowStart[r];
    std::string row;
    for (int c = first; c < b.RowEnd(r); ++c) row += b.CellText[c];
    if (row.empty()) {
      if (inside) break;  // the blank line after the table
      continue;
    }
    if (b.CellText[first] == heading) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    for (int c = first; c < b.RowEnd(r); ++c)
      if (std::fabs(b.CellX[c] - x) < 1e-4f) cells.push_back(b.CellText[c]);
  }
  return cells;
}

// An angle of 0 to 360 degrees written as the table writes it, from whole minutes.
std::string DegreesMinutes(long minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%03ld", minutes / 60 % 360);
  char m[8];
  std::snprintf(m, sizeof m, "%02ld", minutes % 60);
  return std::string(text) + AngleMarkGlyphs().Degree + m + AngleMarkGlyphs().Minute;
}

TEST_F(FullLookFaultChartAnalysisStartTest, RightAscensionsAreRoundedToTheNearestMinute) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Analysis", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  const ChartSlot& s = ChartTable(CurrentChart());

  for (const bool rounding : {false, true}) {
    SCOPED_TRACE(rounding ? "display rounding on" : "display rounding off");
    Rounding() = rounding;
    window_->Action("ReportCurrent")->trigger();  // Reports > Current Chart: the Chart Analysis
    ASSERT_EQ(TheReportView().ShownReport(), 1);

    // The rows of the table are the points the report selects, in the display order.
    std::vector<int> points;
    for (int i = 1; i <= NumPoints(); ++i) {
      const int p = MapPointIndex(i);
      if (IsValidPointNumber(p) && Reports().ReportPointSel[1][p]) points.push_back(p);
    }
    const std::vector<std::string> shown = ColumnCells("Point", 0.53f);
    ASSERT_EQ(shown.size(), points.size());
    int rounded_up = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const int p = points[k];
      const double ra = s.RightAscension[p];
      const long nearest = std::lround(ra * 60.0);
      const long cut = static_cast<long>(std::floor(ra * 60.0 + 1e-6));
      if (nearest != cut) ++rounded_up;
      EXPECT_EQ(shown[k], DegreesMinutes(nearest)) << PointName(p) << " at " << ra;
    }
    // The chart has right ascensions whose seconds are 30 or more: the test tells rounding from cutting.
    EXPECT_GT(rounded_up, 0);
  }
}

}  // namespace
}  // namespace hy
