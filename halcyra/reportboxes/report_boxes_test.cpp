// The report table engine (tables, columns, cells, rules), its drawing (rules between tables, links,
// text runs) and the chart data, temperaments and zodiacal releasing boxes on the London chart.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include <QImage>
#include <QPainter>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/message_backend.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reportboxes/report_table_render.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy::test {
namespace {

class ReportTableTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ClearReportTable();
    ResetReleasing();
    ReleasingTargetText().clear();
  }
  void TearDown() override {
    ClearReportTable();
    SetReportLinkSink({});
    ResetReleasing();
    ReportTest::TearDown();
  }
  static const ReportTableStore& S() { return ReportTableData(); }
  static std::string Texts() {
    std::string out;
    for (int c = 1; c <= S().CellCount; ++c) out += S().Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
  static PageObject ObjectOfType(int type_number, int page_charts = 1) {
    PageObject o;
    const PageObjectClass* t = PageObjectTypes().Class(type_number);
    if (t) o.InitFromType(*t);
    o.SetObjectClassID(static_cast<std::int16_t>(type_number));
    (void)page_charts;
    return o;
  }
};

TEST_F(ReportTableTest, ColumnsAreDistributedClonedAndAnchoredByAlignment) {
  // Widths 4 and 12 over three blocks: right edges 4/48, 16/48 ... 48/48.
  std::vector<float> w{0, 4, 12};
  std::vector<int> a{0, 0, 1}, b{0, 1, 2}, c{0, 0, 0};
  ReplicateBlockColumns(2, 3, w, a, b, c);
  DistributeColumnWidths(2, 3, w);
  const float expected[] = {4, 16, 20, 32, 36, 48};
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(w[static_cast<std::size_t>(i)], expected[i - 1] / 48.0f) << i;
  EXPECT_EQ(a[5], 0);
  EXPECT_EQ(a[6], 1);
  EXPECT_EQ(b[4], 2);

  const int t = BeginReportTable(6, 7);
  for (int k = 1; k <= 6; ++k)
    SetTableColumn(t, k, w[static_cast<std::size_t>(k)], k == 1 ? 2 : a[static_cast<std::size_t>(k)],
                   b[static_cast<std::size_t>(k)]);
  EXPECT_FLOAT_EQ(S().Columns[1].TextAnchor, 4.0f / 96.0f);  // centred in 0 .. 4/48
  EXPECT_FLOAT_EQ(S().Columns[2].TextAnchor, 16.0f / 48.0f);  // right-aligned at its edge
  EXPECT_FLOAT_EQ(S().Columns[3].TextAnchor, 16.0f / 48.0f);  // left-aligned at the edge before
  const int clone = CloneReportTable(t);
  EXPECT_EQ(clone, 2);
  EXPECT_EQ(S().Tables[2].FirstColumn, 7);
  EXPECT_EQ(S().Tables[2].Spare, 7);
  for (int k = 1; k <= 6; ++k) {
    const ReportTableColumn& x = S().Columns[static_cast<std::size_t>(k)];
    const ReportTableColumn& y = S().Columns[static_cast<std::size_t>(k + 6)];
    EXPECT_EQ(x.RightEdge, y.RightEdge);
    EXPECT_EQ(x.TextAnchor, y.TextAnchor);
    EXPECT_EQ(x.Alignment, y.Alignment);
    EXPECT_EQ(x.Rule, y.Rule);
  }
  // Clearing empties everything, the font catalogue too.
  FontManager().CatalogFont("", 9, false, false);
  ClearReportTable();
  EXPECT_EQ(S().TableCount + S().ColumnCount + S().RowCount + S().CellCount, 0);
  EXPECT_EQ(FontManager().CatalogCount(), 0);
}

TEST_F(ReportTableTest, CellsTakeTheirColumnsSpacingOpenRowsInOrderAndBadOnesAreDropped) {
  const int t = BeginReportTable(3, 0);
  SetTableColumn(t, 1, 0.3f, 0, 0);
  SetTableColumn(t, 2, 0.6f, 1, 0);
  SetTableColumn(t, 3, 1.0f, 2, 0);
  AddTableCell(t, 1, 1, "left", 1, 0);
  AddTableCell(t, 1, 2, "right", 1, 0);
  AddTableCell(t, 1, 3, "centre", 1, 0);
  AddTableCell(t, 2, 9, "nowhere", 1, 0);  // no such column: dropped, the row stays unopened
  AddTableCell(99, 2, 1, "no table", 1, 0);
  AddTableCell(t, 2, 1, "next", 1, 0);
  EXPECT_EQ(Texts(), " left|right |centre| next|");
  EXPECT_EQ(S().RowCount, 2);
  EXPECT_EQ(S().Rows[2].FirstCell, 4);
  EXPECT_EQ(TableOfRow(2), t);
  NewTableRow();
  EXPECT_EQ(S().Rows[3].FirstCell, 5);
}

TEST_F(ReportTableTest, ChartLabelNamesTheChartsOnlyOnPagesOfSeveral) {
  PageObject one;
  one.SetNumCharts(1);
  one.SetChartNum(1, 2);
  EXPECT_EQ(ChartLabel("HYLEG", "", 1, one), "HYLEG");
  EXPECT_EQ(ChartLabel("HYLEG", "", 3, one), "HYLEG (2)");
  PageObject two;
  two.SetNumCharts(2);
  two.SetChartNum(1, 1);
  two.SetChartNum(2, 2);
  EXPECT_EQ(ChartLabel("ASPECTS", "SYNASTRY", 1, two), "SYNASTRY (2-1)");
}

// A table drawn on an image: two tables get a line between them, cells of one left-aligned column
// run on, links are reported in device pixels and a "-" is centred.
TEST_F(ReportTableTest, DrawingRulesTablesApartAndReportsLinks) {
  QImage image(400, 300, QImage::Format_RGB32);
  PageFormat format;
  format.SetAllMargins(0.0f);
  format.SetXPixels(400);
  format.SetYPixels(300);
  ASSERT_TRUE(BeginPageOutput(kOutputScreen, 0, &image, format));
  const int font = FontManager().CatalogFont("", 9, false, false);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 0);
  AddTableCell(title, 1, 1, "TITLE", font, 0);
  const int t = BeginReportTable(2, 0);
  SetTableColumn(t, 1, 0.5f, 0, 1);
  SetTableColumn(t, 2, 1.0f, 0, 0);
  AddTableCell(t, 2, 1, "a", font, 0, true);
  AddTableCell(t, 2, 1, "b", font, 0);
  AddTableCell(t, 3, 2, "-", font, 0);
  NewTableRow();
  std::vector<std::pair<QRect, int>> links;
  SetReportLinkSink([&](const QRect& r, int row, int column) { links.push_back({r, row * 10 + column}); });
  PageObject o;
  o.SetFrameType(2);
  o.SetOrigin(1, 0.0f);
  o.SetOrigin(2, 0.0f);
  o.SetLength(1, 1.0f);
  o.SetLength(2, 1.0f);
  const QRect content = DrawObjectFrame(*PageOutput().Painter, o, PageObjectPixelRect(o));
  EXPECT_EQ(S().Rows[1].Rule, 1);  // set where the table changes
  EXPECT_EQ(S().Rows[2].Rule, 0);
  RenderReportTable(*PageOutput().Painter, kOutputScreen, content, 1.0);
  EndPageOutput();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].second, 21);
  EXPECT_LT(links[0].first.left(), 40);
  EXPECT_GT(links[0].first.right(), 150);
  // The line under row 1 (a third of the way down) crosses the whole box.
  const int y = content.top() + content.height() / 3;
  int dark = 0;
  for (int dy = -3; dy <= 3; ++dy) dark += qGray(image.pixel(200, y + dy)) < 128;
  EXPECT_GE(dark, 1);
  // The vertical rule of column 1 runs through the data rows only.
  const int x = content.left() + content.width() / 2;
  int rule = 0;
  for (int dx = -2; dx <= 2; ++dx) rule += qGray(image.pixel(x + dx, content.bottom() - 10)) < 128;
  EXPECT_GE(rule, 1);
  int in_title = 0;
  for (int dx = -2; dx <= 2; ++dx) in_title += qGray(image.pixel(x + dx, content.top() + 10)) < 128;
  EXPECT_EQ(in_title, 0);
}

TEST_F(ReportTableTest, ChartDataBoxPlacesTheTwelveLinesInThreeColumns) {
  const int slot = CastLondon();
  std::string lines[13];
  FormatChartDataLines(slot, lines);
  EXPECT_EQ(lines[1], "London 2000");
  EXPECT_TRUE(lines[2].empty() == false);  // the type
  EXPECT_EQ(lines[3], DateText(ChartTable(slot).Record.Details.Moment, 0));  // n = 2: date on line 3
  EXPECT_EQ(lines[9], "London, England");
  EXPECT_EQ(lines[11], "Geocentric, Tropical");
  ChartTable(slot).Record.Options = ChartOption::kConverse | ChartOption::kPrecessionCorrected;
  FormatChartDataLines(slot, lines);
  // Three lines before the date: the date on line 4, the house system on 7, the time on 8.
  EXPECT_EQ(lines[3], "Conv. Prec.");
  EXPECT_EQ(lines[4], DateText(ChartTable(slot).Record.Details.Moment, 0));
  EXPECT_TRUE(lines[5].empty());
  EXPECT_TRUE(lines[6].empty());
  EXPECT_EQ(lines[7], std::string(HouseSystemName(ChartTable(slot).Record.HouseSystem)));
  EXPECT_NE(lines[8].find("12:00"), std::string::npos);

  // The boxed details: column 1 lines 1-4, column 2 lines 5-8, column 3 lines 9-12.
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject o = ObjectOfType(15);
  ASSERT_TRUE(FillReportBoxOfKind(11, slot, 1, page, o));
  EXPECT_EQ(S().RowCount, 4);
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Column == 3.0f && cell.Row == 1) EXPECT_EQ(cell.Text, "London, England ");  // right-aligned
    if (cell.Column == 2.0f && cell.Row == 3) EXPECT_EQ(cell.Text, lines[7]);            // centred
  }
  EXPECT_FALSE(FillReportBoxOfKind(1, slot, 1, page, o));  // a wheel has no box
}

TEST_F(ReportTableTest, ReleasingTableMarksTheSelectedPeriodsAndLinksTheOthers) {
  const int slot = CastLondon();
  ClearReleasingSelection();
  PageClass page;
  page.SetNumCharts(1);
  PageObject o;
  o.SetNumCharts(1);
  o.SetChartNum(1, 1);
  o.SetHorzBlocks(4);
  DrawReleasingTable(slot, page, o);
  const std::string text = Texts();
  EXPECT_NE(text.find("Zodiacal Releasing Periods"), std::string::npos);
  const ReleasingState& r = Releasing();
  int red = 0, links4 = 0, rows_of_level1 = 0;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Colour == 0x0000FF) {
      ++red;
      EXPECT_FALSE(cell.Link);
    }
    if (cell.Column == 8.0f && cell.Link) ++links4;
    if (cell.Column == 2.0f && cell.Row >= 3) ++rows_of_level1;
  }
  EXPECT_EQ(red, 4);
  EXPECT_EQ(links4, 0);  // level 4 has no sub-periods to open
  EXPECT_EQ(rows_of_level1, r.Levels[1].Count);
  // Period p of a level sits on row 2 + p: the selected Leo period of level 1.
  const int selected = r.Levels[1].Selected;
  bool found = false;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Column == 2.0f && cell.Row == 2 + selected) found = cell.Colour == 0x0000FF && cell.Text == " 9 May 2044";
  }
  EXPECT_TRUE(found) << text;
  EXPECT_EQ(S().Rows[1].Rule, 1);
  EXPECT_EQ(S().Rows[2].Rule, 1);
}

// The dignity boxes on London 2000 (a Saturday, the 6th hour of the day ruled by Mercury; the Sun the
// hyleg of the day chart; Mercury in Saturn's sign and Saturn in Mercury's term).
TEST_F(ReportTableTest, DignityBoxesTabulateTheSchemesOfTheDignityEngine) {
  UseShippedDignityTables();
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  struct Case {
    int type, kind;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {37, 31, {"Day of", "6th Hour of Day", "Last Hr", "Next Hr"}},
      // A day chart: Venus (nocturnal) in Sagittarius (masculine) above the horizon by day
      // contradicts every test; the Sun's row reads D, D, D and N for Capricorn.
      {14, 9, {"PLANETARY SECT", "Condition", "D=Diurnal, N=Nocturnal", " D|D|D|N|", "Ex Cond"}},
      {72, 66, {"HYLEG", " Ptolemy", " Sun"}},
      {39, 33, {"MUT. RECEPTIONS", " Ruler-Term"}},
      {20, 16, {"ESSENTIAL DIGNITIES", "Score", "+2", "-9", "p"}},
      // The schemes of "general.alm", each with its ranking and scores.
      {36, 30, {"Almuten of the Chart", "Almuten of the Ascendant", "Ruler of the Figure", "Planet", "Score"}},
      {19, 15, {"Alm.", "12"}},
      {18, 14, {"Long.", "1"}},
  };
  for (const Case& c : cases) {
    const PageObject o = ObjectOfType(c.type);
    ASSERT_TRUE(FillReportBoxOfKind(c.kind, slot, 1, page, o)) << c.kind;
    const std::string text = Texts();
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << c.kind << ": " << t << " in " << text;
  }
  // Placidus house 1 at 24 Aries: the Sun (exaltation 4 + triplicity 3) and Mars (ruler 5 + term 2)
  // tie, and both stand in the cell.
  ASSERT_TRUE(FillReportBoxOfKind(15, slot, 1, page, ObjectOfType(19)));
  int cells_of_house1 = 0;
  for (int c = 1; c <= S().CellCount; ++c) cells_of_house1 += S().Cells[static_cast<std::size_t>(c)].Row == 2 &&
                                                               S().Cells[static_cast<std::size_t>(c)].Column == 2.0f;
  EXPECT_EQ(cells_of_house1, 2);
  // Two blocks of houses: seven rows each (the heading and six houses).
  PageObject two = ObjectOfType(18);
  two.SetHorzBlocks(2);
  ASSERT_TRUE(FillReportBoxOfKind(14, slot, 1, page, two));
  EXPECT_EQ(S().RowsPerBlock, 7);
  EXPECT_EQ(S().RowCount, 7);
  // A scheme file the page names but that is missing is reported and left uncreated: the box
  // keeps its heading row alone.
  PageObject named = ObjectOfType(19);
  named.SetGenericFile("nosuch");
  messages().shown.clear();
  ASSERT_TRUE(FillReportBoxOfKind(15, slot, 1, page, named));
  EXPECT_EQ(S().RowCount, 1);
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_FALSE(FileExists(FolderPath(kFolderAlmutensDignities) + "nosuch.alm"));
}

// Every scheme of the scores box ranks seven points: the ones the scheme gives nothing (score 0)
// stand after those it scores, with their 0, as the ranking orders them.
TEST_F(ReportTableTest, SecondLookTheScoresBoxShowsSevenRankedPointsForEveryScheme) {
  UseShippedDignityTables();
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(30, slot, 1, page, ObjectOfType(36)));
  std::map<int, int> score_cells;  // row -> cells after the "Score" label
  std::set<int> score_rows;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Text == " Score" && cell.Column == 1.0f) score_rows.insert(cell.Row);
  }
  ASSERT_EQ(score_rows.size(), 4u) << Texts();
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (score_rows.count(cell.Row) && cell.Column >= 2.0f) ++score_cells[cell.Row];
  }
  for (int row : score_rows) EXPECT_EQ(score_cells[row], 7) << "row " << row << ": " << Texts();
}

// Planetary hours of London 2000-01-01, a Saturday: Saturn rules the day and its first and eighth
// hours, Mercury the sixth; the day hours start at sunrise (about 8 am, the centre of the Sun on the
// horizon) and the night hours at sunset (about 4 pm). At 3 am the planetary day is still Friday's.
TEST_F(ReportTableTest, PlanetaryHourTableFollowsTheDayAndTheChaldeanOrder) {
  int day = 0;
  std::array<int, 24> rulers{};
  std::array<float, 24> starts{};
  ASSERT_TRUE(CalcPlanetaryHourTable(CastLondon(), day, rulers, starts));
  EXPECT_EQ(day, 9);
  EXPECT_EQ(rulers[0], 9);
  EXPECT_EQ(rulers[1], 8);
  EXPECT_EQ(rulers[5], 5);
  EXPECT_EQ(rulers[7], 9);
  EXPECT_NEAR(starts[0], 8.1, 0.2);
  EXPECT_NEAR(starts[12], 16.0, 0.2);
  EXPECT_GT(starts[1] - starts[0], 0.6);  // winter day hours of about 40 minutes
  EXPECT_LT(starts[1] - starts[0], 0.7);
  ASSERT_TRUE(CalcPlanetaryHourTable(CastLondon("London 3am", 3), day, rulers, starts));
  EXPECT_EQ(day, 6);  // Venus: Friday
}

// Elements and modes count the displayed points by sign; the graph forms draw a bar a row, the
// fullest over nine tenths of its cell; the sign list wraps Aries to Virgo and Libra to Pisces.
TEST_F(ReportTableTest, BalanceBoxesCountTheDisplayedPointsAndTheSignListWraps) {
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject elements = ObjectOfType(26);  // "Elements", kind 21
  elements.SetWeighted(false);
  elements.SetTitleOn(true);
  ASSERT_TRUE(FillReportBoxOfKind(21, slot, 1, page, elements));
  int total = 0;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Row >= 2 && cell.Column == 2.0f) total += std::stoi(cell.Text);
  }
  int displayed = 0;
  for (int p = 1; p <= NumPoints(); ++p) displayed += PointSelections().DisplayedPoints.IsSelected(p, 1);
  EXPECT_EQ(total, displayed);
  EXPECT_EQ(S().RowCount, 5);

  PageObject graph = ObjectOfType(30);  // "Modes Graph", kind 25
  graph.SetWeighted(false);
  ASSERT_TRUE(FillReportBoxOfKind(25, slot, 1, page, graph));
  ASSERT_EQ(S().ShapeCount, 3);
  float fullest = 0;
  for (int k = 1; k <= 3; ++k) fullest = std::max(fullest, S().Shapes[static_cast<std::size_t>(k)].Fraction);
  EXPECT_FLOAT_EQ(fullest, 1.0f);

  PageObject signs = ObjectOfType(21);
  signs.SetHorzBlocks(2);
  ASSERT_TRUE(FillReportBoxOfKind(17, slot, 1, page, signs));
  EXPECT_EQ(S().RowsPerBlock, 7);
  EXPECT_EQ(S().RowCount, 7);
  const std::string text = Texts();
  EXPECT_LT(text.find(" Aries"), text.find(" Libra"));
}

// Nearest aspects come tightest first and under the object's orb; the Moon box lists only the
// Moon's aspects and its nearest sign boundary (in bold), with a rule between past and coming ones.
TEST_F(ReportTableTest, AspectsBoxesListByOrbAndTheMoonsBoundary) {
  LoadStandardAspectSet(AspectTables().Active);
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject nearest = ObjectOfType(23);
  nearest.SetOrb(3.0f);
  nearest.SetTextLines(40);
  ASSERT_TRUE(FillReportBoxOfKind(19, slot, 1, page, nearest));
  std::vector<double> orbs;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Column != 4.0f) continue;
    const std::string t = TrimBlanks(cell.Text);
    const std::size_t deg = t.find(AngleMarkGlyphs().Degree);
    ASSERT_NE(deg, std::string::npos) << t;
    orbs.push_back(std::stoi(t.substr(0, deg)) + std::stoi(t.substr(deg + AngleMarkGlyphs().Degree.size(), 2)) / 60.0);
  }
  ASSERT_GE(orbs.size(), 3u);
  EXPECT_TRUE(std::is_sorted(orbs.begin(), orbs.end()));
  EXPECT_LT(orbs.back(), 3.0);

  PageObject moon = ObjectOfType(38);
  moon.SetTextLines(12);
  ASSERT_TRUE(FillReportBoxOfKind(32, slot, 1, page, moon));
  EXPECT_NE(Texts().find("MOON ASPECTS"), std::string::npos);
  int boundaries = 0, bold_orbs = 0, rules = 0;
  const int bold = FontManager().CatalogFont("", 9, true, false);
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if (cell.Column == 1.0f && cell.Row >= 2) EXPECT_EQ(cell.Text, Glyphs().Point(1));
    // The Moon is in Scorpio: the boundary behind it or the one ahead (Sagittarius).
    if (cell.Column == 3.0f && (cell.Text == Glyphs().Sign(8) || cell.Text == Glyphs().Sign(9))) ++boundaries;
    if (cell.Column == 4.0f && cell.Font == bold) ++bold_orbs;
  }
  for (int r = 2; r < S().RowCount; ++r) rules += S().Rows[static_cast<std::size_t>(r)].Rule;
  EXPECT_EQ(boundaries, 1);
  EXPECT_EQ(bold_orbs, 1);
  EXPECT_LE(rules, 1);
}

// London 2000-01-01 12:00: the Moon at 13 Scorpio still squares Mars (27 Aquarius) before it leaves
// the sign, so it is not void; 32 1/2 hours later, at 29 Scorpio past that square, nothing is left
// before Sagittarius.
TEST_F(ReportTableTest, ConsiderationsNameTheVoidMoonAndItsSpeed) {
  const int slot = CastLondon();
  EXPECT_FALSE(IsMoonVoidOfCourse(slot, 0));
  EXPECT_FALSE(IsMoonVoidOfCourse(slot, 1));
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(37, slot, 1, page, ObjectOfType(43)));
  std::string text = Texts();
  EXPECT_NE(text.find("CONSIDERATIONS"), std::string::npos);
  EXPECT_EQ(text.find("void of course"), std::string::npos) << text;
  // 223 degrees: in the via combusta; near apogee (the perigee comes with the eclipse of 21 January).
  EXPECT_NE(text.find(" Moon in via combusta|"), std::string::npos) << text;
  EXPECT_NE(text.find(" is Slow|"), std::string::npos) << text;

  ChartSlot& s = ChartTable(slot);
  s.JulianDayET += 32.5 / 24.0;
  s.Centuries += 32.5 / 24.0 / 36525.0;
  CalcBodiesSwiss(s, 1, 12, s.Centuries, s.ZodiacOffset);
  ASSERT_GT(s.Longitude[1], 238.0);
  ASSERT_LT(s.Longitude[1], 240.0);
  ASSERT_GT(Norm180(s.Longitude[1] - (s.Longitude[7] - 90.0)), 0.0) << s.Longitude[7];  // past the square
  EXPECT_TRUE(IsMoonVoidOfCourse(slot, 0));
  ASSERT_TRUE(FillReportBoxOfKind(37, slot, 1, page, ObjectOfType(43)));
  text = Texts();
  EXPECT_NE(text.find(" void of course|"), std::string::npos) << text;
}

// Vimshottari dasas of London 2000 in the Lahiri zodiac: the Moon at 13 Scorpio tropical is about
// 19 Libra sidereal, late in Swati (Rahu), 96 % through it: 17.3 of Rahu's 18 years are lived, inside
// the last bhukti (Mars, 16.95 to 18 years); Jupiter's dasa follows some 0.7 years later.
TEST_F(ReportTableTest, DasasFollowTheVimshottariScheme) {
  const int slot = CastLondon();
  MainSettings().SidAyanamsa = 3;
  int zodiac = 0;
  const std::vector<DasaRow> rows = DasaRows(slot, 4, zodiac);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(zodiac, 3);
  EXPECT_EQ(rows[0].Lord, 20);
  EXPECT_EQ(rows[0].SubLord, 7);
  EXPECT_EQ(rows[1].Lord, 8);
  EXPECT_EQ(rows[1].SubLord, 8);
  EXPECT_EQ(rows[2].SubLord, 9);  // Jupiter / Saturn
  EXPECT_NEAR((rows[1].Start - rows[0].Start) / 365.24, 0.72, 0.1);
  // Jupiter / Jupiter lasts 16 x 16 / 120 = 2.133 years.
  EXPECT_NEAR((rows[2].Start - rows[1].Start) / 365.24219907, 16.0 * 16.0 / 120.0, 1e-6);

  int lord = 0, sub = 0;
  double length = 0, elapsed = 0;
  VimshottariAtBirth(0.0, lord, sub, length, elapsed);  // the start of Ashwini: Ketu / Ketu
  EXPECT_EQ(lord, 1);
  EXPECT_EQ(sub, 1);
  EXPECT_NEAR(length, 7.0 * 7.0 / 120.0, 1e-9);
  EXPECT_NEAR(elapsed, 0.0, 1e-9);

  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject dasas = ObjectOfType(59);
  dasas.SetHorzBlocks(2);
  dasas.SetTextLines(10);
  ASSERT_TRUE(FillReportBoxOfKind(53, slot, 1, page, dasas));
  EXPECT_NE(Texts().find("DASAS & BHUKTIS - "), std::string::npos) << Texts();
  EXPECT_EQ(S().RowsPerBlock, 6);  // the title and five rows a block
  PageObject firdaria = ObjectOfType(45);
  ASSERT_TRUE(FillReportBoxOfKind(39, slot, 1, page, firdaria));
  EXPECT_NE(Texts().find(FirdariaTitle(0)), std::string::npos) << Texts();
}

// However small the box, every row's text keeps its ink inside its own row and inside the frame:
// the fonts draw taller than their nominal size, so at rows of a few pixels the capitals of a row-high
// font would reach over the row above (the title over the frame).
TEST_F(ReportTableTest, ShrunkBoxesKeepEveryRowsInkInsideItsRow) {
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject dasas = ObjectOfType(59);
  dasas.SetHorzBlocks(2);
  dasas.SetTextLines(10);
  const int width = 700;
  for (const int height : {40, 50, 60, 72, 120, 240}) {
    ClearReportTable();
    ASSERT_TRUE(FillReportBoxOfKind(53, slot, 1, page, dasas));
    const int rows = S().RowCount;
    ASSERT_GE(rows, 2);
    const std::vector<ReportTableCell> all(S().Cells.begin(), S().Cells.end());
    const int count = S().CellCount;
    const QRect content(10, 10, width - 20, height - 20);
    auto ink_rows = [&](int only_row) {
      // Draw the cells of one row (or all, for 0) on white and give the first and last inked line.
      ReportTableStore& store = ReportTableData();
      store.Cells.assign(1, ReportTableCell{});
      for (int i = 1; i <= count; ++i)
        if (only_row == 0 || all[static_cast<std::size_t>(i)].Row == only_row) store.Cells.push_back(all[static_cast<std::size_t>(i)]);
      store.CellCount = static_cast<int>(store.Cells.size()) - 1;
      QImage image(width, height, QImage::Format_RGB32);
      image.fill(Qt::white);
      PageFormat format;
      format.SetAllMargins(0.0f);
      format.SetXPixels(width);
      format.SetYPixels(height);
      EXPECT_TRUE(BeginPageOutput(kOutputScreen, 0, &image, format));
      RenderReportTable(*PageOutput().Painter, kOutputScreen, content, 0.0);
      EndPageOutput();
      int first = -1, last = -1;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (qGray(image.pixel(x, y)) < 160) {
            if (first < 0) first = y;
            last = y;
            break;
          }
      return std::pair{first, last};
    };
    const auto [first, last] = ink_rows(0);
    ASSERT_GE(first, 0) << "nothing drawn at height " << height;
    EXPECT_GE(first, content.top()) << "height " << height;
    EXPECT_LE(last, content.bottom()) << "height " << height;
    const double row_height = (content.height() + 1.0) / rows;
    for (int r = 1; r <= rows; ++r) {
      const auto [top, bottom] = ink_rows(r);
      if (top < 0) continue;
      EXPECT_GE(top, std::floor(content.top() + (r - 1) * row_height) - 1) << "row " << r << " at height " << height;
      EXPECT_LE(bottom, std::ceil(content.top() + r * row_height) + 1) << "row " << r << " at height " << height;
    }
  }
}

// Mansion boundaries open the next mansion; the nakshatra box reads a tropical chart sidereally
// (the Moon at 13 Scorpio tropical stands in Swati, the 15th nakshatra, by Lahiri).
TEST_F(ReportTableTest, LunarMansionsDivideTheZodiac) {
  EXPECT_EQ(MansionOf(71, 0.0), 1);
  EXPECT_EQ(MansionOf(56, 0.0), 1);
  EXPECT_EQ(MansionOf(71, 359.99), 27);
  EXPECT_EQ(MansionOf(56, 359.99), 28);
  EXPECT_EQ(MansionOf(71, 40.0 / 3.0), 2);
  EXPECT_EQ(MansionOf(56, 360.0 / 28.0), 2);
  const int slot = CastLondon();
  MainSettings().SidAyanamsa = 3;
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(71, slot, 1, page, ObjectOfType(77)));
  std::string text = Texts();
  EXPECT_NE(text.find("NAKSHATRAS"), std::string::npos);
  EXPECT_NE(text.find(" 15th|"), std::string::npos) << text;
  EXPECT_NE(text.find("Swati"), std::string::npos) << text;
  // The nakshatra's kind and its meaning, as the box's table of texts gives them.
  EXPECT_NE(text.find("Chara"), std::string::npos) << text;
  EXPECT_NE(text.find("Moveable or ephemeral"), std::string::npos) << text;
  const std::pair<int, const char*> kinds[] = {{1, "Laghu|Light and swift"}, {2, "Krura|Fierce or severe"},
                                               {5, "Mridu|Soft, mild and tender"}, {27, "Mridu|Soft, mild and tender"}};
  for (const auto& [n, parts] : kinds)
    EXPECT_EQ(GetResStringPart(700, n, 2) + "|" + GetResStringPart(700, n, 3), parts) << n;
  PageObject arabic = ObjectOfType(62);
  arabic.SetZodiac(0);
  ASSERT_TRUE(FillReportBoxOfKind(56, slot, 1, page, arabic));
  text = Texts();
  EXPECT_NE(text.find("LUNAR MANSIONS - Tropical Zodiac"), std::string::npos) << text;
  // The Moon at 223.3 degrees: mansion Int(223.3 x 28 / 360) + 1 = 18, "Alcalb".
  EXPECT_NE(text.find("Alcalb"), std::string::npos) << text;
  EXPECT_EQ(S().RowsPerBlock % 2, 1);  // the title and an even number of lines
}

// Midpoint trees on the 45-degree dial: each tree's items carry the connector kinds 13 (alone) or
// 10, 11 ... 12 (first, middle, last); the table keeps (N + 2) x P + 1 rows whatever was found.
TEST_F(ReportTableTest, MidpointTreesJoinTheirItemsWithConnectors) {
  LoadStandardAspectSet(AspectTables().Active);
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  PageObject o = ObjectOfType(35);
  o.SetModulus(45.0f);
  o.SetOrb(1.5f);
  o.SetHorzBlocks(2);
  o.SetTextLines(105);  // the type's own: with 40 lines and some 14 trees in 2 blocks none would fit
  ASSERT_TRUE(FillReportBoxOfKind(29, slot, 1, page, o));
  EXPECT_NE(Texts().find("Mod 45"), std::string::npos) << Texts();
  // The heading's orb and every item's orb are degrees and minutes, never seconds.
  EXPECT_NE(Texts().find("Orb 1" + AngleMarkGlyphs().Degree + "30'"), std::string::npos) << Texts();
  const std::regex degrees_minutes(" *[0-9]+" + AngleMarkGlyphs().Degree + "[0-5][0-9]'");
  int orbs = 0;
  for (int c = 1; c <= S().CellCount; ++c) {
    const ReportTableCell& cell = S().Cells[static_cast<std::size_t>(c)];
    if ((cell.Column != 4 && cell.Column != 9) || cell.Text.find(AngleMarkGlyphs().Degree) == std::string::npos) continue;
    ++orbs;
    EXPECT_TRUE(std::regex_match(cell.Text, degrees_minutes)) << cell.Text;
  }
  EXPECT_GT(orbs, 3);
  ASSERT_GT(S().ShapeCount, 0) << Texts();
  // Shapes of one column and band, in row order, read as a tree: 13 alone, or 10 (11 ...) 12, or a 14.
  std::map<std::pair<int, int>, std::vector<int>> by_focal;
  int focal_row = 0;
  for (int k = 1; k <= S().ShapeCount; ++k) {
    const ReportCellShape& sh = S().Shapes[static_cast<std::size_t>(k)];
    EXPECT_TRUE(sh.Column == 2 || sh.Column == 7) << sh.Column;
    if (sh.Kind == 10 || sh.Kind == 13) focal_row = sh.Row;
    by_focal[{sh.Column, focal_row}].push_back(sh.Kind);
  }
  for (const auto& [key, kinds] : by_focal) {
    if (kinds.front() == 13) {
      EXPECT_EQ(kinds.size(), 1u);
      continue;
    }
    EXPECT_EQ(kinds.front(), 10);
    EXPECT_TRUE(kinds.back() == 12 || kinds.back() == 14);
  }
  // Two blocks of trees: P bands of the same height (N + 2 rows) under the title.
  int trees = 0;
  for (int c = 1; c <= S().CellCount; ++c) trees += S().Cells[static_cast<std::size_t>(c)].Text == " Orb";
  const int bands = (trees - 1) / 2 + 1;
  EXPECT_EQ((S().RowCount - 1) % bands, 0) << S().RowCount << " rows, " << trees << " trees";
  EXPECT_GE((S().RowCount - 1) / bands, 3);
}

// The Chinese year against the published calendar: 1 July 1984 is Yang Wood Rat; 10 January 1985
// still the Rat; the Dragon year 2000 began on 5 February 2000 (new moon 13:03 UT), so a chart at
// 00:30 that day is already in it and one at 23:00 the day before is still in the Rabbit year (Yin Earth).
TEST_F(ReportTableTest, ChineseYearTurnsAtTheNewMoonBeforeTheSunReaches330) {
  auto cast = [](int year, int month, int day, int hour, int minute) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "China";
    SetDate(year, month, day, r.Details.Moment);
    SetTime(hour, minute, 0, r.Details.Moment);
    r.Details.Latitude = 51.5f;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  };
  struct Case {
    int y, m, d, h, min;
    const char* text;
  };
  const Case cases[] = {{1984, 7, 1, 12, 0, "Yang Wood - Rat"},
                        {1985, 1, 10, 12, 0, "Yang Wood - Rat"},
                        {2000, 2, 5, 0, 30, "Yang Metal - Dragon"},
                        {2000, 2, 4, 23, 0, "Yin Earth - Rabbit"},
                        {2000, 3, 1, 12, 0, "Yang Metal - Dragon"}};
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  // The Sun's 330 degrees are tropical whatever the program's default zodiac (here also Fagan-Allen).
  const int kept_default = CalcOptions().Ayanamsa;
  for (int default_zodiac : {1, 2}) {
    CalcOptions().Ayanamsa = default_zodiac;
    for (const Case& c : cases) {
      const int slot = cast(c.y, c.m, c.d, c.h, c.min);
      ASSERT_TRUE(FillReportBoxOfKind(73, slot, 1, page, ObjectOfType(79)));
      EXPECT_NE(Texts().find(c.text), std::string::npos)
          << c.y << "-" << c.m << "-" << c.d << " default zodiac " << default_zodiac << ": " << Texts();
    }
  }
  CalcOptions().Ayanamsa = kept_default;
  EXPECT_EQ(CalcChineseCycleYear(cast(1984, 7, 1, 12, 0)), 1);
}

// London 2000-01-01 12:00 against the published eclipses and phases: within half a year either side
// the partial lunar eclipse of 28 July 1999 (Saros 119) and the total solar one of 11 August 1999
// (Saros 145) come before the chart, the total lunar eclipse of 21 January 2000 (Saros 124) and the
// partial solar ones of 5 February (Saros 150) and 1 July 2000 (Saros 117, 19:33 UT, inside the 182.6
// days that end on 2 July) after it; the New Moon of 6 January 2000 fell at
// 18:14 UT and the Full Moon of 21 January was eclipsed.
TEST_F(ReportTableTest, NearestEclipsesAndLunarPhasesAroundTheChart) {
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(47, slot, 1, page, ObjectOfType(53)));
  std::string text = Texts();
  for (const char* saros : {"S119", "S145", "S124", "S150", "S117"}) EXPECT_NE(text.find(saros), std::string::npos) << saros << text;
  EXPECT_LT(text.find("S119"), text.find("S145"));
  EXPECT_LT(text.find("S145"), text.find("S124"));
  ASSERT_EQ(S().RowCount, 6) << text;
  EXPECT_EQ(S().Rows[3].Rule, 1);  // under the second eclipse, the last before the chart
  EXPECT_EQ(S().Rows[2].Rule, 0);

  PageObject phases = ObjectOfType(54);
  phases.SetTextLines(9);
  ASSERT_TRUE(FillReportBoxOfKind(48, slot, 1, page, phases));
  text = Texts();
  EXPECT_EQ(S().RowCount, 10);
  EXPECT_EQ(S().Rows[6].Rule, 1);  // five phases before the chart, four after
  bool new_moon = false, eclipsed_full = false;
  for (int r = 2; r <= S().RowCount; ++r) {
    std::string line;
    for (int c = 1; c <= S().CellCount; ++c)
      if (S().Cells[static_cast<std::size_t>(c)].Row == r) line += S().Cells[static_cast<std::size_t>(c)].Text + "|";
    if (line.find("New") != std::string::npos && line.find("6 Jan 2000") != std::string::npos)
      new_moon = line.find("6:14 pm") != std::string::npos || line.find("6:13 pm") != std::string::npos;
    if (line.find("Full") != std::string::npos && line.find("21 Jan 2000") != std::string::npos)
      eclipsed_full = line.find(Glyphs().LunarEclipse()) != std::string::npos;
  }
  EXPECT_TRUE(new_moon) << text;
  EXPECT_TRUE(eclipsed_full) << text;
}

}  // namespace
}  // namespace hy::test

namespace hy::test {
namespace {

class AstrodynesBoxTest : public ReportTableTest {};

TEST_F(AstrodynesBoxTest, NumbersAreFormattedAndEveryListEndsWithItsEntries) {
  EXPECT_EQ(AstrodynePowerText(7.25), "07.25");
  EXPECT_EQ(AstrodyneHarmonyText(2.0), "+2.00");
  EXPECT_EQ(AstrodyneHarmonyText(-1.5), " -1.50");
  EXPECT_EQ(AstrodyneShareText(0.125), "12.5%");

  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  struct Case {
    int type, kind, lines;
    int data_rows;         // the rows the list fills before the totals row
    const char* heading;
    const char* first_column;
  };
  const Case cases[] = {
      {81, 74, 10, 10, "ASTRODYNES - PLANETS", "Pnt"},
      {81, 74, 60, 12, "ASTRODYNES - PLANETS", "Pnt"},   // twelve scored points, not 60 rows
      {82, 75, 20, 12, "ASTRODYNES - HOUSES", "Hse"},
      {83, 76, 12, 12, "ASTRODYNES - SIGNS", "Sgn"},
      {84, 77, 12, 12, "ASTRODYNES - HOUSE TYPES", "Type"},
      {84, 77, 30, 14, "ASTRODYNES - HOUSE TYPES", "Type"},
      {85, 78, 30, 9, "ASTRODYNES - SIGN TYPES", "Type"},
      {86, 79, 9, 9, "STRONGEST", "P1"},
      {87, 80, 9, 9, "BEST", "P1"},
      {88, 81, 9, 9, "WORST", "P1"},
  };
  for (const Case& c : cases) {
    PageObject o = ObjectOfType(c.type);
    o.SetTextLines(static_cast<std::int16_t>(c.lines));
    ASSERT_TRUE(FillReportBoxOfKind(c.kind, slot, 1, page, o)) << c.kind;
    const std::string text = Texts();
    EXPECT_NE(text.find(c.heading), std::string::npos) << c.kind << text;
    EXPECT_NE(text.find(c.first_column), std::string::npos) << c.kind;
    const int heading_rows = c.kind >= 79 ? 3 : 2;
    EXPECT_EQ(S().RowCount, heading_rows + c.data_rows + 1) << c.kind << " lines " << c.lines;
  }
  // The house types name their groups; with 12 lines East and West are left out.
  PageObject types = ObjectOfType(84);
  types.SetTextLines(12);
  ASSERT_TRUE(FillReportBoxOfKind(77, slot, 1, page, types));
  EXPECT_NE(Texts().find("|Angular|"), std::string::npos);
  EXPECT_NE(Texts().find("|Above|"), std::string::npos);
  EXPECT_EQ(Texts().find("|East|"), std::string::npos);
}

}  // namespace
}  // namespace hy::test

namespace hy::test {
namespace {

// A chart of extra points placed by their semi-arcs (method 80) gets their mundane positions once
// the report boxes are installed; before, the points kept their own longitudes.
TEST_F(ReportTableTest, SemiArcExtraPointsArePlacedOnceTheBoxesAreInstalled) {
  SetExtraPointHooks({});
  ResetExtraPointCache();
  ChartRecord r;
  r.ChartType = 6;
  r.Method = 80;
  r.Details.Name = "Semi-arc";
  SetDate(2000, 1, 1, r.Details.Moment);
  SetTime(12, 0, 0, r.Details.Moment);
  r.Details.Longitude = static_cast<float>(7.0 / 60.0);
  r.Details.Latitude = 51.5f;
  r.Zodiac = 1;
  r.HouseSystem = 5;
  r.Coordinates = 1;
  ChartTable(1).Record = r;
  ChartTable(1).ChartId = 11;
  UserPointRecord fixed;
  fixed.PointType = UserPointType::kFixedPosition;
  fixed.FixedLongitude = 100.0;
  BodyPosition before;
  CalcUserPointPosition(1, fixed, before);
  EXPECT_NEAR(before.Longitude, 100.0, 1e-9);
  InstallReportBoxes();
  BodyPosition placed;
  CalcUserPointPosition(1, fixed, placed);
  EXPECT_GE(placed.Longitude, 0.0);
  EXPECT_LT(placed.Longitude, 360.0);
  EXPECT_GT(std::fabs(placed.Longitude - 100.0), 1.0);
  SetPageObjectDrawers({});
  SetExtraPointHooks({});
  ResetExtraPointCache();
}

}  // namespace
}  // namespace hy::test

namespace hy::test {
namespace {

TEST_F(ReportTableTest, ThirtySixYearCyclesFollowTheChaldeanOrder) {
  struct Case {
    int year, cycle, ruler;
  };
  const Case cases[] = {
      {1, 9, 9},      // the first cycle and year: Saturn
      {2, 9, 8},      // Jupiter's year
      {36, 9, 9},     // the 36th year: 35 steps (five rounds) on from Saturn, Saturn again
      {37, 8, 8},     // Jupiter's cycle opens with its own year
      {0, 1, 1},      // the year before the count: the Moon's cycle and its last year
      {1999, 1, 3},   // cycle 55 (the Moon's), its 19th year: the Sun
  };
  for (const Case& c : cases) {
    int cycle = 0, ruler = 0;
    GetCycle36Data(c.year, cycle, ruler);
    EXPECT_EQ(cycle, c.cycle) << c.year;
    EXPECT_EQ(ruler, c.ruler) << c.year;
  }
  // London 1 Jan 2000 counts as 1999 (the Sun not yet in Aries).
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(54, slot, 1, page, ObjectOfType(60)));
  const std::string text = Texts();
  EXPECT_NE(text.find("36Yr of |" + Glyphs().Point(1) + "|Year of |" + Glyphs().Point(3) + "|"), std::string::npos) << text;
  EXPECT_NE(text.find("Day of"), std::string::npos);
}

}  // namespace
}  // namespace hy::test

namespace hy::test {
namespace {

// The London Ascendant (24 Aries 02) directed through the terms of "general.alm" (the Ptolemaic
// terms of degdig2.fil's first column): Mars' term to 26 Aries, then Saturn's, then Taurus.
TEST_F(ReportTableTest, DirectionOfDivisionsWalksTheAscendantThroughTheTerms) {
  UseShippedDignityTables();
  const int slot = CastLondon();
  DignityTableSet tables;
  ASSERT_TRUE(LoadDignityTables(2, tables));
  const std::vector<DasaRow> rows = TermDirectionRows(slot, 4, tables, 0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Lord, 7);
  EXPECT_EQ(rows[0].SubLord, -1);
  EXPECT_EQ(rows[1].Lord, 9);
  EXPECT_EQ(rows[1].SubLord, -1);
  EXPECT_EQ(rows[2].SubLord, -2);  // Taurus
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i].Start, rows[i - 1].Start) << i;
  // Saturn's term lies two degrees from the Ascendant, but Aries rises fast at London: under a
  // degree of RAMC, so under a year on.
  EXPECT_NEAR((rows[1].Start - rows[0].Start) / 365.25, 0.9, 0.15);

  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  ASSERT_TRUE(FillReportBoxOfKind(58, slot, 1, page, ObjectOfType(64)));
  EXPECT_NE(Texts().find("DIRECTIONS (Ptolemaic)"), std::string::npos) << Texts();
  EXPECT_GT(S().RowCount, 10);
}

}  // namespace
}  // namespace hy::test

namespace hy::test {
namespace {

TEST_F(ReportTableTest, AspectStatisticsCountHitsAgainstChance) {
  EXPECT_EQ(DeviationText(0.5), "+50%");
  EXPECT_EQ(DeviationText(-1.0), "-100%");
  const int slot = CastLondon();
  ResetPageObjectTypes();
  PageObjectTypes().CreateTypes(8, 8, 8);
  PageClass page;
  page.SetNumCharts(1);
  int enabled = 0;
  const AspectSet& set = AspectTables().Active;
  for (int k = 1; k <= static_cast<int>(set.Aspects.size()) - 2; ++k) enabled += set.Aspects[static_cast<std::size_t>(k - 1)].Enabled;
  ASSERT_GT(enabled, 0);
  struct Case {
    std::vector<int> columns;
    int rows;           // heading, aspects and the "All" row
    const char* texts;  // headings joined as drawn
  };
  const Case cases[] = {
      {{}, 0, ""},                                          // no columns: an empty box
      {{1, 2, 4}, 1 + enabled, "Asp|Abbr|Angle|"},          // no statistics, no "All" row
      {{1, 3, 9, 10, 11, 12}, 2 + enabled, "Asp|Name|Hits|Likely|Dev.|Actual Hits|"},
  };
  for (const Case& c : cases) {
    PageObject o = ObjectOfType(32);
    for (int k = 1; k <= 64; ++k) o.SetPL_Columns(k, 0);
    for (std::size_t i = 0; i < c.columns.size(); ++i)
      o.SetPL_Columns(static_cast<int>(i) + 1, static_cast<std::uint8_t>(c.columns[i]));
    ASSERT_TRUE(FillReportBoxOfKind(27, slot, 1, page, o));
    EXPECT_EQ(S().RowCount, c.rows) << c.texts;
    EXPECT_EQ(Texts().find(c.texts), 0u) << Texts();
    const bool all = Texts().find("|All|") != std::string::npos;
    EXPECT_EQ(all, c.columns.size() > 3) << Texts();
  }
  // The bars of the hits column: one per aspect row, none longer than the box's scale.
  for (int s = 1; s <= S().ShapeCount; ++s) {
    EXPECT_GE(S().Shapes[static_cast<std::size_t>(s)].Fraction, 0.0f);
    EXPECT_LE(S().Shapes[static_cast<std::size_t>(s)].Fraction, 1.0f);
  }
  EXPECT_EQ(S().ShapeCount, enabled);
  // The orbs of the natal set, separating as well as applying, for the luminaries and the others.
  PageObject orbs = ObjectOfType(32);
  for (int k = 1; k <= 64; ++k) orbs.SetPL_Columns(k, 0);
  orbs.SetPL_Columns(1, 6);
  orbs.SetPL_Columns(2, 8);
  const AspectDefinition& conjunction = set.Aspects[0];
  ASSERT_GT(conjunction.OrbOf(1, 0, 1), 0.0);
  ASSERT_GT(conjunction.OrbOf(1, 1, 1), 0.0);
  ASSERT_TRUE(FillReportBoxOfKind(27, slot, 1, page, orbs));
  auto orb = [](double v) { return FormatPosition(v, 0, 1, true, false, false, false, false, false); };
  EXPECT_EQ(Texts().find("Lum-S|Oth-S|" + orb(conjunction.OrbOf(1, 0, 1)) + "|" + orb(conjunction.OrbOf(1, 1, 1)) + "|"),
            0u)
      << Texts();
}

}  // namespace
}  // namespace hy::test
