#pragma once
// The chart preview window: one chart (or several on one wheel) drawn small, for the chart
// database's "Preview" box and the main window's Clone command. It keeps the last request so a
// resize or an aspect-filter change can draw it again. On a dial it offers the pointer tools of the
// chart view: the pointer panel over the hub, the "Pointer" menu, stepping and dragging.
#include <array>
#include <string>
#include <vector>

#include <QWidget>

#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/wheel_preview.h"

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;

namespace hy {

// The charts the pointer menu's chart items stand for (entries 1..5; 0 none), filled by the callers
// of the drawing operations.
std::array<int, 6>& PreviewChartSlots();

class ChartPreviewWindow : public QWidget {
 public:
  // `is_instance`: a Clone window (placement and "OnTop_Inst" of its own).
  explicit ChartPreviewWindow(QWidget* parent = nullptr, bool is_instance = false);

  // Charts (table slots) on one wheel of `design` (empty: the default design for their count).
  void DrawMultiPreview(int count, const std::vector<int>& charts, const std::string& design, bool dial);
  void DrawPreview(int slot, const std::string& design);
  // Chart `index` (1-based) of a chart file, calculated in a work slot. False when it cannot be
  // read; the window then says so and keeps its remembered request.
  bool DrawPreviewFromFile(const std::string& file, int index, const std::string& design);
  void DoReDraw();

  const bool IsInstance;
  bool OnTop = false;
  int PreviewSlot = 0;
  std::string PreviewDesign;
  std::string PreviewFile;
  int PreviewIndex = 0;
  bool PreviewMulti = false;
  int PreviewCount = 1;
  std::vector<int> PreviewCharts;
  bool PreviewDial = false;
  AspectFilterRecord PreviewFilter{};

  // True once the window has a place of its own: one stored from an earlier run, or the place it
  // was first shown at in this run (where the user may have moved it since).
  bool HasOwnPlace() const { return has_own_place_; }
  void SetHasOwnPlace() { has_own_place_ = true; }

  const QImage& Picture() const { return picture_; }
  QCheckBox* OnTopBox() const { return chkOnTop_; }
  QWidget* PictureWidget() const;

  // The dial pointer tools (a drawn dial only).
  bool DialShown() const { return wheel_.Dial; }
  const PreviewWheelState& Wheel() const { return wheel_; }
  double PointerPosition() const { return pointer_; }
  int PointerChart() const { return pointer_slot_; }
  bool DialPanelVisible() const;
  bool Dragging() const { return dragging_; }
  // Mouse at a picture point (device-independent pixels), as the picture's handlers call them.
  void MouseDown(QPointF position);
  void MouseMove(QPointF position);
  void MouseUp();
  // Spin1: one step of the pointer in the step mode.
  void StepPointer(bool forward);
  // "Pointer" menu: step mode 0 degree, 1 minute, 2 planet; the pointer's chart (1..5).
  void SetStepMode(int mode);
  int StepMode() const;
  void FollowChart(int item);
  bool ChangeOrb();
  QMenu* PointerMenu() const { return pointer_menu_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize PictureSize() const;
  void Show(const QImage& image);
  void SetTopMost(bool on);
  void StoreWheel(const std::vector<int>& slots, const std::string& design);
  void PositionDialPanel();
  // Where the picture starts in its label (it is centred there).
  QPointF PictureOffset() const;
  void UpdateChartItems();
  bool PointerAt(QPointF position, double& longitude) const;

  QLabel* window_ = nullptr;
  QFrame* picBottom_ = nullptr;
  QCheckBox* chkOnTop_ = nullptr;
  QFrame* pnlDial_ = nullptr;
  QMenu* pointer_menu_ = nullptr;
  std::array<QAction*, 3> step_items_{};
  std::array<QAction*, 6> chart_items_{};
  QAction* chart_separator_ = nullptr;
  QImage picture_;
  bool redrawing_ = false;
  PreviewWheelState wheel_;
  double pointer_ = 0;
  int pointer_slot_ = 0;
  bool dragging_ = false;
  int chart_id_ = 0;  // the listed chart of a single-chart request (its slot may move)
  bool has_own_place_ = false;
};

// The program's one preview window (created on first use) and its end.
ChartPreviewWindow& ChartPreview();
bool ChartPreviewLoaded();
void DestroyChartPreview();
// The preview window shown for `opener` (the results list or chart database it previews for). It
// stays a window of its own, with its own "Always on top", and does not close with the opener (a
// list closed with its "Preview" box ticked closes it itself). Hidden, it is shown in front: at its
// own place when it has one, else beside the opener, where the opener does not cover it.
ChartPreviewWindow& ChartPreviewFor(QWidget* opener);

// Chart > Clone: a new preview window of the current chart, always on top, captioned "Clone n".
ChartPreviewWindow* OpenCloneWindow();

// The "Preview" box of a list window that feeds the preview (the chart search and electional
// results): the closing of any preview window, a Clone included, clears it (and the chart
// database's), so that no list goes on drawing into a closed window.
void ClearedWhenAPreviewCloses(QCheckBox* box);
// Such a list window closing with its box ticked closes the preview too. Closed, the list window is
// as a fresh one, whose box shows the setting just written: the preview's closing, which clears the
// boxes of the windows still open, leaves this one ticked.
void ClosePreviewWithListWindow(QCheckBox* box);

// Makes the chart database's "Preview" box draw the selected chart here.
void InstallChartPreview();

}  // namespace hy
