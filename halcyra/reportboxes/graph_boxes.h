#pragma once
// The chart-page graphs drawn straight on the page output (not through the report table).
#include <QRect>
#include <vector>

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

// Where the declination or latitude strip put its texts, in device pixels: each text's own box.
struct StripTextBoxes {
  QRect Title;
  std::vector<QRect> ScaleLabels;  // the degree numbers and "Ob", left of the scale
  std::vector<QRect> LeftGlyphs;   // the north (positive) points
  std::vector<QRect> RightGlyphs;  // the south (negative) points
};

// Kinds 68 (declination) and 69 (ecliptic latitude): a degree scale from 0 up to the object's range,
// points north/positive on the left, south/negative on the right, their glyphs pushed apart. The
// title stays inside `rect` and the glyphs clear of the scale's numbers; `boxes`, when given,
// receives where the texts went.
void DrawLatDeclGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                      const QRect& rect, int object_type, StripTextBoxes* boxes = nullptr);
struct StripPoint {
  int Point = 0;
  float Magnitude = 0;  // |value|, or just above the range when beyond it
};
// The shown points of one side (-1 negative, +1 positive; 0 on neither), ascending, the second of a
// shown opposite pair left out.
std::vector<StripPoint> StripPoints(int chart_slot, bool latitude, int side, float range);
// Label heights (degrees) for ascending magnitudes: at least min_sep (a fraction of the scale) apart.
std::vector<float> SpreadStripLabels(const std::vector<float>& magnitudes, float range, float min_sep);

// Kind 28: the zodiac folded onto the object's modulus, each point's glyph above its place on the scale.
void DrawModulusGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                      const QRect& rect);
// The shown points with their longitudes modulo `modulus` (in Magnitude), ascending; the second of
// an opposite pair is left out when 180 is a whole number of moduli.
std::vector<StripPoint> ModulusPoints(int chart_slot, float modulus);

}  // namespace hy
