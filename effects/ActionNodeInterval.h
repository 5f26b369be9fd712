#pragma once
// A wait: done once the sequence's accumulated time passes `interval`, which it then takes off
// the sequence's time so the overshoot carries on. Main thread only.

#include <memory>

#include "app/ActionCustomObjectPool.h"
#include "effects/ActionNode.h"

namespace Corvane {

class ActionNodeInterval : public ActionNode {
public:
    // A pooled node waiting `interval` seconds.
    static std::shared_ptr<ActionNodeInterval> Get(float interval);
    void SetInterval(float value) { interval = value; }

    bool Update(ActionSequence& sequence) override;
    void Release() override;

    float interval = 0;

    static ActionCustom::ObjectPool<ActionNodeInterval> opNodeInterval;
};

}  // namespace Corvane
