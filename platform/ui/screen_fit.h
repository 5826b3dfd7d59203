#pragma once
// Keeping windows on the screen, small ones included (a laptop's 1280 x 800, or 800 x 600).
#include <QRect>
#include <QSize>

class QWidget;

namespace hy {

// The room the window manager's frame takes round a window (borders and title bar), which a
// fitted window leaves free within the screen's free area.
QSize WindowFrameAllowance();

// Where that frame would be round a window at `window` (its own geometry) that the window manager
// has not framed yet: the title bar and upper border above it, the other borders round it.
QRect FrameAllowedRound(const QRect& window);

// The window no larger than the screen's free area less the window manager's frame, and placed
// inside it; its minimum size is lowered as far as that needs.
void FitWindowToScreen(QWidget* window);

// From now on every window the program shows (main windows, dialogs, tool windows; not menus,
// tips or the splash) is fitted as it comes up, and again once its own show handling has run, so
// that no window opens larger than the screen or with its title bar or buttons beyond an edge.
// Called once, after the application object exists; later calls do nothing.
void InstallWindowFit();

// From now on a window that closes or hides hands the windows that belong to it (still open) to
// the window it belongs to in turn: they stay open, above that window, instead of going with it
// or dropping behind every other window. A window that belongs to none keeps its own.
void InstallWindowHandOver();

}  // namespace hy
