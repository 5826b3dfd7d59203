#include "platform/message_backend.h"

#include "platform/message_help.h"

namespace hy {
namespace {

// With no back end installed (a tool or test that never set one) boxes answer their default, so
// nothing blocks a process with no windows.
class SilentBackend : public MessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override { return {DefaultButtonOfStyle(request.style), false}; }
};

std::unique_ptr<MessageBackend>& Slot() {
  static std::unique_ptr<MessageBackend> backend = std::make_unique<SilentBackend>();
  return backend;
}

}  // namespace

std::unique_ptr<MessageBackend> SetMessageBackend(std::unique_ptr<MessageBackend> backend) {
  if (!backend) backend = std::make_unique<SilentBackend>();
  Slot().swap(backend);
  return backend;
}

MessageBackend& CurrentMessageBackend() { return *Slot(); }

MessageHelpOpener& MessageHelpOpenerHook() {
  static MessageHelpOpener opener = nullptr;
  return opener;
}

int DefaultButtonOfStyle(int style) {
  const int group = style & 0x0F;
  const int which = (style & 0x300) >> 8;  // 0 first, 1 second, 2 third
  static const int kButtons[6][3] = {{1, 1, 1}, {1, 2, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7, 7}, {4, 2, 2}};
  if (group < 0 || group > 5) return 1;
  return kButtons[group][which];
}

MessageAnswer RecordingMessageBackend::Show(const MessageRequest& request) {
  shown.push_back(request);
  if (!answers.empty()) {
    MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  return {DefaultButtonOfStyle(request.style), false};
}

}  // namespace hy
