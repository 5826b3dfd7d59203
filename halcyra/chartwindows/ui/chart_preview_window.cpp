#include "halcyra/chartwindows/ui/chart_preview_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/wheel_preview.h"

namespace hy {
namespace {

constexpr const char* kWindowName = "frmPreview";

ChartPreviewWindow*& Instance() {
  static ChartPreviewWindow* window = nullptr;
  return window;
}

}  // namespace

ChartPreviewWindow::ChartPreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kWindowName);
  setWindowTitle("Chart Preview");
  setMinimumSize(300, 325);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  window_ = new QLabel(this);
  window_->setObjectName("Window");
  window_->setAlignment(Qt::AlignCenter);
  window_->setMinimumSize(1, 1);
  window_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  window_->setStyleSheet("background: white;");
  layout->addWidget(window_, 1);
  picBottom_ = new QFrame(this);
  picBottom_->setObjectName("picBottom");
  picBottom_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* bottom = new QHBoxLayout(picBottom_);
  bottom->setContentsMargins(6, 3, 6, 3);
  chkOnTop_ = new QCheckBox("Always on top", picBottom_);
  chkOnTop_->setObjectName("chkOnTop");
  bottom->addWidget(chkOnTop_);
  bottom->addStretch(1);
  layout->addWidget(picBottom_);
  resize(360, 400);

  const std::string suffix = IsInstance ? "_Inst" : "";
  RestoreWindowPlacement(this, kWindowName + suffix, 0);
  chkOnTop_->setChecked(ReadFormNumber(kWindowName, IsInstance ? "OnTop_Inst" : "OnTop", "", 0) != 0);
  OnTop = chkOnTop_->isChecked();
  SetTopMost(OnTop);
  connect(chkOnTop_, &QCheckBox::toggled, this, [this](bool on) {
    OnTop = on;
    SetTopMost(on);
  });
}

void ChartPreviewWindow::SetTopMost(bool on) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) show();  // changing a window flag hides the window
}

QSize ChartPreviewWindow::PictureSize() const {
  const qreal dpr = devicePixelRatioF();
  const QSize area = window_->size();
  return QSize(std::max(1, static_cast<int>(area.width() * dpr)), std::max(1, static_cast<int>(area.height() * dpr)));
}

void ChartPreviewWindow::Show(const QImage& image) {
  picture_ = image;
  picture_.setDevicePixelRatio(devicePixelRatioF());
  window_->setPixmap(QPixmap::fromImage(picture_));
}

void ChartPreviewWindow::DrawMultiPreview(int count, const std::vector<int>& charts, const std::string& design,
                                          bool dial) {
  if (count < 1 || charts.empty()) return;
  std::vector<int> slots(charts.begin(), charts.begin() + std::min<std::size_t>(charts.size(), count));
  const QSize size = PictureSize();
  Show(DrawPagePreviewForFile(size.width(), size.height(), slots, design, dial));
  PreviewSlot = slots.front();
  PreviewDesign = design;
  PreviewFile.clear();
  PreviewIndex = 0;
  PreviewFilter = AspectFilter();
  PreviewMulti = true;
  PreviewCount = static_cast<int>(slots.size());
  PreviewCharts = slots;
  PreviewDial = dial;
}

void ChartPreviewWindow::DrawPreview(int slot, const std::string& design) {
  const QSize size = PictureSize();
  Show(DrawPagePreviewForFile(size.width(), size.height(), {slot}, design, true));
  PreviewSlot = slot;
  PreviewDesign = design;
  PreviewFile.clear();
  PreviewIndex = 0;
  PreviewFilter = AspectFilter();
  PreviewMulti = false;
  PreviewCount = 1;
  PreviewDial = false;
}

bool ChartPreviewWindow::DrawPreviewFromFile(const std::string& file, int index, const std::string& design) {
  ChartRecord chart;
  std::string comment;
  EventList events;
  int format = 0;
  if (index < 1 || !ReadListedChart(file, index, chart, comment, events, format)) {
    window_->setPixmap(QPixmap());
    window_->setText("This chart cannot be read.");
    return false;
  }
  int slot = AllocTempChartSlot();
  CalcAndStoreChart(chart, comment, events, file, index, slot, 0);
  const QSize size = PictureSize();
  Show(DrawPagePreviewForFile(size.width(), size.height(), {slot}, design, false));
  FreeTempChartSlot(slot);
  PreviewSlot = 0;
  PreviewDesign = design;
  PreviewFile = file;
  PreviewIndex = index;
  PreviewFilter = AspectFilter();
  PreviewMulti = false;
  PreviewCount = 1;
  PreviewDial = false;
  return true;
}

void ChartPreviewWindow::DoReDraw() {
  if (redrawing_) return;
  redrawing_ = true;
  // Drawn again with the filter the request was first drawn with.
  const AspectFilterRecord kept = AspectFilter();
  AspectFilter() = PreviewFilter;
  if (PreviewIndex < 1) {
    if (PreviewSlot >= 1) {
      if (PreviewMulti) {
        DrawMultiPreview(PreviewCount, PreviewCharts, PreviewDesign, PreviewDial);
      } else {
        DrawPreview(PreviewSlot, PreviewDesign);
      }
    }
  } else {
    DrawPreviewFromFile(PreviewFile, PreviewIndex, PreviewDesign);
  }
  AspectFilter() = kept;
  redrawing_ = false;
}

void ChartPreviewWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  DoReDraw();
}

void ChartPreviewWindow::closeEvent(QCloseEvent* e) {
  if (IsInstance) {
    SaveWindowPlacement(this, kWindowName + ("_" + windowTitle().toStdString()));
  } else {
    SaveWindowPlacement(this, kWindowName);
    SaveFormNumber(kWindowName, "OnTop", chkOnTop_->isChecked() ? 1 : 0);
  }
  // The lists that feed the window stop doing so.
  if (ChartDBLoaded()) ChartDB().ClearPreview();
  e->accept();
}

ChartPreviewWindow& ChartPreview() {
  if (!Instance()) Instance() = new ChartPreviewWindow(nullptr);
  return *Instance();
}

bool ChartPreviewLoaded() { return Instance() != nullptr; }

void DestroyChartPreview() {
  delete Instance();
  Instance() = nullptr;
}

void InstallChartPreview() {
  ChartDatabaseWindowHooks().preview_chart = [](const std::string& file, int record) {
    ChartPreviewWindow& w = ChartPreview();
    if (!w.isVisible()) w.show();
    // Empty design: the default one-chart design.
    w.DrawPreviewFromFile(file, record, "");
  };
}

}  // namespace hy
