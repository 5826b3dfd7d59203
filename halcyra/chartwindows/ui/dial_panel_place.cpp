/*
 * Converts the wheel's device-pixel geometry into the panel's top-left corner in its parent's
 * coordinates.
 */
#include "halcyra/chartwindows/ui/dial_panel_place.h"

#include <QWidget>

namespace hy {

void PositionDialPanel(QWidget& panel, double centre_x, double centre_y, double inner_radius, qreal dpr,
                       QPointF origin) {
  if (dpr <= 0) dpr = 1;
  // With dpr 2, centre_x 400 and a panel 100 wide, x is 200 - 50 = 150 plus the origin.
  panel.move(qRound(origin.x() + centre_x / dpr - panel.width() / 2.0),
             qRound(origin.y() + (centre_y - inner_radius / 2.0) / dpr - panel.height() / 2.0));
}

}  // namespace hy
