#pragma once
// The one place that advances action sequences: a behaviour singleton on its own object that
// survives scene loads; each frame it steps every listed sequence with the frame time and
// releases the finished ones to their pool. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "effects/ActionSequence.h"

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

protected:
    void Update() override;

private:
    static ActionSequence::Ptr List(ActionSequence::Ptr sequence);
    void ReleaseFinished();
};

}  // namespace Corvane
