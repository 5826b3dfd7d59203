#pragma once
// The editor's live picture of a design: the design's circles and zodiac or dial rings drawn by the
// main program's own ring drawing, and a fixed sample chart (equal houses from 12.75 degrees, twelve
// points, one retrograde) in the house lines, cusp texts and shapes, house numbers, aspect lines,
// planet rings and extra-point rings, so that every property change shows at once.
#include <QPainter>

#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"

namespace hy {

// The preview's measures for a picture: size = the smaller side, the wheel's radius R = size x 0.49
// (whole pixels, halves to even) and the font scale size / 421.
struct PreviewScale {
  int Size = 0;
  int Radius = 0;
  double FontScale = 1;
};
PreviewScale PreviewScaleFor(int width, int height);
// Font sizes below 6.75 points stay 6.75 points whatever the scale; others follow it.
double ScaledFontSize(double size, double font_scale);

// Draws the design into a picture of width x height (painter's origin at its top-left, the wheel at
// its centre). Writes R into the design's radius field, as the file operations expect.
void DrawWheelPreview(QPainter& painter, WheelDesignRecord& design, int width, int height);

// One zodiac or dial ring block (chart 1..5, set 1..2) of the preview, turned by `rotation`.
void DrawZodiacRingPreview(QPainter& painter, const WheelDesignRecord& design, int chart, int set,
                           const WheelProjector& wheel, double font_scale);

}  // namespace hy
