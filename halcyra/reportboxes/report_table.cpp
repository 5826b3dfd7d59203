/*
 * Builds up the rows, cells, columns and shapes of a report box in one shared store and works out
 * column edges, text anchors and cell text on the way. Tables claim runs of columns in a single
 * numbering, and cells find their column through the first column of their table. Cells are
 * appended in call order and each row records only where its cells start, so a box must set up
 * tables and columns first and then fill rows in ascending order. Clearing the store comes before
 * the next box.
 */
#include "halcyra/reportboxes/report_table.h"

#include <cmath>
#include <stdexcept>

#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/points_list_box.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// Tables and columns beyond this limit throw, while cells, rows and shapes beyond it are dropped
// silently.
constexpr int kLimit = 32767;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

ReportTableStore& ReportTableData() {
  static ReportTableStore store;
  return store;
}

void ClearReportTable() {
  // Assigning a fresh store also resets the counters and restores the unused entry at index 0.
  // References to the store stay valid, but references to its elements do not.
  ReportTableData() = ReportTableStore();
  // Catalogue indices handed out for the previous box become invalid with it.
  FontManager().ClearCatalog();
  ClearPointsListEntries();
}

int BeginReportTable(int column_count, int spare) {
  ReportTableStore& s = ReportTableData();
  if (s.TableCount >= kLimit || s.ColumnCount + column_count > kLimit || column_count < 0)
    throw std::overflow_error("report table: too many tables or columns");
  ++s.TableCount;
  s.Tables.resize(static_cast<std::size_t>(s.TableCount) + 1);
  ReportTableInfo& t = s.Tables[static_cast<std::size_t>(s.TableCount)];
  t.ColumnCount = column_count;
  t.Spare = spare;
  // Taken before the count grows: after a table of 3 columns, a table of 2 starts at column 4 and
  // the count becomes 5.
  t.FirstColumn = s.ColumnCount + 1;
  s.ColumnCount += column_count;
  s.Columns.resize(static_cast<std::size_t>(s.ColumnCount) + 1);
  return s.TableCount;
}

int CloneReportTable(int source) {
  ReportTableStore& s = ReportTableData();
  if (source < 1 || source > s.TableCount) throw std::out_of_range("report table: no such table");
  // Copied by value because BeginReportTable resizes Tables, which can leave a reference into it
  // dangling.
  const ReportTableInfo src = s.Tables[static_cast<std::size_t>(source)];
  const int id = BeginReportTable(src.ColumnCount, src.Spare);
  const int n = src.ColumnCount;
  for (int j = s.Tables[static_cast<std::size_t>(id)].FirstColumn; j <= s.ColumnCount; ++j)
    s.Columns[static_cast<std::size_t>(j)] = s.Columns[static_cast<std::size_t>(j - n)];
  return id;
}

// Set columns from left to right: the left edge is read from the previous column's RightEdge, so
// that must already hold its final value. A centred column from 0.25 to 0.75 gets its anchor at
// 0.5.
void SetTableColumn(int table, int column, float right_edge, int alignment, int rule) {
  ReportTableStore& s = ReportTableData();
  if (table < 1 || table > s.TableCount) throw std::out_of_range("report table: no such table");
  const int i = s.Tables[static_cast<std::size_t>(table)].FirstColumn + column - 1;
  if (i < 1 || i > s.ColumnCount) throw std::out_of_range("report table: no such column");
  ReportTableColumn& c = s.Columns[static_cast<std::size_t>(i)];
  c.RightEdge = right_edge;
  c.Alignment = alignment;
  const float left = column == 1 ? 0.0f : s.Columns[static_cast<std::size_t>(i - 1)].RightEdge;
  if (alignment == 0) c.TextAnchor = left;
  else if (alignment == 1) c.TextAnchor = right_edge;
  else if (alignment == 2) c.TextAnchor = left + (right_edge - left) * 0.5f;
  c.Rule = rule;
}

// Only the first block is summed, but the widths of all blocks are divided, so the later blocks
// must already hold their copies. With n = 2, blocks = 2 and widths 1, 3, 1, 3 the total is 8 and
// the edges become 0.125, 0.5, 0.625, 1.0.
void DistributeColumnWidths(int n, int blocks, std::vector<float>& w) {
  if (static_cast<int>(w.size()) <= n * blocks) w.resize(static_cast<std::size_t>(n * blocks) + 1, 0.0f);
  int sum = 0;
  // Rounding after each addition can differ from rounding once at the end: 1.4 and 1.4 give 1,
  // then 2, not 3.
  for (int i = 1; i <= n; ++i) sum = RoundEven(sum + w[static_cast<std::size_t>(i)]);
  const int total = sum * blocks;
  if (total == 0) return;
  float previous = 0.0f;
  for (int i = 1; i <= n * blocks; ++i) {
    w[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i)] / static_cast<float>(total) + previous;
    previous = w[static_cast<std::size_t>(i)];
  }
}

void ReplicateBlockColumns(int n, int blocks, std::vector<float>& w, std::vector<int>& a, std::vector<int>& b,
                           std::vector<int>& c) {
  if (blocks < 2) return;
  const std::size_t size = static_cast<std::size_t>(n * blocks) + 1;
  if (w.size() < size) w.resize(size, 0.0f);
  for (auto* v : {&a, &b, &c})
    if (v->size() < size) v->resize(size, 0);
  for (int k = 2; k <= blocks; ++k) {
    for (int j = 1; j <= n; ++j) {
      // With n = 3, column 1 of block 2 lands at index 4.
      const std::size_t to = static_cast<std::size_t>((k - 1) * n + j);
      const std::size_t from = static_cast<std::size_t>(j);
      w[to] = w[from];
      a[to] = a[from];
      b[to] = b[from];
      c[to] = c[from];
    }
  }
}

void AddTableCell(int table, int row, float column, const std::string& text, int font, std::uint32_t colour,
                  bool link) {
  // A cell that names no table or column is dropped without a word; later cells still go in.
  ReportTableStore& s = ReportTableData();
  if (table < 1 || table > s.TableCount || s.CellCount >= kLimit) return;
  const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(table)];
  // A column below 1 borrows the alignment of column 1, while the cell keeps the raw value so that
  // the continuation mark survives.
  const int c = column >= 1.0f ? static_cast<int>(std::lround(column)) : 1;
  const int index = t.FirstColumn + c - 1;
  if (index < 1 || index > s.ColumnCount) return;
  // Rows open in order; a box that skips rows (the midpoint trees leave the rest of a band empty)
  // gets the rows between opened empty, so that every row drawn belongs to a table.
  if (row >= kLimit) return;
  // With one row open and 4 cells stored, a cell for row 3 gives rows 2 and 3 the same FirstCell,
  // 5, which makes row 2 empty. The extra element keeps room for the end marker.
  while (row > s.RowCount) {
    s.Rows.resize(static_cast<std::size_t>(s.RowCount) + 3);
    s.Rows[static_cast<std::size_t>(s.RowCount) + 1].FirstCell = s.CellCount + 1;
    ++s.RowCount;
    s.Rows[static_cast<std::size_t>(s.RowCount)].Table = table;
  }
  ReportTableCell cell;
  const int alignment = s.Columns[static_cast<std::size_t>(index)].Alignment;
  // The added space keeps text off the column edge it is anchored to; centred text needs none.
  cell.Text = alignment == 0 ? " " + text : alignment == 1 ? text + " " : text;
  cell.Font = font;
  cell.Colour = colour;
  cell.Column = column;
  cell.Row = row;
  cell.Link = link;
  s.Cells.push_back(std::move(cell));
  ++s.CellCount;
}

// Opens no row: it stores the end of the last row's cells in the marker after it, and RowCount
// stays as it is. Call it after the last cell of the row.
void NewTableRow() {
  ReportTableStore& s = ReportTableData();
  s.Rows.resize(std::max<std::size_t>(s.Rows.size(), static_cast<std::size_t>(s.RowCount) + 2));
  s.Rows[static_cast<std::size_t>(s.RowCount) + 1].FirstCell = s.CellCount + 1;
}

void SetTableValue(int row, int rule) {
  ReportTableStore& s = ReportTableData();
  if (row < 1 || row > s.RowCount) throw std::out_of_range("report table: no such row");
  s.Rows[static_cast<std::size_t>(row)].Rule = rule;
}

void AddCellShape(int kind, int row, int column, std::uint32_t colour, float fraction) {
  ReportTableStore& s = ReportTableData();
  if (s.ShapeCount >= kLimit) return;
  // The values follow the member order of ReportCellShape, with column before row, the reverse of
  // the parameters.
  s.Shapes.push_back({kind, column, row, colour, fraction});
  ++s.ShapeCount;
}

void AddLongitudeCell(int table, int row, int column, double longitude, bool retrograde, bool minutes_only, int font,
                      const std::string& prefix) {
  const LongitudeText t = SplitLongitudeText(longitude, minutes_only, "");
  // The cell is drawn in a text font: glyph codes go in as the symbols they stand for.
  auto drawable = [](const std::string& codes) { return GlyphText(codes).toStdString(); };
  std::string text = prefix + t.DegreeText + drawable(t.SignText) + drawable(t.MinuteText);
  if (retrograde) text += " " + drawable(Glyphs().Retrograde());
  // The alignment space is added by AddTableCell, after the prefix and the retrograde mark are in
  // place.
  AddTableCell(table, row, static_cast<float>(column), text, font, ColourTables().SignColours[t.SignNumber], false);
}

std::string ChartLabel(const std::string& heading1, const std::string& heading2, int page_chart_count,
                       const PageObject& object) {
  if (object.NumCharts() == 1) {
    if (page_chart_count > 1) return heading1 + " (" + std::to_string(object.ChartNum(1)) + ")";
    return heading1;
  }
  // The second chart's number comes first: chart numbers 1 and 3 give "(3-1)" after heading2.
  if (object.NumCharts() == 2)
    return heading2 + " (" + std::to_string(object.ChartNum(2)) + "-" + std::to_string(object.ChartNum(1)) + ")";
  return heading1;
}

int TableOfRow(int row) {
  const ReportTableStore& s = ReportTableData();
  if (row < 1 || row > s.RowCount) return 0;
  // This is the table of the cell that opened the row; later cells in the same row do not change
  // it.
  return s.Rows[static_cast<std::size_t>(row)].Table;
}

}  // namespace hy
