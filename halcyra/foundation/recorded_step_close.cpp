/*
 * Holds one shared callback, empty until assigned; calling it while empty throws
 * std::bad_function_call.
 */
#include "halcyra/foundation/recorded_step_close.h"

namespace hy {

std::function<void(const std::vector<int>& kinds)>& RecordedStepWindowCloser() {
  static std::function<void(const std::vector<int>&)> closer;
  return closer;
}

}  // namespace hy
