#pragma once
// The file choices of a chart window's Chart Options menu (points, aspect sets, data files, wheel
// and dial styles). Each opens the file-management window on its kind with the file in force;
// the window applies a chosen file itself, and the open windows then redisplay.
#include <string>

class QMenu;
class QWidget;

namespace hy {

// Adds the choices to `options` (the chart view's and the report window's pop-up menus).
void AddChartOptionFileChoices(QMenu* options, QWidget* owner);

// The design of a wheel or dial style (1..7) in the file-management window; `offered` (empty: the
// style's design in force) is selected there. Open windows redisplay afterwards.
void ChooseStyleDesign(bool dial, int style, const std::string& offered);

}  // namespace hy
