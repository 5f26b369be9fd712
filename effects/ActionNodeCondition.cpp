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
    auto ask = condition;  // the condition may release its own sequence
    return ask();
}

void ActionNodeCondition::Release() {
    condition = nullptr;
    opNodeCondition.Release(std::static_pointer_cast<ActionNodeCondition>(shared_from_this()));
}

}  // namespace Corvane
