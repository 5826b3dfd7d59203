// Wheel texts on a small screen wheel stay readable; printed and exported wheels scale freely.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "halcyra/pagedraw/wheel_painter.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"

namespace hy {
namespace {

TEST(WheelTextSize, ScreenTextsKeepTheirDesignSizeUpToSevenPoints) {
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter painter(&image);
  WheelDesignRecord design;
  design.DesignRadius = 1000;
  struct Case {
    int device;
    double radius, points, pixels;
  } cases[] = {
      {1, 200, 10, 7 * 96.0 / 72.0},         // a small screen wheel: 7 pt, not 2.7 px
      {1, 200, 5, 5 * 96.0 / 72.0},          // never above the design's own size
      {1, 2000, 10, 10 * 96.0 / 72.0 * 2},   // a large wheel scales up
      {2, 200, 10, 10 * 96.0 / 72.0 * 0.2},  // paper scales freely
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "device " << c.device << ", radius " << c.radius << ", " << c.points << " pt");
    RingDrawContext context;
    context.device = c.device;
    const WheelProjector wheel(QPointF(0, 0), c.radius, 0);
    const WheelPainter p(painter, design, wheel, context);
    EXPECT_NEAR(p.FontPixels(c.points), c.pixels, 1e-9);
  }
}

}  // namespace
}  // namespace hy
