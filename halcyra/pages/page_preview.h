#pragma once
// Miniatures of a page format: the sheet, and each object as a simple shape (a box with its
// columns and lines, rings for a wheel, a triangle for a half grid), optionally with the type
// names and chart numbers, and the pictures of graphic objects from the preview cache.
#include <cstdint>

class QPainter;

namespace hy {

class ImageCache;
class PageFormat;
class PageObject;
class PageObjectClass;
class RectClass;

// The fill colour of wheel shapes of the page drawn last (RGB, red in the low byte).
std::uint32_t& PreviewShapeColour();

RectClass FitPageInRect(const RectClass& box, const PageFormat& format, bool shrink);
RectClass PageMarginRect(const RectClass& page_rect, const PageFormat& format);
void DrawPagePreview(QPainter& painter, const RectClass& box, int page_charts, const PageFormat& format,
                     bool chart_labels, bool framed, bool draw_graphics, const ImageCache* cache, bool greyed);
void DrawObjectShape(QPainter& painter, int page_charts, const PageObjectClass& type, const RectClass& area,
                     const PageFormat& format, const PageObject* object, const RectClass& obj_rect,
                     bool chart_labels, bool draw_graphics, const ImageCache* cache);
bool DrawPreviewGraphic(QPainter& painter, const PageObject& object, const RectClass& obj_rect,
                        const ImageCache* cache);

}  // namespace hy
