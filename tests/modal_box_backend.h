#pragma once
// Records each message box and shows it as a real modal box over the active window, closed with
// its default button a moment after it comes up: the focus moves away to the box and back, as
// when a user answers it, so that a window reacting to those moves is seen doing so.
#include "platform/message_backend.h"

namespace hy::test {

class ModalBoxBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override;
};

}  // namespace hy::test
