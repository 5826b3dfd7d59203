#pragma once
// What the features' windows may ask of the main window: its chart list selection, a menu command by
// name, a refresh of the current chart or of the settings panel, and its place as the parent of
// their windows. The main window implements it; the features reach it through MainMenu() without
// knowing the main window's own class. The menu commands that open a feature's window are
// registered here by each feature's installer at start-up.
#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QAction;

namespace hy {

class MainWindowBase : public QMainWindow {
  Q_OBJECT

 public:
  using QMainWindow::QMainWindow;

  // Rows of the calculated-charts list are 1-based.
  virtual int GetChartCount() const = 0;
  virtual int GetChartSelCount() const = 0;
  virtual bool ChartItemIsSelected(int row) const = 0;
  virtual bool GetChartIndex(int& chart_id) const = 0;
  virtual void SelectSingleChart(int row) = 0;
  virtual void OnChartClick(int chart_id) = 0;
  virtual void RefreshCurrentChart() = 0;
  // The menu action of a control name ("ChartSave"), or nullptr.
  virtual QAction* Action(const std::string& name) const = 0;
  // The Current Settings panel shows the settings in force again.
  virtual void RefreshSettingsPanel() = 0;
};

// The two charts selected in the list for a two-chart report, loaded into their slots in list order
// (whatever order they were selected in). False, with both slots 0, unless exactly two are selected.
bool GetSelectedChartPair(const MainWindowBase* window, int& first_slot, int& second_slot);

// The one main window of the run (nullptr before it is made and after it is gone).
MainWindowBase* MainMenu();
void SetMainMenu(MainWindowBase* window);

// Chart > New opens the chart-entry dialog through this; unset, a small built-in form is used.
using NewChartCommand = std::function<void(QWidget* parent)>;
void SetNewChartCommand(NewChartCommand command);
// Dynamic > Eclipse Search opens the eclipse finder through this; unset, the item stays disabled.
using EclipseSearchCommand = std::function<void(QWidget* parent)>;
void SetEclipseSearchCommand(EclipseSearchCommand command);
// Dynamic > Transits & Progressions runs the dynamic report through this; unset, the item stays
// disabled.
using DynamicTransitsCommand = std::function<void(QWidget* parent)>;
void SetDynamicTransitsCommand(DynamicTransitsCommand command);
// Dynamic > Graphic Ephemeris opens the selection dialog in its graphic mode; unset, disabled.
using GraphicEphemerisCommand = std::function<void(QWidget* parent)>;
void SetGraphicEphemerisCommand(GraphicEphemerisCommand command);
// View > Page Topic Index opens the page browser through this; unset, the item stays disabled.
using ViewPageCommand = std::function<void(MainWindowBase* window)>;
void SetViewPageCommand(ViewPageCommand command);
// Reports > Current Chart (synastry false) and Synastry (true) open the report window through
// this; unset, the items stay disabled.
using ReportCommand = std::function<void(MainWindowBase* window, bool synastry)>;
void SetReportCommand(ReportCommand command);
// Reports > Ashtkoot Compatibility: the compatibility reports of two charts.
using AshtkootCommand = std::function<void(MainWindowBase* window)>;
void SetAshtkootCommand(AshtkootCommand command);
// Reports > Sabian Oracle: the oracle window.
using SabianOracleCommand = std::function<void(MainWindowBase* window)>;
void SetSabianOracleCommand(SabianOracleCommand command);
// Reports > Firdaria Report ("mnuFirdaria0".."mnuFirdaria2": current period, previous/current/next,
// lifetime) and Midpoints Report ("mnuMidpoints0" planets to midpoints, "mnuMidpoints1" general):
// the interpretation reports of the current chart. Unset, the items stay disabled.
using InterpsCommand = std::function<void(MainWindowBase* window, const std::string& item)>;
void SetInterpsCommand(InterpsCommand command);
// View > Current Chart, Current Chart+Grid, Current Grid, Last Image and Clear Images run through
// this with the item's name ("ViewChart", "ViewChGr", "ViewGrid", "LastImage", "ClearImages"), and
// the chart list's double-click with "ViewChart" or "LastUniPage" (the single-chart page drawn last);
// unset, the items stay disabled.
using ViewChartCommand = std::function<void(MainWindowBase* window, const std::string& item)>;
void SetViewChartCommand(ViewChartCommand command);
// Dynamic > Real Time Clock, Animate Chart, Animate BiWheel and Animate Page run through this with
// the item's name ("AstroClock", "Animate1", "Animate2", "AnimatePage"); unset, they stay disabled.
using AnimateCommand = std::function<void(MainWindowBase* window, const std::string& item)>;
void SetAnimateCommand(AnimateCommand command);
// Preferences > Edit Settings, toolbar button 19 and the place panel open the preferences dialog
// through this, modally; `tab` is the tab to show (-1: the tab shown last). Unset, they do nothing
// and the item stays disabled.
using PreferencesCommand = std::function<void(QWidget* parent, int tab)>;
void SetPreferencesCommand(PreferencesCommand command);
// Chart Options > Color Scheme... opens the colour scheme window through this; unset, the item stays
// disabled.
// `device`: 0 the screen colours, 1 the printer colours.
using ColourSchemeCommand = std::function<void(MainWindowBase* window, int device)>;
void SetColourSchemeCommand(ColourSchemeCommand command);
// The shut-down's question about unsaved charts: true to go on closing, false to cancel. Unset,
// the "Unsaved Charts" window is shown.
using UnsavedChartsPrompt = std::function<bool(QWidget* parent, const std::vector<int>& chart_ids)>;
void SetUnsavedChartsPrompt(UnsavedChartsPrompt prompt);

// Dynamic > Calendar and toolbar button 46 open (or focus) the calendar window through this; unset,
// they stay disabled.
using CalendarCommand = std::function<void(QWidget* parent)>;
void SetCalendarCommand(CalendarCommand command);

// Chart > Chart Search (mode 0), Dynamic > Electional Search (mode 1) and toolbar buttons 41 and 43
// open the search dialog through this; unset, the items stay disabled.
using SearchDialogCommand = std::function<void(QWidget* parent, int mode)>;
void SetSearchDialogCommand(SearchDialogCommand command);

// The commands as installed, for the main window's menus.
struct MainWindowCommands {
  NewChartCommand NewChart;
  EclipseSearchCommand EclipseSearch;
  DynamicTransitsCommand DynamicTransits;
  GraphicEphemerisCommand GraphicEphemeris;
  ViewPageCommand ViewPage;
  ReportCommand Report;
  AshtkootCommand Ashtkoot;
  SabianOracleCommand SabianOracle;
  InterpsCommand Interps;
  ViewChartCommand ViewChart;
  AnimateCommand Animate;
  PreferencesCommand Preferences;
  ColourSchemeCommand ColourScheme;
  UnsavedChartsPrompt UnsavedCharts;
  CalendarCommand Calendar;
  SearchDialogCommand SearchDialog;
};
MainWindowCommands& InstalledMainWindowCommands();

}  // namespace hy
