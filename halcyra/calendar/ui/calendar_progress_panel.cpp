/*
 * Lays out a fixed-size dialog with a percent bar and a Cancel button, and turns each way of
 * dismissing it into a stop request. The button, Escape and the title bar all set the shared
 * CancelRequested flag; none of them hides the panel.
 */
#include "halcyra/calendar/ui/calendar_progress_panel.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/ui/form_frames.h"

namespace hy {
namespace {
// A design rectangle in twips as pixels.
QRect Design(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}
}  // namespace

CalendarProgressPanel::CalendarProgressPanel(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDynProgress");
  setWindowTitle("Calendar Progress");
  bar_ = new QProgressBar(this);
  bar_->setObjectName("pnlFlood");
  bar_->setRange(0, 100);
  bar_->setGeometry(Design(480, 180, 5565, 345));
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("btnCancel");
  // The button keeps its design place and width; it is never lower than its caption needs.
  QRect button = Design(2790, 720, 1095, 315);
  button.setHeight(std::max(button.height(), cancel_->sizeHint().height()));
  cancel_->setGeometry(button);
  const QRect client = Design(0, 0, 6495, 1200);
  // QRect's bottom() is the last row inside, so 1 is added to reach the edge, then 4 pixels of
  // margin.
  setFixedSize(client.width(), std::max(client.height(), button.bottom() + 1 + 4));
  connect(cancel_, &QPushButton::clicked, this, [] { CancelRequested() = true; });
}

void CalendarProgressPanel::SetFraction(double fraction) {
  // Rounding down keeps 100 for a finished run: 0.999 shows 99, while 1.7 is clamped and shows
  // 100.
  bar_->setValue(static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0)));
}

void CalendarProgressPanel::reject() { CancelRequested() = true; }

void CalendarProgressPanel::closeEvent(QCloseEvent* event) {
  // A panel already hidden closes normally, without asking for a stop.
  if (!isVisible()) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  CancelRequested() = true;
}

}  // namespace hy
