/*
 * Draws a Windows metafile by walking its records twice. The first pass only finds the logical
 * window, from which one transform onto the target is built; the second keeps the current pen,
 * brush, font and position and turns each drawing record into painter calls. Objects created by
 * the file live in a table that later records address by index. Both passes step by the size
 * stored in each record, so a handler need not read its record to the end.
 */
#include "halcyra/pages/wmf_player.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Red sits in the lowest byte: 0x00FF8040 gives red 64, green 128, blue 255. The top byte is
// ignored.
QColor ColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One table slot. kind tells which of the members counts, and kNone marks a slot free for reuse.
struct GdiObject {
  enum Kind { kNone, kPen, kBrush, kFont } kind = kNone;
  QPen pen;
  QBrush brush;
  QFont font;
  int font_height = 12;
};

}  // namespace

// A bad header or a zero window extent returns false before the painter is touched. A broken
// record later on only ends the playback, and the result is still true.
bool PlayWindowsMetafile(const std::string& bytes, QPainter& painter, const QRectF& target,
                         const QSizeF& default_window) {
  RecordReader in(bytes);
  // Only the placeable header's key counts: its bounding box, units and checksum are passed over,
  // so the metafile draws as the same file without the header does.
  if (bytes.size() >= 22 && in.U32() == kPlaceableMetafileKey) {
    in.Seek(22);
  } else {
    in.Seek(0);
  }
  const std::size_t header_at = in.position();
  const std::uint16_t type = in.U16();
  const std::uint16_t header_words = in.U16();
  if (!in.ok() || (type != 1 && type != 2) || header_words != 9) return false;
  // The header is 9 words, 18 bytes. Behind a placeable header it starts at 22 and the records at
  // 40; otherwise they start at 18.
  in.Seek(header_at + 18);
  const std::size_t start = in.position();

  // First pass: the window the picture draws in.
  // Without window records of its own the picture draws in the caller's window (the page's drawing
  // area, or the target itself).
  QPointF window_org(0, 0);
  QSizeF window_ext = default_window.isEmpty() ? target.size() : default_window;
  // If the file sets its window several times, the last origin and the last extent hold for the
  // whole picture.
  for (std::size_t pos = start; pos + 6 <= bytes.size();) {
    RecordReader r(bytes);
    r.Seek(pos);
    const std::uint32_t words = r.U32();
    const std::uint16_t fn = r.U16();
    // The size counts 16-bit words, including the 6 bytes of size and function number, so 3 is the
    // least possible. A size of 0 would keep pos in place forever. Function 0 ends the file.
    if (words < 3 || pos + static_cast<std::size_t>(words) * 2 > bytes.size() || fn == 0) break;
    if (fn == 0x020B) {  // window origin: y, x
      const double y = r.I16(), x = r.I16();
      window_org = QPointF(x, y);
    } else if (fn == 0x020C) {  // window extent: height, width
      const double h = r.I16(), w = r.I16();
      window_ext = QSizeF(w, h);
    }
    pos += static_cast<std::size_t>(words) * 2;
  }
  // The extents are divisors below, so zero is refused. A negative one passes and mirrors its
  // axis.
  if (window_ext.width() == 0 || window_ext.height() == 0) return false;

  painter.save();
  // The clip is set before the transform because target is in the caller's coordinates.
  painter.setClipRect(target, Qt::IntersectClip);
  // A point meets these steps from last to first: origin off, scale, then move to the target. With
  // origin (100, 0), extent 200 x 100 and a 400 x 200 target at (10, 20), the point (150, 50)
  // becomes (50, 50), (100, 100) and finally (110, 120).
  QTransform map;
  map.translate(target.left(), target.top());
  map.scale(target.width() / window_ext.width(), target.height() / window_ext.height());
  map.translate(-window_org.x(), -window_org.y());
  // true combines the map with the caller's transform instead of replacing it.
  painter.setWorldTransform(map, true);

  std::vector<GdiObject> table;
  QPen pen(Qt::black, 0);
  QBrush brush(Qt::white);
  QFont font;
  QColor text_colour = Qt::black;
  Qt::FillRule fill_rule = Qt::OddEvenFill;
  QPointF current;
  painter.setPen(pen);
  painter.setBrush(brush);

  // A new object takes the lowest free slot, as the file's indexes expect: after objects 0, 1 and
  // 2, deleting 1 makes the next one number 1 again.
  auto add_object = [&](GdiObject object) {
    for (auto& slot : table) {
      if (slot.kind == GdiObject::kNone) {
        slot = object;
        return;
      }
    }
    table.push_back(object);
  };

  for (std::size_t pos = start; pos + 6 <= bytes.size();) {
    RecordReader r(bytes);
    r.Seek(pos);
    const std::uint32_t words = r.U32();
    const std::uint16_t fn = r.U16();
    const std::size_t end = pos + static_cast<std::size_t>(words) * 2;
    if (words < 3 || end > bytes.size() || fn == 0) break;
    const std::size_t params = (end - pos - 6) / 2;  // 16-bit parameters in the record
    // A break inside a case leaves only the switch, so a record too short for its function is
    // skipped and the walk goes on at end.
    switch (fn) {
      case 0x02FA: {  // pen: style, width (x, y), colour
        if (params < 5) break;
        GdiObject o;
        o.kind = GdiObject::kPen;
        const std::uint16_t style = r.U16();
        const int width = r.I16();
        r.I16();
        const std::uint32_t colour = r.U32();
        o.pen = QPen(ColorRef(colour), width);
        // Widths up to 1 stay one device pixel at any scale; wider pens scale with the picture.
        o.pen.setCosmetic(width <= 1);
        switch (style & 0x0F) {
          case 1: o.pen.setStyle(Qt::DashLine); break;
          case 2: o.pen.setStyle(Qt::DotLine); break;
          case 3: o.pen.setStyle(Qt::DashDotLine); break;
          case 4: o.pen.setStyle(Qt::DashDotDotLine); break;
          case 5: o.pen.setStyle(Qt::NoPen); break;
          default: break;
        }
        add_object(o);
        break;
      }
      case 0x02FC: {  // brush: style, colour, hatch
        if (params < 3) break;
        GdiObject o;
        o.kind = GdiObject::kBrush;
        const std::uint16_t style = r.U16();
        const std::uint32_t colour = r.U32();
        // Style 1 is the hollow brush. The others paint solid in their colour, as the hatch is not
        // read.
        o.brush = style == 1 ? QBrush(Qt::NoBrush) : QBrush(ColorRef(colour));
        add_object(o);
        break;
      }
      case 0x02FB: {  // font: height, width, escapement, orientation, weight, italic, ..., face
        if (params < 9) break;
        GdiObject o;
        o.kind = GdiObject::kFont;
        const int height = r.I16();
        // Width, escapement and orientation are read only to reach the weight, so text is drawn
        // level.
        r.I16();
        r.I16();
        r.I16();
        const int weight = r.I16();
        const std::uint8_t italic = r.U8();
        r.Skip(7);
        // The face name takes at most 32 bytes, never runs past the record, and is cut at its
        // first zero byte.
        const std::size_t face_len = end > r.position() ? std::min<std::size_t>(32, end - r.position()) : 0;
        std::string face = r.Bytes(face_len);
        face = face.substr(0, face.find('\0'));
        o.font = QFont(QString::fromStdString(Cp1252ToUtf8(face)));
        // The sign of the height is dropped and 0 becomes 12. The size is in logical units, which
        // the painter's transform scales.
        o.font_height = height == 0 ? 12 : std::abs(height);
        o.font.setPixelSize(std::max(1, o.font_height));
        o.font.setBold(weight >= 600);
        o.font.setItalic(italic != 0);
        add_object(o);
        break;
      }
      case 0x012D: {  // select object
        if (params < 1) break;
        const std::uint16_t index = r.U16();
        if (index < table.size()) {
          const GdiObject& o = table[index];
          // Selecting copies the object, so deleting it afterwards leaves the current pen, brush
          // or font as it is. A freed slot changes nothing.
          if (o.kind == GdiObject::kPen) pen = o.pen;
          if (o.kind == GdiObject::kBrush) brush = o.brush;
          if (o.kind == GdiObject::kFont) font = o.font;
          painter.setPen(pen);
          painter.setBrush(brush);
          painter.setFont(font);
        }
        break;
      }
      case 0x01F0: {  // delete object
        if (params < 1) break;
        const std::uint16_t index = r.U16();
        // The slot is blanked and not erased, which would shift the indexes of the objects after
        // it.
        if (index < table.size()) table[index] = GdiObject();
        break;
      }
      case 0x0106:  // polygon fill mode
        if (params >= 1) fill_rule = r.U16() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case 0x0209:  // text colour
        if (params >= 2) text_colour = ColorRef(r.U32());
        break;
      case 0x0214: {  // move to: y, x
        if (params < 2) break;
        // The file stores y before x here, and declarators are evaluated left to right, so their
        // order must stay.
        const double y = r.I16(), x = r.I16();
        current = QPointF(x, y);
        break;
      }
      case 0x0213: {  // line to: y, x
        if (params < 2) break;
        const double y = r.I16(), x = r.I16();
        painter.drawLine(current, QPointF(x, y));
        current = QPointF(x, y);
        break;
      }
      case 0x041B:    // rectangle: bottom, right, top, left
      case 0x0418: {  // ellipse
        if (params < 4) break;
        const double b = r.I16(), rt = r.I16(), t = r.I16(), l = r.I16();
        const QRectF box(QPointF(l, t), QPointF(rt, b));
        if (fn == 0x041B) painter.drawRect(box); else painter.drawEllipse(box);
        break;
      }
      case 0x061C: {  // round rectangle: height, width, bottom, right, top, left
        if (params < 6) break;
        const double h = r.I16(), w = r.I16(), b = r.I16(), rt = r.I16(), t = r.I16(), l = r.I16();
        // The file gives the full size of the corner ellipse, while Qt wants radii: a width of 20
        // becomes 10.
        painter.drawRoundedRect(QRectF(QPointF(l, t), QPointF(rt, b)), w / 2, h / 2);
        break;
      }
      case 0x0324:    // polygon
      case 0x0325: {  // polyline
        if (params < 1) break;
        const int n = r.I16();
        // The count plus two values per point must fit: 3 points need 7 parameters. Unlike the
        // single positions above, these points store x first.
        if (n < 0 || static_cast<std::size_t>(n) * 2 + 1 > params) break;
        QPolygonF poly;
        for (int i = 0; i < n; ++i) {
          const double x = r.I16(), y = r.I16();
          poly << QPointF(x, y);
        }
        if (fn == 0x0324) painter.drawPolygon(poly, fill_rule); else painter.drawPolyline(poly);
        break;
      }
      case 0x0538: {  // poly-polygon
        if (params < 1) break;
        const int count = r.I16();
        if (count < 0 || static_cast<std::size_t>(count) + 1 > params) break;
        std::vector<int> sizes;
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) {
          const int n = r.I16();
          // Makes the total too large on purpose, so the check after the loop rejects the whole
          // record.
          if (n < 0) { total = params + 1; break; }
          sizes.push_back(n);
          total += n;
        }
        // Polygons of 3 and 4 points need 14 coordinates, 2 sizes and the count, 17 parameters in
        // all.
        if (total * 2 + count + 1 > params) break;
        // One path holds all the polygons so that the fill rule works across them, and an inner
        // outline can cut a hole.
        QPainterPath path;
        path.setFillRule(fill_rule);
        for (int n : sizes) {
          QPolygonF poly;
          for (int i = 0; i < n; ++i) {
            const double x = r.I16(), y = r.I16();
            poly << QPointF(x, y);
          }
          path.addPolygon(poly);
          path.closeSubpath();
        }
        painter.drawPath(path);
        break;
      }
      case 0x0521: {  // text out: length, text, y, x
        if (params < 1) break;
        const int n = r.I16();
        // Text is padded to whole words: 5 characters take 6 bytes, and y and x follow the
        // padding.
        const std::size_t padded = static_cast<std::size_t>((n + 1) / 2) * 2;
        if (n < 0 || padded / 2 + 3 > params) break;
        const std::string text = r.Bytes(n);
        r.Skip(padded - n);
        const double y = r.I16(), x = r.I16();
        // The save and restore keep the text colour from replacing the selected pen.
        painter.save();
        painter.setPen(text_colour);
        // The file's y is the top of the text but drawText wants the baseline, so the ascent is
        // added: y 100 with ascent 9 draws at 109.
        painter.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), QString::fromStdString(Cp1252ToUtf8(text)));
        painter.restore();
        break;
      }
      case 0x0A32: {  // extended text out: y, x, length, options, [rect], text
        if (params < 4) break;
        const double y = r.I16(), x = r.I16();
        const int n = r.I16();
        const std::uint16_t options = r.U16();
        std::size_t used = 4;
        // Either bit means that a rectangle of four 16-bit values precedes the text. It is stepped
        // over, and counted in the length check below.
        if (options & 0x0006) { r.Skip(8); used += 4; }
        if (n < 0 || static_cast<std::size_t>((n + 1) / 2) + used > params) break;
        const std::string text = r.Bytes(n);
        painter.save();
        painter.setPen(text_colour);
        painter.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), QString::fromStdString(Cp1252ToUtf8(text)));
        painter.restore();
        break;
      }
      default:
        break;  // records that change nothing a picture needs are skipped
    }
    pos = end;
  }
  painter.restore();
  return true;
}

}  // namespace hy
