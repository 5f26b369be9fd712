#include "effects/ActionNodeCondition.h"

namespace Corvane {

ActionCustom::ObjectPool<ActionNodeCondition> ActionNodeCondition::opNodeCondition(64);

std::shared_ptr<ActionNodeCondition> ActionNodeCondition::Get(std::function<bool()> value) {
    auto node = opNodeCondition.Get();
    node->SetCondition(std::move(value));
    return node;
}

bool ActionNodeCondition::Update(ActionSequence& /*sequence*/) {
    if (!condition) return true;
    // Asked out of the node, as actions run: the condition may release its own sequence.
    const unsigned generation = generation_;
    auto ask = std::move(condition);
    const bool met = ask();
    if (generation == generation_) condition = std::move(ask);
    return met;
}

void ActionNodeCondition::Release() {
    ++generation_;
    condition = nullptr;
    opNodeCondition.Release(std::static_pointer_cast<ActionNodeCondition>(shared_from_this()));
}

}  // namespace Corvane
