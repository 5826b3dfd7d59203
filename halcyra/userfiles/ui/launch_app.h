#pragma once
// The one way the program opens something outside itself: a web address or a document in the
// desktop's program for it, a program with its arguments as a list (never a command line a shell
// would split). Also the planetarium start on the current chart and the watch over that process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hy {

struct ChartRecord;

// Opens `target`: an address with a scheme ("https://...", "mailto:") or a document through the
// desktop, a program with `arguments`. A failure shows "Unable to launch application." with the
// target and its arguments; false then.
bool LaunchApp(QWidget* owner, const std::string& target, const std::vector<std::string>& arguments = {});

// Starting a watched process: the program, its arguments and working folder; the process id, or 0
// when it could not be started. Tests install their own starter and running check.
struct ProcessWatch {
  std::function<std::int64_t(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder)> start;
  std::function<bool(std::int64_t process)> running;
};
void SetProcessWatch(ProcessWatch watch);

// True while the process runs; an ended process sets `process` to 0. 0 is never running.
bool IsProcessRunning(std::int64_t& process);
// Waits until the process has ended, keeping the program's windows painted meanwhile.
bool WaitForProcess(std::int64_t& process);

// The started planetarium process (0 none) and the start script written for it.
std::int64_t& StartedProcessHandle();
std::string& StellariumScriptPath();

// Finds the planetarium program (the "Stellarium" key of "External Programs", else the search
// path), asks where it is when it cannot be found, writes the start script of `chart` (null: no
// current chart, nothing is started) and starts the program on it.
void LaunchStellarium(QWidget* owner, const ChartRecord* chart);
// Deletes the start script; reports nothing.
void DeleteTempFiles();
// The main timer's check: once the started process has ended, its start script goes.
void CheckStartedProcess();

}  // namespace hy
