/*
 * Paints the wheel preview and the property grid, and passes mouse, key and resize events on
 * through callbacks that may be unset. The preview draws the pixmap its owner put in Picture and
 * lays a ring of HighlightRadius pixels over it. The grid paints from a table it holds by
 * reference, so the owner must keep that table alive and call update() after changing it.
 * Painting, size hint and clicks all measure rows with RowHeight(), which keeps them in step.
 */
#include "cyclorin/ui/wheel_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

WheelPreviewWidget::WheelPreviewWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Preview");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 200);
  // Qt no longer clears the background before painting, so paintEvent has to fill the whole
  // rectangle itself before it draws the picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void WheelPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!Picture.isNull()) p.drawPixmap(0, 0, Picture);
  if (HighlightRadius <= 0) return;
  // The highlight lies over the picture without becoming part of it.
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(width() / 2.0, height() / 2.0);
  const double r = HighlightRadius;
  QPen pen(QColor(192, 192, 192), 3, Qt::DotLine);
  p.setPen(pen);
  p.drawEllipse(c, r, r);
  pen.setColor(Qt::black);
  pen.setWidth(1);
  p.setPen(pen);
  p.drawEllipse(c, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Four handles of 4 by 4 pixels sit on the ring at left, right, top and bottom. With r = 100 the
  // left one runs from 102 to 98 pixels left of the centre.
  for (const QPointF d : {QPointF(-r, 0), QPointF(r, 0), QPointF(0, -r), QPointF(0, r)}) {
    p.drawRect(QRectF(c + d - QPointF(2, 2), QSizeF(4, 4)));
  }
}

void WheelPreviewWidget::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() != Qt::LeftButton || !OnPress) return;
  OnPress(event->position().x() - width() / 2.0, event->position().y() - height() / 2.0);
}

void WheelPreviewWidget::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no button of its own, so the test is on the buttons held down.
  if (!(event->buttons() & Qt::LeftButton) || !OnDrag) return;
  OnDrag(event->position().x() - width() / 2.0, event->position().y() - height() / 2.0, false);
}

void WheelPreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !OnDrag) return;
  OnDrag(event->position().x() - width() / 2.0, event->position().y() - height() / 2.0, true);
}

void WheelPreviewWidget::keyPressEvent(QKeyEvent* event) {
  if (OnKey) OnKey(event->key());
}

void WheelPreviewWidget::resizeEvent(QResizeEvent*) {
  if (OnResize) OnResize();
}

WheelPropertyGrid::WheelPropertyGrid(const WheelPropertyTable& table, QWidget* parent)
    : QWidget(parent), table_(table) {
  setObjectName("PropertyList");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

int WheelPropertyGrid::RowHeight() const { return fontMetrics().height() + 2; }

QSize WheelPropertyGrid::sizeHint() const { return QSize(240, RowHeight() * 21 + 2); }

void WheelPropertyGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics m = fontMetrics();
  const int h = RowHeight();
  const int sp = m.horizontalAdvance(' ');
  // The widest name sets the column for all rows, so it is found before the first row is drawn.
  int name_width = 0;
  for (const WheelPropertyRow& row : table_.Rows) {
    name_width = std::max(name_width, m.horizontalAdvance(QString::fromStdString(row.Name)) + 2 * sp);
  }
  const int w = width();
  for (int r = 1; r <= table_.Count(); ++r) {
    const WheelPropertyRow& row = table_.Row(r);
    const int y = (r - 1) * h;
    const bool selected = r == table_.SelectedRow;
    // The fill starts one pixel down because the row above has already drawn its bottom line at y.
    p.fillRect(QRect(0, y + 1, w, h - 1), selected ? palette().color(QPalette::Highlight) : Qt::white);
    p.setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    p.drawText(QRect(0, y, name_width, h), Qt::AlignVCenter | Qt::AlignLeft, " " + QString::fromStdString(row.Name));
    const int x0 = name_width;
    if (row.Kind == 5) {
      const QRect box(x0 + sp, y + h / 5, std::max(4, w - 2 * sp - x0), h * 3 / 5);
      p.fillRect(box, ToQColor(static_cast<std::uint32_t>(row.Value)));
      p.setPen(Qt::black);
      p.drawRect(box);
    } else if (row.Kind == 4 || row.Kind == 9) {
      // For kind 9 the value is the width of a solid sample line; for kind 4 it selects the pen
      // style and the width stays 1.
      const int pen_width = row.Kind == 9 ? static_cast<int>(std::lrint(row.Value)) : 1;
      QPen pen(Qt::black, pen_width);
      pen.setStyle(row.Kind == 4 ? DesignPenStyle(static_cast<int>(std::lrint(row.Value))) : Qt::SolidLine);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      if (pen.style() != Qt::NoPen) p.drawLine(x0 + sp, y + h / 2, w - sp, y + h / 2);
    } else {
      p.setPen(Qt::black);
      p.drawText(QRect(x0, y, w - x0, h), Qt::AlignVCenter | Qt::AlignLeft,
                 " " + QString::fromStdString(WheelPropertyValueText(row)));
    }
    p.setPen(QColor(192, 192, 192));
    p.drawLine(0, y + h, w, y + h);
    p.drawLine(x0, y, x0, y + h);
    if (r == 1) p.drawLine(0, 0, w, 0);
  }
}

void WheelPropertyGrid::mousePressEvent(QMouseEvent* event) {
  // Rows count from 1: with rows 20 pixels high, y = 45 gives 45 / 20 + 1 = 3. A click below the
  // last row is ignored.
  const int row = static_cast<int>(event->position().y()) / RowHeight() + 1;
  if (row > table_.Count() || !OnRowClicked) return;
  OnRowClicked(row);
}

}  // namespace hy
