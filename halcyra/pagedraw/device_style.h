#pragma once
// Device colours and pens of the page being drawn: how a stored colour looks on this output (full
// colour, or black on white for monochrome printing) and how wide a design's pen is at this size.
#include <cstdint>

#include <QColor>
#include <QPen>

namespace hy {

// The scales one wheel sets for its own duration (the previous values come back when it ends).
struct PageScales {
  double FontScale = 1.0;  // wheel radius / design radius
  double PenScale = 1.0;   // device units of a design pen of width 1
  double TextScale = 1.0;
};
PageScales& CurrentPageScales();

// Restores the page scales when it goes out of scope.
class PageScalesScope {
 public:
  PageScalesScope() : saved_(CurrentPageScales()) {}
  ~PageScalesScope() { CurrentPageScales() = saved_; }
  PageScalesScope(const PageScalesScope&) = delete;
  PageScalesScope& operator=(const PageScalesScope&) = delete;

 private:
  PageScales saved_;
};

// The colour a stored colour (0x00BBGGRR) is drawn in on the open output, against its background
// (`background` -1: the output's): black contrasts with the background (black on light, white on
// dark); in colour output white is drawn in the background colour and a dark colour on a dark
// background is turned bright; in monochrome every other colour is the background's contrast colour.
std::uint32_t DeviceColor(std::uint32_t colour, std::int64_t background = -1);
// The colour areas are filled with: white in monochrome; the colour itself on a light background,
// its complement on a dark one.
std::uint32_t MonoPrintColor(std::uint32_t colour, std::int64_t background = -1);
QColor DeviceQColor(std::uint32_t colour);
// A design pen width (1 = the thinnest line) in device units; never below a hairline.
double ScaledPenWidth(double width);
// A pen of a design line style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none).
QPen DesignPen(std::uint32_t colour, double width, int line_style = 0);

}  // namespace hy
