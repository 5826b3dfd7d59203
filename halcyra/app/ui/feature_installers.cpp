#include "halcyra/app/ui/feature_installers.h"

#include <cstddef>
#include <string>
#include <vector>

#include "halcyra/app/ui/task_print_install.h"

#include "halcyra/calendar/ui/calendar_install.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/ui/reports_install.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/search/criterion_eval.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/point_selection_editor.h"

namespace hy {

void InstallFeatures() {
  InstallChartPages();
  InstallPageDrawing();
  InstallReportBoxes();
  InstallPrimaryWindows();
  InstallChartWindows();
  InstallReports();
  InstallDynamicWindows();
  InstallInterpretations();
  InstallUserFiles();
  InstallPointSelectionEditor();
  InstallColourSchemeDialog();
  InstallPreferences();
  InstallCalendarWindows();
  InstallPracticeManagement();
  InstallTaskRecording();
  InstallPrintQueue();
  InstallTaskPlayer();
  // Page layouts are edited and created in the page-layout editor beside the program: Edit hands it
  // the file's path as it is, Create starts it with nothing (a new layout).
  SetUserFileEditor(kFileKindPage, [](QWidget*, int, const std::string& folder, const std::string& entry) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    LaunchProgram({PageEditorProgram(), {path + entry}});
  });
  SetUserFileCreator(kFileKindPage, [](QWidget*) { LaunchProgram({PageEditorProgram(), {}}); });
  InstallChartSearchWindow();
  InitShapeNames();
  // The search conditions on almutens and planetary hours use the traditional dignity engine.
  SearchDignityHooks dignity;
  dignity.almutens_of_degree = [](int slot, double longitude) {
    return CalcDignityScores(ChartTable(slot), longitude);
  };
  dignity.planetary_rulers = [](int slot, int& day_ruler, int& hour_ruler) {
    const PlanetaryHour hour = CalcPlanetaryHour(ChartTable(slot));
    day_ruler = hour.DayRuler;
    hour_ruler = hour.HourRuler;
  };
  SetSearchDignityHooks(std::move(dignity));
  // The dynamic report's View Chart shows the event's charts in the chart view.
  EventChartPageOpener() = [](int page, const std::vector<int>& ids) {
    ChartViewWindow().ShowChartsOnPage(ViewPageFiles()[static_cast<std::size_t>(page)], ids);
  };
  // Reports > Synastry needs two selected charts; with any other number the pair is chosen in the
  // multi-wheel selection (View shows the synastry grid page, Reports the report window).
  SetReportCommand([](MainWindowBase* window, bool synastry) {
    if (synastry && window && window->GetChartSelCount() != 2) {
      OpenMultiWheelForPair(ViewMenuPage(9), "Synastry Grid / Reports", "Chart Across", "Chart Down");
      return;
    }
    RunReportsCommand(window, synastry);
  });
  // The multi-wheel selection's Reports opens the report window on its first report for the pair.
  SetReportWindowOpener([](int, int second_slot) {
    ReportView& view = TheReportView(nullptr);
    view.show();
    view.raise();
    view.activateWindow();
    view.ShowReport(1, second_slot);
  });
}

}  // namespace hy
