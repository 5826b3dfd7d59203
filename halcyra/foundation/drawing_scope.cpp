#include "halcyra/foundation/drawing_scope.h"

#include <deque>
#include <utility>

#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "platform/message_owner.h"

namespace hy {
namespace {

struct KeptMessage {
  MessageRequest request;
  bool beep = false;
  std::shared_ptr<MessageOwner> owner;  // the window it was met for
};

struct DrawingState {
  int depth = 0;             // drawings under way, the outermost first
  int boxes_over = 0;        // boxes up over a drawing under way
  bool showing = false;      // the kept messages are being shown, or will be after the work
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
  while (!s.kept.empty()) {
    const KeptMessage next = std::move(s.kept.front());
    s.kept.pop_front();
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
  if (entered_) ++s.depth;
}

DrawingScope::~DrawingScope() {
  if (!entered_) return;
  DrawingState& s = State();
  if (--s.depth > 0 || s.kept.empty() || s.showing) return;
  s.showing = true;
  CurrentMessageBackend().ShowAfterWork(ShowKeptMessages);
}

bool DrawingUnderWay() { return State().depth > 0; }

bool DrawingMessagesWaiting() { return State().showing || !State().kept.empty(); }

bool KeepUntilDrawingEnds(const MessageRequest& request, bool beep) {
  DrawingState& s = State();
  const bool informs = request.style < 0 || (request.style & 0x0F) == 0;
  if (s.depth == 0 || !informs || !request.check_text.empty()) return false;
  // Shown later, when another window may be active: it belongs to the window drawing now.
  s.kept.push_back({request, beep, MessageOwnerNow()});
  return true;
}

BoxShownNow::BoxShownNow() : over_drawing_(State().depth > 0) {
  if (over_drawing_) ++State().boxes_over;
}

BoxShownNow::~BoxShownNow() {
  if (over_drawing_) --State().boxes_over;
}

}  // namespace hy
