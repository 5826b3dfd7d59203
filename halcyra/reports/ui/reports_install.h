#pragma once
// Puts the static reports into the running program: the time-span text of the engine, and the main
// window's Reports > Current Chart and Synastry, which open the report window.
class QWidget;

namespace hy {

class MainWindowBase;

void InstallReports();

// Reports > Current Chart: the chart analysis of the current chart. Reports > Synastry: of the two
// selected charts.
void RunReportsCommand(MainWindowBase* window, bool synastry);
// Reports > Ashtkoot Compatibility.
void RunAshtkootCommand(MainWindowBase* window);
// The compatibility page's Reports: roles of the two charts, then the compatibility reports.
bool RunAshtkootReports(int first_slot, int second_slot, QWidget* parent);

}  // namespace hy
