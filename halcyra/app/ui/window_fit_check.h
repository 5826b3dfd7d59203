#pragma once
// For the main program's start tests: the menu items whose windows the fit test opens, and every
// feature installed as the program installs them. The measuring is in tests/window_fit_probe.h.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <set>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "platform/ui/screen_fit.h"
#include "tests/window_fit_probe.h"
#include <string>
#include <vector>

namespace hy::test {

// The menu items whose windows the fit test opens, by the items' object names. To add a window,
// add its menu item's name here: one line.
inline const char* const kMenuWindows[] = {
    // Chart
    "ChartCreate",
    "ChartOpen",
    "ChartProgressed",
    "ChartReturn",
    "ChartHarmonic",
    "ChartCombine",
    "ChartPreNatal",
    "ChartRise",
    "ChartPhase",
    "ChartLocality",
    "ChartVedic",
    "ChartEdit",
    "ChartEditEvents",
    "ChartEditComment",
    "ReportExport",
    "SelectStars",
    "mnuChartSearch",
    "PrintChart",
    "Margins",
    // View
    "ViewChart",
    "ViewPage",
    // Reports
    "ReportCurrent",
    "HelpInterp",
    "InterpsWP",
    // Dynamic
    "DynTransits",
    "DynEphemeris",
    "DynEclipses",
    "mnuElectionalSearch",
    "UtilEGen",
    "mnuCalendar",
    // Chart Options
    "SelectPoints",
    "ExtraPoints",
    "WheelStyle1",
    "ColorsScheme",
    "mnuAspectHighlighting",
    "Fonts",
    // Preferences
    "mnuPrefs",
    "mnuToolbar",
    // Appointments
    "mnuAppointments",
    "mnuClients",
    "mnuInvoice",
    // Utilities
    "UtilAssist",
    "UtilImport",
    // Help
    "mnuVantor",
    "mnuVantorOptions",
    "About",
};

// Every feature installed as main.cpp installs them (call before the program starts); the
// destructor leaves the hooks as the program's end leaves them.
struct FeaturesInstalled {
  FeaturesInstalled() {
    ResetPageBrowserState();
    InstallFeatures();
  }
  ~FeaturesInstalled() {
    DestroyChartView();
    ResetPageBrowserState();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    SetPageObjectDrawers({});
  }
  FeaturesInstalled(const FeaturesInstalled&) = delete;
  FeaturesInstalled& operator=(const FeaturesInstalled&) = delete;
};

}  // namespace hy::test
