#pragma once
// One request of the user (a choice after which several windows draw the chart again: the chart
// view, the main window's preview) is answered by several drawings. Their messages are told as if
// they were one drawing's: a message each of them meets (the chart's empty point file) is told
// once, when the last has ended, over the window that met it first; once it is answered the window
// the request was made in is in front again. The windows the request showed, sized or brought
// forward draw again when the window system tells them so, often after the box has been answered:
// those drawings are the request's too, and what it told is not told again.
#include <memory>

#include "platform/message_owner.h"

namespace hy {

// Marks the work of one request for as long as it lives. A request inside a request is part of it.
class RequestScope {
 public:
  // `asked`: the window the request was made in; by default the one working or active now.
  explicit RequestScope(std::shared_ptr<MessageOwner> asked = MessageOwnerNow());
  ~RequestScope();
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  ForOneRequest owner_;
};

// Marks, for as long as it lives, a drawing a window makes because the window system resized or
// activated it (the chart view sized by the window manager once it is shown, the report window
// handed the keyboard on the way back from a box). It is part of the drawing before it, whose
// request brought it about: a message that drawing met is not told again. A drawing the user asks
// for afterwards is a new one and tells it again.
class WindowSystemRedraw {
 public:
  WindowSystemRedraw();
  ~WindowSystemRedraw();
  WindowSystemRedraw(const WindowSystemRedraw&) = delete;
  WindowSystemRedraw& operator=(const WindowSystemRedraw&) = delete;
};

}  // namespace hy
