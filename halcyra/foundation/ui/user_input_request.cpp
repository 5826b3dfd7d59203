/*
 * Keeps the one installed input dialog and passes requests to it; the runner and the base
 * longitude are program-wide statics, empty and 0.0 until set.
 */
#include "halcyra/foundation/ui/user_input_request.h"

namespace hy {
namespace {
UserInputRunner& Runner() {
  static UserInputRunner runner;
  return runner;
}
}  // namespace

void SetUserInputRunner(UserInputRunner runner) { Runner() = std::move(runner); }
bool HasUserInputRunner() { return static_cast<bool>(Runner()); }

std::string RunUserInput(QWidget* parent, const UserInputRequest& request) {
  return Runner() ? Runner()(parent, request) : std::string();
}

double& UserLongBase() {
  static double base = 0.0;
  return base;
}

}  // namespace hy
