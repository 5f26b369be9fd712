#pragma once
// Runs one action and is done at once: either an action without argument or one given the
// sequence's completed repeat count. Main thread only.

#include <functional>
#include <memory>

#include "app/ActionCustomObjectPool.h"
#include "effects/ActionNode.h"

namespace Corvane {

class ActionNodeAction : public ActionNode {
public:
    static std::shared_ptr<ActionNodeAction> Get(std::function<void()> action);
    static std::shared_ptr<ActionNodeAction> Get(std::function<void(int)> actionLoop);
    // Sets one kind and clears the other, so exactly one is held.
    void SetAction(std::function<void()> value);
    void SetAction(std::function<void(int)> value);

    bool Update(ActionSequence& sequence) override;
    void Release() override;

    std::function<void()> action;
    std::function<void(int)> actionLoop;

    static ActionCustom::ObjectPool<ActionNodeAction> opNodeAction;

private:
    unsigned generation_ = 0;  // counts releases, so a running action sees its node released
};

}  // namespace Corvane
