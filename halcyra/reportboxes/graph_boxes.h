#pragma once
// The chart-page graphs drawn straight on the page output (not through the report table).
#include <QRect>

class QPainter;

namespace hy {

class PageObject;

// The selected points of a chart over its quadrants: Cell[east][below] (1 = true), plain counts or
// the weights table's sums. The Ascendant, Midheaven, Vertex and Eq.Asc. never count.
struct QuadrantCounts {
  int Cell[2][2] = {{0, 0}, {0, 0}};
};
QuadrantCounts CountQuadrants(int chart_slot, bool weighted);

// Kind 20: three circles, the four quadrants, east/west and above/below the horizon.
void DrawQuadrantsGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                        const QRect& rect);

}  // namespace hy
