#include "halcyra/reports/ui/reports_install.h"

#include <QPointer>

#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/stations.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/ui/chart_events_dialog.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/sabian_oracle_window.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {

void RunReportsCommand(MainWindowBase* window, bool synastry) {
  int second = 0;
  if (!synastry) {
    // Without a chart in the list the current-chart report does nothing.
    int id = 0;
    if (!window || !window->GetChartIndex(id)) return;
    // The report is of the list's current entry, whatever chart a chart window made current last.
    if (const int slot = GetChartSlot(id); IsValidSlot(slot)) CurrentChart() = slot;
  }
  if (synastry) {
    // Two charts selected in the list make the pair at once, in list order; with any other number
    // the pair is chosen in the multi-wheel selection on the synastry grid page (View shows the
    // page, Reports the report window).
    if (!window || window->GetChartSelCount() != 2) {
      const ChartWindowServices& chart_windows = ChartWindowServiceHooks();
      if (chart_windows.OpenMultiWheelForPair)
        chart_windows.OpenMultiWheelForPair(ViewMenuPage(9), "Synastry Grid / Reports", "Chart Across", "Chart Down", {});
      return;
    }
    int first = 0;
    if (!GetSelectedChartPair(window, first, second)) {
      ShowMessage("Select two charts in the list for a synastry report.", kMbOk | kMbIconInformation, "Synastry");
      return;
    }
    // The report window reports on the current chart as chart A.
    CurrentChart() = first;
  }
  // One chart for Current Chart, two for Synastry: the compatibility reports ask for two.
  ChosenChartCount() = synastry ? 2 : 1;
  Reports().SecondChart = second;
  ReportView& view = TheReportView(window);
  BelongTo(view, window, true);
  // The window the user asked for: what its report meets (a chart's empty point file) is told over
  // it, and it is in front once the box is answered.
  const MessageOwnerScope owner(&view);
  view.show();
  view.raise();
  view.activateWindow();
  // As its activation does, and made again in any case: the charts may have been calculated anew
  // in their slots since the window last showed them.
  view.Activate(true);
}

// Reports > Ashtkoot Compatibility: the two charts are chosen on the compatibility page of the
// multi-wheel selection (the charts selected in the list are placed at once); its Reports decides
// their roles and shows the compatibility reports.
void RunAshtkootCommand(MainWindowBase* window) {
  if (!window || window->GetChartCount() < 2) {
    ShowMessage("Ashtkoot Report requires two Charts", kMbIconStop, "Ashtkoot Report");
    return;
  }
  const ChartWindowServices& chart_windows = ChartWindowServiceHooks();
  if (!chart_windows.OpenMultiWheelForPair) return;
  QPointer<MainWindowBase> list(window);
  chart_windows.OpenMultiWheelForPair(ViewMenuPage(4), kAshtkootPageDescription, "Chart1", "Chart2", [list] {
    std::vector<bool> selected;
    if (list) {
      for (int row = 1; row <= list->GetChartCount(); ++row) selected.push_back(list->ChartItemIsSelected(row));
    }
    return selected;
  });
}

bool RunAshtkootReports(int first_slot, int second_slot, QWidget* parent) {
  if (first_slot <= 0 || second_slot <= 0) return false;
  const bool chosen =
      AshtkootFromWheels(first_slot, second_slot, [parent](int a, int b, std::string& g1, std::string& g2) {
        return AskAshtkootGenders(a, b, g1, g2, parent);
      });
  if (!chosen) return false;
  AshtkootMode() = true;
  ReportView& view = TheReportView(nullptr);
  view.show();
  view.raise();
  view.activateWindow();
  view.ShowAshtkootReports(second_slot);
  return true;
}

void InstallReports() {
  SetAshtkootCommand(&RunAshtkootCommand);
  SetAshtkootWheelsReports(&RunAshtkootReports);
  SetDurationTextFunction([](double days, int flag) { return DurationText(days, flag != 0); });
  SetReportCommand(&RunReportsCommand);
  RegisterAspectAndPointReports();
  RegisterTraditionalReports();
  // The zodiacal releasing start is a setting: read once the settings are.
  AddLateStartupStep([] { ReadReleasingStart(); });
  SetSabianOracleCommand([](MainWindowBase* window) {
    frmSabian& oracle = TheSabianOracle(window);
    BringToFront(&oracle);
  });
}

}  // namespace hy
