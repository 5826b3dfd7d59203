#pragma once
// Mouse editing on the page preview: the handles of the selected object, the object under the
// pointer, and the move and resize that a drag commits, all in the preview's pixels as the last
// full drawing kept them (Editor().Geometry).
#include <vector>

#include "halcyra/pages/rect_class.h"

namespace hy {

struct SelectionMark {
  int X = 0;
  int Y = 0;
  int Pos = 0;  // 2..7, see HandleCode
};
// Handle codes: 1 the body (moving), 2 left, 3 right, 4 top, 5 bottom, 6 centre (grid), 7 left (grid).
std::vector<SelectionMark> SelectionMarksFor(int object_index);
// The first handle within 3 pixels on both axes; 0 when none.
int HandleAt(const std::vector<SelectionMark>& marks, int x, int y);
// The topmost object whose shape the point hits; 0 when none.
int ObjectAtPoint(int x, int y);

// The dragged outline before the release (for the overlay).
RectClass DragOutline(int object_index, int code, int dx, int dy);
// Commit a drag of the selected object's body or of a handle; false when the drag was a click.
bool ApplyObjectMove(int object_index, double dx, double dy);
bool ApplyObjectResize(int object_index, int code, double dx, double dy);

}  // namespace hy
