#pragma once
// Where a dial's pointer panel stands over the wheel it belongs to.
#include <QPointF>
#include <QtGlobal>

class QWidget;

namespace hy {

// Places the pointer panel centred horizontally on the wheel's centre, and vertically half the hub's
// radius above it, the pointer's list hanging below it. `centre_x`, `centre_y` and `inner_radius`
// are the drawn wheel's, in the picture's device pixels; `dpr` is the picture's pixel ratio and
// `origin` where the picture starts in the panel's parent. The windows call it when the panel is
// shown and at every drawing of the dial, so that the panel follows a wheel drawn at another size
// and centre (a resized window), sideways as well as up and down.
void PositionDialPanel(QWidget& panel, double centre_x, double centre_y, double inner_radius, qreal dpr,
                       QPointF origin = QPointF());

}  // namespace hy
