#pragma once
// Keeping windows on the screen, small ones included (a laptop's 1280 x 800, or 800 x 600).
#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace hy {

// The windows a window manager frames: main windows, dialogs and tool windows; not menus, tips,
// pop-ups, the splash or a window drawn off screen.
bool IsFramedWindow(const QWidget* w);

// Watches every object of the program through one `Filter` (an event filter made with the
// application as its parent). Once the application object exists; later calls do nothing.
template <typename Filter>
void InstallApplicationFilter() {
  static QPointer<Filter> filter;
  if (filter || !qApp) return;
  filter = new Filter(qApp);
  qApp->installEventFilter(filter);
}

// The room the window manager's frame takes round a window (borders and title bar), which a
// fitted window leaves free within the screen's free area.
QSize WindowFrameAllowance();

// Where that frame would be round a window at `window` (its own geometry) that the window manager
// has not framed yet: the title bar and upper border above it, the other borders round it.
QRect FrameAllowedRound(const QRect& window);

// The window no larger than the screen's free area less the window manager's frame, and placed
// inside it; its minimum size is lowered as far as that needs.
void FitWindowToScreen(QWidget* window);

// From now on every window the program shows (the framed ones) is fitted as it comes up, once its
// own show handling has run, and again after its first paint, so that no window opens larger than
// the screen or with its title bar or buttons beyond an edge. A window with no place of its own
// (never placed by the program or moved by the user) is first centred: a message box on the
// window it belongs to, every other window on the screen. Called once, after the application
// object exists; later calls do nothing.
void InstallWindowFit();

// From now on a window that closes or hides hands the windows that belong to it (still open) to
// the window it belongs to in turn: they stay open, above that window, instead of going with it
// or dropping behind every other window. A window that belongs to none keeps its own.
void InstallWindowHandOver();

}  // namespace hy
