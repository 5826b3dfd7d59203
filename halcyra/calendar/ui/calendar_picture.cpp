/*
 * Paints a ready-made image and raises a balloon for the hot spot under the pointer. Each mouse
 * move is hit-tested against the shared calendar state, and TipAt turns the spot found into a
 * title and text. The number of the last spot handled is kept, so the balloon is rebuilt only when
 * that number changes.
 */
#include "halcyra/calendar/ui/calendar_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_text.h"

namespace hy {

namespace {
// The text broken into lines of at most 60 characters at blanks.
QString Wrapped(const QString& text) {
  QString out, line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    // The 1 counts the joining blank. A word longer than 60 characters is not split but gets a
    // line of its own.
    if (!line.isEmpty() && line.size() + 1 + word.size() > 60) {
      out += line + "\n";
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  return out + line;
}
}  // namespace

CalendarPicture::CalendarPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("Picture1");
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CalendarPicture::TipAt(const QPoint& at, QString& title, QString& text) const {
  const int spot = HitTestCalendarHotSpot(at.x(), at.y());
  if (spot == 0) return false;
  // Spot numbers start at 1, with 0 meaning none. A negative value picks an advice text, -1 being
  // index 0 and -3 index 2; other values go to CalendarEventText.
  const long value = CalendarState().HotSpots[static_cast<std::size_t>(spot - 1)].second;
  if (value < 0) {
    title = "Gardening Tip";
    text = QString::fromStdString(CalendarState().HotSpotTexts[static_cast<std::size_t>(-value - 1)]);
  } else {
    std::string t, body;
    bool failed = false;
    CalendarEventText(static_cast<int>(value), t, body, failed);
    title = QString::fromStdString(t);
    text = QString::fromStdString(body);
  }
  return true;
}

void CalendarPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void CalendarPicture::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int spot = HitTestCalendarHotSpot(at.x(), at.y());
  if (spot == shown_) return;
  shown_ = spot;
  QString title, text;
  tip_.Destroy();
  if (!TipAt(at, title, text)) return;
  // A balloon with the day's title beside an information icon, made for this spot, in the
  // system's text colour on the calendar's pale green.
  tip_.SetStyle(BalloonTip::kBalloon);
  tip_.SetIcon(BalloonTip::kInformation);
  tip_.SetTitle(title);
  tip_.SetTipText(Wrapped(text));
  tip_.SetForeColor(QColor());
  tip_.SetBackColor(QColor(247, 252, 203));
  tip_.SetDelayTime(100);
  tip_.SetVisibleTime(30000);
  tip_.SetCentered(false);
  tip_.Create(this);
  tip_.ShowAt(event->globalPosition().toPoint() + QPoint(0, 12));
}

void CalendarPicture::mousePressEvent(QMouseEvent*) {
  tip_.Destroy();
  // Forgetting the spot lets the next move over it raise the balloon again.
  shown_ = 0;
}

void CalendarPicture::leaveEvent(QEvent*) {
  tip_.Destroy();
  shown_ = 0;
}

}  // namespace hy
