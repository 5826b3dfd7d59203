#pragma once
// The window a message box belongs to. A message kept until a drawing has ended is shown later,
// when another window may be active: it keeps the window it belonged to when it was met, and is
// shown over that window. The back end that shows boxes knows what a window is; here it is opaque.
#include <functional>
#include <memory>

namespace hy {

struct MessageOwner;

// Installed by the back end that shows boxes: the owner of a message met now. Without one, none.
void SetMessageOwnerSource(std::function<std::shared_ptr<MessageOwner>()> source);
std::shared_ptr<MessageOwner> MessageOwnerNow();

// While it lives, the boxes shown belong to `owner` (null: the back end's choice).
class ShownOverOwner {
 public:
  explicit ShownOverOwner(std::shared_ptr<MessageOwner> owner);
  ~ShownOverOwner();
  ShownOverOwner(const ShownOverOwner&) = delete;
  ShownOverOwner& operator=(const ShownOverOwner&) = delete;

 private:
  std::shared_ptr<MessageOwner> previous_;
};
// The owner the box shown now was given; null when none was.
std::shared_ptr<MessageOwner> OwnerOfBoxShownNow();

// While it lives, the work under way answers one request the user made in the window of `asked`
// (one choice that several windows redraw for). A box met meanwhile still stands over the window
// that met it, but once it is answered the window the user asked in is in front again. A request
// made inside another is part of it: the outer one's window stays.
class ForOneRequest {
 public:
  explicit ForOneRequest(std::shared_ptr<MessageOwner> asked);
  ~ForOneRequest();
  ForOneRequest(const ForOneRequest&) = delete;
  ForOneRequest& operator=(const ForOneRequest&) = delete;

 private:
  bool outermost_ = false;
};
// The owner the request under way was made in; null when none is under way.
std::shared_ptr<MessageOwner> RequestOwnerNow();

}  // namespace hy
