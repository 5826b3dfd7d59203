#pragma once
// The chart windows' hooks that other features install or call: what a picked point opens, the
// rectification, superimposition and colour scheme windows the chart view offers, the report window
// and the compatibility reports the multi-wheel selection opens, and the chart windows that the
// report window opens in turn. Each side fills in what it builds at start-up; nothing here includes a
// window of either side.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hy {

// The points the last click or pair of clicks picked, for the interpretations window.
struct InterpSelectionRecord {
  int Kind = 0;
  int Point1 = 0, Point2 = 0, House = 0, Slot1 = 0, Slot2 = 0;
  double Longitude = 0;
  int Sign = 0;
};
InterpSelectionRecord& InterpSelection();

// Installed by the features whose windows the chart windows open.
struct ChartWindowOpeners {
  // The interpretations window after a point or pair was picked; unset, the window only names the pick.
  std::function<void(const InterpSelectionRecord&)> Interpretation;
  // Quit hides the interpretations window through this (it belongs to the view's picks).
  std::function<void()> InterpretationCloser;
  // Rectify: the rectification on a chart id; returns the adjusted chart's id (0: none). `applied`
  // is told the adjusted chart's id at every Apply, while the dialog is still open.
  std::function<int(QWidget* parent, int chart_id, std::function<void(int new_id)> applied)> Rectify;
  // "Multiwheel Superimposition...": the superimposition options.
  std::function<void(QWidget* parent)> Superimposition;
  // Chart Options > Color Scheme...; unset, no item.
  std::function<void(QWidget* parent)> ColourScheme;
  // The report window for a chart and its partner (current chart, second chart or 0).
  std::function<void(int current_slot, int second_slot)> ReportWindow;
  // The compatibility reports of the Ashtkoot page's two charts (first, second slot); false when the
  // user cancelled.
  std::function<bool(int first_slot, int second_slot, QWidget* parent)> AshtkootReports;
  // The synastry interpretations of the pair the multi-wheel selection chose (first, second slot).
  std::function<void(int first_slot, int second_slot, QWidget* parent)> SynastryInterps;
};
ChartWindowOpeners& ChartWindowOpenerHooks();

void SetInterpretationOpener(std::function<void(const InterpSelectionRecord&)> opener);
void SetInterpretationCloser(std::function<void()> closer);
void SetRectifyOpener(
    std::function<int(QWidget* parent, int chart_id, std::function<void(int new_id)> applied)> opener);
void SetSuperimpositionOpener(std::function<void(QWidget* parent)> opener);
void SetColourSchemeOpener(std::function<void(QWidget* parent)> opener);
void SetReportWindowOpener(std::function<void(int current_slot, int second_slot)> opener);
bool ReportWindowOpenerSet();
void OpenReportWindow(int current_slot, int second_slot);
void SetAshtkootWheelsReports(std::function<bool(int first_slot, int second_slot, QWidget* parent)> reports);
bool AshtkootWheelsReportsSet();
void SetSynastryInterpsOpener(std::function<void(int first_slot, int second_slot, QWidget* parent)> opener);

// The chart windows that other features open, installed by the chart windows at start-up.
struct ChartWindowServices {
  // The multi-wheel selection for a two-chart choice on a page made for it: the description and the
  // two positions' texts; View shows `page_file` for the pair. `list_selection`, when given, says
  // which rows of the main list are selected (their charts are placed at once).
  std::function<void(const std::string& page_file, const std::string& description, const std::string& placement1,
                     const std::string& placement2, std::function<std::vector<bool>()> list_selection)>
      OpenMultiWheelForPair;
  // The same choice for the synastry interpretations: View hands the pair to SynastryInterps.
  std::function<void(const std::string& page_file, const std::string& description, const std::string& placement1,
                     const std::string& placement2, std::function<std::vector<bool>()> list_selection)>
      OpenMultiWheelForSynastryInterps;
  // The chart selection panel, modally, for `target` with the shown chart selected.
  std::function<void(QWidget* parent, const std::string& target, int shown_chart_id,
                     std::function<void(int chart_id)> apply)>
      RunChartSelection;
};
ChartWindowServices& ChartWindowServiceHooks();

// On while the report window's list holds only the compatibility reports: set when the multi-wheel
// selection's Reports starts them, cleared by its Quit and close box and by the chart view's Reports.
bool& AshtkootMode();

// The description of the page the Ashtkoot command sets up.
inline constexpr const char* kAshtkootPageDescription = "Ashtkoot Reports / Wheels";

}  // namespace hy
