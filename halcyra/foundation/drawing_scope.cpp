#include "halcyra/foundation/drawing_scope.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/request_scope.h"
#include "platform/message_backend.h"
#include "platform/message_owner.h"

namespace hy {
namespace {

struct KeptMessage {
  MessageRequest request;
  bool beep = false;
  std::shared_ptr<MessageOwner> owner;  // the window it was met for
  int drawing = 0;                      // the drawing that met it
};

struct DrawingState {
  int depth = 0;             // drawings under way, the outermost first
  int drawing = 0;           // the number of the outermost drawing, counted from the start
  int boxes_over = 0;        // boxes up over a drawing under way
  int boxes_up = 0;          // boxes up, over a drawing or not
  int requests = 0;          // requests under way, the outermost first
  bool request_drawn = false;  // the request under way has begun its drawing number
  int window_system = 0;     // redraws the window system asked for under way
  int told_drawing = 0;      // the drawing whose kept messages were told last
  std::vector<MessageRequest> told;  // those messages, for as long as that drawing is the last
  bool showing = false;      // the kept messages are being shown, or will be after the work
  bool deferred = false;     // their turn came while another box was up: they follow it
  std::deque<KeptMessage> kept;
};

DrawingState& State() {
  static DrawingState state;
  return state;
}

// Shows the kept messages one after another. A drawing made while one of them is up (its event
// loop lets a resize in) keeps its own messages here too: they follow, never a box over a box.
void ShowKeptMessages() {
  DrawingState& s = State();
  // Their turn came inside another box's own loop: they follow once it is answered.
  if (s.boxes_up > 0) {
    s.deferred = true;
    return;
  }
  while (!s.kept.empty()) {
    const KeptMessage next = std::move(s.kept.front());
    s.kept.pop_front();
    // Remembered past its box: a window drawing again for the same request does not tell it again.
    if (next.drawing != s.told_drawing) {
      s.told.clear();
      s.told_drawing = next.drawing;
    }
    s.told.push_back(next.request);
    MessageBackend& backend = CurrentMessageBackend();
    backend.RestoreArrowCursor();
    if (next.beep) BeepIfEnabled();
    const BoxShownNow box;
    const ShownOverOwner over(next.owner);
    backend.Show(next.request);
  }
  s.showing = false;
}

}  // namespace

DrawingScope::DrawingScope() {
  DrawingState& s = State();
  // A box up over a drawing lets events in: a drawing asked for from there would run inside the
  // one that waits under the box.
  entered_ = !(s.depth > 0 && s.boxes_over > 0);
  if (!entered_) return;
  if (s.depth++ > 0) return;
  // The drawings of one request share the number of its first. A redraw the window system asked
  // for outside a request (a window the last one showed, sized or brought forward) shares the
  // number of the drawing before it.
  const bool shares = s.requests > 0 ? s.request_drawn : s.window_system > 0;
  if (!shares) ++s.drawing;
  if (s.requests > 0) s.request_drawn = true;
}

namespace {

// Once the outermost drawing, and the request it belongs to, have ended.
void ShowKeptAfterWork() {
  DrawingState& s = State();
  if (s.depth > 0 || s.requests > 0 || s.kept.empty() || s.showing) return;
  s.showing = true;
  CurrentMessageBackend().ShowAfterWork(ShowKeptMessages);
}

}  // namespace

DrawingScope::~DrawingScope() {
  if (!entered_) return;
  --State().depth;
  ShowKeptAfterWork();
}

RequestScope::RequestScope(std::shared_ptr<MessageOwner> asked) : owner_(std::move(asked)) { ++State().requests; }

RequestScope::~RequestScope() {
  DrawingState& s = State();
  if (--s.requests == 0) s.request_drawn = false;
  ShowKeptAfterWork();
}

WindowSystemRedraw::WindowSystemRedraw() { ++State().window_system; }

WindowSystemRedraw::~WindowSystemRedraw() { --State().window_system; }

bool DrawingUnderWay() { return State().depth > 0; }

bool DrawingMessagesWaiting() { return State().showing || !State().kept.empty(); }

bool KeepUntilDrawingEnds(const MessageRequest& request, bool beep) {
  DrawingState& s = State();
  const bool informs = request.style < 0 || (request.style & 0x0F) == 0;
  if (s.depth == 0 || !informs || !request.check_text.empty()) return false;
  // A file that each object of a page reads (a chart's point file) is told once for the drawing,
  // whether it waits or has been told already.
  const auto same = [&request](const MessageRequest& other) {
    return other.prompt == request.prompt && other.title == request.title && other.style == request.style;
  };
  for (const KeptMessage& waiting : s.kept) {
    if (waiting.drawing == s.drawing && same(waiting.request)) return true;
  }
  if (s.told_drawing == s.drawing && std::any_of(s.told.begin(), s.told.end(), same)) return true;
  // Shown later, when another window may be active: it belongs to the window drawing now.
  s.kept.push_back({request, beep, MessageOwnerNow(), s.drawing});
  return true;
}

BoxShownNow::BoxShownNow() : over_drawing_(State().depth > 0) {
  ++State().boxes_up;
  if (over_drawing_) ++State().boxes_over;
}

BoxShownNow::~BoxShownNow() {
  DrawingState& s = State();
  if (over_drawing_) --s.boxes_over;
  if (--s.boxes_up > 0 || !s.deferred) return;
  s.deferred = false;
  CurrentMessageBackend().ShowAfterWork(ShowKeptMessages);
}

}  // namespace hy
