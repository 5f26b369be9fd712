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
    // Run out of the node: the action may release its own sequence, which clears this node (and
    // the pool may hand it out again). It goes back only when the node was not released meanwhile.
    const unsigned generation = generation_;
    if (action) {
        auto run = std::move(action);
        run();
        if (generation == generation_) action = std::move(run);
    } else if (actionLoop) {
        auto run = std::move(actionLoop);
        run(sequence.cycles());
        if (generation == generation_) actionLoop = std::move(run);
    }
    return true;
}

void ActionNodeAction::Release() {
    ++generation_;
    action = nullptr;
    actionLoop = nullptr;
    opNodeAction.Release(std::static_pointer_cast<ActionNodeAction>(shared_from_this()));
}

}  // namespace Corvane
