#pragma once
// A window as the owner of message boxes, for the work done on its behalf.
#include <memory>

class QWidget;

namespace hy {

struct MessageOwner;

// `window` as the owner of boxes: they stand over it, and it is in front once they are answered
// (the window a request was made in, for one that several windows answer; the window a long work
// shows its results in).
std::shared_ptr<MessageOwner> MessageOwnerOf(QWidget* window);

}  // namespace hy
