/*
 * Keeps four function-local statics (the picked points, the openers, the services and the Ashtkoot
 * flag) and hands each out by reference, so all callers share one object. The setters move a
 * callable into its field of the openers, where a later call replaces the earlier callable and an
 * empty function uninstalls it. The services have no setters here and are filled through the
 * reference.
 */
#include "halcyra/chartwindows/chart_window_hooks.h"

#include <utility>

namespace hy {

// Built on the first call, so it is ready even for code that runs during static initialisation.
InterpSelectionRecord& InterpSelection() {
  static InterpSelectionRecord record;
  return record;
}

ChartWindowOpeners& ChartWindowOpenerHooks() {
  static ChartWindowOpeners openers;
  return openers;
}

void SetInterpretationOpener(std::function<void(const InterpSelectionRecord&)> opener) {
  ChartWindowOpenerHooks().Interpretation = std::move(opener);
}
void SetInterpretationCloser(std::function<void()> closer) {
  ChartWindowOpenerHooks().InterpretationCloser = std::move(closer);
}
void SetRectifyOpener(
    std::function<int(QWidget* parent, int chart_id, std::function<void(int new_id)> applied)> opener) {
  ChartWindowOpenerHooks().Rectify = std::move(opener);
}
void SetSuperimpositionOpener(std::function<void(QWidget* parent)> opener) {
  ChartWindowOpenerHooks().Superimposition = std::move(opener);
}
void SetColourSchemeOpener(std::function<void(QWidget* parent)> opener) {
  ChartWindowOpenerHooks().ColourScheme = std::move(opener);
}
void SetReportWindowOpener(std::function<void(int current_slot, int second_slot)> opener) {
  ChartWindowOpenerHooks().ReportWindow = std::move(opener);
}
// The cast is needed because std::function converts to bool only explicitly.
bool ReportWindowOpenerSet() { return static_cast<bool>(ChartWindowOpenerHooks().ReportWindow); }
// Does nothing while no opener is installed, as calling an empty std::function throws
// std::bad_function_call.
void OpenReportWindow(int current_slot, int second_slot) {
  if (ChartWindowOpenerHooks().ReportWindow) ChartWindowOpenerHooks().ReportWindow(current_slot, second_slot);
}
void SetAshtkootWheelsReports(std::function<bool(int first_slot, int second_slot, QWidget* parent)> reports) {
  ChartWindowOpenerHooks().AshtkootReports = std::move(reports);
}
void SetSynastryInterpsOpener(std::function<void(int first_slot, int second_slot, QWidget* parent)> opener) {
  ChartWindowOpenerHooks().SynastryInterps = std::move(opener);
}
bool AshtkootWheelsReportsSet() { return static_cast<bool>(ChartWindowOpenerHooks().AshtkootReports); }

ChartWindowServices& ChartWindowServiceHooks() {
  static ChartWindowServices services;
  return services;
}

// Callers switch the mode by assigning through the reference.
bool& AshtkootMode() {
  static bool on = false;
  return on;
}

}  // namespace hy
