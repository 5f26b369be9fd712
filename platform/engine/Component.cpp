/*
 * Answers questions about the owning object by passing them to gameObject_, with a fixed fallback
 * when it is null: a null pointer, an empty name, the tag "Untagged", or false.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
// Returned by reference, so these must be objects that outlive the call; a literal in the
// conditional would yield a temporary.
const std::string kNoName;
const std::string kUntagged = "Untagged";
}  // namespace

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::objectName() const { return gameObject_ ? gameObject_->name() : kNoName; }

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kUntagged; }

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

std::shared_ptr<Component> Component::GetComponentByTypeName(std::string_view type) const {
    return gameObject_ ? gameObject_->GetComponentByTypeName(type) : nullptr;
}

}  // namespace engine
