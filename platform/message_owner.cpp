/*
 * Holds, in function-local statics, which window the message boxes belong to. MessageOwnerNow asks
 * the installed source afresh at each call, while the two scope classes set a value when built and
 * put it back or clear it when destroyed, so their objects must end in the reverse order of their
 * creation.
 */
#include "platform/message_owner.h"

#include <utility>

namespace hy {
namespace {

std::function<std::shared_ptr<MessageOwner>()>& Source() {
  static std::function<std::shared_ptr<MessageOwner>()> source;
  return source;
}

std::shared_ptr<MessageOwner>& Given() {
  static std::shared_ptr<MessageOwner> owner;
  return owner;
}

struct RequestState {
  int depth = 0;
  std::shared_ptr<MessageOwner> asked;
};

RequestState& Request() {
  static RequestState request;
  return request;
}

}  // namespace

void SetMessageOwnerSource(std::function<std::shared_ptr<MessageOwner>()> source) { Source() = std::move(source); }

std::shared_ptr<MessageOwner> MessageOwnerNow() { return Source() ? Source()() : nullptr; }

ShownOverOwner::ShownOverOwner(std::shared_ptr<MessageOwner> owner) : previous_(std::move(Given())) {
  Given() = std::move(owner);
}

ShownOverOwner::~ShownOverOwner() { Given() = std::move(previous_); }

std::shared_ptr<MessageOwner> OwnerOfBoxShownNow() { return Given(); }

ForOneRequest::ForOneRequest(std::shared_ptr<MessageOwner> asked) {
  RequestState& r = Request();
  // The count before the increment decides: the first object sees 0 and stores its window, one
  // nested inside sees 1 and leaves that window alone.
  outermost_ = r.depth++ == 0;
  if (outermost_) r.asked = std::move(asked);
}

ForOneRequest::~ForOneRequest() {
  RequestState& r = Request();
  --r.depth;
  if (outermost_) r.asked.reset();
}

std::shared_ptr<MessageOwner> RequestOwnerNow() { return Request().depth > 0 ? Request().asked : nullptr; }

}  // namespace hy
