#pragma once
// Windows shown again after they were hidden come up on the screen every time.
namespace hy {

// From now on a window (a dialog, a main or tool window) that the program hides gives up its
// native window under X11, and is shown on a new one when it is shown again. Some window managers
// (openbox among them) miss a window mapped again soon after it was withdrawn: the program then
// holds the window as shown, even runs its modal loop, while it stays unmapped, and every later
// show of it does nothing. A new native window is one the window manager has never seen, and it
// manages it as it comes. Called once, after the application object exists; later calls do nothing.
void InstallWindowRemap();

}  // namespace hy
