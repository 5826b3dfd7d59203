#pragma once
// The drawn calendar of the calendar window: the view drawn into an image the size of the widget,
// and the pointer's tips over events and gardening advice.
#include <QImage>
#include <QWidget>

#include "halcyra/foundation/ui/balloon_tip.h"

namespace hy {

class CalendarPicture : public QWidget {
  Q_OBJECT

 public:
  explicit CalendarPicture(QWidget* parent = nullptr);
  QImage& Image() { return image_; }
  // Title and text of the hot spot at a point of the picture (empty when there is none).
  bool TipAt(const QPoint& at, QString& title, QString& text) const;
  // The balloon of the hot spot the pointer rests on.
  const BalloonTip& Tip() const { return tip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QImage image_;
  int shown_ = 0;
  BalloonTip tip_;
};

}  // namespace hy
