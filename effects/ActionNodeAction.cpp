#include "effects/ActionNodeAction.h"

#include "effects/ActionSequence.h"

namespace Corvane {

ActionCustom::ObjectPool<ActionNodeAction> ActionNodeAction::opNodeAction(64);

std::shared_ptr<ActionNodeAction> ActionNodeAction::Get(std::function<void()> value) {
    auto node = opNodeAction.Get();
    node->SetAction(std::move(value));
    return node;
}

std::shared_ptr<ActionNodeAction> ActionNodeAction::Get(std::function<void(int)> value) {
    auto node = opNodeAction.Get();
    node->SetAction(std::move(value));
    return node;
}

void ActionNodeAction::SetAction(std::function<void()> value) {
    action = std::move(value);
    actionLoop = nullptr;
}

void ActionNodeAction::SetAction(std::function<void(int)> value) {
    actionLoop = std::move(value);
    action = nullptr;
}

bool ActionNodeAction::Update(ActionSequence& sequence) {
    // Copies: the action may release its own sequence, which clears this node.
    if (action) {
        auto run = action;
        run();
    } else if (actionLoop) {
        auto run = actionLoop;
        run(sequence.cycles());
    }
    return true;
}

void ActionNodeAction::Release() {
    action = nullptr;
    actionLoop = nullptr;
    opNodeAction.Release(std::static_pointer_cast<ActionNodeAction>(shared_from_this()));
}

}  // namespace Corvane
