/*
 * Draws a small picture of a page format into a box with QPainter. DrawPagePreview fits the sheet
 * into the box, takes the margins off it, and passes each object's rectangle to DrawObjectShape,
 * which tries DrawPreviewGraphic first for picture objects and otherwise draws an outline by shape
 * number. The colour behind PreviewShapeColour is shared state: DrawPagePreview sets it before the
 * objects are drawn, because the ring shapes read it. A caller that passes a PreviewGeometry gets
 * back the same rectangles that were used for drawing.
 */
#include "halcyra/pages/page_preview.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/pages/image_cache.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pages/picture_files.h"
#include "halcyra/pages/rect_class.h"

namespace hy {
namespace {

// Red sits in the low byte, so 0xEEDDDD becomes red 0xDD, green 0xDD and blue 0xEE, a pale blue.
QColor Rgb(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

std::uint32_t& PreviewShapeColour() {
  static std::uint32_t colour = 0xEEDDDD;
  return colour;
}

// The side that limits the page is found by comparing height over width of page and box; the other
// side follows from it. With a 200 by 100 box, ratio 0.75 and shrink, the page is higher than the
// box in proportion, so h = 90, w = 90 / 0.75 = 120, placed 40 from the left and 5 from the top.
RectClass FitPageInRect(const RectClass& box, const PageFormat& format, bool shrink) {
  const float f = shrink ? 0.9f : 1.0f;
  // A box of zero width counts as square, which avoids the division by zero; a format without a
  // positive ratio is taken as 0.75.
  const double a = box.Width() == 0 ? 1.0 : static_cast<double>(box.Height()) / box.Width();
  const double y = format.YRatio() > 0 ? format.YRatio() : 0.75;
  int w, h;
  if (y >= a) {
    h = RoundEven(f * box.Height());
    w = RoundEven(h / y);
  } else {
    w = RoundEven(f * box.Width());
    h = RoundEven(w * y);
  }
  return RectClass(RoundEven((box.Width() - w) * 0.5 + box.Left()), RoundEven((box.Height() - h) * 0.5 + box.Top()),
                   w, h);
}

// Margins are fractions of the page, numbered left, top, right, bottom. On a page 200 wide with
// margins 1 and 3 at 0.1 and 0.05, the area starts 20 in and is 170 wide.
RectClass PageMarginRect(const RectClass& page_rect, const PageFormat& format) {
  const double w = page_rect.Width();
  const double h = page_rect.Height();
  return RectClass(RoundEven(format.NewMargin(1) * w + page_rect.Left()),
                   RoundEven(format.NewMargin(2) * h + page_rect.Top()),
                   RoundEven((1.0 - format.NewMargin(1) - format.NewMargin(3)) * w),
                   RoundEven((1.0 - format.NewMargin(2) - format.NewMargin(4)) * h));
}

bool DrawPreviewGraphic(QPainter& painter, const PageObject& object, const RectClass& obj_rect,
                        const ImageCache* cache) {
  std::string file = PagePicturePath(object.GenericFile());
  // False tells the caller that nothing was drawn, so that DrawObjectShape can fall back to an
  // outline.
  if (file.empty() || !FileExists(file)) return false;
  const int w = obj_rect.Width();
  const int h = obj_rect.Height();
  if (w < 1 || h < 1) return false;
  if (cache) {
    // Cache entries are looked up by file and size together, so an object drawn at another size
    // asks for another entry.
    if (!cache->Contains(file, w, h)) {
      if (!cache->CreateCache(file, w, h)) return false;
    }
    file = cache->GetCacheName(file, w, h);
  }
  DrawGraphicFile(painter, 1, file, obj_rect);
  return true;
}

void DrawObjectShape(QPainter& painter, int page_charts, const PageObjectClass& type, const RectClass& area,
                     const PageFormat& format, const PageObject* object, const RectClass& r, bool chart_labels,
                     bool draw_graphics, const ImageCache* cache) {
  const int cx = r.Left() + r.Width() / 2;
  const int cy = r.Top() + r.Height() / 2;
  // A picture that could be drawn replaces both outline and label; without one the object goes on
  // as an ordinary shape.
  if (type.ObjectType() == 18 && draw_graphics && object && DrawPreviewGraphic(painter, *object, r, cache)) return;
  const int fr = format.GetFrameSize(object, &type, area, true);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
  switch (type.Shape()) {
    case 0: {
      painter.drawRect(r.Left(), r.Top(), r.Width(), r.Height());
      if (fr != 0) painter.drawRect(r.Left() + fr, r.Top() + fr, r.Width() - 2 * fr, r.Height() - 2 * fr);
      const int blocks = object ? object->HorzBlocks() : type.DefaultHorizontalBlocks();
      for (int k = 2; k <= blocks; ++k) {
        // Dividers split the inside of the frame evenly, and n blocks need n - 1 of them. With
        // width 104, frame 2 and 4 blocks they fall 27, 52 and 77 pixels from the left edge.
        const int x = RoundEven((k - 1) * static_cast<double>(r.Width() - 2 * fr) / blocks + fr + r.Left());
        painter.drawLine(x, r.Top() + fr, x, r.Bottom() - fr);
      }
      const int lines = object ? object->BlockLines() : type.DefaultBlockLines();
      for (int k = 2; k <= lines; ++k) {
        const int y = RoundEven((k - 1) * static_cast<double>(r.Height() - 2 * fr) / lines + fr + r.Top());
        painter.drawLine(r.Left() + fr, y, r.Right() - fr, y);
      }
      break;
    }
    case 1: {
      const int radius = std::min(r.Width(), r.Height()) / 2;
      const QBrush saved = painter.brush();
      painter.setBrush(Rgb(PreviewShapeColour()));
      const QPointF c(cx, cy);
      painter.drawEllipse(c, radius, radius);
      // Ellipses are filled, so they must go from the largest to the smallest or a later one would
      // cover the rings inside it.
      painter.drawEllipse(c, radius - fr, radius - fr);
      const int n = std::max<int>(1, type.NumCharts());
      for (int k = n; k >= 1; --k) {
        // Ring radii run from the full radius down towards 0.3 of it. For two charts and radius
        // 100 they are 65 and 30.
        const double rr = RoundEven(((k - 1) * 0.7 / n + 0.3) * radius);
        painter.drawEllipse(c, rr, rr);
      }
      painter.drawEllipse(c, 0.3 * radius, 0.3 * radius);
      // Later objects rely on the light grey brush that DrawPagePreview set once before its loop.
      painter.setBrush(saved);
      break;
    }
    case 2:
      // The first pass draws the outer triangle, the second one inset by the frame size; top and
      // right corners move by twice the inset to keep the sloping side clear of the outer one.
      for (int o : {0, fr}) {
        QPolygon poly;
        poly << QPoint(r.Left() + o, r.Top() + 2 * o) << QPoint(r.Left() + o, r.Bottom() - o)
             << QPoint(r.Right() - 2 * o, r.Bottom() - o);
        painter.drawPolygon(poly);
      }
      break;
    default:
      break;
  }
  if (chart_labels) {
    painter.setPen(QColor(0, 0, 0xFF));
    const QString name = QString::fromStdString(type.FullName());
    const QFontMetrics m(painter.font());
    const int left = type.Shape() == 2 ? r.Left() + 4 : cx - m.horizontalAdvance(name) / 2;
    // The name is centred on the middle, but moves up when a line of chart numbers may follow
    // below it. For text 20 high around y = 100 the top goes from 90 to 83.
    const double top = (!object || page_charts < 2) ? cy - m.height() / 2.0 : cy - m.height() * 0.8 - 1;
    painter.drawText(QPointF(left, top + m.ascent()), name);
  }
}

void DrawPagePreview(QPainter& painter, const RectClass& box, int page_charts, const PageFormat& format,
                     bool chart_labels, bool framed, bool draw_graphics, const ImageCache* cache, bool greyed,
                     PreviewGeometry* kept) {
  // Leaving here comes before painter.save(), so save and restore stay paired; `kept` is then left
  // untouched.
  const DrawingScope drawing;
  if (!drawing.Entered()) return;
  painter.save();
  if (kept) {
    framed = true;
    greyed = false;
  }
  const RectClass page_rect = FitPageInRect(box, format, framed);
  const RectClass margin_rect = PageMarginRect(page_rect, format);
  if (kept) {
    kept->page = page_rect;
    kept->area = margin_rect;
    // One empty rectangle is set up per object, so the index i - 1 still holds when an object or
    // its type is missing and the loop skips it.
    kept->objects.assign(static_cast<std::size_t>(std::max<int>(0, format.NumObjects())), RectClass());
  }
  if (framed) {
    // The shadow is shifted by 2% of the box width, 4 pixels for a box of 200, and is drawn first
    // so the sheet covers the rest of it.
    const int d = RoundEven(box.Width() * 0.02);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawRect(page_rect.Left() + d, page_rect.Top() + d, page_rect.Width(), page_rect.Height());
  }
  if (greyed) {
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    PreviewShapeColour() = 0xE0E0E0;
    painter.setPen(QColor(0x77, 0x77, 0x77));
  } else {
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);
    PreviewShapeColour() = kept ? 0xE0E0E0 : 0xEEDDDD;
  }
  painter.drawRect(page_rect.Left(), page_rect.Top(), page_rect.Width(), page_rect.Height());
  painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
  for (int i = 1; i <= format.NumObjects(); ++i) {
    auto object = format.Object(i);
    if (!object) continue;
    const PageObjectClass* type = object->POClass();
    if (!type) continue;
    const RectClass obj_rect = object->FitObjectOnPage(margin_rect);
    if (kept) kept->objects[static_cast<std::size_t>(i - 1)] = obj_rect;
    DrawObjectShape(painter, page_charts, *type, margin_rect, format, object.get(), obj_rect, chart_labels,
                    draw_graphics, cache);
    // At most five chart numbers are listed. The text starts at the object's centre line, under
    // the type name that DrawObjectShape raised on the same page_charts >= 2 condition.
    if (chart_labels && object->NumCharts() >= 1 && page_charts >= 2) {
      std::string label = "Chart " + std::to_string(object->ChartNum(1));
      for (int k = 2; k <= std::min<int>(object->NumCharts(), 5); ++k) label += ", " + std::to_string(object->ChartNum(k));
      const QFontMetrics m(painter.font());
      const QString text = QString::fromStdString(label);
      painter.drawText(QPointF(obj_rect.CenterX() - m.horizontalAdvance(text) / 2.0,
                               obj_rect.CenterY() + m.ascent()),
                       text);
    }
  }
  // The margin outline comes after the objects and without a brush, so it lies over them and hides
  // nothing inside.
  if (framed) {
    QPen dotted(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(margin_rect.Left(), margin_rect.Top(), margin_rect.Width(), margin_rect.Height());
  }
  painter.restore();
}

}  // namespace hy
