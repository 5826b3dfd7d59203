// The points list box on London 2000-01-01 12:00 UT, against independent values (swetest: right
// ascension, declination, azimuth, altitude and the Gauquelin house positions of the semi-arc
// rule), its layout (headings, blocks, the row limit) and its sorting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/reportboxes/points_list_box.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/reports_test_fixture.h"

namespace hy::test {
namespace {

constexpr int kSunPoint = 3;
constexpr int kMoonPoint = 1;

class PointsListTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ClearReportTable();
    ResetPageObjectTypes();
    PageObjectTypes().CreateTypes(8, 8, 8);
  }
  void TearDown() override {
    ClearReportTable();
    ReportTest::TearDown();
  }
  static PageObject ListOf(std::vector<int> columns, int sort = 0, int blocks = 1, int lines = 30) {
    PageObject o;
    o.SetObjectClassID(12);
    for (std::size_t j = 0; j < columns.size(); ++j) o.SetPL_Columns(static_cast<int>(j) + 1, static_cast<std::uint8_t>(columns[j]));
    o.SetPL_Columns(64, static_cast<std::uint8_t>(sort));
    o.SetHorzBlocks(static_cast<std::int16_t>(blocks));
    o.SetTextLines(static_cast<std::int16_t>(lines));
    return o;
  }
  // The entry of a point's row under column m (1-based) of a list of `per_block` columns.
  static const PointsListEntry* EntryOf(int point, int m, int per_block) {
    const auto& e = PointsListEntries();
    const std::string glyph_key = e.empty() ? "" : "";
    (void)glyph_key;
    for (std::size_t r = 0; r + static_cast<std::size_t>(per_block) <= e.size(); r += static_cast<std::size_t>(per_block))
      if (e[r].TextKey == TrimmedAbbr(point)) return &e[r + static_cast<std::size_t>(m) - 1];
    return nullptr;
  }
  static std::string TrimmedAbbr(int point) {
    std::string a = PointNameState().PointAbbreviations[static_cast<std::size_t>(point)];
    while (!a.empty() && a.back() == ' ') a.pop_back();
    while (!a.empty() && a.front() == ' ') a.erase(a.begin());
    return a;
  }
};

// swetest -b1.1.2000 -ut12:00 -p0123 -fPlbadih -geopos-0.116667,51.5,0 and -house...,G -fPg:
// Sun RA 281.2784 decl -23.0324 azimuth 359.1043 from south (179.1043 from north) altitude 15.4606,
// Gauquelin position 88.537 (sector 9, plus zone, mundoscope 271.463);
// Moon RA 222.4522 decl -10.9006 azimuth 57.6813 from south (237.6813) altitude 9.2978, position
// 158.562 (sector 16, not a plus zone, mundoscope 201.438). The chart is geocentric: the Moon's
// altitude is 10.189 from swetest's RA, declination and ARMC 280.3404 (swetest's own 9.298 is
// lowered by the Moon's parallax).
TEST_F(PointsListTest, ColumnsMatchIndependentValuesForLondon2000) {
  int slot = CastLondon();
  // Abbreviation first so that every row can be found by its text key.
  PageObject o = ListOf({2, 7, 8, 9, 10, 24, 25, 39, 21, 22, 12});
  int rows = -1;
  DrawPointsListBox(slot, o, rows, false);
  ASSERT_GT(rows, 10);
  struct Expect {
    int point;
    double ra, decl, azimuth, altitude, mundane;
    std::string sector, plus;
  };
  const Expect cases[] = {
      {kSunPoint, 281.2784, -23.0324, 179.1043, 15.4606, 88.537, "9", "+"},
      {kMoonPoint, 222.4522, -10.9006, 237.6813, 10.189, 158.562, "16", "."},
  };
  for (const Expect& x : cases) {
    SCOPED_TRACE(x.point);
    ASSERT_TRUE(EntryOf(x.point, 1, 11));
    EXPECT_NEAR(EntryOf(x.point, 2, 11)->Key, x.ra, 0.01);
    EXPECT_NEAR(EntryOf(x.point, 3, 11)->Key, x.decl, 0.01);
    EXPECT_NEAR(EntryOf(x.point, 4, 11)->Key, x.azimuth, 0.02);
    EXPECT_NEAR(EntryOf(x.point, 5, 11)->Key, x.altitude, 0.02);
    EXPECT_NEAR(EntryOf(x.point, 6, 11)->Key, x.mundane, 0.05);
    EXPECT_EQ(EntryOf(x.point, 6, 11)->Text, x.sector);
    EXPECT_EQ(EntryOf(x.point, 7, 11)->Text, x.plus);
    EXPECT_NEAR(EntryOf(x.point, 8, 11)->Key, 360.0 - x.mundane, 0.05);
  }
  // Antiscia of the Sun at 280.3689: 259.6311 and 79.6311; the Sun stands in house 10 or 9 of
  // Placidus (MC 279.49): house 10.
  const ChartSlot& s = ChartTable(slot);
  EXPECT_NEAR(EntryOf(kSunPoint, 9, 11)->Key, 540.0 - s.Longitude[kSunPoint], 1e-3);
  EXPECT_NEAR(EntryOf(kSunPoint, 9, 11)->Key, 259.6311, 0.01);
  EXPECT_EQ(EntryOf(kSunPoint, 9, 11)->Text, "~");
  EXPECT_NEAR(EntryOf(kSunPoint, 10, 11)->Key, 79.6311, 0.01);
  EXPECT_EQ(EntryOf(kSunPoint, 11, 11)->Text, "10");
}

// A displayed point that could not be calculated (no ephemeris file for its asteroid: longitude -1)
// has no row; it is not listed at 29 Pisces.
TEST_F(PointsListTest, PointThatCouldNotBeCalculatedHasNoRow) {
  int slot = CastLondon();
  constexpr int kHygeia = 18;
  ChartTable(slot).Longitude[kHygeia] = -1.0;
  PointSelections().DisplayedPoints.Set(kHygeia, 1, true);
  PageObject o = ListOf({2, 1});
  int rows = -1;
  DrawPointsListBox(slot, o, rows, false);
  EXPECT_TRUE(EntryOf(kSunPoint, 1, 2));
  EXPECT_FALSE(EntryOf(kHygeia, 1, 2));
}

// Placidus cusps of London 2000 (swetest -house...,P): Aries 24 on 1, Leo on 6, Libra on 7, with
// Taurus intercepted in 1 and Scorpio in 7. Under the modern rulers Venus rules cusp 7 and the
// intercepted Taurus, the Sun cusp 6, and Venus in Sagittarius has Jupiter (house 12) as dispositor.
TEST_F(PointsListTest, HouseRulershipsAndDispositors) {
  int slot = CastLondon();
  PageObject o = ListOf({2, 13, 15});
  o.SetRulerships(1);
  int rows = 0;
  DrawPointsListBox(slot, o, rows, false);
  constexpr int kVenus = 6;
  ASSERT_TRUE(EntryOf(kVenus, 1, 3));
  EXPECT_EQ(EntryOf(kVenus, 2, 3)->Text, "7, (1)");
  EXPECT_EQ(EntryOf(kVenus, 2, 3)->Key, 7.0f);
  EXPECT_EQ(EntryOf(kSunPoint, 2, 3)->Text, "6");
  EXPECT_EQ(EntryOf(kVenus, 3, 3)->Text, std::to_string(ChartTable(slot).House[8]));
}

TEST_F(PointsListTest, SemiArcPositionsAndCircumpolarPoints) {
  double p = -1.0;
  // On the equator every semi-arc is 90 degrees: the hour angle maps straight through.
  ASSERT_TRUE(CalcSemiArcPosition(100.0, 0.0, 100.0, 10.0, p));
  EXPECT_NEAR(p, 90.0, 1e-9);
  ASSERT_TRUE(CalcSemiArcPosition(100.0, 0.0, 190.0, 10.0, p));  // rising
  EXPECT_NEAR(p, 0.0, 1e-6);
  ASSERT_TRUE(CalcSemiArcPosition(100.0, 0.0, 10.0, 10.0, p));   // setting
  EXPECT_NEAR(p, 180.0, 1e-6);
  ASSERT_TRUE(CalcSemiArcPosition(100.0, 0.0, 280.0, 10.0, p));  // lower culmination
  EXPECT_NEAR(p, 270.0, 1e-6);
  // At 51.5 N a star of declination +60 never sets, one of -60 never rises.
  p = 42.0;
  EXPECT_FALSE(CalcSemiArcPosition(0.0, 51.5, 0.0, 60.0, p));
  EXPECT_FALSE(CalcSemiArcPosition(0.0, 51.5, 0.0, -60.0, p));
  EXPECT_EQ(p, 42.0);
}

TEST_F(PointsListTest, LayoutHeadingsBlocksRowLimitAndSorting) {
  int slot = CastLondon();
  int rows = -1;
  // No columns: nothing added, the row count left alone.
  DrawPointsListBox(slot, ListOf({}), rows, false);
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(ReportTableData().CellCount, 0);

  // Headings on row 1 (no points file: no title), a modulus of 0 read as 360.
  ClearReportTable();
  PageObject modulus = ListOf({1, 4, 16});
  modulus.SetModulus(0.0f);
  DrawPointsListBox(slot, modulus, rows, false);
  ASSERT_GT(rows, 0);
  const ReportTableStore& t = ReportTableData();
  std::vector<std::string> headings;
  for (int c = 1; c <= t.CellCount; ++c)
    if (t.Cells[static_cast<std::size_t>(c)].Row == 1) headings.push_back(t.Cells[static_cast<std::size_t>(c)].Text);
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_EQ(headings[0], "Pt");
  EXPECT_EQ(headings[1], "Long.");
  EXPECT_EQ(headings[2].rfind("360", 0), 0u) << headings[2];
  EXPECT_EQ(t.RowsPerBlock, rows + 1);

  // Four text lines allow 7 rows (floor(4 x 1.75)): six points, then the marker row, which sorts last.
  ClearReportTable();
  ASSERT_GT(rows, 7);
  DrawPointsListBox(slot, ListOf({2, 4}, 4, 1, 4), rows, false);
  EXPECT_EQ(rows, 7);
  ASSERT_EQ(PointsListEntries().size(), 14u);
  EXPECT_EQ(PointsListEntries()[12].Text, " v ");
  std::string last_row;
  for (int c = 1; c <= ReportTableData().CellCount; ++c)
    if (ReportTableData().Cells[static_cast<std::size_t>(c)].Row == 8) last_row += ReportTableData().Cells[static_cast<std::size_t>(c)].Text + "|";
  EXPECT_EQ(last_row, " v |  v |");  // the left-aligned column keeps its leading space
  int counted = -1;
  ClearReportTable();
  EXPECT_TRUE(PointsListEntries().empty());  // clearing the table empties the entry buffer
  DrawPointsListBox(slot, ListOf({2, 4}, 0, 1, 4), counted, true);
  EXPECT_EQ(counted, 7);
  EXPECT_EQ(ReportTableData().RowsPerBlock, 0);  // count-only stops before the rows

  // Three blocks: rows wrap after floor(n / 3 - 0.01) + 1 rows plus the heading.
  ClearReportTable();
  DrawPointsListBox(slot, ListOf({2, 5}, 0, 3), rows, false);
  EXPECT_EQ(ReportTableData().RowsPerBlock, static_cast<int>(std::floor(rows / 3.0 - 0.01)) + 2);

  // Sorted by right ascension (numeric) and by abbreviation (text).
  ClearReportTable();
  DrawPointsListBox(slot, ListOf({2, 7}, 7), rows, false);
  EXPECT_EQ(PointsListSortMode, 1);
  std::vector<float> ras;
  for (int c = 1; c <= ReportTableData().CellCount; ++c) {
    const ReportTableCell& cell = ReportTableData().Cells[static_cast<std::size_t>(c)];
    if (cell.Row > 1 && cell.Column == 2.0f) ras.push_back(std::stof(cell.Text.substr(0, 3)));
  }
  ASSERT_EQ(static_cast<int>(ras.size()), rows);
  EXPECT_TRUE(std::is_sorted(ras.begin(), ras.end()));
  ClearReportTable();
  DrawPointsListBox(slot, ListOf({1, 2}, 2), rows, false);
  EXPECT_EQ(PointsListSortMode, 2);
}

// The box is registered for page-object kind 10 and fills through the family.
TEST_F(PointsListTest, FamilyFillsKindTen) {
  const int slot = CastLondon();
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(10, slot, 1, page, ListOf({1, 4, 24})));
  EXPECT_GT(ReportTableData().CellCount, 30);
}

}  // namespace
}  // namespace hy::test
