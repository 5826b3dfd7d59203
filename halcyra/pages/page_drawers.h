#pragma once
// How the page renderer reaches the object drawing of the later subsystems: the chart-page
// drawing registers its wheel, grid and chart-text drawers, the report boxes their table fillers
// and graphs, the colour schemes their standard-scheme switch. Until a drawer is registered the
// renderer draws its own plain form: texts from the chart's record, and a clearly marked frame for
// a wheel, grid, graph or table it cannot draw yet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace hy {

class PageClass;
class PageFormat;
class PageObject;
class RectClass;
struct GridRecord;

// One object's drawing: the open output, the page's chart slots (index 1..NumCharts; 0 unused).
struct PageDrawArgs {
  QPainter& painter;
  int device_kind;
  int page_slot;
  const std::vector<int>& chart_slots;
  const PageClass& page;
  const PageFormat& format;
  const PageObject& object;
  const std::string& layout_file;
};

struct WheelGeometry {
  int CentreX = 0;
  int CentreY = 0;
  int Radius = 0;
  int InnerRadius = 0;
};

// The program-wide report table: one or more text tables that a report box fills and the
// renderer lays out into an object's frame.
struct ReportCell {
  int Row = 1;
  int Column = 1;
  std::string Text;
  int Font = 0;
  std::uint32_t Colour = 0;
  int Alignment = 0;  // 0 left, 1 right, 2 centre
};

struct ReportTable {
  int Lines = 0;
  int Blocks = 0;
  std::vector<double> ColumnWidths;   // relative, by column 1..
  std::vector<int> ColumnAlignments;  // by column 1..
  std::vector<ReportCell> Cells;
  int CurrentRow = 1;
  int RowCount = 0;   // text rows the table needs
  int RuleCount = 0;  // above 0: rules are drawn

  void Clear() { *this = ReportTable(); }
  int BeginReportTable(int lines, int blocks);
  void SetTableColumn(int table, int column, double relative_width, int alignment, int flag);
  void AddTableCell(int table, int row, int column, const std::string& text, int font, std::uint32_t colour,
                    int alignment);
  void NewTableRow() { ++CurrentRow; }
};

ReportTable& PageReportTable();

struct PageObjectDrawers {
  // Each drawer returns false on a drawing error and then says why in `error`.
  std::function<bool(const PageDrawArgs&, int chart_slot, double pointer_position, WheelGeometry&,
                     std::string& error)>
      DrawWheelObject;
  std::function<bool(const PageDrawArgs&, bool half_grid, GridRecord&, std::string& error)> DrawGridObject;
  // Kinds 4, 5, 38 and 67: variant -1 title, 0 full, 1 brief.
  std::function<bool(const PageDrawArgs&, int chart_slot, const std::string& caption, int variant, bool with_source,
                     std::string& error)>
      DrawChartDetailsText;
  // Kind 6: the compliments text.
  std::function<bool(const PageDrawArgs&, int chart_slot, std::string& error)> DrawTextObject;
  // Kind 8: the house cusp list.
  std::function<bool(const PageDrawArgs&, int chart_slot, int kind, std::string& error)> DrawPointPositionText;
  // Report boxes: fills the table for a kind; false when it has no box for the kind.
  std::function<bool(const PageDrawArgs&, int kind, int chart_slot, int second_slot, ReportTable&)> FillReportBox;
  // A box that FillReportBox filled is drawn whole by this (frame, rules, cells and shapes) when it is
  // installed; `inner` receives the content rectangle.
  std::function<void(const PageDrawArgs&, int kind, int chart_slot, const RectClass& frame_rect, RectClass& inner)>
      DrawReportBox;
  // Graphs and square charts (kinds 20, 28, 49 to 52, 55, 68, 69) into the frame's inner rectangle;
  // false when it has no graph for the kind.
  std::function<bool(const PageDrawArgs&, int kind, int chart_slot, const RectClass& inner)> DrawGraph;
  // Colour schemes: 3 light background, 4 dark background; 0 puts the current scheme back.
  std::function<void(int standard_scheme)> UseStandardScheme;
};

void SetPageObjectDrawers(PageObjectDrawers drawers);
PageObjectDrawers& InstalledPageObjectDrawers();

// --- The renderer's own plain drawing, used until a drawer is registered. ---

// Writes a line of text at (x, y) with the alignment bits of GetObjectDeviceRect (0 left, 2 right,
// 6 centre, +8 bottom); returns the y of the next line (a line further on, or back for bottom-up).
int TextOutAdvance(QPainter& painter, int x, int y, int line_height, int justify, bool bottom_up,
                   const std::string& text);
// Draws the object's frame by its frame kind into rect and returns the inner rectangle.
RectClass DrawObjectFrame(QPainter& painter, const PageFormat& format, const PageObject& object,
                          const RectClass& rect);
// Lays the report table out in the inner rectangle, one row a line.
void RenderReportTable(QPainter& painter, const PageObject& object, const RectClass& inner);
// A clearly marked place for an object whose drawing is not installed.
void DrawPlaceholder(QPainter& painter, const RectClass& rect, int shape, const std::string& label);
// The lines of a chart's details text (variant -1 title, 0 full, 1 brief; with the rating and source
// for "Chart Details+"), each with its font: the names larger and bold, the chart type bold, the
// calculation settings in italics.
enum ChartDetailsStyle { kDetailsPlain = 0, kDetailsName = 1, kDetailsBold = 2, kDetailsItalic = 3 };
struct ChartDetailsLine {
  std::string text;
  int style = kDetailsPlain;
};
std::vector<ChartDetailsLine> ChartDetailsTextLines(int chart_slot, int variant, bool with_source);
// Their texts alone.
std::vector<std::string> PlainChartDetailsLines(int chart_slot, int variant, bool with_source);
// The chart data panel of the chart previews, in the blocks it is written in. With two charts the
// left block is headed "Inner Wheel" (the first chart) and the right block, right-aligned, "Outer
// Wheel" (the second chart); the first chart's settings stand at the bottom left. With one chart
// there are no headings: the rating and source stand at the bottom left and the settings top right.
// Settings lines that equal the program's defaults are dimmed; a blank line keeps the place of a
// parallax Moon that is off.
struct ChartDetailsBoxLine {
  std::string text;
  int style = kDetailsPlain;
  bool dim = false;
};
struct ChartDetailsBoxText {
  std::vector<ChartDetailsBoxLine> top_left;     // from the top downwards
  std::vector<ChartDetailsBoxLine> bottom_left;  // from the bottom upwards: the first is the lowest line
  std::vector<ChartDetailsBoxLine> top_right;    // from the top downwards, right-aligned
};
ChartDetailsBoxText ChartDetailsBoxLines(const std::vector<int>& chart_slots, int num_charts);
// The twelve lines of the plain house cusp list.
std::vector<std::string> PlainCuspLines(int chart_slot);

}  // namespace hy
