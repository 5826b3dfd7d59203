/*
 * Keeps the main window pointer and the table of feature commands, and turns a two-chart list
 * selection into loaded chart slots. Pointer and table are function-local statics, made at first
 * use, so features can register in any order at start-up. Each setter writes into the one table
 * that InstalledMainWindowCommands hands to the menus.
 */
#include "halcyra/program/ui/main_window_base.h"

#include <utility>
#include <vector>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"

namespace hy {
namespace {

// Returned by reference so that SetMainMenu can write what MainMenu reads. The window is not owned
// here; whoever destroys it must set nullptr.
MainWindowBase*& Instance() {
  static MainWindowBase* window = nullptr;
  return window;
}

}  // namespace

bool GetSelectedChartPair(const MainWindowBase* window, int& first_slot, int& second_slot) {
  // Cleared first, so every early return leaves both slots 0.
  first_slot = second_slot = 0;
  if (!window || window->GetChartSelCount() != 2) return false;
  std::vector<int> ids;
  // Rows count from 1 and ids from 0, so row 1 reads ListChartIds[0]. The second limit keeps the
  // index inside the chart list if the window shows more rows.
  for (int row = 1; row <= window->GetChartCount() && row <= ChartList().NumListCharts(); ++row) {
    if (window->ChartItemIsSelected(row)) ids.push_back(ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]);
  }
  // Counted again because a selected row past the chart list adds no id: with rows 2 and 6
  // selected and five charts listed, only one is found.
  if (ids.size() != 2) return false;
  first_slot = GetChartSlot(ids[0]);
  second_slot = GetChartSlot(ids[1]);
  // Loading the second may have reused the first one's slot: the first is loaded once more.
  if (second_slot > 0 && second_slot == first_slot) first_slot = GetChartSlot(ids[0]);
  // If either chart gets no slot, both are reset, so a caller never receives half a pair.
  if (first_slot <= 0 || second_slot <= 0) {
    first_slot = second_slot = 0;
    return false;
  }
  return true;
}

MainWindowBase* MainMenu() { return Instance(); }
void SetMainMenu(MainWindowBase* window) { Instance() = window; }

// Entries start as empty functions, which test false; calling an empty one throws, so test before
// the call.
MainWindowCommands& InstalledMainWindowCommands() {
  static MainWindowCommands commands;
  return commands;
}

// A later call replaces the earlier command, and passing an empty function removes it.
void SetNewChartCommand(NewChartCommand command) { InstalledMainWindowCommands().NewChart = std::move(command); }
void SetEclipseSearchCommand(EclipseSearchCommand command) {
  InstalledMainWindowCommands().EclipseSearch = std::move(command);
}
void SetDynamicTransitsCommand(DynamicTransitsCommand command) {
  InstalledMainWindowCommands().DynamicTransits = std::move(command);
}
void SetGraphicEphemerisCommand(GraphicEphemerisCommand command) {
  InstalledMainWindowCommands().GraphicEphemeris = std::move(command);
}
void SetViewPageCommand(ViewPageCommand command) { InstalledMainWindowCommands().ViewPage = std::move(command); }
void SetReportCommand(ReportCommand command) { InstalledMainWindowCommands().Report = std::move(command); }
void SetAshtkootCommand(AshtkootCommand command) { InstalledMainWindowCommands().Ashtkoot = std::move(command); }
void SetSabianOracleCommand(SabianOracleCommand command) {
  InstalledMainWindowCommands().SabianOracle = std::move(command);
}
void SetInterpsCommand(InterpsCommand command) { InstalledMainWindowCommands().Interps = std::move(command); }
void SetViewChartCommand(ViewChartCommand command) { InstalledMainWindowCommands().ViewChart = std::move(command); }
void SetAnimateCommand(AnimateCommand command) { InstalledMainWindowCommands().Animate = std::move(command); }
void SetCalendarCommand(CalendarCommand command) { InstalledMainWindowCommands().Calendar = std::move(command); }
void SetSearchDialogCommand(SearchDialogCommand command) {
  InstalledMainWindowCommands().SearchDialog = std::move(command);
}
void SetPreferencesCommand(PreferencesCommand command) {
  InstalledMainWindowCommands().Preferences = std::move(command);
}
void SetColourSchemeCommand(ColourSchemeCommand command) {
  InstalledMainWindowCommands().ColourScheme = std::move(command);
}
// The one command that returns a value.
void SetUnsavedChartsPrompt(UnsavedChartsPrompt prompt) {
  InstalledMainWindowCommands().UnsavedCharts = std::move(prompt);
}

}  // namespace hy
