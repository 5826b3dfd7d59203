#pragma once
#include "platform/message_backend.h"

namespace hy {

// Shows boxes with QMessageBox: custom captions replace the standard ones, and an optional
// check box sits under the prompt.
class QtMessageBackend : public MessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override;
  void Beep() override;
  void RestoreArrowCursor() override;
  void ShowAfterWork(std::function<void()> show) override;
};

}  // namespace hy
