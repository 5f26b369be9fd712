#pragma once
// Waits until its condition returns true; a node without a condition is done at once.
// Main thread only.

#include <functional>
#include <memory>

#include "app/ActionCustomObjectPool.h"
#include "effects/ActionNode.h"

namespace Corvane {

class ActionNodeCondition : public ActionNode {
public:
    static std::shared_ptr<ActionNodeCondition> Get(std::function<bool()> condition);
    void SetCondition(std::function<bool()> value) { condition = std::move(value); }

    bool Update(ActionSequence& sequence) override;
    void Release() override;

    std::function<bool()> condition;

    static ActionCustom::ObjectPool<ActionNodeCondition> opNodeCondition;

private:
    unsigned generation_ = 0;  // counts releases, so a running condition sees its node released
};

}  // namespace Corvane
