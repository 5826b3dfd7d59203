#include "halcyra/app/ui/feature_installers.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/app/ui/task_print_install.h"

#include "halcyra/calendar/ui/calendar_install.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/ui/reports_install.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/points_files.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/search/criterion_eval.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/search/ui/patterns_dialog.h"
#include "halcyra/search/ui/search_dialog.h"
#include "platform/folders.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/launch_app.h"
#include "halcyra/userfiles/ui/wait_window.h"
#include "halcyra/userfiles/ui/point_selection_editor.h"
#include "halcyra/userfiles/teacher_package.h"

namespace hy {

void InstallFeatures() {
  // The dynamic reports' current point selections (the "(current)" rows of a selection, filled by
  // the runs that name a file) are each settings side's own: switching back to the user's settings
  // gives back the user's, whatever ran under the teacher's (which start from the user's).
  static bool switch_hook = false;
  if (!switch_hook) {
    switch_hook = true;
    AddTeacherSwitchHook([](bool use_teacher) {
      static DynamicPointTables kept[2];
      static bool has[2] = {false, false};
      kept[use_teacher ? 0 : 1] = DynamicPointSelections();
      has[use_teacher ? 0 : 1] = true;
      if (has[use_teacher ? 1 : 0]) DynamicPointSelections() = kept[use_teacher ? 1 : 0];
    });
  }
  // The folders of a first start are made under the "Wait..." window.
  SetUserFilesWaitWindow(MakeUserFilesWaitWindow());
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
  // Extra ring points and user-defined points files are edited in the points editor.
  SetUserFileEditor(kFileKindExtraRing, [](QWidget* parent, int, const std::string& folder, const std::string& entry) {
    EditPointsFile(parent, 0, JoinPath(folder, entry));
  });
  SetUserFileEditor(kFileKindUserPoints, [](QWidget* parent, int, const std::string& folder, const std::string& entry) {
    EditPointsFile(parent, 1, JoinPath(folder, entry));
  });
  PointEditorHooks point_editors = CurrentPointEditorHooks();
  point_editors.ShowExtraPointEditor = [] {
    const std::string name = TrimBlanks(PointSelections().EditedFileName);
    if (!name.empty()) EditPointsFile(nullptr, 0, FolderPath(kFolderPointsColors) + name + ".pte");
  };
  SetPointEditorHooks(std::move(point_editors));
  // Wheel and dial designs likewise in the design editor: the file's full path as the list shows
  // it (letter case kept), or nothing for a new design.
  const auto edit_design = [](QWidget* owner, int, const std::string& folder, const std::string& entry) {
    LaunchApp(owner, JoinPath(ProgramFileDir(), "cyclorin"), {JoinPath(folder, entry)});
  };
  const auto create_design = [](QWidget* owner) { LaunchApp(owner, JoinPath(ProgramFileDir(), "cyclorin"), {}); };
  SetUserFileEditor(kFileKindWheel, edit_design);
  SetUserFileEditor(kFileKindDial, edit_design);
  SetUserFileCreator(kFileKindWheel, create_design);
  SetUserFileCreator(kFileKindDial, create_design);
  // Interpretation, Arabic parts and fixed-star files are edited in the sibling tools beside the
  // program: the first two are handed the file's full path, the star editor the file name alone.
  // LaunchApp tells the user when the tool is not there.
  const auto sibling = [](const char* program, bool name_only) {
    return [program, name_only](QWidget* owner, int, const std::string& folder, const std::string& entry) {
      LaunchApp(owner, JoinPath(ProgramFileDir(), program), {name_only ? entry : JoinPath(folder, entry)});
    };
  };
  SetUserFileEditor(kFileKindInterpretations, sibling("lexora", false));
  SetUserFileEditor(kFileKindArabicParts, sibling("segmira", false));
  SetUserFileEditor(kFileKindFixedStars, sibling("fixora", true));
  InstallChartSearchWindow();
  // The search dialog: the Chart and Dynamic menus' searches, the chart database's Chart Search, the
  // electional results window.
  InstallSearchDialog();
  // The report window's aspect pattern analysis opens the Aspect Patterns dialog on its first pattern.
  SetReportPatternsOpener([](QWidget* parent) { ShowPatternsDialog(parent, 1); });
  InitShapeNames();
  // The search conditions on almutens and planetary hours use the traditional dignity engine.
  SearchDignityHooks dignity;
  dignity.almutens_of_degree = [](int slot, double longitude) {
    return HouseAlmutensOf(ChartTable(slot), longitude);
  };
  dignity.planetary_rulers = [](int slot, int& day_ruler, int& hour_ruler) {
    const PlanetaryHour hour = CalcPlanetaryHour(ChartTable(slot));
    day_ruler = hour.DayRuler;
    hour_ruler = hour.HourRuler;
  };
  dignity.triplicity_entry = [](int set, int element) {
    // The tables of one rulership set are kept until a condition asks for another.
    static int loaded_set = -1;
    static DignityTableSet tables;
    if (set != loaded_set) {
      tables = DignityTableSet{};
      LoadDignityTables(set, tables);
      loaded_set = set;
    }
    return tables.Triplicities[static_cast<std::size_t>(std::clamp(element, 1, 4))];
  };
  SetSearchDignityHooks(std::move(dignity));
  // The dynamic report's View Chart shows the event's charts in the chart view.
  EventChartPageOpener() = [](int page, const std::vector<int>& ids) {
    ChartViewWindow().ShowChartsOnPage(FileInForce(ViewPageFiles()[static_cast<std::size_t>(page)], kFolderPages), ids);
  };
  // The report window's Chart Options reach the chart windows' aspect highlighting and fonts.
  SetReportAspectHighlightOpener([](QWidget* parent) { ShowAspectHighlightDialog(parent); });
  SetReportFontsOpener([](QWidget* parent) { ShowFontSelectionDialog(parent); });
  // The multi-wheel selection's Reports opens the report window on its first report for the pair.
  SetReportWindowOpener([](int, int second_slot) {
    ReportView& view = TheReportView(nullptr);
    if (QWidget* from = OpeningWindow(); from && !view.isVisible()) BelongTo(view, from, true);
    view.show();
    view.raise();
    view.activateWindow();
    view.ShowReport(1, second_slot);
  });
}

}  // namespace hy
