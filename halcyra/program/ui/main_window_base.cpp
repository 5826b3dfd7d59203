#include "halcyra/program/ui/main_window_base.h"

#include <utility>

namespace hy {
namespace {

MainWindowBase*& Instance() {
  static MainWindowBase* window = nullptr;
  return window;
}

}  // namespace

MainWindowBase* MainMenu() { return Instance(); }
void SetMainMenu(MainWindowBase* window) { Instance() = window; }

MainWindowCommands& InstalledMainWindowCommands() {
  static MainWindowCommands commands;
  return commands;
}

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
void SetUnsavedChartsPrompt(UnsavedChartsPrompt prompt) {
  InstalledMainWindowCommands().UnsavedCharts = std::move(prompt);
}

}  // namespace hy
