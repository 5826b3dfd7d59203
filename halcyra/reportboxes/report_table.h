#pragma once
// The report table of the chart-page report boxes: one program-wide store of tables, columns,
// rows, text cells and cell shapes. A box fills it (tables and columns first, then rows in order),
// the renderer draws it into the box's frame; the next box clears it. Everything is numbered from 1
// in order of creation, as the boxes rely on.
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

class PageObject;

struct ReportTableColumn {
  float RightEdge = 0.0f;   // fraction of the box width
  float TextAnchor = 0.0f;  // x of the text reference point, fraction of the box width
  int Alignment = 0;        // 0 left, 1 right, 2 centred
  int Rule = 0;             // vertical rule at the right edge: 0 none, 1 single, 2 double
};

struct ReportTableInfo {
  int FirstColumn = 1;
  int ColumnCount = 0;
  int Spare = 0;
};

struct ReportTableRow {
  int FirstCell = 1;
  int Table = 0;
  int Rule = 0;  // horizontal rule under the row: 0 none, 1 single, 2 double
};

struct ReportTableCell {
  std::string Text;
  int Font = 1;              // index in the font manager's catalogue
  std::uint32_t Colour = 0;  // RGB, red in the low byte
  float Column = 1.0f;       // below 1: continue right after the previous cell
  int Row = 1;
  bool Link = false;
};

struct ReportCellShape {
  int Kind = 0;  // 1 bar from the left, 2 bar from the centre, 10..14 tree connectors
  int Column = 1;
  int Row = 1;
  std::uint32_t Colour = 0;
  float Fraction = 0.0f;
};

struct ReportTableStore {
  // Index 0 of every array is unused.
  std::vector<ReportTableInfo> Tables{1};
  std::vector<ReportTableColumn> Columns{1};
  std::vector<ReportTableRow> Rows{2};  // one more than RowCount: the end marker
  std::vector<ReportTableCell> Cells{1};
  std::vector<ReportCellShape> Shapes{1};
  int TableCount = 0;
  int ColumnCount = 0;
  int RowCount = 0;
  int CellCount = 0;
  int ShapeCount = 0;
  int RowsPerBlock = 0;  // rows of one horizontal block, heading rows included
};

// The one store of the run.
ReportTableStore& ReportTableData();

void ClearReportTable();
int BeginReportTable(int column_count, int spare);
int CloneReportTable(int source);
void SetTableColumn(int table, int column, float right_edge, int alignment, int rule);
// widths[1..n x blocks] relative widths in, cumulative right edges out.
void DistributeColumnWidths(int columns_per_block, int blocks, std::vector<float>& widths);
void ReplicateBlockColumns(int columns_per_block, int blocks, std::vector<float>& widths, std::vector<int>& a,
                           std::vector<int>& b, std::vector<int>& c);
void AddTableCell(int table, int row, float column, const std::string& text, int font, std::uint32_t colour,
                  bool link = false);
void NewTableRow();
void SetTableValue(int row, int rule);
void AddCellShape(int kind, int row, int column, std::uint32_t colour, float fraction);
// A zodiac position in the sign's colour: prefix, degrees, sign, minutes (and seconds), retrograde mark.
void AddLongitudeCell(int table, int row, int column, double longitude, bool retrograde, bool minutes_only, int font,
                      const std::string& prefix);
// A box heading with its chart numbers when the page shows more than one chart.
std::string ChartLabel(const std::string& heading1, const std::string& heading2, int page_chart_count,
                       const PageObject& object);

// The table a row belongs to, or 0.
int TableOfRow(int row);

}  // namespace hy
