/*
 * Implements the pooled wait node, which measures against the time its sequence has accumulated.
 */
#include "effects/ActionNodeInterval.h"

#include "effects/ActionSequence.h"

namespace Corvane {

ActionCustom::ObjectPool<ActionNodeInterval> ActionNodeInterval::opNodeInterval(64);

std::shared_ptr<ActionNodeInterval> ActionNodeInterval::Get(float interval) {
    auto node = opNodeInterval.Get();
    node->SetInterval(interval);
    return node;
}

bool ActionNodeInterval::Update(ActionSequence& sequence) {
    // Strictly greater: with an interval of 0.5, a time of exactly 0.5 still waits, while 0.6
    // completes and leaves 0.1.
    if (sequence.timeAxis > interval) {
        sequence.UpdateTimeAxis(interval);
        return true;
    }
    return false;
}

void ActionNodeInterval::Release() {
    opNodeInterval.Release(std::static_pointer_cast<ActionNodeInterval>(shared_from_this()));
}

}  // namespace Corvane
