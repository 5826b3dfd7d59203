#include "halcyra/foundation/ui/balloon_tip.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace hy {

class BalloonTipWindow : public QWidget {
 public:
  BalloonTipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("BalloonTip");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void Set(int style, int icon, const QString& title, const QString& text, const QColor& fore, const QColor& back) {
    style_ = style;
    icon_ = icon;
    title_ = title;
    text_ = text;
    fore_ = fore.isValid() ? fore : palette().color(QPalette::ToolTipText);
    back_ = back.isValid() ? back : palette().color(QPalette::ToolTipBase);
    Layout();
    update();
  }
  // The tip's point of the pointer (balloon) or top-left corner (box) goes to `at`. Where the tip would
  // run past the screen's bottom it stands above `above_y` instead, its tail pointing down: clamped onto
  // the screen it would cover the pointer, whose leaving the control would hide it at once.
  void PlaceAt(const QPoint& at, bool centred, int above_y) {
    QPoint top_left = style_ == BalloonTip::kBalloon ? at - QPoint(kTail * 2, 0) : at + QPoint(0, 4);
    if (centred) top_left.setX(at.x() - width() / 2);
    flipped_ = false;
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
      const QRect area = screen->availableGeometry();
      top_left.setX(std::clamp(top_left.x(), area.left(), std::max(area.left(), area.right() - width())));
      if (top_left.y() + height() > area.bottom() + 1 && above_y - height() >= area.top()) {
        top_left.setY(above_y - height());
        flipped_ = true;
      }
      top_left.setY(std::clamp(top_left.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(top_left);
    CutToShape();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int top = flipped_ || style_ != BalloonTip::kBalloon ? 0 : kTail;
    const QPainterPath path = Shape();
    p.setPen(QPen(fore_, 1));
    p.setBrush(back_);
    p.drawPath(path);
    int x = kMargin, y = top + kMargin;
    if (!icon_pixmap_.isNull()) {
      p.drawPixmap(x, y, icon_pixmap_);
      x += icon_pixmap_.width() + 4;
    }
    if (!title_.isEmpty()) {
      QFont bold = font();
      bold.setBold(true);
      p.setFont(bold);
      p.setPen(fore_);
      p.drawText(QRect(x, y, width(), title_height_), Qt::AlignLeft | Qt::AlignVCenter, title_);
      y += title_height_ + 4;
    } else if (!icon_pixmap_.isNull()) {
      y += icon_pixmap_.height() + 4;
    }
    p.setFont(font());
    p.setPen(fore_);
    p.drawText(QRect(kMargin, y, width() - 2 * kMargin, height() - y - kMargin), Qt::TextWordWrap, text_);
  }

 private:
  static constexpr int kTail = 10;
  static constexpr int kMargin = 8;
  // The body with its tail at the top, or at the bottom when the tip stands above the pointer.
  QPainterPath Shape() const {
    const int tail_room = style_ == BalloonTip::kBalloon ? kTail : 0;
    const int top = flipped_ ? 0 : tail_room;
    const QRectF body(0.5, top + 0.5, width() - 1.0, height() - tail_room - 1.0);
    QPainterPath path;
    if (style_ != BalloonTip::kBalloon) {
      path.addRect(body);
      return path;
    }
    path.addRoundedRect(body, 8, 8);
    QPainterPath tail;
    const double base = flipped_ ? body.bottom() - 1 : top + 1;
    const double point = flipped_ ? height() - 0.5 : 0.5;
    tail.moveTo(kTail * 2 - kTail / 2.0, base);
    tail.lineTo(kTail * 2, point);
    tail.lineTo(kTail * 2 + kTail, base);
    tail.closeSubpath();
    return path.united(tail);
  }
  // Without a compositing window manager the translucent corners would show black: the window is
  // cut to its shape as well.
  void CutToShape() {
    QPainterPath outline = Shape();
    outline.translate(-0.5, -0.5);
    QPainterPathStroker pen;
    pen.setWidth(2);
    setMask(QRegion((outline + pen.createStroke(outline)).toFillPolygon().toPolygon()));
  }
  void Layout() {
    icon_pixmap_ = QPixmap();
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical};
    if (icon_ >= 1 && icon_ <= 3) icon_pixmap_ = style()->standardIcon(icons[icon_ - 1]).pixmap(16, 16);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font()), bm(bold);
    title_height_ = std::max(bm.height(), icon_pixmap_.isNull() ? 0 : 16);
    const QRect text_box = fm.boundingRect(QRect(0, 0, 360, 2000), Qt::TextWordWrap, text_);
    int w = text_box.width();
    if (!title_.isEmpty()) w = std::max(w, bm.horizontalAdvance(title_) + (icon_pixmap_.isNull() ? 0 : 20));
    int h = text_box.height();
    if (!title_.isEmpty() || !icon_pixmap_.isNull()) h += title_height_ + 4;
    const int top = style_ == BalloonTip::kBalloon ? kTail : 0;
    resize(w + 2 * kMargin + 1, h + 2 * kMargin + top + 1);
    CutToShape();
  }
  int style_ = 0, icon_ = 0, title_height_ = 0;
  bool flipped_ = false;
  QString title_, text_;
  QColor fore_, back_;
  QPixmap icon_pixmap_;
};

BalloonTip::BalloonTip() {
  delay_ = new QTimer(this);
  delay_->setSingleShot(true);
  connect(delay_, &QTimer::timeout, this, [this] { ShowAt(pending_); });
  visible_ = new QTimer(this);
  visible_->setSingleShot(true);
  connect(visible_, &QTimer::timeout, this, &BalloonTip::Hide);
}

BalloonTip::~BalloonTip() { Destroy(); }

void BalloonTip::Create(QWidget* tool) {
  Destroy();
  tool_ = tool;
  window_ = new BalloonTipWindow();
  ApplyLook();
  if (tool_) tool_->installEventFilter(this);
}

void BalloonTip::Destroy() {
  delay_->stop();
  visible_->stop();
  if (tool_) tool_->removeEventFilter(this);
  tool_ = nullptr;
  delete window_.data();
  window_ = nullptr;
}

bool BalloonTip::Exists() const { return !window_.isNull(); }
QWidget* BalloonTip::Window() const { return window_.data(); }

void BalloonTip::ApplyLook() {
  if (window_) window_->Set(style_, icon_, title_, text_, fore_, back_);
}

void BalloonTip::SetIcon(int icon) {
  icon_ = icon;
  if (window_ && !title_.isEmpty() && icon != kNoIcon) ApplyLook();
}

void BalloonTip::SetTitle(const QString& title) {
  title_ = title;
  if (window_ && !title.isEmpty() && icon_ != kNoIcon) ApplyLook();
}

void BalloonTip::SetForeColor(const QColor& colour) {
  fore_ = colour;
  ApplyLook();
}

void BalloonTip::SetBackColor(const QColor& colour) {
  back_ = colour;
  ApplyLook();
}

void BalloonTip::SetTipText(const QString& text) {
  text_ = text;
  ApplyLook();
}

void BalloonTip::ShowAt(const QPoint& global) {
  if (!window_) return;
  QPoint at = global;
  // Above the control when centred on it, else above the pointer.
  int above_y = QCursor::pos().y() - 4;
  if (centred_ && tool_) {
    at = tool_->mapToGlobal(QPoint(tool_->width() / 2, tool_->height()));
    above_y = tool_->mapToGlobal(QPoint(0, 0)).y();
  }
  window_->PlaceAt(at, centred_, above_y);
  window_->show();
  window_->raise();
  visible_->start(std::max(0, visible_ms_));
}

void BalloonTip::Hide() {
  delay_->stop();
  visible_->stop();
  if (window_) window_->hide();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tool_) {
    switch (event->type()) {
      case QEvent::Enter:
        pending_ = QCursor::pos() + QPoint(0, 16);
        delay_->start(std::max(0, delay_ms_));
        break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::Hide:
        Hide();
        break;
      case QEvent::ToolTip:
        return true;  // this tip stands in for the window's plain one
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hy
