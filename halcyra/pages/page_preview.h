#pragma once
// Miniatures of a page format: the sheet, and each object as a simple shape (a box with its
// columns and lines, rings for a wheel, a triangle for a half grid), optionally with the type
// names and chart numbers, and the pictures of graphic objects from the preview cache.
#include <cstdint>
#include <vector>

#include "halcyra/pages/rect_class.h"

class QPainter;

namespace hy {

class ImageCache;
class PageFormat;
class PageObject;
class PageObjectClass;
// The fill colour of wheel shapes of the page drawn last (RGB, red in the low byte).
std::uint32_t& PreviewShapeColour();

RectClass FitPageInRect(const RectClass& box, const PageFormat& format, bool shrink);
RectClass PageMarginRect(const RectClass& page_rect, const PageFormat& format);
// What a preview drawing keeps for mouse editing on it, in the picture's pixels: the page as drawn,
// the area inside its margins (objects' places are fractions of it) and one rectangle per object,
// objects[i - 1] for object i.
struct PreviewGeometry {
  RectClass page;
  RectClass area;
  std::vector<RectClass> objects;
};

// With `kept` given, the page is drawn in the editor's look (framed: a drop shadow and the margins
// dotted; wheel shapes filled light grey) and its rectangles are kept there.
void DrawPagePreview(QPainter& painter, const RectClass& box, int page_charts, const PageFormat& format,
                     bool chart_labels, bool framed, bool draw_graphics, const ImageCache* cache, bool greyed,
                     PreviewGeometry* kept = nullptr);
void DrawObjectShape(QPainter& painter, int page_charts, const PageObjectClass& type, const RectClass& area,
                     const PageFormat& format, const PageObject* object, const RectClass& obj_rect,
                     bool chart_labels, bool draw_graphics, const ImageCache* cache);
bool DrawPreviewGraphic(QPainter& painter, const PageObject& object, const RectClass& obj_rect,
                        const ImageCache* cache);

}  // namespace hy
