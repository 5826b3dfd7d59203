#pragma once
// The file choices of a chart window's Chart Options menu (points, aspect sets, data files, wheel
// and dial styles). Each opens the file-management window on its kind with the file in force;
// the window applies a chosen file itself, and the open windows then redisplay.
#include <string>

class QMenu;
class QWidget;

namespace hy {

// Opens the file-management window for one Chart Options file choice, named as its menu item:
// "SelectPoints", "SelectPointTran", "AspectPoints", "SelectStars", "SelectParts", "SelectAst",
// "SelectExtra", "ExtraPoints", "SelectUserDefined" (or "UserDefinedPoints") and "Aspects1" to
// "Aspects4". The window applies the chosen file and records it as a task step; the open windows
// and the main window's Current Settings panel then show it. False for any other name.
bool ChooseChartOptionFile(const std::string& choice);

// Whose Chart Options pop-up the choices go into. The chart windows (the chart view and the
// animation) offer the user-defined points and the five-chart wheel and dial styles, and name the
// list's current chart in its points item ("&Chart 3's Points..."); the report window offers
// neither and keeps "&Current Chart's Points...".
enum class ChartOptionsFlavour { kChartWindow, kReportWindow };

// Adds the choices to `options`, in the order the window's menu has them.
void AddChartOptionFileChoices(QMenu* options, QWidget* owner, ChartOptionsFlavour flavour);

// The design of a wheel or dial style (1..7) in the file-management window; `offered` (empty: the
// style's design in force) is selected there. Open windows redisplay afterwards.
void ChooseStyleDesign(bool dial, int style, const std::string& offered);

}  // namespace hy
