#pragma once
// A window's work that lets events pass while it runs (a search's yield, a progress window's
// Cancel) can be asked for again meanwhile: a click, a key, a resize or a command lands in the
// middle of it. Run inside itself, the work would replace what the running one still uses (the
// picture under its painter, the request it reads). Here a request made meanwhile is remembered
// instead and served after the running work ends, reading the window's state as it is then: many
// requests of one kind meanwhile make one more run, with their latest values.
#include <functional>
#include <utility>
#include <vector>

namespace hy {

class OneRunAtATime {
 public:
  OneRunAtATime() = default;
  OneRunAtATime(const OneRunAtATime&) = delete;
  OneRunAtATime& operator=(const OneRunAtATime&) = delete;

  // Runs `work` now; or, called while work of this guard runs, remembers it in place of a request
  // of the same `kind` remembered earlier and returns at once. The remembered requests run in the
  // order first asked, after the running work ends. True when `work` ran now.
  bool Run(std::function<void()> work, int kind = 0);
  bool Running() const { return running_; }
  // True when a request of `kind` made during the running work waits for it to end.
  bool Wanted(int kind = 0) const;
  // Forgets the requests made meanwhile (the window is closing).
  void Forget() { waiting_.clear(); }

 private:
  bool running_ = false;
  std::vector<std::pair<int, std::function<void()>>> waiting_;
};

}  // namespace hy
