#pragma once
// A window that blocks the program stays on the screen.
namespace hy {

// From now on, while a modal window (a message box, a dialog) blocks the program, a window manager
// that minimises it, or a window under it that it belongs to, has it restored and put in front at
// once: minimised, it would keep the program waiting for an answer that no window on the screen
// asks for. Called once, after the application object exists; later calls do nothing.
void InstallModalKeptShown();

}  // namespace hy
