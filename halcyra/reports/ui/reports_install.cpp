#include "halcyra/reports/ui/reports_install.h"

#include "halcyra/app/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/stations.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/ui/chart_events_dialog.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/sabian_oracle_window.h"

namespace hy {

void RunReportsCommand(MainWindow* window, bool synastry) {
  int second = 0;
  if (synastry && window) {
    // Chart B is the selected chart that is not the current one.
    for (int row = 1; row <= window->GetChartCount(); ++row) {
      if (!window->ChartItemIsSelected(row) || row > ChartList().NumListCharts()) continue;
      const int slot = GetChartSlot(ChartList().ListChartIds[row - 1]);
      if (slot > 0 && slot != CurrentChart()) {
        second = slot;
        break;
      }
    }
    if (second == 0) {
      ShowMessage("Select two charts in the list for a synastry report.", kMbOk | kMbIconInformation, "Synastry");
      return;
    }
  }
  ReportView& view = TheReportView(window);
  view.show();
  view.raise();
  view.activateWindow();
  view.ShowReport(view.ShownReport() ? view.ShownReport() : 1, second);
}

// Reports > Ashtkoot Compatibility: the two charts selected in the list, their roles by their event
// types or the Personal Details dialog, then the compatibility reports.
void RunAshtkootCommand(MainWindow* window) {
  if (!window || window->GetChartCount() < 2) {
    ShowMessage("Ashtkoot Report requires two Charts", kMbIconStop, "Ashtkoot Report");
    return;
  }
  std::vector<int> slots;
  for (int row = 1; row <= window->GetChartCount() && slots.size() < 2; ++row) {
    if (!window->ChartItemIsSelected(row) || row > ChartList().NumListCharts()) continue;
    const int slot = GetChartSlot(ChartList().ListChartIds[row - 1]);
    if (slot > 0) slots.push_back(slot);
  }
  if (slots.size() < 2) {
    ShowMessage("Select the two charts to compare in the list for the Ashtkoot report.", kMbOk | kMbIconInformation,
                "Ashtkoot Report");
    return;
  }
  const bool chosen = AshtkootFromWheels(slots[0], slots[1], [window](int a, int b, std::string& g1, std::string& g2) {
    return AskAshtkootGenders(a, b, g1, g2, window);
  });
  if (!chosen) return;
  ReportView& view = TheReportView(window);
  view.show();
  view.raise();
  view.activateWindow();
  view.ShowAshtkootReports();
}

void InstallReports() {
  SetAshtkootCommand(&RunAshtkootCommand);
  SetDurationTextFunction([](double days, int flag) { return DurationText(days, flag != 0); });
  SetReportCommand(&RunReportsCommand);
  RegisterAspectAndPointReports();
  RegisterTraditionalReports();
  // The zodiacal releasing start is a setting: read once the settings are.
  AddLateStartupStep([] { ReadReleasingStart(); });
  SetSabianOracleCommand([](MainWindow* window) {
    frmSabian& oracle = TheSabianOracle(window);
    oracle.show();
    oracle.raise();
    oracle.activateWindow();
  });
}

}  // namespace hy
