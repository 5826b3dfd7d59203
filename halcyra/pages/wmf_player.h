#pragma once
// A small player of Windows metafiles (with or without the 22-byte placeable header) onto a
// QPainter: the pens, brushes, fonts, lines, shapes, polygons and texts that pictures use. Every
// count and size is checked against the file before use; a damaged file draws what came before
// the damage and nothing more.
#include <string>

#include <QSizeF>

class QPainter;
class QRectF;

namespace hy {

inline constexpr unsigned kPlaceableMetafileKey = 0x9AC6CDD7u;

// Plays the metafile bytes into target. A metafile that sets no window of its own draws in
// `default_window` (logical units mapped onto target; empty: the target's own size). False when the
// bytes are not a metafile.
bool PlayWindowsMetafile(const std::string& bytes, QPainter& painter, const QRectF& target,
                         const QSizeF& default_window = QSizeF());

}  // namespace hy
