#pragma once
// The decorations of a cusp-annotation ring around the twelve cusps: crystals joined by bands
// (style 2), teardrops linked by arcs (3) or lotus petals (4), in the painter's pen. The chart
// pages and the wheel-design editor's preview draw them with this one routine.
#include <array>

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace hy {

class WheelProjector;
struct CuspBlock;

// Where a cusp's texts stand across its annotation ring (0 the inner edge, 1 the outer) for the
// ring's cusp style, and how many degrees the degrees and minutes stand to either side of the cusp.
struct CuspTextPlaces {
  double Glyph = 0.5, Degrees = 0.5, Minutes = 0.5;
  double Offset = 5;
};
CuspTextPlaces CuspTextPlacesOf(const CuspBlock& ring);

// One cusp's texts: the sizes of their boxes in device units (an empty size: not drawn) and, from
// PlaceCuspTexts, the centres they are drawn on.
struct CuspTextBoxes {
  QSizeF Sign, Degrees, Minutes;
};
struct CuspTextCentres {
  QPointF Sign, Degrees, Minutes;
};
// Where the texts of the cusp drawn at wheel angle `angle` stand on a ring from r_in to r_out:
// the style's places when their boxes stand apart there; on a ring too narrow for that, side by side
// along the ring at the sign's radius (degrees, sign, minutes reading left to right), `gap` apart.
// `far_side`: the cusp is one of the opposite six, whose degrees and minutes change sides.
CuspTextCentres PlaceCuspTexts(const WheelProjector& wheel, const CuspTextPlaces& places, double angle, double r_in,
                               double r_out, const CuspTextBoxes& boxes, bool far_side, double gap);

// cusps[1..12]: the wheel angles the cusps are drawn at; the ring runs from r_in to r_out (device
// units). Styles other than 2, 3 and 4 draw nothing. Leaves the painter's brush empty.
void DrawCuspShapes(QPainter& painter, const WheelProjector& wheel, int cusp_style, const std::array<double, 13>& cusps,
                    double r_in, double r_out);

}  // namespace hy
