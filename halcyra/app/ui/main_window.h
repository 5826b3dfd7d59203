#pragma once
// The main window: the calculated-charts list with the current chart's preview and state labels,
// the Chart, View, Dynamic, Chart Options, Preferences and Help menus, the two-second timer that
// runs handed-over chart commands, and the shut-down when it is closed.
#include "halcyra/program/ui/main_window_base.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class QTreeWidget;

namespace hy {

class ChartListView;
class MainBackground;
class MainBars;
class InstanceHandover;

class MainWindow : public MainWindowBase {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Public list operations other windows use.
  int GetChartCount() const override;
  int GetChartSelCount() const override;
  bool ChartItemIsSelected(int row) const override;
  int GetChartListIndex() const;
  bool GetChartIndex(int& chart_id) const override;
  void ClearChartSelection();
  void SelectSingleChart(int row) override;
  void OnChartClick(int chart_id) override;
  void RefreshCurrentChart() override;
  // The toolbar's coordinate toggle for the selected charts; the same as Toggle Coordinates.
  void ToggleSelectedCoords();

  // The menu action of a control name ("ChartSave"), or nullptr.
  QAction* Action(const std::string& name) const override;
  void RefreshSettingsPanel() override;
  // A left click on cell 0..13 of the Current Settings panel (down the first column, then the second).
  void SettingsCellClick(int cell);
  ChartListView* ChartList() const { return list_; }
  // The current chart's points table (the details view of the preview).
  QTreeWidget* Preview() const { return preview_; }
  // The preview's picture of the current chart's wheel (drawn in wheel mode).
  QWidget* PreviewWheel() const { return preview_wheel_; }
  // Where the last wheel preview put the chart's caption lines and its wheel (a square whose
  // inscribed circle holds the wheel), in the picture's pixels.
  QRect PreviewCaptionRect() const { return preview_caption_rect_; }
  QRect PreviewWheelSquare() const { return preview_wheel_square_; }
  // The preview's pop-up menu (Chart Wheel, Chart Details, Details & Comments, Preview Wheel Style).
  QMenu* PreviewMenu() const { return popup2_; }
  // Shows the preview as a wheel (0), the chart details (1) or details and comments (2).
  void SetPreviewOption(int option);
  // Hides (false) or shows again the Chart menu items that do not act on listed charts, so that the
  // same menu serves as the chart list's pop-up.
  void ShowFullChartMenu(bool visible);
  // A right click on row `row` (from 1) of the chart list: the row joins the selection and the
  // Chart menu pops up at `global`.
  void ChartListRightClick(int row, const QPoint& global);
  MainBars* Bars() const { return bars_; }
  // The bars' panels of the moment show the default place as it now is (its zone looked up anew).
  void ShowDefaultPlaceAgain();
  // Redraws the current chart's preview after a display switch, colour or file choice changed.
  void DisplayOptionRefresh();
  MainBackground* Background() const { return background_; }
  // The timer's tick counter (other windows set it to 150 to have the planet bar redone at once).
  int MainTimerTicks = 0;

  // Enables the commands that need a calculated chart (features not built stay disabled).
  void ApplyMenuState(bool enabled);
  // True when the menu item's feature is built in this program.
  bool IsBuilt(const std::string& name) const;
  // Shows the bars whose Preferences items are checked; a window under 697 pixels high with all
  // five on leaves the Current Settings panel off.
  void ApplyBarVisibility();
  // "Edit Toolbar" (the Preferences item and a double-click on the toolbar), modal.
  void ShowToolbarEditor();
  // The preferences dialog on a tab (-1: as last shown), then the panels and the current chart
  // follow the new settings.
  void ShowPreferences(int tab);
  // Picks up handed-over command lines.
  void SetHandover(InstanceHandover* handover);
  // Runs the timer's duties once (tests).
  void TimerTick();
  // True while the main window is the one in use: built, no other window of the program active, and
  // the program the active application. Otherwise the timer's duties wait.
  bool MainWindowReady() const;
  // The bars' own pop-up menu (the toolkit's list of bars to hide) is not offered: the bars are
  // shown and hidden from the Preferences menu alone, whose check marks follow them.
  QMenu* createPopupMenu() override { return nullptr; }
  // Set by the update check so that the shut-down does not ask about unsaved charts.
  bool SkipUnsavedCheck = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* e) override;

 private:
  QAction* AddItem(QMenu* menu, const std::string& name, const QString& caption, bool built,
                   const QKeySequence& shortcut = QKeySequence());
  void BuildMenus();
  void BuildUtilitiesMenu();
  void BuildInterpsMenu();
  void BuildQuillonMenu(QMenu* interps);
  // A submenu that the menu state enables and disables as a whole, known by its control name.
  void RegisterSubmenu(const std::string& name, QMenu* menu);
  // View: the outside programs the chart goes to (the sky viewer, the map program, others' programs).
  void BuildOutsideProgramItems(QMenu* view);
  void ShowCurrentChartPreview(int chart_id);
  // The preview with no chart: no wheel, caption, details, comments or state labels.
  void ClearPreview();
  // Draws the preview of the chart in `slot` as the preview option says.
  void DrawPreviewOf(int slot);
  void ReselectCurrentChart();
  void ChartCreate();
  void ChartSave();
  void ChartEdit();
  void ChartCopy();
  void ChartEditEvents();
  void ChartEditComment();
  void StoreEditedChart(int slot, bool comments, bool events);
  void ChartAddBirthdays();
  // The selected charts, one fixed-column line each, into a new "ChartExport.txt" of the user files.
  void ChartExportFixedText();
  void ChartEmail();
  // Chart > Print Chart... and Print Grid...: the selected charts, each on the chart or grid page.
  void PrintChartPages(bool grid);
  void StartPrintQueue();
  void ClearPrintQueue();
  // Runs a slot toggle (zodiac, node, coordinates) on each selected chart.
  void ToggleSelectedCharts(void (*toggle)(int slot, bool& done));
  void ChartDelete();
  void ChartRetain();
  void ChartClear();
  void ToggleMenuCheck(QAction* item, bool& state, bool toggle);
  // The display switch items brought in line with the switches.
  void RefreshSwitchItems();
  void ApplyLoadedSettings();
  // After Chart Options > Files chose a file: the panel and the open chart windows follow.
  void SelectedFileChanged();
  // Chart Options > Current Chart's Points: the displayed-points file of the current chart alone.
  void SelectPointsCur();
  // The saved-state label: the chart's file in the chart database, its record selected.
  void SavedLabelClick();
  // Chart > Page Margins...: the four margins in the one-line input.
  void PageMargins();

  ChartListView* list_ = nullptr;
  QTreeWidget* preview_ = nullptr;
  QStackedWidget* preview_stack_ = nullptr;
  QWidget* preview_wheel_ = nullptr;
  QRect preview_caption_rect_;
  QRect preview_wheel_square_;
  QLabel* preview_details_ = nullptr;
  QPlainTextEdit* preview_comments_ = nullptr;
  QMenu* popup2_ = nullptr;
  // Charts whose zodiac, houses or node were switched here since they were last saved: their file
  // record no longer says what the list shows.
  std::set<int> changed_chart_ids_;
  int previewed_chart_id_ = 0;  // the chart the preview shows; another one is shown from the top
  QLabel* lbl_saved_ = nullptr;
  QLabel* lbl_events_ = nullptr;
  QLabel* lbl_comments_ = nullptr;
  QTimer* timer_ = nullptr;
  InstanceHandover* handover_ = nullptr;
  MainBars* bars_ = nullptr;
  MainBackground* background_ = nullptr;
  std::map<std::string, QAction*> actions_;
  std::vector<QAction*> chart_items_;  // the items the menu state switches
  std::map<QAction*, bool> built_;
  bool main_window_ready_ = false;  // set once the window is built
  int tick_count_ = 0;
};

// The one main window of the run as the main window's own class (nullptr before it is made and after
// it is gone).
MainWindow* TheMainWindow();

// The preview's chart details (rich text): the chart's names, type, date with weekday, time and
// zone, place and coordinates, the calculation settings (dimmed where they are the defaults), the
// rating and source, and the chart's own displayed-points file when it has one.
std::string ChartDetailsBoxHtml(int slot, const std::string& own_points, double font_size);

}  // namespace hy
