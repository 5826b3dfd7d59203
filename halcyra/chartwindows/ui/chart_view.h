#pragma once
// "View Chart": the window that shows calculated charts drawn on chart pages. Every page drawn for
// it in the run becomes an entry of its list (up to 15, the oldest reused); one entry's picture is
// shown at a time, in a normal view or a print preview, and can be redrawn, swapped, copied, saved
// and sent; clicks on the picture ask for the interpretation of what lies under the mouse.
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/chartwindows/ui/pointer_drag.h"
#include "halcyra/chartwindows/hit_testing.h"

class QAction;
class QFrame;
class QMenu;
class QPrinter;
class QTimer;

namespace Ui {
class ChartView;
}

#include "halcyra/chartwindows/chart_window_hooks.h"

namespace hy {

class ChartPicture;

class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // Shows the charts (chart ids) on the page: as many pages as the charts fill, each a new entry
  // whose row is selected and drawn; too few charts for the page fill it with the last one.
  bool ShowChartsOnPage(const std::string& page_file, const std::vector<int>& chart_ids);
  // The page browser's Apply: the selected entry takes the page and is redrawn.
  void ApplyPage(const std::string& page_file);
  void DoReDraw();
  void DisplayOptionRefresh();
  void PopulatePageSizesList(const std::string& sizes, int n);
  void Quit();

  // The selected entry (0 none) and its picture.
  int SelectedEntry() const;
  int ShownEntry() const { return shown_entry_; }
  const QImage& EntryImage(int entry) const;
  void SelectRow(int row);  // 1-based
  void SetViewType(int view_type);
  void SetWheelOrDial(int wheel_or_dial);
  void SelectPageSize(int index);  // 0-based in the page-size list
  void SwapCharts();
  // The chart selection's choice: the shown entry's first chart becomes chart_id and is redrawn.
  void ReplaceFirstChart(int chart_id);
  // Print: the selected entry's page with its charts on the printer. False when it could not be drawn.
  bool PrintPage(QPrinter& printer);
  // Reports: the report window for the entry's first chart (and its second).
  void OpenReports();
  // The multi-wheel selection's View into an entry chosen in advance: its charts replaced, redrawn.
  bool ReplaceEntryCharts(int entry, const std::vector<int>& chart_ids);
  // "Charts...": the chart selection panel for the shown entry.
  void ChooseChart();
  void ClearImages();
  // Save: the page's one chart through the main window's Save.
  void SaveChart();

  // A left press at a picture point (device-independent pixels); returns the hit.
  PageHitResult ClickPicture(QPointF position);
  // The left button held on a dial's hub drags its pointer round; any release ends it.
  void DragPicture(QPointF position);
  void ReleasePicture();
  bool DraggingPointer() const { return drag_.Wheel > 0; }
  PageHitResult DoubleClickPicture(QPointF position);
  bool PairPending() const;
  void EndPendingPair();  // the timer's end of a pending pair

  // Copy and send. The Copy/Send button asks with the options dialog and, for files, the save dialog.
  // The shown page on the clipboard: the picture, with the page as SVG when `vector`.
  bool CopyToClipboard(bool vector = true);
  bool SaveImageAs(const std::string& path, std::string& error);
  bool SendImage(const std::string& path, std::string& error);
  void CopySendCommand();

  // The dial pointer: the panel over a dial's hub, its stepper and step mode (0 degree, 2 planet).
  bool DialPanelVisible() const;
  int DialPanelWheel() const { return dial_wheel_; }
  void StepPointer(bool forward);
  int& PointerStepMode() { return pointer_step_mode_; }
  // "Change Orb...": the dial's midpoint orb, asked for as an angle and kept in the settings.
  bool ChangeDialOrb();
  // The Pointer menu (the panel's Options...) and its chart items: the pointer follows item's chart.
  QMenu* PointerMenu() const { return pointer_menu_; }
  bool FollowChart(int item);

  QMenu* ChartOptionsMenu() const { return options_menu_; }
  // A right click on the picture: the Chart Options menu, with what the page object under the
  // mouse offers.
  void RightClick(QPointF position, QPoint global);
  // "Properties of ...": the selected page object's properties; true when saved (and redrawn).
  bool EditObjectProperties();
  // The Wheel Style (Dial Style) button.
  void WheelStyleCommand();
  QWidget* Picture() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ChartPicture;
  bool OpenPage(const std::string& page_file, const std::vector<int>& chart_ids);
  void BuildMenus();
  void Layout();
  void PlaceQuitButton(bool compact, double scale);
  void RowSelected();
  void FillRows();
  bool Redraw();
  QSize PictureSizeFor(int entry) const;
  void UpdateButtons();
  void OpenPageBrowser();
  void PageKey(bool page_down);
  // The hit is handed to the interpretations (a point, a pair, a house or a cusp).
  void InterpretHit(const PageHitResult& hit);

  void ShowDialPanel(int wheel);
  void HideDialPanel();
  void SetPointer(int wheel, double position);
  int DialChartSlot(int item) const;
  void FillPointerChartItems();

  std::unique_ptr<Ui::ChartView> ui_;
  QFrame* dial_panel_ = nullptr;
  QMenu* pointer_menu_ = nullptr;
  QAction* chart_separator_ = nullptr;
  std::array<QAction*, 6> chart_items_{};
  PageObjectItems object_items_;
  int dial_wheel_ = 0;
  PointerDrag drag_;
  int pointer_step_mode_ = 0;
  ChartPicture* picture_ = nullptr;
  QMenu* options_menu_ = nullptr;
  QTimer* pair_timer_ = nullptr;
  std::array<QImage, 18> images_;
  int shown_entry_ = 0;
  bool filling_sizes_ = false;
  bool filling_rows_ = false;
  QPointF first_point_;
  QPointF last_click_;
  std::array<int, 18> size_index_{};  // chosen page size of each entry (1-based, 0 the best)
  int record_entry_ = 0;  // the entry whose next drawing is a showing a task list records
};

// The top of the panel's Quit button in panel pixels: 6420 ÷ 14 × scale in the compact layout,
// 7500 ÷ 14 × scale in the full one.
int QuitButtonTop(bool compact, double screen_scale);

// The one chart view of the run, made on first use.
ChartView& ChartViewWindow();
bool ChartViewExists();
void DestroyChartView();

// The chart view's hooks: page browser's Apply, the main window's View commands and display
// switches. Called once at start-up.
void InstallChartWindows();

}  // namespace hy
