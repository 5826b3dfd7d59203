#pragma once
// The whole start of the main program after the second-instance check: the start-up steps, the
// main window, the previous run's charts and the command line's chart commands.
#include <memory>
#include <string>

namespace hy {

class InstanceHandover;
class MainWindow;

// Nullptr on an orderly stop, whose text goes to `stop_message` (the caller shows it). The window
// is shown unless `show` is false (tests).
std::unique_ptr<MainWindow> StartMainProgram(const std::string& command_line, InstanceHandover* handover,
                                             std::string* stop_message, bool show = true);

// Everything a run of the program keeps in memory, back to a fresh start, so that one process
// (a test) can start the program again.
void ResetProgramRun();

}  // namespace hy
