#pragma once
// Where a dial's pointer panel stands over the wheel it belongs to.
#include <QtGlobal>

class QWidget;

namespace hy {

// Sets the top of the pointer panel so that the panel is centred half the hub's radius above the
// wheel's centre, the pointer's list hanging below it. `centre_y` and `inner_radius` are the
// drawn wheel's, in the picture's device pixels; `dpr` is the picture's pixel ratio and `origin_y`
// where the picture starts in the panel's parent. The windows call it at every drawing of the
// dial, so that the panel follows a wheel drawn at another size; its left is set by the click on
// the hub that shows it.
void PlaceDialPanelTop(QWidget& panel, double centre_y, double inner_radius, qreal dpr, double origin_y = 0);

}  // namespace hy
