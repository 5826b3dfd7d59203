#pragma once
// The square chart forms of a chart page, kinds 49 to 52.
#include <QRect>
#include <array>

class QPainter;

namespace hy {

// Kinds 49 and 50 (traditional square charts, by house), 51 (south Indian, fixed signs) and 52
// (north Indian, the Ascendant's sign at the top), drawn in the object's content rectangle.
void DrawSquareChart(QPainter& painter, int device_kind, int chart_slot, const QRect& rect, int type);
// The house or sign each box 1..12 of a form holds.
std::array<int, 13> SquareChartBoxSigns(int type, int ascendant_sign);

}  // namespace hy
