#pragma once
// The back end that shows message boxes. Windows install the Qt one at start-up; tests install a
// RecordingMessageBackend that records every box and answers from a script, so no box blocks.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hy {

struct MessageRequest {
  std::string prompt;
  int style = 0;        // system message-box style: buttons | icon | default button
  std::string title;
  std::string captions[3];  // custom button captions, empty = system caption
  std::string check_text;   // empty = no check box
  std::string help_page;    // the guide page a Help button opens ("page.html#item")
};

struct MessageAnswer {
  int button = 1;  // 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
  bool ticked = false;
};

class MessageBackend {
 public:
  virtual ~MessageBackend() = default;
  virtual MessageAnswer Show(const MessageRequest& request) = 0;
  virtual void Beep() {}
  virtual void RestoreArrowCursor() {}
  // Runs `show` once the work under way has handed control back to the event loop, so that the
  // window that asked for the work has finished with it before any box opens. A back end that
  // opens no box of its own runs it at once.
  virtual void ShowAfterWork(std::function<void()> show) { show(); }
};

// Installs a back end (takes ownership) and returns the one it replaced.
std::unique_ptr<MessageBackend> SetMessageBackend(std::unique_ptr<MessageBackend> backend);
MessageBackend& CurrentMessageBackend();

// Records requests; answers with the queued answers in order, then with the default button of the
// style (the first button unless 256/512 choose the second/third).
class RecordingMessageBackend : public MessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override;
  void Beep() override { ++beeps; }

  void QueueAnswer(int button, bool ticked = false) { answers.push_back({button, ticked}); }
  std::vector<MessageRequest> shown;
  std::deque<MessageAnswer> answers;
  int beeps = 0;
};

// The first button code of a style's button group (1 OK, 3 Abort, 6 Yes, 4 Retry).
int DefaultButtonOfStyle(int style);

}  // namespace hy
