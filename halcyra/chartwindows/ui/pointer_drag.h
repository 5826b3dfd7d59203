#pragma once
// The chart pointer dragged round a wheel's hub: the chart view and the animation window turn it the
// same way.
#include <QPointF>

#include <cmath>
#include <optional>

#include "halcyra/foundation/degree_math.h"

namespace hy {

struct PointerDrag {
  int Wheel = 0;  // 0: no drag
  QPointF Centre;
  double Reference = 0, DialDegrees = 360;

  // The pointer's position on the dial for the mouse at `device` (picture pixels); none at the hub's
  // very centre, where the mouse gives no direction.
  std::optional<double> PointerAt(QPointF device) const {
    const double dx = device.x() - Centre.x(), dy = device.y() - Centre.y();
    if (dx == 0 && dy == 0) return std::nullopt;
    // The mouse's longitude on the wheel, folded onto the dial's degrees.
    const double mouse = FMod(Reference + std::atan2(dy, -dx) * 180.0 / M_PI, 360.0);
    return FMod(mouse * DialDegrees / 360.0, DialDegrees);
  }
};

}  // namespace hy
