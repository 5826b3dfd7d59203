#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/dynamicviews/time_map_print.h"
#include "halcyra/dynamicviews/time_map_scale.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/screen_fit.h"

namespace hy {

namespace {

TimeMapWindow*& Instance() {
  static TimeMapWindow* window = nullptr;
  return window;
}

QColor ToColor(std::uint32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

// The window's fixed width: the map's 640 pixels and the frame.
constexpr int kWindowWidth = 680;
constexpr int kLabelColumn = 150;

}  // namespace

// A picture of the window (the map or the scale): it keeps what was drawn on it and shows it.
class TimeMapPicture : public QWidget {
 public:
  TimeMapPicture(TimeMapWindow* owner, bool is_map) : QWidget(owner), owner_(owner), is_map_(is_map) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (is_map) {
      setFocusPolicy(Qt::StrongFocus);
      setMouseTracking(true);
    }
  }
  QPixmap& Canvas() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    if (canvas_.size() != want || canvas_.devicePixelRatio() != dpr) {
      QPixmap fresh(want);
      fresh.setDevicePixelRatio(dpr);
      fresh.fill(ToColor(PageOutput().OutputBackColour));
      canvas_ = fresh;
    }
    return canvas_;
  }
  void Clear() { Canvas().fill(ToColor(PageOutput().OutputBackColour)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, Canvas());
  }
  void resizeEvent(QResizeEvent*) override {
    if (is_map_) owner_->Layout();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (is_map_) owner_->MousePress(e->position().y(), e->button() == Qt::LeftButton);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (is_map_ && e->button() == Qt::LeftButton) owner_->MouseRelease(e->position().y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!is_map_) return;
    owner_->mouse_y_ = e->position().y();
    owner_->MouseDoubleClick();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (is_map_) owner_->MouseMove(e->position().x(), e->position().y());
  }
  void leaveEvent(QEvent*) override {
    if (is_map_ && owner_->popup_) owner_->popup_->hide();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (is_map_ && e->key() == Qt::Key_Delete) {
      owner_->DeleteMarked();
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  TimeMapWindow* owner_;
  bool is_map_;
  QPixmap canvas_;
};

TimeMapWindow* TimeMapWindowInstance() { return Instance(); }

QWidget* TimeMapWindow::MapPicture() const { return map_; }
QWidget* TimeMapWindow::ScalePicture() const { return scale_; }

TimeMapWindow::TimeMapWindow(QWidget* parent) : QWidget(parent, Qt::Window), view_(std::make_unique<TimeMapView>()) {
  setWindowTitle("Astrological Time Map");
  setObjectName("Timemap");
  setAttribute(Qt::WA_DeleteOnClose);
  const std::uint32_t fore = PageOutput().OutputForeColour, back = PageOutput().OutputBackColour;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  header_ = new QLabel(this);
  header_->setObjectName("Header");
  header_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  header_->setWordWrap(true);
  layout->addWidget(header_);

  scale_ = new TimeMapPicture(this, false);
  scale_->setObjectName("TimeScale");
  map_ = new TimeMapPicture(this, true);
  map_->setObjectName("Map");
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("RepScroll");
  scroll_->setFocusPolicy(Qt::NoFocus);  // the map keeps the keys
  const QFont map_font = GlyphFont(9);
  scale_->setFont(map_font);
  map_->setFont(map_font);
  // Two text lines of the scale, as the map's rows.
  scale_->setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(GlyphFont(9, true)).height() * 2 + 4)));

  auto* scale_row = new QHBoxLayout;
  scale_row->setSpacing(0);
  scale_row->addSpacing(kLabelColumn);
  scale_row->addWidget(scale_, 1);
  scale_row->addSpacing(scroll_->sizeHint().width());
  layout->addLayout(scale_row);
  auto* map_row = new QHBoxLayout;
  map_row->setSpacing(0);
  map_row->addWidget(map_, 1);
  map_row->addWidget(scroll_);
  layout->addLayout(map_row, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("picBottom");
  auto* panel = new QHBoxLayout(bottom);
  panel->setContentsMargins(0, 4, 0, 0);
  KeepControlBevels(this, {bottom, scroll_});
  annotation_[0] = new QRadioButton("&Hit Nos.", bottom);
  annotation_[0]->setObjectName("optAnoType_0");
  annotation_[1] = new QRadioButton("&Dates", bottom);
  annotation_[1]->setObjectName("optAnoType_1");
  dates_[0] = new QCheckBox("&E Events", bottom);
  dates_[0]->setObjectName("chkDates_0");
  dates_[1] = new QCheckBox("&L Events", bottom);
  dates_[1]->setObjectName("chkDates_1");
  delete_ = new QPushButton("&Delete...", bottom);
  delete_->setObjectName("DeleteButton");
  print_ = new QPushButton("&Print...", bottom);
  print_->setObjectName("PrintButton");
  quit_ = new QPushButton("&Quit", bottom);
  quit_->setObjectName("QuitButton");
  panel->addWidget(annotation_[0]);
  panel->addWidget(annotation_[1]);
  panel->addSpacing(12);
  panel->addWidget(dates_[0]);
  panel->addWidget(dates_[1]);
  panel->addStretch(1);
  panel->addWidget(delete_);
  panel->addWidget(print_);
  panel->addWidget(quit_);
  layout->addWidget(bottom);

  popup_ = new QLabel("PopupText", map_);
  popup_->setObjectName("lblPopup");
  popup_->setAutoFillBackground(true);
  popup_->setFrameShape(QFrame::Box);
  popup_->hide();

  QPalette palette = this->palette();
  for (QWidget* w : {static_cast<QWidget*>(header_), static_cast<QWidget*>(scale_), static_cast<QWidget*>(map_)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToColor(fore));
    p.setColor(QPalette::Window, ToColor(back));
    w->setPalette(p);
  }
  header_->setAutoFillBackground(true);
  (void)palette;

  // Loading: the settings of the annotations, the radix chart's type, the order of the lines.
  map_ready_ = false;
  const bool dates = ReadIniNumber(kSecProduct, "TimeMapDates", 0) != 0;
  dates_[0]->setChecked(ReadIniNumber(kSecProduct, "TimeMapEDates", 0) != 0);
  dates_[1]->setChecked(ReadIniNumber(kSecProduct, "TimeMapLDates", 0) != 0);
  view_->EventDates[1] = dates_[0]->isChecked();
  view_->EventDates[2] = dates_[1]->isChecked();
  annotation_[dates ? 1 : 0]->setChecked(true);
  view_->AnnotationType = dates ? 1 : 0;
  const int slot = DynamicReport(0).RadixDynChart();
  view_->RadixChartType = IsValidSlot(slot) ? ChartTable(slot).Record.ChartType : 1;
  view_->MonthFirstDates = DateOrderMonthFirst();
  view_->ReportFontSize = MainSettings().RepFontSize;
  ResetMapLineOrder(view_->Order, MapLineCount());
  OptionChanged(view_->AnnotationType);

  connect(annotation_[0], &QRadioButton::clicked, this, [this] { OptionChanged(0); });
  connect(annotation_[1], &QRadioButton::clicked, this, [this] { OptionChanged(1); });
  for (int i = 0; i < 2; ++i)
    connect(dates_[i], &QCheckBox::clicked, this, [this, i](bool on) {
      view_->EventDates[static_cast<std::size_t>(i + 1)] = on ? 1 : 0;
      OptionChanged(view_->AnnotationType);
    });
  connect(scroll_, &QScrollBar::valueChanged, this, [this] {
    if (map_ready_) ScrollMap();
  });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteMarked(); });
  connect(print_, &QPushButton::clicked, this, [this] { PrintFromButton(); });
  connect(quit_, &QPushButton::clicked, this, &QWidget::close);

  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  resize(kWindowWidth, 620);
  RestoreWindowPlacement(this, "Timemap", 0);
  // The width is fixed (maximised too): the map is drawn for it. Only the height changes, from 400
  // pixels to the screen's height.
  FormMinMaxHook(this, kWindowWidth, 400, kWindowWidth, 0);
  FitWindowToScreen(this);
  map_ready_ = true;
  RebuildMap = true;
}

TimeMapWindow::~TimeMapWindow() {
  if (Instance() == this) Instance() = nullptr;
}

void TimeMapWindow::Layout() {
  const QFontMetricsF metrics(GlyphFont(9), map_);
  view_->TextHeightX = metrics.height();
  view_->LinePitch = std::round(2 * std::floor(view_->TextHeightX));
  lines_per_page_ = std::max(1, static_cast<int>((map_->height() - 1) / view_->LinePitch));
  scroll_->setMinimum(0);
  scroll_->setPageStep(std::max(1, lines_per_page_ - 1));
  scroll_->setSingleStep(1);
  RedrawVisibleLines();
}

void TimeMapWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ActivateMap();
}

void TimeMapWindow::ActivateMap() {
  DynamicReportClass& report = DynamicReport(0);
  const int c = report.RadixDynChart();
  if (!RebuildMap) {
    if (c != last_radix_chart_ || last_radix_chart_ == 0) RebuildMap = true;
    else return;
  }
  RebuildMap = false;
  last_radix_chart_ = c;
  if (layout()) layout()->activate();
  ResetMapLineOrder(view_->Order, MapLineCount());
  view_->RadixChartType = IsValidSlot(c) ? ChartTable(c).Record.ChartType : 1;

  ReportText().clear();
  if (IsValidSlot(c)) ChartDetailsText(c, -1);
  QString details = QString::fromStdString(ReportText()).mid(2);
  details.replace("\r\n", "\n");
  header_->setText(details.trimmed());
  ReportText().clear();
  DrawFullMap();
}

// The scale and the visible rows drawn for the window's present width, in the lines' present order.
void TimeMapWindow::DrawFullMap() {
  DynamicReportClass& report = DynamicReport(0);
  scale_->Clear();
  map_->Clear();
  {
    QPainter painter(&scale_->Canvas());
    painter.setRenderHint(QPainter::TextAntialiasing);
    MapOutput out(painter, false, GlyphFont(9), PageOutput().OutputBackColour);
    // Black through the device rule is the background's contrast (white on a dark scheme); the
    // contrast itself through it would be turned into the background and vanish.
    out.SetForeColor(MapDeviceColor(0, out.BackColor()));
    DrawTimemap(report, false, 0, out, QRectF(0, 0, scale_->width(), scale_->height()), view_->PeriodDays,
                view_->MarkFractions, view_->MarkCount);
  }
  scale_->update();
  const QFontMetricsF metrics(GlyphFont(9), map_);
  view_->TextHeightX = metrics.height();
  label_width_ = map_->width() - scale_->width();
  view_->MapWidth = map_->width();
  view_->TimeLeft = label_width_;
  view_->TimeWidth = map_->width() - label_width_;
  view_->TimeRight = view_->TimeWidth + view_->TimeLeft;
  if (MapLineCount() < 1) {
    map_->update();
    return;
  }
  map_ready_ = false;
  annotation_[view_->AnnotationType]->setChecked(true);
  scroll_->setMaximum(MapLineCount() <= lines_per_page_ ? 0 : MapLineCount() + 1 - lines_per_page_);
  double top = 0;
  for (int p = scroll_->value() + 1; p <= scroll_->value() + lines_per_page_ + 1; ++p)
    if (p <= MapLineCount()) DrawRowAt(p, top);
  top_line_ = scroll_->value();
  map_ready_ = true;
  map_->update();
}

void TimeMapWindow::DrawRowAt(int row, double& top) {
  QPainter painter(&map_->Canvas());
  painter.setRenderHint(QPainter::TextAntialiasing);
  MapOutput out(painter, false, GlyphFont(9, true), PageOutput().OutputBackColour);
  const bool marked = row < static_cast<int>(view_->Order.LineMarked.size()) && view_->Order.LineMarked[static_cast<std::size_t>(row)];
  DrawMapLine(DynamicReport(0), *view_, out, false, row, top, marked, 0);
}

void TimeMapWindow::RedrawRow(int row) {
  double top = view_->LinePitch * (row - top_line_ - 1);
  DrawRowAt(row, top);
  map_->update();
}

void TimeMapWindow::RedrawVisibleLines() {
  if (view_->LinePitch <= 0 || view_->TimeWidth <= 0) return;
  map_->Clear();
  for (int p = scroll_->value() + 1; p <= scroll_->value() + lines_per_page_ + 1; ++p)
    if (p <= MapLineCount()) {
      double top = view_->LinePitch * (p - top_line_ - 1);
      DrawRowAt(p, top);
    }
  map_->update();
}

void TimeMapWindow::ScrollMap() {
  const int v = scroll_->value();
  const int d = std::clamp(v - top_line_, -lines_per_page_, lines_per_page_);
  if (std::abs(d) > 1) QApplication::setOverrideCursor(Qt::WaitCursor);
  int first = 0, last = -1;
  if (d < 1) {
    first = v + 1;
    last = v - d;
  } else {
    first = v + lines_per_page_ - d + 1;
    last = v + lines_per_page_ + 1;
  }
  // Move what is drawn and draw only the lines that come into view.
  QPixmap& canvas = map_->Canvas();
  const QPixmap before = canvas.copy();
  const double pitch = view_->LinePitch;
  const double w = map_->width(), h = map_->height();
  double top = 0;
  {
    QPainter painter(&canvas);
    painter.fillRect(QRectF(0, 0, w, h), ToColor(PageOutput().OutputBackColour));
    painter.drawPixmap(QPointF(0, -d * pitch), before);
    if (d < 1) {
      painter.fillRect(QRectF(0, 0, w, -d * pitch), ToColor(PageOutput().OutputBackColour));
      top = 0;
    } else {
      painter.fillRect(QRectF(0, h - d * pitch, w, d * pitch), ToColor(PageOutput().OutputBackColour));
      top = (lines_per_page_ - d) * pitch;
    }
  }
  top_line_ = v;
  for (int p = first; p <= last; ++p)
    if (p <= MapLineCount()) DrawRowAt(p, top);
  map_->update();
  if (std::abs(d) > 1) QApplication::restoreOverrideCursor();
}

void TimeMapWindow::OptionChanged(int index) {
  view_->AnnotationType = index;
  const bool enter_leave = DynamicRequest(0).EventFlags[13] != 0;
  dates_[0]->setEnabled(index == 1 && enter_leave);
  dates_[1]->setEnabled(index == 1 && enter_leave);
  if (!map_ready_) return;
  for (int p = scroll_->value() + 1; p <= scroll_->value() + lines_per_page_; ++p)
    if (p <= MapLineCount()) {
      double top = view_->LinePitch * (p - top_line_ - 1);
      DrawRowAt(p, top);
    }
  map_->update();
}

int TimeMapWindow::DisplayRowAt(double y) const {
  if (view_->LinePitch <= 0) return 1;
  return static_cast<int>(std::floor(y / view_->LinePitch)) + scroll_->value() + 1;
}

void TimeMapWindow::ToggleMark(int row) {
  if (row < 1 || row > MapLineCount() || row >= static_cast<int>(view_->Order.LineMarked.size())) return;
  view_->Order.LineMarked[static_cast<std::size_t>(row)] = !view_->Order.LineMarked[static_cast<std::size_t>(row)];
  RedrawRow(row);
}

void TimeMapWindow::MoveLine(int from, int to) {
  MoveMapLine(view_->Order, from, to);
  RedrawVisibleLines();
}

void TimeMapWindow::DeleteMarked() {
  const int n = DeleteMarkedMapLines(view_->Order);
  if (n <= 0) return;
  scroll_->setMaximum(std::max(0, MapLineCount() - 1));
  RedrawVisibleLines();
}

void TimeMapWindow::MousePress(double y, bool left) {
  mouse_y_ = y;
  if (!left) return;
  const int p = DisplayRowAt(y);
  if (p <= MapLineCount() && !after_double_click_) {
    drag_start_ = p;
    dragging_ = true;
    map_->setCursor(Qt::SizeVerCursor);
  }
}

void TimeMapWindow::EndDrag() {
  dragging_ = false;
  drag_start_ = 0;
  map_->unsetCursor();
}

bool TimeMapWindow::EscapePressed() {
  // Escape in the middle of a drag gives the drag up, not the map with the user's moves and marks.
  if (dragging_) EndDrag();
  else close();
  return true;
}

void TimeMapWindow::MouseRelease(double y) {
  dragging_ = false;
  map_->unsetCursor();
  mouse_y_ = y;
  if (after_double_click_) {
    after_double_click_ = false;
    drag_start_ = 0;
    return;
  }
  const int p = DisplayRowAt(y);
  if (p > MapLineCount() || drag_start_ == 0) return;
  if (p == drag_start_) {
    ToggleMark(p);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MoveLine(drag_start_, p);
  drag_start_ = 0;
  QApplication::restoreOverrideCursor();
}

void TimeMapWindow::MouseDoubleClick() {
  after_double_click_ = true;
  drag_start_ = 0;
  const int p = DisplayRowAt(mouse_y_);
  if (p > MapLineCount()) return;
  ShowSummary(p);
}

int TimeMapWindow::SummaryEvent(int row) const {
  if (row < 1 || row >= static_cast<int>(view_->Order.LineOrder.size())) return 0;
  const int r = MapLineFirstReportLine(view_->Order.LineOrder[static_cast<std::size_t>(row)]);
  return r >= 1 && r <= DynamicReport(0).TranEvents() ? r : 0;
}

QString TimeMapWindow::EventSummaryText(int row) {
  const int event = SummaryEvent(row);
  return event > 0 ? DynamicItemSummaryText(event, true) : QString();
}

void TimeMapWindow::ShowSummary(int row) {
  ToggleMark(row);
  const int event = SummaryEvent(row);
  if (event > 0) ShowDynamicItemSummary(this, event, true);
}

QString TimeMapWindow::DateAt(double x) const {
  const DynamicReportClass& report = DynamicReport(0);
  if (x < view_->TimeLeft || x > view_->TimeRight - 3 || view_->TimeRight <= view_->TimeLeft) return {};
  const double jd = (x - view_->TimeLeft) * report.Duration() / (view_->TimeRight - view_->TimeLeft) + report.JulDayStart();
  double day = 0;
  int month = 1, year = 2000;
  JulianDayToDate(jd - report.JulDayTrOffSet(), day, month, year, false);
  const int whole = static_cast<int>(std::floor(day));
  QString text = QString::fromStdString(FormatDate(whole, month, year, 0, false));
  if (report.Duration() <= 7) {
    const double hours = (day - whole) * 24;
    const int h = static_cast<int>(std::floor(hours));
    const int m = static_cast<int>(std::floor((hours - h) * 60));
    text += " " + QString::fromStdString(FormatTime(h, m, 0, false, false, false));
  }
  return text;
}

void TimeMapWindow::MouseMove(double x, double y) {
  popup_->hide();
  if (DisplayRowAt(y) > MapLineCount()) return;
  const QString text = DateAt(x);
  if (text.isEmpty()) return;
  popup_->setText(text);
  QPalette p = popup_->palette();
  p.setColor(QPalette::WindowText, ToColor(MapDeviceColor(0, PageOutput().OutputBackColour)));
  p.setColor(QPalette::Window, ToColor(PageOutput().OutputBackColour));
  popup_->setPalette(p);
  popup_->adjustSize();
  popup_->move(static_cast<int>(x - popup_->width() / 2.0), static_cast<int>(y + 15));
  popup_->show();
  popup_->raise();
}

void TimeMapWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    EscapePressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TimeMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && watched->objectName() == "MapButton") {
    if (!static_cast<QWidget*>(watched)->isEnabled()) close();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint move;
    switch (key->key()) {
      case Qt::Key_Left: move = {-step, 0}; break;
      case Qt::Key_Right: move = {step, 0}; break;
      case Qt::Key_Up: move = {0, -step}; break;
      case Qt::Key_Down: move = {0, step}; break;
      case Qt::Key_PageUp: move = {0, -50}; break;
      case Qt::Key_PageDown: move = {0, 50}; break;
      case Qt::Key_Escape: return EscapePressed();
      default: break;
    }
    if (!move.isNull()) {
      QCursor::setPos(QCursor::pos() + move);
      return true;
    }
  }
  if (event->type() == QEvent::Enter && watched != map_ && watched != popup_) popup_->hide();
  return QWidget::eventFilter(watched, event);
}

void TimeMapWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (map_ready_ && last_radix_chart_ != 0 && event->size().width() != event->oldSize().width()) {
    if (layout()) layout()->activate();
    DrawFullMap();
  }
}

void TimeMapWindow::closeEvent(QCloseEvent* event) {
  // While recording, the step that showed the map closes it after it on replay (Quit, Escape and
  // the close box alike).
  if (RecordedStepWindowCloser()) RecordedStepWindowCloser()({4});
  ClearTimeMapModel();
  WriteIniNumber(kSecProduct, "TimeMapDates", annotation_[1]->isChecked() ? -1 : 0);
  WriteIniNumber(kSecProduct, "TimeMapEDates", dates_[0]->isChecked() ? -1 : 0);
  WriteIniNumber(kSecProduct, "TimeMapLDates", dates_[1]->isChecked() ? -1 : 0);
  SaveWindowPlacement(this, "Timemap");
  last_radix_chart_ = 0;
  event->accept();
}

bool TimeMapWindow::PrintMap(QPainter& painter, std::string& error) {
  view_->ReportFontSize = MainSettings().RepFontSize;
  return hy::PrintMap(DynamicReport(0), *view_, painter, error);
}

void TimeMapWindow::PrintFromButton() {
  PrintRequest request("TimeMap", "Print Time Map", "Send map to printer?");
  request.document_kind = "Time Map";
  request.orientation = 2;
  request.print = [this](QPrinter& printer, int) {
    view_->PrintColourCount = PrintColourDepth() > 2.0f ? 16 : 2;
    QPainter painter;
    std::string error;
    if (!painter.begin(&printer)) error = "The printer could not be opened.";
    else PrintMap(painter, error);
    if (!error.empty()) ShowMessage("The time map was not printed: " + error, kMbIconExclamation, "Time Map");
    else if (TimeMapRecorder()) TimeMapRecorder()(8);
    return error.empty();
  };
  ShowPrintDialog(this, request);
}

void ShowTimeMap(QWidget* parent) {
  DynamicReportClass& report = DynamicReport(0);
  if (report.TranLines() < 1) return;
  // The lines of the map are the report's transit groups; a long report gets progress with Cancel.
  QProgressDialog progress("Forming the time map's lines...", "Cancel", 0, report.TranLines(), parent);
  progress.setWindowTitle("Time Map");
  progress.setObjectName("TimeMapProgress");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  TransitGroups().TransitGroupCount = 0;
  report.InitTranUsed();
  for (int i = 1; i <= report.TranLines(); ++i) {
    const int e = report.TrIndex(i);
    if (e > 0 && !report.TranUsed(e)) EventDetails(report, e, false, true);
    if (i % 50 == 0) {
      progress.setValue(i);
      if (progress.wasCanceled()) {
        ClearTimeMapModel();
        return;
      }
    }
  }
  progress.reset();
  if (!Instance()) {
    Instance() = new TimeMapWindow(parent);
    ReleaseWithRun([] { delete Instance(); });
    // A new run of the report replaces the events the lines point to: the map closes when the
    // report window starts one (its Time Map button is disabled for the run).
    if (parent)
      if (auto* button = parent->findChild<QPushButton*>("MapButton")) button->installEventFilter(Instance());
  }
  Instance()->RebuildMap = true;
  BringToFront(Instance());
  Instance()->ActivateMap();
  if (TimeMapRecorder()) TimeMapRecorder()(7);
}

std::function<void(int destination)>& TimeMapRecorder() {
  static std::function<void(int)> recorder;
  return recorder;
}

}  // namespace hy
