#pragma once
// Picture files on a page: a picture drawn into a rectangle of the page output (BMP, JPEG, GIF,
// PNG and the rest through QImage; a Windows metafile through our own player), conversion of other
// kinds to a work bitmap, and scaled bitmap copies for the preview cache.
#include <optional>
#include <string>

class QImage;
class QPainter;

namespace hy {

class RectClass;

// Draws the picture file stretched into rect. kind is the output kind (1 screen, 2 printer,
// 3 and 4 vector pictures, where a metafile picture is left out). Nothing for a missing file.
void DrawGraphicFile(QPainter& painter, int kind, const std::string& file, const RectClass& rect);

// Makes bitmap_file a bitmap copy of source (slot 1..3 remembers the last source converted).
void LoadPictureFile(const std::string& source, const std::string& bitmap_file, int slot);
// Makes bitmap_file a bitmap of source squeezed to width x height. False when nothing was written.
bool ScalePicture(const std::string& source, const std::string& bitmap_file, int width, int height);
void DrawJpegFile(const std::string& file, QPainter& painter, const RectClass& rect, bool tile);
void DrawBitmapFile(const std::string& file, QPainter& painter, const RectClass& rect, bool tile);

// A Windows bitmap file whose headers hold together (signature, sizes and offsets inside the file,
// a positive width and a non-zero height), decoded; nullopt otherwise.
std::optional<QImage> ReadCheckedBitmap(const std::string& file);
// The program's remembered source of a work slot (tests).
std::string& LastPictureSource(int slot);

}  // namespace hy
