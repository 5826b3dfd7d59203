/*
 * Builds a picture with a blurred, tinted shadow behind it. Each change of source, transparent
 * colour or scale rebuilds scaled_, the keyed and reduced copy of the source. CreateShadow
 * averages that copy's alpha into result_ and paints the copy on top. Shadow settings such as
 * offset, opacity and blur size take effect only at the next CreateShadow.
 */
#include "halcyra/wheel/drop_shadow.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace hy {
namespace {

// Stored colours hold red in the low byte, the reverse of QRgb: 0x0000FF is pure red. ToStored is
// the way back and drops the alpha.
QRgb FromStored(std::int32_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  return qRgb(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

std::int32_t ToStored(QRgb c) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
                                   (static_cast<std::uint32_t>(qBlue(c)) << 16));
}

}  // namespace

std::int32_t cDIBShadowCreator::TransparentColor() const {
  if (transparent_ != -1) return transparent_;
  if (source_ && !source_->isNull()) return ToStored(source_->pixel(0, 0));
  return 0xFFFFFF;
}

void cDIBShadowCreator::SetTransparentColor(std::int32_t colour) {
  transparent_ = colour;
  RebuildScaledSource();
}

void cDIBShadowCreator::SetDibSource(const QImage& source) {
  source_ = source;
  RebuildScaledSource();
}

bool cDIBShadowCreator::SetSourceScale(int scale, std::string* error) {
  if (scale < 1) {
    if (error) *error = "Scale must be greater than 0";
    return false;
  }
  scale_ = scale;
  RebuildScaledSource();
  return true;
}

void cDIBShadowCreator::RebuildScaledSource() {
  if (!source_ || source_->isNull()) return;
  // Alpha is masked off here and below, so pixels match by colour alone.
  const QRgb key = FromStored(TransparentColor()) & 0x00FFFFFF;
  QImage copy = source_->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < copy.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) {
      // The key colour is removed at full size, before scaling: smooth scaling blends edge pixels
      // into shades that would no longer match it.
      if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
    }
  }
  // Whole-number division could give 0 for a narrow picture, so at least one column is kept. The
  // height follows in proportion.
  const int width = std::max(1, copy.width() / scale_);
  if (width != copy.width()) copy = copy.scaledToWidth(width, Qt::SmoothTransformation);
  scaled_ = copy.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool cDIBShadowCreator::CreateShadow() {
  if (scaled_.isNull()) return false;
  const int ws = scaled_.width();
  const int hs = scaled_.height();
  const int m = matrix_;
  const int ox = offset_x_;
  const int oy = offset_y_;
  int wd = ws, hd = hs;
  px_ = py_ = 0;
  if (resize_) {
    // The result grows by the offset and by m + 1 on each side for the blur. With the defaults a
    // width of 10 gives 10 + 4 + 2 * 4 = 22.
    wd = ws + std::abs(ox) + 2 * (m + 1);
    hd = hs + std::abs(oy) + 2 * (m + 1);
    px_ = ox < 0 ? -ox : 0;
    py_ = oy < 0 ? -oy : 0;
  }
  result_ = QImage(wd, hd, QImage::Format_ARGB32_Premultiplied);
  const QRgb tint = FromStored(shadow_colour_);
  const int area = (2 * m + 1) * (2 * m + 1);
  // Rows are counted from the bottom line, as the shadow's offsets are defined.
  auto alpha = [&](int x, int row_from_bottom) { return qAlpha(scaled_.pixel(x, hs - 1 - row_from_bottom)); };
  for (int x = 0; x < wd; ++x) {
    const int cx = x - (ox > 0 ? ox : 0) - m;
    // The window is cut at the picture's edge, but the sum is still divided by the full area,
    // which makes the shadow fade out there.
    const int xs = std::max(cx - m, 0);
    const int xe = std::min(cx + m, ws - 1);
    for (int y = 0; y < hd; ++y) {
      const int cy = y + (oy < 0 ? oy : 0) - m;
      const int ys = std::max(cy - m, 0);
      const int ye = std::min(cy + m, hs - 1);
      int sum = 0;
      for (int sx = xs; sx <= xe; ++sx) {
        for (int sy = ys; sy <= ye; ++sy) sum += alpha(sx, sy);
      }
      // With m = 3 the area is 49. If 24 of those pixels are opaque, 6120 / 49 gives 124, and
      // opacity 128 makes it 62.
      const int a = (opacity_ * (sum / area)) / 255;
      // The format is premultiplied, so each colour channel is scaled by the alpha as well. The
      // row is turned back to counting from the top.
      reinterpret_cast<QRgb*>(result_.scanLine(hd - 1 - y))[x] =
          qRgba(qRed(tint) * a / 255, qGreen(tint) * a / 255, qBlue(tint) * a / 255, a);
    }
  }
  const int w = px_ + ws > wd ? wd - px_ : ws;
  const int h = py_ + hs > hd ? hd - py_ : hs;
  QPainter painter(&result_);
  painter.drawImage(QPointF(px_, py_), scaled_, QRectF(0, 0, w, h));
  return true;
}

}  // namespace hy
