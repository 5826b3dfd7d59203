#include "halcyra/foundation/ui/form_frames.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace hy {
namespace {

void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
  QPen pen(colour);
  pen.setCosmetic(true);  // one screen pixel wide whatever the units
  pen.setWidth(1);
  p.setPen(pen);
  p.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

// Draws in twips on a painter over pixels.
class TwipsScope {
 public:
  explicit TwipsScope(QPainter& p) : p_(p) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
  }
  ~TwipsScope() { p_.restore(); }

 private:
  QPainter& p_;
};

// Paints the bevels after the window has painted its background.
class BevelPainter : public QObject {
 public:
  BevelPainter(QWidget* window, std::vector<QPointer<QWidget>> controls, bool border)
      : QObject(window), window_(window), controls_(std::move(controls)), border_(border) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint) {
      QPainter painter(window_);
      for (const QPointer<QWidget>& c : controls_)
        if (c && c->isVisible()) DrawControlBevel(painter, *c);
      if (border_) PaintFormBorder(painter, *window_);
    }
    return false;
  }

 private:
  QWidget* window_;
  std::vector<QPointer<QWidget>> controls_;
  bool border_;
};

// Paints a group box's frame and title as an edit form's caption frame; its children paint as ever.
class EditFormFramePainter : public QObject {
 public:
  EditFormFramePainter(QGroupBox* box, int alignment) : QObject(box), box_(box), alignment_(alignment) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::Paint) return false;
    QPainter painter(box_);
    painter.setFont(box_->font());
    // A mnemonic marker is no part of the printed caption; the routine adds its own blanks.
    QString caption = box_->title();
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    PaintEditFormFrames(painter, box_->rect(), caption.trimmed(), alignment_);
    return true;
  }

 private:
  QGroupBox* box_;
  int alignment_;
};

}  // namespace

QColor ButtonShadowColour() { return QPalette().color(QPalette::Active, QPalette::Dark); }
QColor ButtonHighlightColour() { return QPalette().color(QPalette::Active, QPalette::Light); }

void Draw3DRect(QPainter& painter, const FrameBox& box) {
  const int th = std::max(20, box.ThicknessH), tv = std::max(20, box.ThicknessV);
  const int l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
  for (int i = 20; i <= th; i += 20) {
    Line(painter, l - i, t - i, l - i, b + i, box.Shadow);
    Line(painter, r + i, t - i, r + i, b + i, box.Highlight);
  }
  for (int j = 20; j <= tv; j += 20) {
    Line(painter, l - j, t - j, r + j, t - j, box.Shadow);
    Line(painter, l - j, b + j, r + j, b + j, box.Highlight);
  }
}

void DrawGroupFrame(QPainter& painter, const FrameBox& box) {
  const int l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
  const QColor& hi = box.Highlight;
  const QColor& sh = box.Shadow;
  Line(painter, l + 15, t + 15, l + 15, b, hi);
  Line(painter, l + 15, b, r, b, hi);
  Line(painter, r, b, r, t + 15, hi);
  Line(painter, r, t + 15, l + 15, t + 15, hi);
  Line(painter, l, t, l, b, sh);
  Line(painter, l, t, r + 15, t, sh);
  Line(painter, r - 15, t + 30, r - 15, b, sh);
  Line(painter, l + 30, b - 15, r - 15, b - 15, sh);
}

void DrawControlBevel(QPainter& painter, const QWidget& control) {
  // The control's place in its parent window, in twips.
  const QRect g = control.geometry();
  FrameBox box;
  box.Left = g.left() * kTwipsPerPixel;
  box.Top = g.top() * kTwipsPerPixel;
  box.Right = (g.left() + g.width()) * kTwipsPerPixel;
  box.Bottom = (g.top() + g.height()) * kTwipsPerPixel;
  box.Shadow = ButtonShadowColour();
  box.Highlight = ButtonHighlightColour();
  TwipsScope twips(painter);
  Draw3DRect(painter, box);
}

void PaintCalcOptionFrames(QPainter& painter, const QRect& pixels) {
  FrameBox box;
  box.Left = pixels.left() * kTwipsPerPixel;
  box.Top = pixels.top() * kTwipsPerPixel;
  box.Right = (pixels.left() + pixels.width()) * kTwipsPerPixel;
  box.Bottom = (pixels.top() + pixels.height()) * kTwipsPerPixel;
  box.Shadow = ButtonShadowColour();
  box.Highlight = ButtonHighlightColour();
  TwipsScope twips(painter);
  Draw3DRect(painter, box);
}

void PaintFormBorder(QPainter& painter, const QWidget& window) {
  const int w = window.width() * kTwipsPerPixel, h = window.height() * kTwipsPerPixel;
  TwipsScope twips(painter);
  const QColor white(0xFF, 0xFF, 0xFF), grey(0x80, 0x80, 0x80);
  Line(painter, 0, 0, w, 0, white);
  Line(painter, 0, 0, 0, h, white);
  Line(painter, 20, h - 20, w, h - 20, grey);
  Line(painter, w - 20, 20, w - 20, h, grey);
}

void PaintEditFormFrames(QPainter& painter, const QRect& pixels, const QString& caption, int alignment) {
  const QString text = " " + caption + " ";
  const QFontMetrics fm(painter.font());
  const int w = fm.horizontalAdvance(text) * kTwipsPerPixel, h = fm.height() * kTwipsPerPixel;
  const int blanks = fm.horizontalAdvance("  ") * kTwipsPerPixel;
  const int l = pixels.left() * kTwipsPerPixel, t = pixels.top() * kTwipsPerPixel;
  const int r = (pixels.left() + pixels.width()) * kTwipsPerPixel;
  const int b = (pixels.top() + pixels.height()) * kTwipsPerPixel;
  FrameBox box;
  box.Left = l;
  box.Top = t + 15 + (h + 2) / 4;
  box.Right = r - 15;
  box.Bottom = b - 15;
  box.Shadow = ButtonShadowColour();
  box.Highlight = ButtonHighlightColour();
  TwipsScope twips(painter);
  DrawGroupFrame(painter, box);
  int x = l;
  if (alignment == 0) x = l + blanks;
  else if (alignment == 1) x = l + (r - l - w) - blanks;
  else if (alignment == 2) x = l + (r - l - w) / 2;
  // An opaque caption hides the frame line under it.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(QPalette().color(QPalette::Window));
  painter.setPen(QPalette().color(QPalette::WindowText));
  painter.scale(kTwipsPerPixel, kTwipsPerPixel);
  painter.drawText(QPoint(x / kTwipsPerPixel, (t + 15) / kTwipsPerPixel + fm.ascent()), text);
}

void KeepEditFormFrame(QGroupBox* box, int alignment) {
  if (box) box->installEventFilter(new EditFormFramePainter(box, alignment));
}

void KeepControlBevels(QWidget* window, std::initializer_list<QWidget*> controls, bool border) {
  if (!window) return;
  // Each bevel is painted by the window the control sits in, around the control's place there.
  for (QWidget* c : controls) {
    if (!c || !c->parentWidget()) continue;
    QWidget* parent = c->parentWidget();
    parent->installEventFilter(new BevelPainter(parent, {QPointer<QWidget>(c)}, false));
  }
  if (border) window->installEventFilter(new BevelPainter(window, {}, true));
}

}  // namespace hy
