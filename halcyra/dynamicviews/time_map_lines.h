#pragma once
// The lines of the time map: one line per transit group of the dynamic report (the groups that
// NumberTransitHits forms), the window's display order and deletion marks of those lines, moving
// and deleting lines, and the label at the left end of each line.
#include <vector>

#include "halcyra/dynamic/dynamic_display.h"

namespace hy {

class DynamicPointSet;
class DynamicReportClass;
class MapOutput;

// The line model is the transit group table: line k's hits are the report lines
// MapHitLines()[j] for j = MapLineFirstHit()[k] .. MapLineFirstHit()[k + 1] - 1, in display order.
inline int& MapLineCount() { return TransitGroups().TransitGroupCount; }
inline int& MapHitCount() { return TransitGroups().TransitGroupLineCount; }
inline std::vector<int>& MapLineFirstHit() { return TransitGroups().TransitGroupStart; }
inline std::vector<int>& MapHitLines() { return TransitGroups().TransitGroupLines; }
// The representative report line of map line k (its first hit); 0 when k is not a line.
int MapLineFirstReportLine(int k);
// Ends the model (when the time map closes): no lines, no hits.
void ClearTimeMapModel();

// The window's order and marks, by display position 1..MapLineCount (element 0 unused).
struct TimeMapOrder {
  std::vector<int> LineOrder{0};
  std::vector<bool> LineMarked{false};
};
// Order 1, 2, ... count, nothing marked.
void ResetMapLineOrder(TimeMapOrder& order, int count);
// Moves the line at display position `from` to `to`; the lines between close up, the mark moves
// with its line.
void MoveMapLine(TimeMapOrder& order, int from, int to);
// Deletes the marked lines after the user confirms ("Cannot Delete" when none is marked); returns
// how many were deleted (0 when none or cancelled). MapLineCount is lowered by that number.
int DeleteMarkedMapLines(TimeMapOrder& order);

// What the label needs besides the line.
struct MapLabelStyle {
  double TextHeightX = 0;     // text height of "X" on the map (screen)
  double ReportFontSize = 10; // points, on paper
  int PrintColourCount = 16;  // colours of the print; 2 or fewer prints in the printer's colour
};

// Draws the label of the map line whose representative report line is `line`, from the output's
// current position onward: moving point, method letter, event (aspect and second point, house,
// sign, station or eclipse) and the second letter. Leaves the position after the last character,
// at the height it started, bold on (screen).
void DrawMapLineLabel(DynamicReportClass& report, DynamicPointSet& set, bool to_printer, MapOutput& out,
                      int radix_chart_type, int line, const MapLabelStyle& style);

}  // namespace hy
