#include "halcyra/foundation/drawing_scope.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/request_scope.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A back end as the windows' one behaves: its boxes run an event loop (`during_box` stands for what
// lands there), and what is to be shown after the work waits for the event loop (`later`).
class EventLoopBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    ++up;
    most_up = std::max(most_up, up);
    if (during_box) {
      const std::function<void()> landed = std::move(during_box);
      during_box = nullptr;
      landed();
    }
    const MessageAnswer answer = RecordingMessageBackend::Show(request);
    --up;
    return answer;
  }
  void ShowAfterWork(std::function<void()> show) override { later.push_back(std::move(show)); }
  // The event loop turns: what waited for it runs.
  void Turn() {
    std::vector<std::function<void()>> due;
    due.swap(later);
    for (const auto& f : due) f();
  }

  std::function<void()> during_box;
  std::vector<std::function<void()>> later;
  int up = 0;
  int most_up = 0;
};

class DrawingScopeTest : public test::TempHomeTest {
 protected:
  EventLoopBackend& UseEventLoopBackend() {
    auto backend = std::make_unique<EventLoopBackend>();
    EventLoopBackend& b = *backend;
    SetMessageBackend(std::move(backend));
    return b;
  }
  static std::vector<std::string> Prompts(const RecordingMessageBackend& b) {
    std::vector<std::string> out;
    for (const MessageRequest& m : b.shown) out.push_back(m.prompt);
    return out;
  }
};

TEST_F(DrawingScopeTest, MessagesMetWhileDrawingAreShownInOrderWhenTheOutermostDrawingEnds) {
  {
    const DrawingScope page;
    EXPECT_TRUE(page.Entered());
    EXPECT_EQ(ShowMessage("Point file x is empty.", kMbIconExclamation, "Empty File"), kIdOk);
    {
      const DrawingScope object;  // an object of the page: part of the same drawing
      EXPECT_TRUE(object.Entered());
      ShowDrawError("page.pag", 53);
    }
    EXPECT_TRUE(messages().shown.empty());
    EXPECT_EQ(messages().beeps, 0);
    EXPECT_TRUE(DrawingMessagesWaiting());
  }
  EXPECT_EQ(Prompts(messages()),
            (std::vector<std::string>{"Point file x is empty.", "Error whilst in page.pag\r\n\r\nFile not found"}));
  EXPECT_EQ(messages().shown[1].title, "Draw Error");
  EXPECT_EQ(messages().beeps, 2);
  EXPECT_FALSE(DrawingMessagesWaiting());
  // Outside a drawing a box shows at once.
  ShowMessage("now", 0, "T");
  EXPECT_EQ(messages().shown.back().prompt, "now");
}

TEST_F(DrawingScopeTest, AQuestionIsAskedAtOnceAndNoDrawingStartsWhileItsBoxIsUp) {
  EventLoopBackend& b = UseEventLoopBackend();
  bool entered_under_box = true;
  b.during_box = [&] { entered_under_box = DrawingScope().Entered(); };
  b.QueueAnswer(kIdNo);
  {
    const DrawingScope page;
    EXPECT_EQ(ShowMessage("Go on?", kMbYesNo, "Q"), kIdNo);
    EXPECT_EQ(Prompts(b), std::vector<std::string>{"Go on?"});
    EXPECT_FALSE(entered_under_box);
    // The box closed, the page's own objects draw again.
    EXPECT_TRUE(DrawingScope().Entered());
  }
  EXPECT_TRUE(b.later.empty());
  EXPECT_TRUE(DrawingScope().Entered());
}

// The crash this guards against: a box opened inside a drawing let a resize start a second drawing
// inside it, which showed its own box over the first and ended the painter the first still used.
TEST_F(DrawingScopeTest, KeptMessagesWaitForTheEventLoopAndComeOneAfterAnother) {
  EventLoopBackend& b = UseEventLoopBackend();
  {
    const DrawingScope page;
    ShowMessage("first", kMbIconExclamation, "Empty File");
  }
  // The window that asked for the drawing finishes first.
  EXPECT_TRUE(b.shown.empty());
  ASSERT_EQ(b.later.size(), 1u);
  // While the first box is up, a resize draws the page again and meets its message again.
  b.during_box = [] {
    const DrawingScope again;
    EXPECT_TRUE(again.Entered());
    ShowMessage("second", kMbIconExclamation, "Empty File");
  };
  b.Turn();
  EXPECT_EQ(Prompts(b), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(b.most_up, 1);
  EXPECT_TRUE(b.later.empty());
  EXPECT_FALSE(DrawingMessagesWaiting());
  // The next drawing's messages are shown after it again.
  {
    const DrawingScope page;
    ShowMessage("third", kMbIconExclamation, "Empty File");
  }
  ASSERT_EQ(b.later.size(), 1u);
  b.Turn();
  EXPECT_EQ(b.shown.back().prompt, "third");
}

// A page whose objects each read the chart's empty point file tells it once for the drawing; the
// next drawing tells it again. Their turn coming while a box of its own is up (a report written at
// once beside the drawing), they follow that box and never stand over it.
TEST_F(DrawingScopeTest, TheSameMessageIsToldOnceADrawingAndKeptMessagesFollowABoxThatIsUp) {
  EventLoopBackend& b = UseEventLoopBackend();
  const char* empty = "Point file empty.pts is empty.";
  {
    const DrawingScope page;
    for (int object = 0; object < 3; ++object) {
      const DrawingScope drawn;
      ShowMessage(empty, kMbIconExclamation, "Empty File");
    }
    ShowMessage("other", kMbIconExclamation, "Empty File");
  }
  {
    const DrawingScope again;
    ShowMessage(empty, kMbIconExclamation, "Empty File");
  }
  // The kept messages' turn comes inside a box shown at once.
  b.during_box = [&b] { b.Turn(); };
  ShowMessage("at once", kMbIconExclamation, "Report");
  EXPECT_EQ(Prompts(b).front(), "at once");
  EXPECT_EQ(b.most_up, 1) << "a kept message stood over the box that was up";
  b.Turn();
  EXPECT_EQ(Prompts(b), (std::vector<std::string>{"at once", empty, "other", empty}));
  EXPECT_EQ(b.most_up, 1);
  EXPECT_FALSE(DrawingMessagesWaiting());
}

// The windows a request showed draw again when the window system sizes or activates them: while its
// box is up (the chart view sized by the window manager) and after it has been answered (the report
// window handed the keyboard on the way back). Those drawings are the request's and tell nothing
// it told; a message it did not meet is still told; the user's next request tells it again.
TEST_F(DrawingScopeTest, RedrawsTheWindowSystemAsksForAfterARequestDoNotTellItsMessagesAgain) {
  EventLoopBackend& b = UseEventLoopBackend();
  const char* empty = "Point file empty.pts is empty.";
  auto draw = [&](const char* prompt) {
    const DrawingScope page;
    ShowMessage(prompt, kMbIconExclamation, "Empty File");
  };
  auto window_system_redraw = [&](const char* prompt) {
    const WindowSystemRedraw redraw;
    draw(prompt);
  };
  draw(empty);  // the request: View > Current Chart
  b.during_box = [&] {
    window_system_redraw(empty);
    b.Turn();
  };
  b.Turn();  // its box, with the chart view sized meanwhile
  window_system_redraw(empty);  // after it, the report window activated
  b.Turn();
  EXPECT_EQ(Prompts(b), (std::vector<std::string>{empty})) << "one request told the empty file more than once";

  window_system_redraw("damaged");  // something the request did not meet
  b.Turn();
  EXPECT_EQ(Prompts(b), (std::vector<std::string>{empty, "damaged"}));

  // The user's next requests: a drawing of its own, one that several windows answer.
  draw(empty);
  b.Turn();
  {
    const RequestScope request;
    draw(empty);
    window_system_redraw(empty);
    draw(empty);
  }
  b.Turn();
  window_system_redraw(empty);
  b.Turn();
  EXPECT_EQ(Prompts(b), (std::vector<std::string>{empty, "damaged", empty, empty}));
  EXPECT_EQ(b.most_up, 1);
  EXPECT_FALSE(DrawingMessagesWaiting());
}

}  // namespace
}  // namespace hy
