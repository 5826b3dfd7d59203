#pragma once
// Drawing a tabulation: one entry of the report window's tabulation list laid out as a page of
// report boxes, one below the other, on the screen picture, a printer or a picture file.
#include <QRect>
#include <vector>

class QPaintDevice;

namespace hy {

// Output kinds as the page output knows them: 1 screen, 2 printer, 3 picture file, 4 clipboard.
// Draws entry `entry` (1-based) of PageReportList for the current chart onto `target`; the pixel
// rectangle of every placement goes to `rects` when given. False when the entry or the device
// cannot be drawn.
bool DrawTabulation(int entry, int device, QPaintDevice* target, std::vector<QRect>* rects = nullptr);

// Horizontal blocks of a tabulated object by its kind.
int TabulationBlocks(int kind);

}  // namespace hy
