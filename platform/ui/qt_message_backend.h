#pragma once
#include "platform/message_backend.h"

class QWidget;

namespace hy {

// Shows boxes with QMessageBox: custom captions replace the standard ones, and an optional
// check box sits under the prompt.
class QtMessageBackend : public MessageBackend {
 public:
  QtMessageBackend();
  MessageAnswer Show(const MessageRequest& request) override;
  void Beep() override;
  void RestoreArrowCursor() override;
  void ShowAfterWork(std::function<void()> show) override;
};

// Marks the work a window does for itself (its page drawn, its report written) for as long as it
// lives: a box met meanwhile belongs to that window, even while the window manager has yet to make
// it the active one, and once the box is answered that window is in front and active again.
class MessageOwnerScope {
 public:
  explicit MessageOwnerScope(QWidget* window);
  ~MessageOwnerScope();
  MessageOwnerScope(const MessageOwnerScope&) = delete;
  MessageOwnerScope& operator=(const MessageOwnerScope&) = delete;
};

}  // namespace hy
