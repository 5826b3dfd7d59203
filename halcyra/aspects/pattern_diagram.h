#pragma once
// The figure of an aspect pattern: a circle with the twelve sign divisions, the pattern's points
// placed on it by the angles of its aspects and joined by aspect lines carrying their glyphs.
#include <QColor>

class QImage;
class QPainter;

namespace hy {

struct AspectPattern;

// Clears the picture in `background` and draws the pattern's figure on it.
void DrawPatternDiagram(QImage& picture, const AspectPattern& pattern, const QColor& background = Qt::white);

// One aspect line of position `code` of the active set between two points given as offsets from
// the centre; with aspect glyphs on (and not for a conjunction) the line leaves a gap in the middle
// where the glyph is written.
void DrawPatternAspectLine(QPainter& painter, int code, float x1, float y1, float x2, float y2, int centre_x,
                           int centre_y, int radius, int half_text_height);

}  // namespace hy
