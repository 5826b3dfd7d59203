// Puts the chart view into the running program: the page browser's Apply, the main window's View
// commands and the display switches' redraw all reach it.
#include <QAction>

#include <cmath>
#include <cstdlib>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"

namespace hy {
namespace {

// The charts a page command shows: the selected charts, or the current chart when none is selected.
std::vector<int> ChosenCharts(MainWindowBase* window) {
  if (!window) return {};
  std::vector<bool> selected;
  for (int row = 1; row <= window->GetChartCount(); ++row) selected.push_back(window->ChartItemIsSelected(row));
  std::vector<int> ids = GetSelectedListItems(selected);
  int current = 0;
  if (ids.empty() && window->GetChartIndex(current)) ids.push_back(current);
  return ids;
}

void ViewPage(MainWindowBase* window) {
  // No caller tag: the chosen page takes the charts as a new page of the chart view, never in place
  // of the page it shows.
  const std::string page = RunPageBrowser(-1, CurrentPagePath(), false, "", false, window);
  if (page.empty()) return;
  CurrentPagePath() = page;
  const std::vector<int> ids = ChosenCharts(window);
  if (!ids.empty()) ChartViewWindow().ShowChartsOnPage(page, ids);
}

void ViewChartItem(MainWindowBase* window, const std::string& item) {
  if (item == "LastImage") {
    if (ChartViewRowCount() < 1) {
      ShowMessage("There are no existing images to display.", kMbIconExclamation, "Halcyra");
      return;
    }
    ChartView& view = ChartViewWindow();
    if (view.isMinimized()) view.showMaximized();
    view.show();
    view.raise();
    view.activateWindow();
    return;
  }
  if (item == "ClearImages") {
    if (ShowMessage("This will clear all existing chart and grid images and free associated memory. Do you wish to "
                    "proceed?",
                    kMbOkCancel | kMbIconQuestion, "Clear Images") != kIdOk) {
      return;
    }
    ChartViewWindow().ClearImages();
    return;
  }
  // A recently viewed page of the View menu: the selected charts on it, and it moves to the top.
  if (item.rfind("mnuViewUser", 0) == 0) {
    const int n = std::atoi(item.c_str() + 11);
    if (n < 1 || n > RecentPages().count) return;
    std::string& stored = RecentPages().entries[static_cast<std::size_t>(n)];
    // A bare file name is a page of the Pages folder, and is kept in that form from now on.
    if (stored.find('/') == std::string::npos) stored = JoinFolderPath(FolderPath(kFolderPages), stored);
    const std::string page = stored;
    if (!FileExists(page)) {
      ShowMessage("This user defined page file has been deleted:\r\n\r\n" + page + "\r\n\r\nPlease try another one.",
                  kMbIconExclamation, "Cannot View");
      ViewPage(window);
      return;
    }
    AddRecentPage(page);
    CurrentPagePath() = page;
    const std::vector<int> ids = ChosenCharts(window);
    if (!ids.empty()) ChartViewWindow().ShowChartsOnPage(page, ids);
    return;
  }
  // The list's double-click with "LastPageAsDefault": the selected charts on the single-chart page
  // drawn last.
  if (item == "LastUniPage") {
    const std::vector<int> ids = ChosenCharts(window);
    if (!ids.empty()) ChartViewWindow().ShowChartsOnPage(LastSingleChartPage(), ids);
    return;
  }
  if (item == "mnuChartClone") {
    OpenCloneWindow();
    return;
  }
  // The multi-wheel pages take the selected charts; too few open the multi-wheel selection.
  static const std::pair<const char*, int> kMultiPages[] = {{"ChartDualWheel", 4}, {"ChartBiWheel", 5},
                                                            {"ChartTriWheel", 6},  {"ChartQuadriWheel", 7},
                                                            {"ChartQuinquiWheel", 8}, {"ChartSynastry", 9}};
  for (const auto& [name, page_index] : kMultiPages) {
    if (item != name) continue;
    const std::string page = ViewMenuPage(page_index);
    ChartViewWindow().ShowChartsOnPage(page, ChosenCharts(window));
    return;
  }
  const int index = item == "ViewChGr" ? 1 : item == "ViewGrid" ? 3 : 0;
  int current = 0;
  if (!window || !window->GetChartIndex(current)) return;
  const std::string page = ViewMenuPage(index);
  ChartViewWindow().ShowChartsOnPage(page, {current});
}

// The drawn wheel of a page entry's wheel position, as the page drawing recorded it.
const DrawnWheelRecord* DrawnWheelOf(int entry, int wheel) {
  const DisplayedPageSlot* page = DisplayedPage(entry);
  if (!page || wheel < 1 || wheel > kPageWheelSlots) return nullptr;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(wheel - 1)];
  for (const DrawnWheelRecord& r : DrawnWheels()) {
    if (r.PageSlot == entry && std::abs(r.Centre.x() - w.CentreX) < 1.5 && std::abs(r.Centre.y() - w.CentreY) < 1.5) {
      return &r;
    }
  }
  return nullptr;
}

}  // namespace

void InstallChartWindows() {
  // Hit tests read where the page drawing placed each glyph.
  SetDrawnGlyphHitSource([](int entry, float x, float y, int& place, int& point) {
    const PlacedGlyph* g = HitTestWheelGlyph(entry, QPointF(x, y));
    if (!g) return false;
    place = g->ChartPlace;
    point = g->Point;
    return true;
  });
  SetDrawnGlyphLongitudeSource([](int entry, int wheel, int chart, int point, double& longitude) {
    const DrawnWheelRecord* r = DrawnWheelOf(entry, wheel);
    if (!r || r->Dial) return false;
    for (const PlacedGlyph& g : r->Glyphs) {
      if (g.ChartPlace == chart && g.Point == point) {
        longitude = g.DisplayAngle;
        return true;
      }
    }
    return false;
  });
  SetDrawnExtraRingSource([](int entry, int wheel, float x, float y, std::vector<DrawnRingPoint>& points) {
    const DrawnWheelRecord* r = DrawnWheelOf(entry, wheel);
    if (!r || r->Dial) return false;
    for (const PlacedGlyph& g : r->RingGlyphs) {
      DrawnRingPoint p;
      p.ChartPlace = g.ChartPlace;
      p.Entry = g.RingEntry;
      if (g.RingEntry >= 1 && g.RingEntry <= static_cast<int>(r->ExtraRingNames.size()))
        p.Name = r->ExtraRingNames[static_cast<std::size_t>(g.RingEntry - 1)];
      p.Longitude = g.TextLongitude;
      p.DisplayAngle = g.DisplayAngle;
      p.UnderMouse = g.Box.contains(QPointF(x, y));
      points.push_back(std::move(p));
    }
    return !points.empty();
  });
  SetPageApplyTarget("ChartView", [](const std::string& path) { ChartViewWindow().ApplyPage(path); });
  SetViewPageCommand(&ViewPage);
  SetViewChartCommand(&ViewChartItem);
  // The Chart Database's Open+View: the charts selected in the main list on the View menu's first page.
  ChartDatabaseWindowHooks().show_selected_on_page = [] {
    const std::vector<int> ids = ChosenCharts(MainMenu());
    if (!ids.empty()) ChartViewWindow().ShowChartsOnPage(ViewMenuPage(0), ids);
  };
  ChartDatabaseWindowHooks().show_row_on_page = [](int row) {
    MainWindowBase* window = MainMenu();
    if (!window || row < 1 || row > window->GetChartCount()) return;
    window->SelectSingleChart(row);
    const std::vector<int> ids = ChosenCharts(window);
    if (!ids.empty()) ChartViewWindow().ShowChartsOnPage(ViewMenuPage(0), ids);
  };
  ChartWindowServices& services = ChartWindowServiceHooks();
  services.OpenMultiWheelForPair = [](const std::string& page_file, const std::string& description,
                                      const std::string& placement1, const std::string& placement2,
                                      std::function<std::vector<bool>()> list_selection) {
    if (list_selection) MultiWheel().SetListSelectionSource(std::move(list_selection));
    OpenMultiWheelForPair(page_file, description, placement1, placement2);
  };
  services.OpenMultiWheelForSynastryInterps = [](const std::string& page_file, const std::string& description,
                                                 const std::string& placement1, const std::string& placement2,
                                                 std::function<std::vector<bool>()> list_selection) {
    if (list_selection) MultiWheel().SetListSelectionSource(std::move(list_selection));
    OpenMultiWheelForPair(page_file, description, placement1, placement2);
    MultiWheel().SetSynastryInterpMode(true);
  };
  services.RunChartSelection = [](QWidget* parent, const std::string& target, int shown_chart_id,
                                  std::function<void(int chart_id)> apply) {
    RunChartSelection(parent, target, shown_chart_id, std::move(apply));
  };
  InstallAnimationWindow();
  InstallChartPreview();
  // The subsidiary dialog's events button picks a base chart's life event in the event panel; the
  // dialog only reads the choice once the panel has closed, so the panel offers no Apply.
  SubsidiaryDialogWindowHooks().choose_life_event = [](QWidget* parent, int slot) {
    return RunEventSelection(parent, slot, {}) ? EventIndex() : 0;
  };
}

}  // namespace hy
