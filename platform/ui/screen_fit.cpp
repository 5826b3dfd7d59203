#include "platform/ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace hy {

namespace {

// Room the window manager takes round a window: the side borders and the title bar (of the
// height, all but the lower border's share is above the window).
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
constexpr int kFrameBorder = kFrameWidth / 2;

// The windows a user moves and sizes: the framed ones, unless maximised, full screen or minimised.
bool IsFittedWindow(const QWidget* w) {
  return IsFramedWindow(w) &&
         !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The top-level widget shown on `window`, or null for a window of no widget of ours.
QWidget* WidgetOfWindow(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

// Where a window with no place of its own is centred: a message box over the window it belongs
// to (when that is shown), every other window on the screen's free area.
QRect CentringArea(const QWidget* window) {
  if (qobject_cast<const QMessageBox*>(window) && window->parentWidget()) {
    const QWidget* owner = window->parentWidget()->window();
    if (owner->isVisible() && !owner->isMinimized()) return owner->frameGeometry();
  }
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Centres the window, with the frame the window manager will add round it, on its area.
void CentreWindow(QWidget* window) {
  const QRect area = CentringArea(window);
  if (area.isEmpty()) return;
  const QRect frame = FrameAllowedRound(QRect(QPoint(0, 0), window->size()));
  const QPoint frame_at(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
  window->setGeometry(QRect(frame_at - frame.topLeft(), window->size()));
}

class WindowFitFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a show the program asks for: a window given back by the window manager (restored from
    // the task bar) keeps the place the user left it at.
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWindowType()) return false;
    // The native window is about to be mapped: the widget's own show handling has run and given it
    // its size (a message box measures its text there, a dialog centres itself on its parent and
    // keeps that as no place of its own).
    QWidget* window = WidgetOfWindow(static_cast<QWindow*>(watched));
    if (!window || !IsFittedWindow(window)) return false;
    const bool placed = window->testAttribute(Qt::WA_Moved);
    FitWindowToScreen(window);
    // A window with no place of its own (never moved by the program or the user) is centred at the
    // size it has on the screen.
    if (!placed) {
      CentreWindow(window);
      FitWindowToScreen(window);
    }
    // A window that sizes itself later (after its first paint) is fitted again.
    QPointer<QWidget> later(window);
    QTimer::singleShot(0, window, [later] {
      if (later && later->isVisible() && IsFittedWindow(later)) FitWindowToScreen(later);
    });
    return false;
  }
};

// Hands the open windows that belong to `closing` to the window it belongs to.
void HandOverOpenWindows(QWidget* closing) {
  if (!closing->parentWidget()) return;
  QWidget* heir = closing->parentWidget()->window();
  while (!heir->isVisible() && heir->parentWidget()) heir = heir->parentWidget()->window();
  std::vector<QPointer<QWidget>> kept;
  for (QObject* child : closing->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && w->isWindow() && w->isVisible() && IsFittedWindow(w) && !w->isModal()) kept.emplace_back(w);
  }
  for (const QPointer<QWidget>& w : kept) {
    if (!w) continue;
    const QRect placed = w->geometry();
    w->setParent(heir, w->windowFlags());
    w->setGeometry(placed);
    w->show();
  }
  // They come up in front of the window they now belong to, the last opened on top.
  for (const QPointer<QWidget>& w : kept) {
    if (w) w->raise();
  }
  if (!kept.empty() && kept.back()) kept.back()->activateWindow();
}

class WindowHandOverFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
    auto* closing = static_cast<QWidget*>(watched);
    if (!closing->isWindow() || !closing->parentWidget()) return false;
    // Decided once the hide is over: a window whose flags change is hidden and shown again at once,
    // and one that closes for good is deleted only after this runs.
    QPointer<QWidget> later(closing);
    QMetaObject::invokeMethod(
        this,
        [later] {
          if (later && !later->isVisible()) HandOverOpenWindows(later);
        },
        Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

QSize WindowFrameAllowance() { return QSize(kFrameWidth, kFrameHeight); }

void FitWindowToScreen(QWidget* window) {
  if (!window) return;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // Once the window manager has framed the window its own frame counts, not the room allowed for
  // one: a window as wide as the screen stays as wide as the screen.
  const bool framed = window->frameGeometry() != window->geometry();
  const QSize frame = framed ? window->frameGeometry().size() - window->size() : QSize(kFrameWidth, kFrameHeight);
  const QSize room(std::max(200, free.width() - frame.width()), std::max(150, free.height() - frame.height()));
  if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
    window->setMinimumSize(window->minimumSize().boundedTo(room));
  const QSize size = window->size().boundedTo(room);
  if (size != window->size()) window->resize(size);
  if (!framed) {
    // The window manager has not framed the window yet: a move would place the window itself where
    // its frame belongs, and the title bar would end above the screen. The window goes where its
    // frame, once added round it, stays inside the free area.
    const QRect inner = window->geometry();
    const QRect frame = FrameAllowedRound(QRect(inner.topLeft(), size));
    const int x = std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height()));
    const QPoint at = QPoint(x, y) - frame.topLeft() + inner.topLeft();
    if (at != inner.topLeft()) window->setGeometry(QRect(at, size));
    return;
  }
  // The frame's top left corner inside the free area, so that the whole window is on the screen.
  const int x = std::clamp(window->x(), free.left(), std::max(free.left(), free.right() + 1 - size.width() - frame.width()));
  const int y = std::clamp(window->y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height() - frame.height()));
  if (x != window->x() || y != window->y()) window->move(x, y);
}

QRect FrameAllowedRound(const QRect& window) {
  return window.adjusted(-kFrameBorder, -(kFrameHeight - kFrameBorder), kFrameWidth - kFrameBorder, kFrameBorder);
}

bool IsFramedWindow(const QWidget* w) {
  if (!w->isWindow() || qobject_cast<const QMenu*>(w) || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

void InstallWindowHandOver() { InstallApplicationFilter<WindowHandOverFilter>(); }

void InstallWindowFit() { InstallApplicationFilter<WindowFitFilter>(); }

}  // namespace hy
