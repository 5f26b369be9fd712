#pragma once
// The action sequence system's calls written for one scene object or component: the sequences
// they make are bound to it and end when it is destroyed. Main thread only.

#include <functional>
#include <memory>

#include "effects/ActionSequence.h"

namespace Corvane {

class ActionSequenceSystemEx {
public:
    static ActionSequence::Ptr Sequence(const std::shared_ptr<engine::Object>& id);
    static void StopSequence(const std::shared_ptr<engine::Object>& id);
    static ActionSequence::Ptr Delayer(const std::shared_ptr<engine::Object>& id, float delay,
                                       std::function<void()> action);
    static ActionSequence::Ptr Looper(const std::shared_ptr<engine::Object>& id, float interval, int loopTime,
                                      bool isActionAtStart, std::function<void()> action);
    static ActionSequence::Ptr Looper(const std::shared_ptr<engine::Object>& id, float interval, int loopTime,
                                      bool isActionAtStart, std::function<void(int)> action);
};

}  // namespace Corvane
