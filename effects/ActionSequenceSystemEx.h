/*
 * Declares static calls that take the owning object as their first argument, and describes them to
 * scripts. No state is held here, so a sequence is reached later through the returned pointer or
 * by stopping everything bound to its object. For scripts, each callback is first wrapped by an
 * adapter and then handed to the static call of the same name.
 */
#pragma once
// The action sequence system's calls written for one scene object or component: the sequences
// they make are bound to it and end when it is destroyed. Main thread only.

#include <functional>
#include <memory>

#include "effects/ActionSequence.h"
#include "effects/ScriptFunctions.h"
#include "platform/engine/DescribeTags.h"

namespace Corvane {

class ActionSequenceSystemEx {
public:
    static ActionSequence::Ptr Sequence(const std::shared_ptr<engine::Object>& id);
    // A null id is not ignored: it selects the sequences bound to no object.
    static void StopSequence(const std::shared_ptr<engine::Object>& id);
    static ActionSequence::Ptr Delayer(const std::shared_ptr<engine::Object>& id, float delay,
                                       std::function<void()> action);
    static ActionSequence::Ptr Looper(const std::shared_ptr<engine::Object>& id, float interval, int loopTime,
                                      bool isActionAtStart, std::function<void()> action);
    // The callback's signature picks the overload: a lambda taking an int lands here and receives
    // 0 on the first run, 1 on the second.
    static ActionSequence::Ptr Looper(const std::shared_ptr<engine::Object>& id, float interval, int loopTime,
                                      bool isActionAtStart, std::function<void(int)> action);

    static void Describe(auto& d) {
        using Obj = std::shared_ptr<engine::Object>;
        using X = ActionSequenceSystemEx;
        d.Class("Corvane.ActionSequenceSystemEx", "Action sequences bound to an object, ending when it is destroyed");
        d.StaticFunction("Sequence", "a started sequence bound to the object", [](Obj id) { return X::Sequence(id); });
        d.StaticFunction("StopSequence", "stops every sequence bound to the object (nil: the unbound ones)",
                         [](Obj id) { X::StopSequence(id); });
        d.StaticFunction("Delayer", "calls the function after that many seconds unless the object is gone",
                         [](Obj id, float delay, engine::CallablePtr fn) {
                             return X::Delayer(id, delay, ScriptAction(std::move(fn)));
                         });
        d.StaticFunction("Looper", "calls the function every interval while the object lives, given the repeats done",
                         [](Obj id, float interval, int loopTime, bool isActionAtStart, engine::CallablePtr fn) {
                             // Scripts go through the counted form. With interval 2, loopTime 3
                             // and isActionAtStart false, the function gets 0, 1 and 2 after about
                             // 2, 4 and 6 seconds.
                             return X::Looper(id, interval, loopTime, isActionAtStart, ScriptCountedAction(std::move(fn)));
                         });
    }
};

}  // namespace Corvane
