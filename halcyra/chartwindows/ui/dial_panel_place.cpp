#include "halcyra/chartwindows/ui/dial_panel_place.h"

#include <QWidget>

namespace hy {

void PlaceDialPanelTop(QWidget& panel, double centre_y, double inner_radius, qreal dpr, double origin_y) {
  if (dpr <= 0) dpr = 1;
  panel.move(panel.x(), qRound(origin_y + (centre_y - inner_radius / 2.0) / dpr - panel.height() / 2.0));
}

}  // namespace hy
