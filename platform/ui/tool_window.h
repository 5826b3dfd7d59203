#pragma once
// Tool windows: a small window that floats over the program's windows with a title bar and a close
// button only (no minimise, no maximise), as the program's recorder and similar tool bars are.
class QWidget;

namespace hy {

// Makes `window` (a top-level widget) a tool window: Qt::Tool without minimise and maximise
// buttons, keeping its other flags. Under X11 the window is also typed as a floating tool bar
// (_NET_WM_WINDOW_TYPE_TOOLBAR, then _NET_WM_WINDOW_TYPE_UTILITY for window managers that do not
// know the first): window managers such as openbox give a utility window its minimise and maximise
// buttons whatever its Motif hints say, and leave them off a tool bar. The type outlives later
// changes of the window's flags (on top or not).
void MakeToolWindow(QWidget* window);

}  // namespace hy
