#pragma once
// The one place that advances action sequences: a behaviour singleton on its own object that
// survives scene loads; each frame it steps every listed sequence with the frame time and
// releases the finished ones to their pool. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "effects/ActionSequence.h"
#include "effects/ScriptFunctions.h"
#include "platform/engine/DescribeTags.h"

namespace Corvane {

class ActionSequenceSystem : public GameCore::BehaviourSingleton<ActionSequenceSystem> {
public:
    ActionSequenceSystem();

    // A started pooled sequence, listed so that it runs from the next frame on (bound to `id`
    // or unbound). When the system is gone (the process is quitting) the sequence is returned
    // but never advanced.
    static ActionSequence::Ptr GetSequence(const std::shared_ptr<engine::Object>& id);
    static ActionSequence::Ptr GetSequence();
    static ActionSequence::Ptr Sequence() { return GetSequence(); }

    // Runs `action` once `delay` seconds have passed.
    static ActionSequence::Ptr Delayer(float delay, std::function<void()> action);
    // Runs `action` every `interval` seconds, `loopTime` times in all (negative: endlessly),
    // first at once when isActionAtStart.
    static ActionSequence::Ptr Looper(float interval, int loopTime, bool isActionAtStart, std::function<void()> action);
    // The same; the action gets the number of repeats done so far (0, 1, 2, ...).
    static ActionSequence::Ptr Looper(float interval, int loopTime, bool isActionAtStart,
                                      std::function<void(int)> action);

    // Stops every listed sequence bound to `id` under the engine's object equality: a null or
    // destroyed `id` stops the unbound sequences and those whose object is gone.
    void StopSequenceByID(const std::shared_ptr<engine::Object>& id);
    static void SetStopSequenceID(const std::shared_ptr<engine::Object>& id);

    // Appends nodes for a looper to `sequence` (shared with the bound variants).
    template <class F>
    static ActionSequence::Ptr FillLooper(const ActionSequence::Ptr& sequence, float interval, int loopTime,
                                          bool isActionAtStart, F action) {
        if (isActionAtStart) {
            sequence->Action(std::move(action)).Interval(interval);
        } else {
            sequence->Interval(interval).Action(std::move(action));
        }
        sequence->Loop(loopTime);
        return sequence;
    }
    static void LogLooperStart(bool isActionAtStart);

    std::vector<ActionSequence::Ptr> listSequence;

    const char* TypeName() const override { return "ActionSequenceSystem"; }

    static void Describe(auto& d) {
        using Obj = std::shared_ptr<engine::Object>;
        using A = ActionSequenceSystem;
        d.Class("Corvane.ActionSequenceSystem", "Advances every listed action sequence once per frame",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the system, created on first use", [] { return A::Instance(); });
        d.StaticFunction(
            "GetSequence", "a started sequence that runs from the next frame, unbound or bound to an object",
            [] { return A::GetSequence(); }, [](Obj id) { return A::GetSequence(id); });
        d.StaticFunction("Sequence", "a started unbound sequence that runs from the next frame",
                         [] { return A::Sequence(); });
        d.StaticFunction("Delayer", "calls the function once that many seconds have passed",
                         [](float delay, engine::CallablePtr fn) { return A::Delayer(delay, ScriptAction(std::move(fn))); });
        // The action gets the repeat count (0, 1, 2, ...).
        d.StaticFunction("Looper", "calls the function every interval, loopTime times (negative: endlessly)",
                         [](float interval, int loopTime, bool isActionAtStart, engine::CallablePtr fn) {
                             return A::Looper(interval, loopTime, isActionAtStart, ScriptCountedAction(std::move(fn)));
                         });
        d.StaticFunction("SetStopSequenceID", "stops every sequence bound to the object (nil: the unbound ones)",
                         [](Obj id) { A::SetStopSequenceID(id); });
        d.Method("StopSequenceByID", "stops every sequence bound to the object (nil: the unbound ones)",
                 [](A& s, Obj id) { s.StopSequenceByID(id); });
        d.ReadOnly("Count", "sequences listed", [](const A& s) { return static_cast<int>(s.listSequence.size()); });
    }

protected:
    void Update() override;

private:
    static ActionSequence::Ptr List(ActionSequence::Ptr sequence);
    void ReleaseFinished();
};

}  // namespace Corvane
