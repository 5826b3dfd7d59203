#pragma once
// The program's end for the windows other than the main one.
class QWidget;

namespace hy {

// True while the program's end unloads its windows: a window's close then unloads it for good (one
// that hides itself in place of closing goes too), and a window that is not on the screen asks the
// user nothing as it goes.
bool RunEnding();

// The program's end for every window but `main`: those on the screen close as their own close has
// them (a question may come up over one of them), then the hidden ones (a dialog put away by its
// Quit, kept for its next opening) are unloaded too, so that each writes what it keeps (its
// settings, its period, its files). One pass: a window that refuses to go is hidden and left.
void UnloadOtherWindows(QWidget* main);

}  // namespace hy
