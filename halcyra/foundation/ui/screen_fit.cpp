#include "halcyra/foundation/ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace hy {

namespace {

// Room the window manager takes round a window: the side borders and the title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

}  // namespace

void FitWindowToScreen(QWidget* window) {
  if (!window) return;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  const QSize room(std::max(200, free.width() - kFrameWidth), std::max(150, free.height() - kFrameHeight));
  if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
    window->setMinimumSize(window->minimumSize().boundedTo(room));
  const QSize size = window->size().boundedTo(room);
  if (size != window->size()) window->resize(size);
  // The frame's top left corner inside the free area, so that the whole window is on the screen.
  const int x = std::clamp(window->x(), free.left(), std::max(free.left(), free.right() + 1 - size.width() - kFrameWidth));
  const int y = std::clamp(window->y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height() - kFrameHeight));
  if (x != window->x() || y != window->y()) window->move(x, y);
}

}  // namespace hy
