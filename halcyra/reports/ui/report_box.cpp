/*
 * Paints either a tabulation picture, if one is set, or the report rows from first_row_ on, and
 * turns mouse input into callbacks. The wheel does not move the rows here: wheelEvent only reports
 * steps, and the first row changes through SetFirstRow. Link rectangles are in widget coordinates
 * and serve both clicks and the cursor shape.
 */
#include "halcyra/reports/ui/report_box.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

ReportBox::ReportBox(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held, and the cursor would not change
  // over links.
  setMouseTracking(true);
  setFocusPolicy(Qt::WheelFocus);
  setMinimumSize(200, 120);
}

void ReportBox::SetFirstRow(int row) {
  first_row_ = std::max(1, row);
  update();
}

double ReportBox::LinePitch() const {
  // The taller of the text and glyph fonts, so that symbols never touch the next line.
  QFont text(WheelTextFamily());
  text.setPointSizeF(point_size_);
  const double t = QFontMetricsF(text, this).height();
  const double g = QFontMetricsF(GlyphFont(point_size_ * kReportGlyphScale), this).height();
  return std::max(t, g) + 1.0;
}

int ReportBox::PageLines() const { return std::max(1, static_cast<int>(height() / LinePitch())); }

void ReportBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
  const std::uint32_t back = CurrentColours().BackColor;
  const QColor background(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  painter.fillRect(rect(), background);
  if (!tabulation_.isNull()) {
    painter.drawImage(QRectF(rect()), tabulation_);
    return;
  }
  PaintReportRows(painter, QRectF(rect()), first_row_, LinePitch(), point_size_, back);
}

void ReportBox::SetTabulation(const QImage& picture) {
  tabulation_ = picture;
  update();
}

void ReportBox::wheelEvent(QWheelEvent* event) {
  // A usual notch is 120, so turning away from the user gives -3; deltas under 40 truncate to 0
  // and are not reported.
  const int steps = -event->angleDelta().y() / 40;  // three lines a notch
  if (steps != 0 && WheelScrolled) WheelScrolled(steps);
  event->accept();
}

void ReportBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (ContextMenuAsked) ContextMenuAsked(event->globalPosition().toPoint());
    return;
  }
  // Where rectangles overlap, the link added first takes the click.
  for (const Link& link : links_)
    if (link.rect.contains(event->position().toPoint())) {
      if (LinkClicked) LinkClicked(link.row, link.column);
      return;
    }
}

void ReportBox::mouseMoveEvent(QMouseEvent* event) {
  bool over = false;
  for (const Link& link : links_) over = over || link.rect.contains(event->position().toPoint());
  setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace hy
