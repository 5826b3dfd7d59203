#include "halcyra/pagedraw/device_style.h"

#include <algorithm>
#include <cmath>

#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

PageScales& CurrentPageScales() {
  static PageScales scales;
  return scales;
}

std::uint32_t DeviceColor(std::uint32_t colour, std::int64_t background) {
  return OutputDeviceColor(colour, background);
}

std::uint32_t MonoPrintColor(std::uint32_t colour, std::int64_t background) {
  return OutputFillColor(colour, background);
}

QColor DeviceQColor(std::uint32_t colour) { return ToQColor(DeviceColor(colour)); }

// Kept fractional: the painter draws sub-pixel widths smoothly, so a width is not rounded to whole
// device pixels; the floor of 0.6 keeps the thinnest lines of a small preview visible.
double ScaledPenWidth(double width) {
  const double w = std::max(1.0, width) * CurrentPageScales().PenScale;
  return std::max(0.6, w);
}

QPen DesignPen(std::uint32_t colour, double width, int line_style) {
  QPen pen(DeviceQColor(colour));
  pen.setWidthF(ScaledPenWidth(width));
  pen.setStyle(DesignPenStyle(line_style));
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

}  // namespace hy
