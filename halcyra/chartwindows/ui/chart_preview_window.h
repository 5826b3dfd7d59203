#pragma once
// The chart preview window: one chart (or several on one wheel) drawn small, for the chart
// database's "Preview" box. It keeps the last request so a resize or an aspect-filter change can
// draw it again.
#include <string>
#include <vector>

#include <QWidget>

#include "halcyra/pagedraw/aspect_filter.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace hy {

class ChartPreviewWindow : public QWidget {
 public:
  explicit ChartPreviewWindow(QWidget* parent = nullptr);

  // Charts (table slots) on one wheel of `design` (empty: the default design for their count).
  void DrawMultiPreview(int count, const std::vector<int>& charts, const std::string& design, bool dial);
  void DrawPreview(int slot, const std::string& design);
  // Chart `index` (1-based) of a chart file, calculated in a work slot. False when it cannot be
  // read; the window then says so and keeps its remembered request.
  bool DrawPreviewFromFile(const std::string& file, int index, const std::string& design);
  void DoReDraw();

  bool IsInstance = false;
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

  const QImage& Picture() const { return picture_; }
  QCheckBox* OnTopBox() const { return chkOnTop_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QSize PictureSize() const;
  void Show(const QImage& image);
  void SetTopMost(bool on);

  QLabel* window_ = nullptr;
  QFrame* picBottom_ = nullptr;
  QCheckBox* chkOnTop_ = nullptr;
  QImage picture_;
  bool redrawing_ = false;
};

// The program's one preview window (created on first use) and its end.
ChartPreviewWindow& ChartPreview();
bool ChartPreviewLoaded();
void DestroyChartPreview();

// Makes the chart database's "Preview" box draw the selected chart here.
void InstallChartPreview();

}  // namespace hy
