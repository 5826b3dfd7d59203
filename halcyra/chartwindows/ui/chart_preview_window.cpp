#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/chartwindows/ui/dial_panel_place.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/chartwindows/ui/midpoint_orb_input.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QGuiApplication>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/ui/screen_fit.h"

namespace hy {
namespace {

constexpr const char* kWindowName = "frmPreview";
constexpr int kPreviewPageSlot = 17;

// Guarded: the run's end deletes it.
QPointer<ChartPreviewWindow>& Instance() {
  static QPointer<ChartPreviewWindow> window;
  return window;
}

std::vector<QPointer<QCheckBox>>& PreviewBoxes() {
  static std::vector<QPointer<QCheckBox>> boxes;
  return boxes;
}

// The pointer's step mode, shared by every preview window.
int& PreviewStepMode() {
  static int mode = 0;
  return mode;
}

int& NextCloneNumber() {
  static int n = 1;
  return n;
}

std::string ChartItemCaption(int slot) {
  if (!IsValidSlot(slot)) return std::string();
  std::string name = TrimBlanks(ChartTable(slot).Record.Details.Name);
  return name.empty() ? "Chart " + std::to_string(ChartTable(slot).ChartId) : name;
}

// True when the window-placement file holds a placement of the window (a state or a position):
// it then comes up there rather than centred.
bool PlacementStored(const std::string& window) {
  for (const char* key : {"State", "Left", "Top"}) {
    if (!ReadIniStringFile(FormSection(window, ""), key, "", FormDesktopPath()).empty()) return true;
  }
  return false;
}

// Puts `window` (not shown yet, so not framed) beside `anchor` (shown), top edges level: on the
// right when its frame fits there within the screen's free area, else on the left, else on the side
// with more room, kept on the screen (over the anchor's edge as little as it can be).
void PlaceBeside(QWidget& window, const QWidget& anchor) {
  const QScreen* screen = anchor.screen() ? anchor.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  const QRect beside = anchor.frameGeometry();
  // The window's frame once the window manager has framed it, round the window at (0, 0).
  const QRect framed = FrameAllowedRound(QRect(QPoint(0, 0), window.size()));
  const QSize frame = framed.size();
  const int right = beside.right() + 1;
  const int left = beside.left() - frame.width();
  int x = 0;
  if (right + frame.width() <= free.right() + 1) {
    x = right;
  } else if (left >= free.left()) {
    x = left;
  } else {
    const bool more_on_right = free.right() - beside.right() >= beside.left() - free.left();
    x = more_on_right ? free.right() + 1 - frame.width() : free.left();
  }
  x = std::clamp(x, free.left(), std::max(free.left(), free.right() + 1 - frame.width()));
  const int y = std::clamp(beside.top(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height()));
  window.setGeometry(QRect(QPoint(x, y) - framed.topLeft(), window.size()));
}

}  // namespace

std::array<int, 6>& PreviewChartSlots() {
  static std::array<int, 6> slots{};
  return slots;
}

ChartPreviewWindow::ChartPreviewWindow(QWidget* parent, bool is_instance)
    : QWidget(parent, Qt::Window), IsInstance(is_instance) {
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
  window_->installEventFilter(this);
  window_->setMouseTracking(false);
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

  // The dial pointer panel over the hub: the step buttons and the pointer menu.
  pnlDial_ = new QFrame(window_);
  pnlDial_->setObjectName("pnlDial");
  pnlDial_->setFrameShape(QFrame::StyledPanel);
  pnlDial_->setAutoFillBackground(true);
  auto* dial_layout = new QHBoxLayout(pnlDial_);
  dial_layout->setContentsMargins(3, 3, 3, 3);
  auto* spin = new QFrame(pnlDial_);
  spin->setObjectName("Spin1");
  auto* spin_layout = new QHBoxLayout(spin);
  spin_layout->setContentsMargins(0, 0, 0, 0);
  spin_layout->setSpacing(0);
  // Left half forward, right half backward, as in the chart view.
  auto* back = new QToolButton(spin);
  back->setObjectName("btnSpinBack");
  back->setArrowType(Qt::RightArrow);
  back->setToolTip("Step the pointer back");
  auto* fwd = new QToolButton(spin);
  fwd->setObjectName("btnSpinForward");
  fwd->setArrowType(Qt::LeftArrow);
  fwd->setToolTip("Step the pointer forward");
  spin_layout->addWidget(fwd);
  spin_layout->addWidget(back);
  auto* options = new QPushButton("Options...", pnlDial_);
  options->setObjectName("btnPtrOptions");
  dial_layout->addWidget(spin);
  dial_layout->addWidget(options);
  // One step a press; the preview has no repeat timer.
  connect(back, &QToolButton::pressed, this, [this] { StepPointer(false); });
  connect(fwd, &QToolButton::pressed, this, [this] { StepPointer(true); });
  pointer_menu_ = new QMenu("Pointer", this);
  pointer_menu_->setObjectName("mnuHdr");
  auto* modes = new QActionGroup(pointer_menu_);
  const char* const mode_names[3] = {"Step by &Degree", "Step by &Minute", "Step by &Planet"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = pointer_menu_->addAction(mode_names[i]);
    a->setObjectName(QString("mnuPtr%1").arg(i));
    a->setCheckable(true);
    modes->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { SetStepMode(i); });
    step_items_[static_cast<std::size_t>(i)] = a;
  }
  QAction* orb = pointer_menu_->addAction("Change Orb");
  orb->setObjectName("mnuOrb");
  connect(orb, &QAction::triggered, this, [this] { ChangeOrb(); });
  chart_separator_ = pointer_menu_->addSeparator();
  chart_separator_->setObjectName("mnuChartSep");
  for (int i = 1; i <= 5; ++i) {
    QAction* a = pointer_menu_->addAction(QString("Chart %1").arg(i));
    a->setObjectName(QString("mnuChart%1").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { FollowChart(i); });
    chart_items_[static_cast<std::size_t>(i)] = a;
  }
  connect(options, &QPushButton::clicked, this,
          [this, options] { pointer_menu_->popup(options->mapToGlobal(QPoint(options->width(), 0))); });
  // The first dial is drawn before the panel is shown over it: its list already starts below it.
  pnlDial_->adjustSize();
  DialPanelHeight() = pnlDial_->height();
  pnlDial_->hide();
  resize(360, 400);

  const std::string suffix = IsInstance ? "_Inst" : "";
  has_own_place_ = PlacementStored(kWindowName + suffix);
  RestoreWindowPlacement(this, kWindowName + suffix, 0);
  chkOnTop_->setChecked(ReadFormNumber(kWindowName, IsInstance ? "OnTop_Inst" : "OnTop", "", 0) != 0);
  OnTop = chkOnTop_->isChecked();
  SetTopMost(OnTop);
  connect(chkOnTop_, &QCheckBox::toggled, this, [this](bool on) {
    OnTop = on;
    SetTopMost(on);
  });
  SetStepMode(PreviewStepMode());
}

QWidget* ChartPreviewWindow::PictureWidget() const { return window_; }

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

void ChartPreviewWindow::StoreWheel(const std::vector<int>& slots, const std::string& design) {
  // The preview's page slot holds the one wheel drawn last, so the hit test and the pointer read it.
  if (DisplayedPageSlot* page = DisplayedPage(kPreviewPageSlot)) {
    page->PageWheelCount = 1;
    DisplayedWheel& w = page->PageWheels[0];
    w.CentreX = static_cast<std::int16_t>(std::lround(wheel_.CentreX));
    w.CentreY = static_cast<std::int16_t>(std::lround(wheel_.CentreY));
    w.Radius = static_cast<std::int16_t>(std::lround(wheel_.Radius));
    w.InnerRadius = static_cast<std::int16_t>(std::lround(wheel_.InnerRadius));
    w.NumCharts = static_cast<std::int16_t>(wheel_.NumCharts);
    for (int k = 0; k < 5; ++k) w.ChartNum[static_cast<std::size_t>(k)] = k < wheel_.NumCharts ? k + 1 : 0;
    w.WheelFile = design;
    w.SmallWheel = false;
    w.PointerPosition = pointer_;
  }
  if (ChartViewEntry* entry = ViewEntry(kPreviewPageSlot)) {
    entry->NumCharts = static_cast<int>(std::min<std::size_t>(slots.size(), 12));
    for (int i = 0; i < entry->NumCharts; ++i) entry->ChartIds[static_cast<std::size_t>(i)] = -slots[static_cast<std::size_t>(i)];
  }
  if (!wheel_.Dial) {
    pnlDial_->hide();
    dragging_ = false;
  } else if (pnlDial_->isVisible()) {
    // The panel follows the dial as drawn now (a resized window draws it at another centre).
    hy::PositionDialPanel(*pnlDial_, wheel_.CentreX, wheel_.CentreY, wheel_.InnerRadius, devicePixelRatioF(),
                          PictureOffset());
  }
  UpdateChartItems();
}

void ChartPreviewWindow::DrawMultiPreview(int count, const std::vector<int>& charts, const std::string& design,
                                          bool dial) {
  if (count < 1 || charts.empty()) return;
  std::vector<int> slots(charts.begin(), charts.begin() + std::min<std::size_t>(charts.size(), count));
  const QSize size = PictureSize();
  wheel_.PointerPosition = pointer_;
  wheel_.PointerSlot = pointer_slot_;
  // The charts' data in the corners, 8.25 points high: "Inner Wheel" top left, "Outer Wheel" top right.
  wheel_.ShowDetails = true;
  wheel_.DetailsFontPixels = 8.25 * logicalDpiY() / 72.0 * devicePixelRatioF();
  Show(DrawPagePreviewForFile(size.width(), size.height(), slots, design, dial, wheel_));
  PreviewSlot = slots.front();
  PreviewDesign = design;
  PreviewFile.clear();
  PreviewIndex = 0;
  PreviewFilter = AspectFilter();
  PreviewMulti = true;
  PreviewCount = static_cast<int>(slots.size());
  PreviewCharts = slots;
  PreviewDial = dial;
  chart_id_ = 0;
  StoreWheel(slots, design);
}

void ChartPreviewWindow::DrawPreview(int slot, const std::string& design) {
  const QSize size = PictureSize();
  wheel_.PointerPosition = pointer_;
  wheel_.PointerSlot = pointer_slot_;
  // The chart's data in the corners: names, moment and place top left, settings top right.
  wheel_.ShowDetails = true;
  wheel_.DetailsFontPixels = 8.25 * logicalDpiY() / 72.0 * devicePixelRatioF();
  Show(DrawPagePreviewForFile(size.width(), size.height(), {slot}, design, true, wheel_));
  PreviewSlot = slot;
  PreviewDesign = design;
  PreviewFile.clear();
  PreviewIndex = 0;
  PreviewFilter = AspectFilter();
  PreviewMulti = false;
  PreviewCount = 1;
  PreviewDial = false;
  // A listed chart is found again by its id, as its slot may be reused by a later chart.
  chart_id_ = slot >= 1 && slot <= kLastListSlot && IsValidSlot(slot) ? ChartTable(slot).ChartId : 0;
  StoreWheel({slot}, design);
}

bool ChartPreviewWindow::DrawPreviewFromFile(const std::string& file, int index, const std::string& design) {
  ChartRecord chart;
  std::string comment;
  EventList events;
  int format = 0;
  if (index < 1 || !ReadListedChart(file, index, chart, comment, events, format)) {
    // Said in the picture itself; the remembered request stays for the next redraw.
    const QSize size = PictureSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      QFont font = painter.font();
      font.setPointSizeF(font.pointSizeF() * devicePixelRatioF());
      painter.setFont(font);
      TextPicture picture(&painter, 0, 0, size.width(), size.height());
      picture.Font = font;
      DrawCenteredText(picture, size.width() / 2.0, size.height() / 2.0, QColor(128, 0, 0), Qt::white,
                       "This chart cannot be read.");
    }
    Show(image);
    wheel_.Dial = false;
    pnlDial_->hide();
    return false;
  }
  int slot = AllocTempChartSlot();
  CalcAndStoreChart(chart, comment, events, file, index, slot, 0);
  const QSize size = PictureSize();
  PreviewWheelState state;  // a file preview is never a dial
  state.ShowDetails = true;
  state.DetailsFontPixels = 8.25 * logicalDpiY() / 72.0 * devicePixelRatioF();
  Show(DrawPagePreviewForFile(size.width(), size.height(), {slot}, design, false, state));
  FreeTempChartSlot(slot);
  wheel_ = state;
  wheel_.Dial = false;
  PreviewSlot = 0;
  PreviewDesign = design;
  PreviewFile = file;
  PreviewIndex = index;
  PreviewFilter = AspectFilter();
  PreviewMulti = false;
  PreviewCount = 1;
  PreviewDial = false;
  chart_id_ = 0;
  StoreWheel({}, design);
  return true;
}

void ChartPreviewWindow::DoReDraw() {
  if (redrawing_) return;
  redrawing_ = true;
  // Drawn again with the filter the request was first drawn with.
  const AspectFilterRecord kept = AspectFilter();
  AspectFilter() = PreviewFilter;
  if (PreviewIndex < 1) {
    if (!PreviewMulti && chart_id_ > 0 && chart_id_ <= LastChartId()) PreviewSlot = GetChartSlot(chart_id_);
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

bool ChartPreviewWindow::DialPanelVisible() const { return pnlDial_->isVisible(); }

QPointF ChartPreviewWindow::PictureOffset() const {
  const qreal dpr = devicePixelRatioF();
  return QPointF((window_->width() - picture_.width() / dpr) / 2.0, (window_->height() - picture_.height() / dpr) / 2.0);
}

void ChartPreviewWindow::PositionDialPanel() {
  const qreal dpr = devicePixelRatioF();
  pnlDial_->adjustSize();
  DialPanelHeight() = pnlDial_->height();
  // The picture is centred in the label.
  hy::PositionDialPanel(*pnlDial_, wheel_.CentreX, wheel_.CentreY, wheel_.InnerRadius, dpr, PictureOffset());
  pnlDial_->raise();
}

void ChartPreviewWindow::UpdateChartItems() {
  int shown = 0;
  for (int i = 1; i <= 5; ++i) {
    const int slot = PreviewChartSlots()[static_cast<std::size_t>(i)];
    QAction* a = chart_items_[static_cast<std::size_t>(i)];
    const bool visible = IsValidSlot(slot) && i <= std::max(1, PreviewCount);
    a->setVisible(visible);
    if (visible) {
      a->setText(QString::fromStdString(ChartItemCaption(slot)));
      a->setChecked(slot == pointer_slot_ || (pointer_slot_ == 0 && i == 1));
      ++shown;
    }
  }
  chart_separator_->setVisible(shown > 0);
}

bool ChartPreviewWindow::PointerAt(QPointF position, double& longitude) const {
  const qreal dpr = devicePixelRatioF();
  const QPointF offset((window_->width() - picture_.width() / dpr) / 2.0,
                       (window_->height() - picture_.height() / dpr) / 2.0);
  const QPointF device = (position - offset) * dpr;
  const PageHitResult hit = HitTestChartPage(kPreviewPageSlot, static_cast<float>(device.x()),
                                             static_cast<float>(device.y()), 6, 5);
  if (hit.Kind == 7) {
    longitude = hit.Longitude;
    return true;
  }
  // While dragging, the angle anywhere on the wheel moves the pointer.
  if (dragging_ && hit.Wheel > 0) {
    const double m = hit.MouseLongitude;
    longitude = std::fmod(wheel_.DialDegrees * m / 360.0, wheel_.DialDegrees);
    return true;
  }
  return false;
}

void ChartPreviewWindow::MouseDown(QPointF position) {
  if (!wheel_.Dial) return;
  double longitude = 0;
  if (!PointerAt(position, longitude)) {
    pnlDial_->hide();
    return;
  }
  // The first press on the hub shows the panel; a press with the panel shown takes the pointer there
  // and drags it while the button is held.
  if (!pnlDial_->isVisible()) {
    pnlDial_->show();
    PositionDialPanel();
    return;
  }
  dragging_ = true;
  pointer_ = longitude;
  DoReDraw();
}

void ChartPreviewWindow::MouseMove(QPointF position) {
  if (!dragging_) return;
  double longitude = 0;
  if (!PointerAt(position, longitude)) return;
  pointer_ = longitude;
  DoReDraw();
}

void ChartPreviewWindow::MouseUp() { dragging_ = false; }

void ChartPreviewWindow::StepPointer(bool forward) {
  if (!wheel_.Dial) return;
  const int slot = IsValidSlot(pointer_slot_) ? pointer_slot_ : PreviewSlot;
  const PointerStep step = StepChartPointer(slot, pointer_, wheel_.DialDegrees, PreviewStepMode(), forward);
  if (!step.Ok) {
    ShowMessage(kRedrawBeforeSteppingMessage, kMbIconExclamation, "Halcyra");
    return;
  }
  pointer_ = step.Position;
  DoReDraw();
}

void ChartPreviewWindow::SetStepMode(int mode) {
  if (mode < 0 || mode > 2) return;
  PreviewStepMode() = mode;
  for (int i = 0; i < 3; ++i) step_items_[static_cast<std::size_t>(i)]->setChecked(i == mode);
}

int ChartPreviewWindow::StepMode() const { return PreviewStepMode(); }

void ChartPreviewWindow::FollowChart(int item) {
  if (item < 1 || item > 5) return;
  const int slot = PreviewChartSlots()[static_cast<std::size_t>(item)];
  if (!IsValidSlot(slot)) return;
  pointer_slot_ = slot;
  DoReDraw();
}

bool ChartPreviewWindow::ChangeOrb() {
  if (!AskMidpointOrb(this)) return false;
  DoReDraw();
  return true;
}

bool ChartPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) MouseDown(e->position());
        return true;
      }
      case QEvent::MouseMove: MouseMove(static_cast<QMouseEvent*>(event)->position()); return true;
      case QEvent::MouseButtonRelease: MouseUp(); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChartPreviewWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  pnlDial_->hide();
  DoReDraw();
}

void ChartPreviewWindow::closeEvent(QCloseEvent* e) {
  if (IsInstance) {
    SaveWindowPlacement(this, kWindowName + ("_" + windowTitle().toStdString()));
  } else {
    SaveWindowPlacement(this, kWindowName);
    SaveFormNumber(kWindowName, "OnTop", chkOnTop_->isChecked() ? 1 : 0);
  }
  // The lists that feed the preview stop doing so, whichever preview window closed: only the
  // boxes follow, the other preview windows stay as they are.
  if (ChartDBLoaded()) ChartDB().ClearPreview();
  for (const QPointer<QCheckBox>& box : PreviewBoxes()) {
    if (!box) continue;
    const QSignalBlocker quiet(box.data());
    box->setChecked(false);
  }
  e->accept();
}

void ClearedWhenAPreviewCloses(QCheckBox* box) {
  auto& boxes = PreviewBoxes();
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const QPointer<QCheckBox>& b) { return !b; }),
              boxes.end());
  if (box) boxes.emplace_back(box);
}

void ClosePreviewWithListWindow(QCheckBox* box) {
  if (!box->isChecked() || !ChartPreviewLoaded()) return;
  ChartPreview().close();
  const QSignalBlocker quiet(box);
  box->setChecked(true);
}

ChartPreviewWindow& ChartPreview() {
  if (!Instance()) {
    Instance() = new ChartPreviewWindow(nullptr);
    ReleaseWithRun(DestroyChartPreview);
  }
  return *Instance();
}

bool ChartPreviewLoaded() { return Instance() != nullptr; }

ChartPreviewWindow& ChartPreviewFor(QWidget* opener) {
  // The preview stays a window of its own, whichever list shows its charts: its flags ("Always on
  // top") are its own, and it neither hides nor closes with the list (a list closed with its
  // "Preview" box ticked closes it itself).
  ChartPreviewWindow& preview = ChartPreview();
  if (!preview.isVisible()) {
    // Centred, as a window with no place of its own is, it would lie under the opener, which is
    // centred too.
    QWidget* owner = opener ? opener->window() : nullptr;
    if (!preview.HasOwnPlace() && owner && owner->isVisible()) PlaceBeside(preview, *owner);
    preview.SetHasOwnPlace();
    // The opener's list keeps the keyboard while the preview follows it.
    preview.setAttribute(Qt::WA_ShowWithoutActivating);
    preview.show();
    preview.raise();
  }
  return preview;
}

void DestroyChartPreview() {
  delete Instance();
  Instance() = nullptr;
  NextCloneNumber() = 1;  // the next run numbers its clones from 1 again
}

ChartPreviewWindow* OpenCloneWindow() {
  // The chart of the main list's current row: the chart windows move the program's current chart
  // slot to the charts they show, the list keeps the user's choice.
  // With no chart listed the numbered window still opens, and stays empty.
  int id = 0;
  MainWindowBase* main = MainMenu();
  const int slot = main && main->GetChartIndex(id) && id > 0 ? GetChartSlot(id) : 0;
  auto* window = new ChartPreviewWindow(nullptr, true);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->OnTopBox()->setChecked(true);
  const std::string caption = "Clone " + std::to_string(NextCloneNumber()++);
  window->setWindowTitle(QString::fromStdString(caption));
  RestoreWindowPlacement(window, std::string(kWindowName) + "_" + caption, 0);
  window->show();
  if (!IsValidSlot(slot) || ChartTable(slot).ChartId == 0) return window;
  PreviewChartSlots().fill(0);
  PreviewChartSlots()[1] = slot;
  // Clones draw with the design of the preview wheels style, named without folder and extension.
  std::string design = FileNamePart(CurrentDesignDefaults().WheelFile[6]);
  design = design.substr(0, design.rfind('.'));
  window->DrawPreview(slot, design);
  return window;
}

void InstallChartPreview() {
  ChartDatabaseWindowHooks().preview_chart = [](const std::string& file, int record) {
    ChartPreviewWindow& w = ChartPreviewFor(ChartDBLoaded() ? &ChartDB() : nullptr);
    // Empty design: the default one-chart design.
    w.DrawPreviewFromFile(file, record, "");
  };
  ChartDatabaseWindowHooks().close_preview = [] {
    if (Instance()) Instance()->close();
  };
}

}  // namespace hy
