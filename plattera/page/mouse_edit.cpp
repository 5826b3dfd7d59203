/*
 * Turns mouse drags on the page preview into changes of the page's objects. A selected object gets
 * marks whose codes HandleAt returns; the code then steers DragOutline, which only computes the
 * rectangle to show, and ApplyObjectResize, which writes the result to the object. Code 1 stands
 * for moving the whole object, which ApplyObjectMove stores. Pixel rectangles come from the
 * geometry kept by the last full preview drawing, so these routines find nothing before one
 * exists.
 */
#include "plattera/page/mouse_edit.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"

namespace hy {
namespace {

// `index` is 1-based. The pointer leads into the preview's own list and must not be kept across a
// redraw.
const RectClass* PreviewRect(int index) {
  const auto& rects = Editor().Geometry.objects;
  return index >= 1 && index <= static_cast<int>(rects.size()) ? &rects[static_cast<std::size_t>(index - 1)] : nullptr;
}

std::shared_ptr<PageObject> ObjectOf(int index) {
  auto f = CurrentFormat();
  return f ? f->Object(index) : nullptr;
}

int ShapeOf(const PageObject& o) {
  const PageObjectClass* t = o.POClass();
  return t ? t->Shape() : 0;
}

// Signed pixel shifts of the four edges, positive to the right and downwards; a negative `left`
// therefore widens the box.
struct EdgeChange {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Codes 2 to 5 pull the left, right, top and bottom edge. Where the ratio is kept, a second edge
// follows: code 3 with dx 20 and ratio 0.5 moves the right edge by 20 and the bottom by 10. Codes
// 6 and 7 belong to shape 2 and move two edges equally, 6 leaving the bottom left corner in place
// and 7 the bottom right one.
EdgeChange EdgeChanges(const PageObject& o, int code, double dx, double dy) {
  const PageObjectClass* t = o.POClass();
  const bool keep_ratio = t && !t->OCUFlag(kOcuFreeRatio);
  const double ratio = o.YRatio() > 0 ? o.YRatio() : 1.0;
  EdgeChange c;
  switch (code) {
    case 2: c.left = RoundEven(dx); if (keep_ratio) c.bottom = RoundEven(-dx * ratio); break;
    case 3: c.right = RoundEven(dx); if (keep_ratio) c.bottom = RoundEven(dx * ratio); break;
    case 4: c.top = RoundEven(dy); if (keep_ratio) c.right = RoundEven(-dy / ratio); break;
    case 5: c.bottom = RoundEven(dy); if (keep_ratio) c.right = RoundEven(dy / ratio); break;
    case 6: c.top = RoundEven(-(dx - dy)); c.right = RoundEven(dx - dy); break;
    case 7: c.left = RoundEven(dx); c.top = RoundEven(dx); break;
    default: break;
  }
  return c;
}

// The object's height-to-width ratio from its box on the page size; a box without width keeps it.
void UpdateRatio(const PageFormat& f, PageObject& o) {
  int w = 0, h = 0;
  GetTextObjectPixels(f, o, w, h, Editor().Geometry.area);
  if (w > 0) o.SetYRatio(static_cast<float>(h) / static_cast<float>(w));
}

}  // namespace

std::vector<SelectionMark> SelectionMarksFor(int index) {
  std::vector<SelectionMark> marks;
  const RectClass* r = PreviewRect(index);
  auto o = ObjectOf(index);
  if (!r || !o) return marks;
  const int cx = RoundEven(r->Left() + r->Width() / 2.0), cy = RoundEven(r->Top() + r->Height() / 2.0);
  // Shape 2 gets a mark at its centre and none on the right or top, hence its own codes 6 and 7.
  if (ShapeOf(*o) == 2) {
    marks = {{r->Left(), cy, 7}, {cx, r->Bottom(), 5}, {cx, cy, 6}};
  } else {
    marks = {{r->Left(), cy, 2}, {cx, r->Bottom(), 5}, {r->Right(), cy, 3}, {cx, r->Top(), 4}};
  }
  return marks;
}

int HandleAt(const std::vector<SelectionMark>& marks, int x, int y) {
  for (const SelectionMark& m : marks) {
    // Each mark reacts within a square of 7 by 7 pixels; where two overlap, the earlier in the
    // list wins.
    if (std::abs(x - m.X) <= 3 && std::abs(y - m.Y) <= 3) return m.Pos;
  }
  return 0;
}

int ObjectAtPoint(int x, int y) {
  auto f = CurrentFormat();
  if (!f) return 0;
  // Searches from the last object down, so the higher index wins where objects overlap.
  for (int i = f->NumObjects(); i >= 1; --i) {
    const RectClass* r = PreviewRect(i);
    auto o = f->Object(i);
    if (r && o && r->HitTestShape(ShapeOf(*o), static_cast<float>(x), static_cast<float>(y))) return i;
  }
  return 0;
}

RectClass DragOutline(int index, int code, int dx, int dy) {
  const RectClass* r = PreviewRect(index);
  auto o = ObjectOf(index);
  if (!r || !o) return RectClass();
  RectClass box = r->Clone();
  if (code == 1) {
    box.Move(dx, dy);
    return box;
  }
  if (ShapeOf(*o) == 1) {
    // A circle grows about its centre, so the change applies to all four sides: the right handle
    // pulled by 10 shifts left and top by -10 and adds 20 to width and height.
    const int c = code == 2 ? -dx : code == 3 ? dx : code == 4 ? -dy : code == 5 ? dy : 0;
    return RectClass(box.Left() - c, box.Top() - c, box.Width() + 2 * c, box.Height() + 2 * c);
  }
  const EdgeChange e = EdgeChanges(*o, code, dx, dy);
  return RectClass(box.Left() + e.left, box.Top() + e.top, box.Width() + e.right - e.left,
                   box.Height() + e.bottom - e.top);
}

bool ApplyObjectMove(int index, double dx, double dy) {
  // A shift of at most one pixel on both axes counts as a click, not a drag.
  if (std::fabs(dx) <= 1 && std::fabs(dy) <= 1) return false;
  const RectClass* r = PreviewRect(index);
  auto o = ObjectOf(index);
  if (!r || !o) return false;
  const RectClass& area = Editor().Geometry.area;
  const bool circle = ShapeOf(*o) == 1;
  // A circle's origin is its centre, other shapes use the top left corner: a circle at left 100,
  // 40 wide, moved by 5 is stored from pixel 125.
  const double rx = circle ? r->Left() + r->Width() / 2.0 : r->Left();
  const double ry = circle ? r->Top() + r->Height() / 2.0 : r->Top();
  const float nx = static_cast<float>(RoundEven(rx + dx)), ny = static_cast<float>(RoundEven(ry + dy));
  int fi = Editor().CurrentFormatIndex, oi = index;
  // An axis the drag did not move keeps its stored value: read back from the rounded pixel
  // position it would drift.
  if (dx != 0) SetPropertyById(13, static_cast<double>(area.PropX(nx)), fi, oi, 1);
  if (dy != 0) SetPropertyById(13, static_cast<double>(area.PropY(ny)), fi, oi, 2);
  return true;
}

bool ApplyObjectResize(int index, int code, double dx, double dy) {
  if (std::fabs(dx) <= 1 && std::fabs(dy) <= 1) return false;
  const RectClass* r = PreviewRect(index);
  auto f = CurrentFormat();
  auto o = ObjectOf(index);
  if (!r || !o || !f) return false;
  const RectClass& area = Editor().Geometry.area;
  // The lengths below are divided by the area's width and height.
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  const PageObjectClass* t = o->POClass();
  const bool keep_ratio = t && !t->OCUFlag(kOcuFreeRatio);
  const double ratio = o->YRatio() > 0 ? o->YRatio() : 1.0;
  const EdgeChange e = EdgeChanges(*o, code, dx, dy);
  const int shape = ShapeOf(*o);
  if (shape == 1) {
    int change = 0;
    // The signs make outward movement positive; of several changed edges the last in this order
    // counts.
    for (int c : {-e.left, e.right, -e.top, e.bottom}) {
      if (c != 0) change = c;
    }
    // Pulling a handle past the centre gives a positive radius again, and 10 pixels is the least.
    int radius = std::abs(change + r->CircleRadius());
    if (radius < 10) radius = 10;
    // Lengths are fractions of the page area, so a round shape has two different ones: radius 70
    // on 700 by 1000 pixels gives 0.2 and 0.14.
    o->SetLength(1, 2.0f * radius / area.Width());
    o->SetLength(2, 2.0f * radius / area.Height());
  } else if (shape == 0 || shape == 2) {
    int L = r->Left() + e.left, R = r->Right() + e.right, T = r->Top() + e.top, B = r->Bottom() + e.bottom;
    // An edge dragged past its opposite swaps with it, which keeps the lengths from going
    // negative.
    if (T > B) std::swap(T, B);
    if (L > R) std::swap(L, R);
    o->SetOrigin(1, area.PropX(static_cast<float>(L)));
    o->SetOrigin(2, area.PropY(static_cast<float>(T)));
    o->SetLength(1, area.PropX(static_cast<float>(R)) - area.PropX(static_cast<float>(L)));
    o->SetLength(2, area.PropY(static_cast<float>(B)) - area.PropY(static_cast<float>(T)));
  }
  const double page_aspect = static_cast<double>(area.Height()) / area.Width();
  // No length may exceed the page. On an area of 1000 by 1400, full width with ratio 0.7 gives a
  // height of 0.5, which is 700 pixels. The height is checked second and may reduce the width
  // again.
  if (o->Length(1) >= 1.0f) {
    o->SetLength(1, 1.0f);
    if (keep_ratio) o->SetLength(2, static_cast<float>(o->Length(1) * ratio / page_aspect));
  }
  if (o->Length(2) >= 1.0f) {
    o->SetLength(2, 1.0f);
    if (keep_ratio) o->SetLength(1, static_cast<float>(o->Length(2) * page_aspect / ratio));
  }
  if (o->TotalLines() >= 1 && f->XPixels() > 0 && f->YPixels() > 0) {
    // For an object with text lines the dragged box only selects a font size from 4 to 144; the
    // box is then measured anew from that font.
    o->SetFontSize(f->NearestFontSize(*o, area, 4, 144));
    int w = 0, h = 0;
    GetTextObjectPixels(*f, *o, w, h, area);
    o->SetLength(1, static_cast<float>(w) / f->XPixels());
    o->SetLength(2, static_cast<float>(h) / f->YPixels());
  }
  // Comes last because it measures the final box; the next resize works with this ratio.
  UpdateRatio(*f, *o);
  return true;
}

}  // namespace hy
