#pragma once
// A window that a modal dialog blocks hears no close request from the window system (its close
// box, the window manager's Close): the toolkit drops the request. While a BlockedCloseWatch lives,
// such a request for its window is handed to `heard` (after the event that brought it), which may
// put the dialog away and close the window itself. Where the window system gives the program no
// such request to see (not X11), nothing is heard.
#include <functional>
#include <memory>

class QWidget;

namespace hy {

class BlockedCloseWatch {
 public:
  BlockedCloseWatch(QWidget* window, std::function<void()> heard);
  ~BlockedCloseWatch();
  BlockedCloseWatch(const BlockedCloseWatch&) = delete;
  BlockedCloseWatch& operator=(const BlockedCloseWatch&) = delete;

  struct Watch;

 private:
  std::shared_ptr<Watch> watch_;
};

}  // namespace hy
