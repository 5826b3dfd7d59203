/*
 * Shows the eclipses of an EclipseSet as a scrolling table under a heading whose borders can be
 * dragged and whose columns sort on a click. Two inner strips pass their paint, mouse and key
 * events to the view, which holds the state. DrawReport with recalc_bounds measures the columns
 * and fills report_.bounds in layout units; until that makes bounds_valid_ true, neither rows nor
 * headings are drawn. Rows, columns and bounds count from 1, while the scroll bar's value is the
 * number of rows above the view. Measuring and painting each attach a local ScreenBox to the
 * device and detach it afterwards.
 */
#include "halcyra/search/ui/eclipse_report_view.h"

#include <QResizeEvent>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/system_services.h"
#include "halcyra/search/device_wrapper.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_report.h"
#include "halcyra/search/eclipse_set.h"

namespace hy {

namespace {

// Layout units per screen pixel: the columns are laid out in pixels at 96 dots per inch.
double PixelScale() { return 15.0 / std::max(1, ScreenTwips().x); }

// The heading: draws itself through the view and hands the mouse to it.
class HeadingStrip : public QWidget {
 public:
  explicit HeadingStrip(EclipseReportView& view) : QWidget(&view), view_(view) {
    setObjectName("EclipsePicHeader");
    // Without tracking, Qt sends moves only while a button is down, and the resize cursor could
    // not appear as the pointer passes over a border.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { view_.PaintHeading(*this); }
  void mouseMoveEvent(QMouseEvent* e) override {
    view_.HeadingMouseMove(static_cast<int>(e->position().x()), (e->buttons() & Qt::LeftButton) != 0);
  }
  void mousePressEvent(QMouseEvent* e) override {
    view_.HeadingMousePress(static_cast<int>(e->position().x()), e->button());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    view_.HeadingMouseRelease(static_cast<int>(e->position().x()), e->button());
  }

 private:
  EclipseReportView& view_;
};

// The eclipse lines.
class LinesStrip : public QWidget {
 public:
  explicit LinesStrip(EclipseReportView& view) : QWidget(&view), view_(view) {
    setObjectName("EclipseReportBox");
    // The strip needs keyboard focus for the Up and Down keys to reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { view_.PaintLines(*this); }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) view_.LinesMousePress(static_cast<int>(e->position().y()), e->modifiers());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) view_.LinesMouseMove(static_cast<int>(e->position().y()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) view_.LinesMouseRelease();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) view_.LinesDoubleClick();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
      view_.LinesKey(e->key());
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    QScrollBar* bar = view_.Scroll();
    // A standard wheel notch is 120 units, so 120 / 40 gives 3 rows. Turning the wheel away from
    // the user is positive and lowers the scroll value; setValue keeps the result inside the bar's
    // range.
    const int steps = e->angleDelta().y() / 40;  // three lines a notch
    bar->setValue(bar->value() - steps);
  }

 private:
  EclipseReportView& view_;
};

}  // namespace

EclipseReportView::EclipseReportView(EclipseSet& set, DeviceWrapper& device, EclipseReportContext& report,
                                     QWidget* parent)
    : QWidget(parent), set_(set), device_(device), report_(report) {
  heading_ = new HeadingStrip(*this);
  lines_ = new LinesStrip(*this);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("RepScroll");
  scroll_->setRange(0, 0);
  auto* grid = new QHBoxLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // Heading and lines scroll sideways together when the columns need more than the view's width.
  columns_strip_ = new QWidget;
  columns_strip_->setObjectName("EclipseColumnsStrip");
  auto* column = new QVBoxLayout(columns_strip_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(heading_);
  column->addWidget(lines_, 1);
  columns_area_ = new QScrollArea(this);
  columns_area_->setObjectName("EclipseColumnsScroll");
  columns_area_->setFrameShape(QFrame::NoFrame);
  // Vertical movement belongs to scroll_, which counts rows; the area itself scrolls only
  // sideways.
  columns_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  columns_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  columns_area_->setWidgetResizable(true);
  // The scroll area takes ownership of the strip, which was created without a parent. Since it is
  // resizable, the strip fills the viewport unless its minimum width, set in DrawReport, is
  // larger.
  columns_area_->setWidget(columns_strip_);
  grid->addWidget(columns_area_, 1);
  grid->addWidget(scroll_);
  const int lh = fontMetrics().height();
  heading_->setFixedHeight(2 * lh + 6);
  lines_->setMinimumHeight(4 * lh);
  columns_area_->setMinimumHeight(heading_->height() + lines_->minimumHeight() +
                                  columns_area_->horizontalScrollBar()->sizeHint().height());
  heading_->installEventFilter(this);
  lines_->installEventFilter(this);
  // Any change of the scroll bar (wheel, arrows, dragging) shows the lines from its value on.
  connect(scroll_, &QScrollBar::valueChanged, this, [this] { lines_->update(); });
}

// Bold is included because it can change the font's height. The result is at least 1, as
// VisibleRows and RowAt divide by it.
int EclipseReportView::RowHeight() const {
  QFont font = lines_->font();
  font.setBold(report_.bold);
  return std::max(1, static_cast<int>(std::lround(QFontMetricsF(font).height())));
}

int EclipseReportView::VisibleRows() const { return std::max(1, lines_->height() / RowHeight()); }

int EclipseReportView::TopRow() const { return scroll_->value() + 1; }

// Turns a layout position into a pixel. With a PixelScale of 1.5, a bound of 300 lies at pixel
// 200.
int EclipseReportView::BoundX(int bound) const {
  return static_cast<int>(std::nearbyint(bound / PixelScale()));
}

// The maximum leaves up to two empty lines after the last row: 100 eclipses with 20 visible rows
// give 82, so the last position starts at row 83. A list much shorter than the view gives 0 and
// cannot scroll. A page step keeps one row of the previous page in sight when more than one fits.
void EclipseReportView::SetReportScrollRange() {
  const int visible = VisibleRows();
  scroll_->setMinimum(0);
  scroll_->setMaximum(std::max(0, set_.Count() - visible + 2));
  scroll_->setPageStep(std::max(1, visible - 1));
}

// Without recalc_bounds this only schedules a repaint with the existing column places.
// SelectionChanged is called at the end in either case, even when no row's selection has changed.
void EclipseReportView::DrawReport(bool reset_scroll, bool recalc_bounds) {
  if (recalc_bounds && report_.columns) {
    // Measured in the lines' font: no column is narrower than its widest text.
    ScreenBox measure;
    measure.font = lines_->font();
    measure.width = lines_->width();
    device_.PrepareToWriteTo(DeviceWrapper::kScreen);
    device_.SetBold(report_.bold);
    device_.SetScreenControl(&measure);
    const std::vector<float> needs = EclipseColumnNeeds(device_, report_, set_);
    // The box is a local variable, so the device is detached from it as soon as the measuring is
    // done.
    device_.SetScreenControl(nullptr);
    device_.SetBold(false);
    // Heading and lines at least as wide as the columns' needs; narrower views scroll sideways.
    float needed = 0;
    for (int i = 1; i <= report_.columns->Count(); ++i) {
      if (i < static_cast<int>(needs.size()) && report_.columns->Counts(i, report_.has_solar, report_.has_lunar))
        needed += std::max(0.0f, needs[static_cast<std::size_t>(i)]);
    }
    // Converts the needs to whole pixels, rounded up, with 2 to spare: 750 units at a scale of 1.5
    // become 502 pixels.
    const int least = static_cast<int>(std::ceil(needed / PixelScale())) + 2;
    // The strip takes its width for these bounds first (the view's width, or the columns' needs
    // when more), so that the columns are laid out across the heading as it is drawn.
    columns_strip_->setMinimumWidth(least);
    const int strip = std::max(least, columns_area_->viewport()->width());
    if (columns_strip_->width() != strip) columns_strip_->resize(strip, columns_strip_->height());
    // Activating the layout gives the heading its new width now; the next line reads that width
    // and would otherwise lay the columns out for the old one. The resulting resize event can
    // re-enter DrawReport through eventFilter, but without recalc_bounds, so it does not recurse
    // further.
    if (columns_strip_->layout()) columns_strip_->layout()->activate();
    const int width = static_cast<int>(std::nearbyint(heading_->width() * PixelScale()));
    report_.columns->GetBounds(width, report_.has_solar, report_.has_lunar, report_.bounds, &needs);
    bounds_valid_ = !report_.bounds.empty();
    // Until they are laid out again the columns keep these places: a narrower window scrolls
    // sideways to them, a wider one leaves room at their right.
    columns_strip_->setMinimumWidth(std::max(least, heading_->width()));
  }
  if (reset_scroll) scroll_->setValue(scroll_->minimum());
  report_.row_height = RowHeight();
  heading_->update();
  lines_->update();
  if (hooks_.SelectionChanged) hooks_.SelectionChanged();
}

void EclipseReportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetReportScrollRange();
}

// Watches both strips, because their sizes can change without the view's own size changing. When
// the horizontal scroll bar appears, for instance, the lines lose height and fewer rows fit, so
// the scroll range has to follow.
bool EclipseReportView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    const auto* resized = static_cast<QResizeEvent*>(event);
    if (watched == lines_) SetReportScrollRange();
    // A resize redraws the columns where they stand: they are fitted to the width again only by the
    // next search, a border dragged or a column choice.
    if (watched == heading_ && bounds_valid_ && resized->size().width() != resized->oldSize().width())
      DrawReport(false, false);
  }
  return QWidget::eventFilter(watched, event);
}

void EclipseReportView::PaintHeading(QWidget& box) {
  QPainter painter(&box);
  const QPalette& pal = box.palette();
  painter.fillRect(box.rect(), pal.color(QPalette::Button));
  ScreenBox screen;
  screen.painter = &painter;
  screen.width = box.width();
  screen.height = box.height();
  screen.font = box.font();
  screen.fore = pal.color(QPalette::ButtonText);
  screen.back = pal.color(QPalette::Button);
  if (set_.Count() == 0) return;  // an empty list shows an empty heading
  const int w = box.width() - 1, h = box.height() - 1;
  const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
  painter.setPen(light);
  painter.drawLine(0, 0, w, 0);
  painter.drawLine(0, 0, 0, h);
  painter.setPen(dark);
  painter.drawLine(0, h, w, h);
  painter.drawLine(w, 0, w, h);
  if (bounds_valid_ && report_.columns) {
    // Starts at 2 because bound c is the left edge of column c, and the first column's left edge
    // needs no separator.
    for (int c = 2; c <= report_.columns->Count(); ++c) {
      const int x = BoundX(report_.bounds[static_cast<std::size_t>(c)]);
      painter.setPen(dark);
      painter.drawLine(x - 1, 0, x - 1, h);
      painter.setPen(light);
      painter.drawLine(x, 0, x, h);
    }
  }
  if (!bounds_valid_) return;
  device_.PrepareToWriteTo(DeviceWrapper::kScreen);
  device_.SetBold(false);
  device_.SetScreenControl(&screen);
  DrawColumnHeadings(device_, report_, false);
  device_.SetScreenControl(nullptr);
  if (dragging_) {
    painter.setPen(QPen(box.palette().color(QPalette::Text), 1));
    painter.drawLine(drag_x_, 0, drag_x_, h);
  }
}

void EclipseReportView::PaintLines(QWidget& box) {
  QPainter painter(&box);
  ScreenBox screen;
  screen.painter = &painter;
  screen.width = box.width();
  screen.height = box.height();
  screen.font = box.font();
  // The hook comes before the fill so that a background colour it sets in the box is the one used.
  if (hooks_.StyleBox) hooks_.StyleBox(screen);
  painter.fillRect(box.rect(), screen.back);
  if (!bounds_valid_) return;
  device_.PrepareToWriteTo(DeviceWrapper::kScreen);
  device_.SetBold(report_.bold);
  device_.SetScreenControl(&screen);
  report_.row_height = RowHeight();
  const int first = scroll_->value() + 1;
  // One row more than fits completely is drawn, to fill a partly visible last line. With scroll
  // value 10 and 20 visible rows, rows 11 to 31 are drawn, or fewer when the set ends earlier.
  const int last = std::min(scroll_->value() + VisibleRows() + 1, set_.Count());
  for (int row = first; row <= last; ++row) {
    // A line whose drawing fails leaves the others drawn.
    screen.x = 0;
    screen.y = report_.row_height * (row - first);
    WriteEclipseRow(device_, report_, set_.Eclipse(row), set_.Selected(row));
  }
  device_.SetScreenControl(nullptr);
  device_.SetBold(false);
  if (dragging_) {
    painter.setPen(QPen(screen.fore, 1, Qt::DashLine));
    painter.drawLine(drag_x_, 0, drag_x_, box.height());
  }
}

// With scroll value 10 and a row height of 20, y = 45 gives row 13. The result can lie beyond the
// last eclipse, so callers check or clamp it.
int EclipseReportView::RowAt(int y) const { return scroll_->value() + 1 + y / RowHeight(); }

void EclipseReportView::RedrawRow(int) { lines_->update(); }

// A press without Ctrl first clears the selection. Shift then selects from the anchor to the
// clicked row and leaves the anchor in place, so with anchor 5 a click on row 2 selects 2 to 5 and
// a following one on row 8 selects 5 to 8. Ctrl toggles one row. A press below the last row sets
// the anchor to 0, after which Shift has no range to extend.
void EclipseReportView::LinesMousePress(int y, Qt::KeyboardModifiers modifiers) {
  const int row = RowAt(y);
  const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
  if (set_.NumberSelected() > 0 && !ctrl) set_.ClearSelection();
  if (row < 1 || row > set_.Count()) {
    anchor_row_ = 0;
  } else if (shift && anchor_row_ >= 1) {
    for (int r = std::min(anchor_row_, row); r <= std::max(anchor_row_, row); ++r) set_.SetSelected(r, true);
  } else if (ctrl) {
    set_.SetSelected(row, !set_.Selected(row));
    anchor_row_ = row;
  } else {
    set_.SetSelected(row, true);
    // Only a plain press starts a drag; otherwise a small movement after a Shift or Ctrl click
    // would reduce the selection to one row in LinesMouseMove.
    drag_selecting_ = true;
    anchor_row_ = row;
  }
  lines_->setFocus();
  lines_->update();
  if (hooks_.SelectionChanged) hooks_.SelectionChanged();
}

void EclipseReportView::LinesMouseMove(int y) {
  // The empty-set test also protects the clamp below, which needs an upper limit of at least 1.
  if (!drag_selecting_ || set_.Count() == 0) return;
  const int row = std::clamp(RowAt(y), 1, set_.Count());
  if (row == set_.SingleSelection()) return;
  set_.ClearSelection();
  set_.SetSelected(row, true);
  anchor_row_ = row;
  lines_->update();
  if (hooks_.SelectionChanged) hooks_.SelectionChanged();
}

void EclipseReportView::LinesMouseRelease() { drag_selecting_ = false; }

void EclipseReportView::LinesDoubleClick() {
  if (hooks_.ChartAction) hooks_.ChartAction();
}

void EclipseReportView::LinesKey(int key) {
  // The keys move a single selected row; with none or several selected there is no one row to
  // start from.
  if (set_.NumberSelected() != 1) return;
  const int i = set_.SingleSelection();
  if ((key == Qt::Key_Up && i == 1) || (key == Qt::Key_Down && i == set_.Count())) return;
  const int n = key == Qt::Key_Up ? i - 1 : i + 1;
  set_.SetSelected(i, false);
  set_.SetSelected(n, true);
  // The slot is the new row's 0-based place in the view. With 10 visible rows and scroll value 0,
  // moving to row 11 gives slot 10 and scroll value 1, which puts it on the last full line. A
  // negative slot scrolls up until the row is the top one.
  const int slot = n - 1 - scroll_->value();
  if (slot >= VisibleRows()) scroll_->setValue(scroll_->value() + 1 - VisibleRows() + slot);
  else if (slot < 0) scroll_->setValue(scroll_->value() + slot);
  anchor_row_ = n;
  lines_->update();
  if (hooks_.SelectionChanged) hooks_.SelectionChanged();
}

// With the button up, this finds what lies under the pointer: resize_column_ for a border within 4
// pixels, else hover_column_ for a heading. With the button down it only moves the border being
// dragged and returns before the search, so resize_column_ keeps its column throughout the drag.
void EclipseReportView::HeadingMouseMove(int x, bool left_down) {
  if (set_.Count() == 0 || !bounds_valid_ || !report_.columns) return;
  const int n = report_.columns->Count();
  if (left_down) {
    if (!dragging_ || resize_column_ <= 0) return;
    // The border stays 3 units right of the column's left edge and 3 left of the report's right.
    const int max_x = BoundX(report_.bounds[static_cast<std::size_t>(n + 1)]) - 3;
    drag_x_ = std::clamp(x, drag_min_x_, std::max(drag_min_x_, max_x));
    heading_->update();
    lines_->update();
    return;
  }
  // Bound j is the right edge of column j - 1, the column that a drag there resizes; j = n + 1 is
  // the right edge of the whole report.
  for (int j = 2; j <= n + 1; ++j) {
    const int bx = BoundX(report_.bounds[static_cast<std::size_t>(j)]);
    if (std::abs(x - bx) <= 4 && report_.columns->Counts(j - 1, report_.has_solar, report_.has_lunar)) {
      resize_column_ = j - 1;
      drag_min_x_ = BoundX(report_.bounds[static_cast<std::size_t>(j - 1)]) + 3;
      heading_->setCursor(Qt::SizeHorCursor);
      hover_column_ = 0;
      return;
    }
  }
  heading_->unsetCursor();
  resize_column_ = 0;
  hover_column_ = 0;
  for (int j = 2; j <= n + 1; ++j) {
    if (x < BoundX(report_.bounds[static_cast<std::size_t>(j)])) {
      hover_column_ = j - 1;
      break;
    }
  }
}

void EclipseReportView::HeadingMousePress(int x, Qt::MouseButton button) {
  if (set_.Count() == 0 || !bounds_valid_ || !report_.columns) return;
  if (button == Qt::RightButton) {
    if (hooks_.ChooseColumns && hooks_.ChooseColumns()) DrawReport(false, true);
    return;
  }
  if (button != Qt::LeftButton) return;
  // The search is repeated at the press position, so the result does not depend on an earlier move
  // event. dragging_ must be set before the second call, which ignores a pressed button otherwise
  // and would leave drag_x_ unset.
  HeadingMouseMove(x, false);
  if (resize_column_ > 0) {
    dragging_ = true;
    HeadingMouseMove(x, true);
  }
}

void EclipseReportView::HeadingMouseRelease(int x, Qt::MouseButton button) {
  if (button != Qt::LeftButton || set_.Count() == 0 || !bounds_valid_ || !report_.columns) return;
  if (dragging_) {
    HeadingMouseMove(x, true);
    EndBorderDrag(drag_x_);
    return;
  }
  // A click on a heading sorts by its column; the time sorts as the date, the semi-durations as
  // the duration.
  HeadingMouseMove(x, false);
  if (hover_column_ < 1 || !hooks_.SortBy) return;
  int type = report_.columns->Column(hover_column_)->ColumnType();
  if (type == 4) type = 3;
  if (type == 12 || type == 13) type = 11;
  hooks_.SortBy(type);
}

void EclipseReportView::EndBorderDrag(int x) {
  dragging_ = false;
  heading_->unsetCursor();
  EclipseColumnSet& columns = *report_.columns;
  const int c = resize_column_;
  resize_column_ = 0;
  EclipseColumn* column = columns.Column(c);
  if (!column) return;
  const double k = 1.0 / PixelScale();
  const int n = columns.Count();
  const float w = static_cast<float>(report_.bounds[static_cast<std::size_t>(n + 1)]);
  const float old_width = column->ColumnWidth();
  // Dividing by k turns the pixel position into layout units; subtracting the column's left bound
  // leaves its new width.
  float new_width = static_cast<float>(x / k) - report_.bounds[static_cast<std::size_t>(c)];
  // The other shown columns give or take what this one gains or loses; when none can (one shown
  // column), the widths stay as they are.
  float others = 0;
  for (int i = 1; i <= n; ++i)
    if (i != c && columns.Counts(i, report_.has_solar, report_.has_lunar)) others += columns.Column(i)->ColumnWidth();
  // The clamp below needs its lower limit, 3, to be no greater than w - 3, which holds from w = 6
  // upwards.
  if (w <= 6) {
    DrawReport(false, false);
    return;
  }
  new_width = std::clamp(new_width, 3.0f, w - 3.0f);
  if (others <= 0 || w - old_width <= 0 || w - new_width <= 0) {
    DrawReport(false, false);
    return;
  }
  // Scales the other columns to fill what remains. In a report 600 wide, widening a column from
  // 100 to 200 gives 400 / 500 = 0.8, so a column of 50 becomes 40. Hidden columns are scaled too,
  // which keeps their widths in proportion for when they are shown again.
  const float factor = (w - new_width) / (w - old_width);
  column->SetColumnWidth(new_width);
  for (int i = 1; i <= n; ++i)
    if (i != c) columns.Column(i)->SetColumnWidth(columns.Column(i)->ColumnWidth() * factor);
  DrawReport(false, true);
}

}  // namespace hy
