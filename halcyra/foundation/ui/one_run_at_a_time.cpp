#include "halcyra/foundation/ui/one_run_at_a_time.h"

#include <algorithm>

namespace hy {

bool OneRunAtATime::Run(std::function<void()> work, int kind) {
  if (running_) {
    const auto same = std::find_if(waiting_.begin(), waiting_.end(), [kind](const auto& w) { return w.first == kind; });
    if (same != waiting_.end()) same->second = std::move(work);
    else waiting_.emplace_back(kind, std::move(work));
    return false;
  }
  // Cleared however the work ends, so that an error leaves the window able to work again.
  struct Ending {
    bool& running;
    ~Ending() { running = false; }
  } ending{running_};
  running_ = true;
  work();
  while (!waiting_.empty()) {
    const std::function<void()> next = std::move(waiting_.front().second);
    waiting_.erase(waiting_.begin());
    next();
  }
  return true;
}

bool OneRunAtATime::Wanted(int kind) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [kind](const auto& w) { return w.first == kind; });
}

}  // namespace hy
