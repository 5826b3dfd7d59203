#pragma once
// Hands a file or a message to the desktop's opener (xdg-open, xdg-email). A detached opener always
// seems to succeed, so this one is waited for on a thread of its own and its result comes back to
// the window thread, where the caller can tell the user what became of the file.
#include <functional>
#include <string>
#include <vector>

namespace hy {

struct DesktopOpenerResult {
  bool Ok = false;
  int ExitCode = -1;   // -1: the program could not be started
  std::string Error;   // a sentence for the user when not Ok
};
using DesktopOpenerDone = std::function<void(const DesktopOpenerResult& result)>;

// Starts `program` with `arguments` as a list (no shell sees them) and returns at once; `done` runs
// later on the application's main thread. Without a running application it runs before returning.
void RunDesktopOpener(const std::string& program, const std::vector<std::string>& arguments, DesktopOpenerDone done);

// The user's sentence for an opener's exit status.
std::string DesktopOpenerError(const std::string& program, int exit_code);

// Tests replace the running of the program: the runner returns the exit status (-1: not started).
using DesktopOpenerRunner = std::function<int(const std::string& program, const std::vector<std::string>& arguments)>;
void SetDesktopOpenerRunner(DesktopOpenerRunner runner);
// Answers still to come are dropped (a test's end: they belong to windows that are gone).
void ForgetPendingDesktopOpeners();

}  // namespace hy
