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

}  // namespace

void SetMessageOwnerSource(std::function<std::shared_ptr<MessageOwner>()> source) { Source() = std::move(source); }

std::shared_ptr<MessageOwner> MessageOwnerNow() { return Source() ? Source()() : nullptr; }

ShownOverOwner::ShownOverOwner(std::shared_ptr<MessageOwner> owner) : previous_(std::move(Given())) {
  Given() = std::move(owner);
}

ShownOverOwner::~ShownOverOwner() { Given() = std::move(previous_); }

std::shared_ptr<MessageOwner> OwnerOfBoxShownNow() { return Given(); }

}  // namespace hy
