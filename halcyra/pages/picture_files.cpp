/*
 * Draws picture files into page rectangles and converts or scales them into BMP files. Drawing
 * goes by extension: metafiles are played onto the painter, JPEG and BMP files are decoded and
 * drawn directly, and other types are first converted to a BMP work file that is then drawn like a
 * bitmap. The bitmap loader checks the header before Qt decodes the data. Conversion remembers the
 * last source per slot in static storage, so a repeated request for the same source reuses the
 * work file while it exists.
 */
#include "halcyra/pages/picture_files.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRectF>

#include <array>
#include <cmath>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pages/wmf_player.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

QRectF ToQRect(const RectClass& r) { return QRectF(r.Left(), r.Top(), r.Width(), r.Height()); }

// Without tiling the image is stretched to fill the rectangle. The null check also keeps the tile
// counts from dividing by a zero image size.
void DrawImage(QPainter& painter, const QImage& image, const RectClass& rect, bool tile) {
  if (image.isNull() || rect.IsEmpty()) return;
  if (!tile) {
    painter.drawImage(ToQRect(rect), image);
    return;
  }
  // Tiles are not clipped: the last column and row reach past the rectangle.
  const int nx = static_cast<int>(std::floor(static_cast<double>(rect.Width()) / image.width())) + 1;
  // A height of 100 with a 40 pixel image gives floor(2.5) + 1 = 3 rows, covering 120; an exact 80
  // also gives 3, the last row starting at the bottom edge.
  const int ny = static_cast<int>(std::floor(static_cast<double>(rect.Height()) / image.height())) + 1;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      painter.drawImage(QPointF(rect.Left() + (i - 1) * image.width(), rect.Top() + (j - 1) * image.height()), image);
    }
  }
}

QImage LoadAnyPicture(const std::string& file) {
  if (AsciiEqualNoCase(ExtensionPart(file), "bmp")) {
    auto checked = ReadCheckedBitmap(file);
    return checked ? *checked : QImage();
  }
  QImageReader reader(QString::fromStdString(file));
  // The content decides the format, so a picture with a misleading extension can still load.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

}  // namespace

std::string& LastPictureSource(int slot) {
  static std::array<std::string, 4> sources;
  // Slots outside 1 to 3 share entry 0.
  return sources[slot >= 1 && slot <= 3 ? slot : 0];
}

std::optional<QImage> ReadCheckedBitmap(const std::string& file) {
  auto bytes = ReadWholeFile(file);
  // 54 bytes is the 14 byte file header plus the smallest info header accepted below, 40 bytes.
  if (!bytes || bytes->size() < 54) return std::nullopt;
  RecordReader r(*bytes);
  if (r.U8() != 'B' || r.U8() != 'M') return std::nullopt;
  const std::uint32_t file_size = r.U32();
  // Skips the reserved fields, so that the next read lands on the data offset.
  r.U32();
  const std::uint32_t data_offset = r.U32();
  const std::uint32_t info_size = r.U32();
  const std::int32_t width = r.I32();
  const std::int32_t height = r.I32();
  if (file_size == 0 || data_offset < 54 || data_offset > file_size || file_size > bytes->size()) return std::nullopt;
  if (info_size < 40 || 14 + info_size > data_offset) return std::nullopt;
  // A negative height is let through: it marks a bitmap stored top row first.
  if (width <= 0 || height == 0) return std::nullopt;
  QImage image;
  // Only the declared size is decoded; bytes after it are ignored.
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(file_size), "BMP")) {
    return std::nullopt;
  }
  return image;
}

void DrawJpegFile(const std::string& file, QPainter& painter, const RectClass& rect, bool tile) {
  QImageReader reader(QString::fromStdString(file));
  reader.setDecideFormatFromContent(true);
  DrawImage(painter, reader.read(), rect, tile);
}

void DrawBitmapFile(const std::string& file, QPainter& painter, const RectClass& rect, bool tile) {
  auto image = ReadCheckedBitmap(file);
  if (!image) return;  // a damaged or foreign file draws nothing
  painter.save();
  // The hint is changed between save and restore, so the caller's painter keeps its own setting.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  DrawImage(painter, *image, rect, tile);
  painter.restore();
}

void LoadPictureFile(const std::string& source, const std::string& bitmap_file, int slot) {
  if (source.empty()) {
    std::string error;
    DeleteFileIfExists(bitmap_file, error);
    LastPictureSource(slot).clear();
    return;
  }
  if (LastPictureSource(slot) == source && FileExists(bitmap_file)) return;
  const QImage image = LoadAnyPicture(source);
  if (image.isNull()) return;
  // The source is remembered only once the save succeeds, so a new source whose save failed is
  // tried again on the next call.
  if (image.save(QString::fromStdString(bitmap_file), "BMP")) LastPictureSource(slot) = source;
}

// Stretches to exactly the given size without keeping proportions. An empty source deletes the
// output file and returns false.
bool ScalePicture(const std::string& source, const std::string& bitmap_file, int width, int height) {
  if (source.empty()) {
    std::string error;
    DeleteFileIfExists(bitmap_file, error);
    return false;
  }
  if (width < 1 || height < 1) return false;
  QImage image;
  if (AsciiEqualNoCase(ExtensionPart(source), "wmf")) {
    auto bytes = ReadWholeFile(source);
    if (!bytes) return false;
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // This painter ends with the block, before the image it paints on is saved.
    QPainter painter(&image);
    if (!PlayWindowsMetafile(*bytes, painter, QRectF(0, 0, width, height))) return false;
  } else {
    const QImage loaded = LoadAnyPicture(source);
    if (loaded.isNull()) return false;
    image = loaded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image.save(QString::fromStdString(bitmap_file), "BMP");
}

void DrawGraphicFile(QPainter& painter, int kind, const std::string& file, const RectClass& rect) {
  if (!FileExists(file)) return;
  const std::string ext = AsciiUpper(ExtensionPart(file));
  if (ext == "WMF") {
    if (kind == 3 || kind == 4) return;
    auto bytes = ReadWholeFile(file);
    // A metafile without a window of its own draws in the page's drawing area mapped onto the rectangle.
    const PageOutputState& out = PageOutput();
    if (bytes) PlayWindowsMetafile(*bytes, painter, ToQRect(rect), QSizeF(out.DrawWidth, out.DrawHeight));
  } else if (ext == "JPG" || ext == "JPEG") {
    DrawJpegFile(file, painter, rect, false);
  } else if (ext == "BMP") {
    DrawBitmapFile(file, painter, rect, false);
  } else {
    // Slot 3 goes with this file name: its remembered source tells which picture the work file
    // holds, so using the slot with another file would break the reuse test.
    const std::string work = FolderPath(kFolderTemporary) + "~HYTempG.bmp";
    MakeFolderPath(FolderPath(kFolderTemporary));
    LoadPictureFile(file, work, 3);
    DrawBitmapFile(work, painter, rect, false);
  }
}

}  // namespace hy
