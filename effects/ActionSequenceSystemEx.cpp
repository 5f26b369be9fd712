/*
 * Forwards to the action sequence system with the given object as the owner of each new sequence.
 * It keeps no state: listing, stepping and release all happen in the system.
 */
#include "effects/ActionSequenceSystemEx.h"

#include "effects/ActionSequenceSystem.h"

namespace Corvane {

ActionSequence::Ptr ActionSequenceSystemEx::Sequence(const std::shared_ptr<engine::Object>& id) {
    return ActionSequenceSystem::GetSequence(id);
}

void ActionSequenceSystemEx::StopSequence(const std::shared_ptr<engine::Object>& id) {
    // A null or destroyed id does not mean "nothing" here: it matches the unbound sequences too
    // and stops them.
    ActionSequenceSystem::SetStopSequenceID(id);
}

ActionSequence::Ptr ActionSequenceSystemEx::Delayer(const std::shared_ptr<engine::Object>& id, float delay,
                                                    std::function<void()> action) {
    auto sequence = ActionSequenceSystem::GetSequence(id);
    sequence->Interval(delay).Action(std::move(action));
    return sequence;
}

ActionSequence::Ptr ActionSequenceSystemEx::Looper(const std::shared_ptr<engine::Object>& id, float interval,
                                                   int loopTime, bool isActionAtStart, std::function<void()> action) {
    ActionSequenceSystem::LogLooperStart(isActionAtStart);
    // The template is shared with the unbound loopers, so node order and repeat count follow the
    // same rules; only the sequence passed in differs, being bound to id.
    return ActionSequenceSystem::FillLooper(ActionSequenceSystem::GetSequence(id), interval, loopTime,
                                            isActionAtStart, std::move(action));
}

ActionSequence::Ptr ActionSequenceSystemEx::Looper(const std::shared_ptr<engine::Object>& id, float interval,
                                                   int loopTime, bool isActionAtStart,
                                                   std::function<void(int)> action) {
    // Unlike the overload above, this one writes no start line to the log.
    return ActionSequenceSystem::FillLooper(ActionSequenceSystem::GetSequence(id), interval, loopTime,
                                            isActionAtStart, std::move(action));
}

}  // namespace Corvane
