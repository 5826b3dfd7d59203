#pragma once
// Keeping a window on a small screen (a laptop's 1280 x 800, or 800 x 600).
class QWidget;

namespace hy {

// The window no larger than the screen's free area less the window manager's frame, and placed
// inside it; its minimum size is lowered as far as that needs.
void FitWindowToScreen(QWidget* window);

}  // namespace hy
