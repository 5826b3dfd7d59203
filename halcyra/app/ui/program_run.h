#pragma once
// What follows the program's start: its run until the main window closes.
class QWidget;

namespace hy {

class MainWindow;

// True once the main window's shut-down has run in this run (it was closed: the program's end is
// under way). A new run (ResetProgramRun) starts with it false.
bool& MainWindowShutDown();
// True while the main window's close runs (it may still be cancelled, by the unsaved charts).
bool& MainWindowClosing();

// What follows the start in main(): the first-run questions and the daily oracle are set going,
// then the window system's loop runs until the program ends; its return is the program's exit
// code. A main window closed while the program was still starting (its close box pressed before
// the loop ran) has ended the run already: the loop is not entered, or nothing would end it.
int RunProgram(MainWindow& window);

}  // namespace hy
