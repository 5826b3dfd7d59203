#pragma once
// What the start-up tests of the chart windows undo after a run: the main window's chart and page
// commands, the chart view as a page-browser target, the hit sources of the drawn wheels, the page
// object drawers and the record of drawn wheels; and the program's run with the page catalogue,
// page browser, recent pages, chart view entries and the wheels-or-dials choice (a run that switched
// to dials leaves the next test on wheels, as a start does).
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/startup.h"

namespace hy::test {

inline void ResetChartWindowsRun() {
  ResetProgramRun();
  ResetPageBrowserState();
  ResetPageObjectTypes();
  ClearLateStartupSteps();
  ResetRecentPages();
  ResetChartViewEntries();
  WheelOrDial() = 0;
}

inline void UninstallChartViewHooks() {
  SetNewChartCommand({});
  SetViewPageCommand({});
  SetViewChartCommand({});
  SetPageApplyTarget("ChartView", nullptr);
  SetDrawnGlyphHitSource(nullptr);
  SetDrawnExtraRingSource(nullptr);
  SetDrawnGlyphLongitudeSource(nullptr);
  SetPageObjectDrawers({});
  ClearDrawnWheels();
}

}  // namespace hy::test
