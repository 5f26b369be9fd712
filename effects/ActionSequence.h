#pragma once
// A timeline of nodes (waits, actions, conditions) advanced once per frame by the action
// sequence system, optionally repeated and optionally bound to a scene object so that it ends
// when that object is destroyed. Sequences and their nodes are pooled. Builder calls return the
// sequence itself. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ActionCustomObjectPool.h"
#include "effects/ScriptFunctions.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Object.h"

namespace Corvane {

class ActionNode;

class ActionSequence : public std::enable_shared_from_this<ActionSequence> {
public:
    using Ptr = std::shared_ptr<ActionSequence>;

    ActionSequence();

    // Append a pooled node.
    ActionSequence& Interval(float interval);
    ActionSequence& Action(std::function<void()> action);
    ActionSequence& Action(std::function<void(int)> actionLoop);
    ActionSequence& Condition(std::function<bool()> condition);
    // Runs the nodes `loopTime` times in all (0 and 1: once); negative repeats endlessly.
    ActionSequence& Loop(int loopTime);

    // Resets the run; bound to `id` (a live scene object or component), or unbound.
    ActionSequence& Start(const std::shared_ptr<engine::Object>& id);
    ActionSequence& Start();
    void Stop();
    void Restart();
    void UpdateTimeAxis(float interval) { timeAxis -= interval; }
    // One frame: at most one node completes.
    void Update(float deltaTime);
    // Back to the pool with every node.
    void Release();

    // A pooled sequence, started.
    static Ptr GetInstance(const std::shared_ptr<engine::Object>& id);
    static Ptr GetInstance();

    // The bound object; null when unbound or once it is gone.
    std::shared_ptr<engine::Object> id() const { return id_.lock(); }
    int loopTime() const { return loopTime_; }
    void set_loopTime(int value) { loopTime_ = value; }
    int cycles() const { return cycles_; }
    bool isFinshed() const { return isFinshed_; }
    // Whether the bound object still counts as there (always true when unbound).
    bool HasLiveOwner() const;

    std::vector<std::shared_ptr<ActionNode>> nodes;
    int curNodeIndex = 0;
    float timeAxis = 0;
    bool isWithoutID = true;

    static ActionCustom::ObjectPool<ActionSequence> opSequences;

    // Scripts chain the builder calls: each returns the sequence.
    static void Describe(auto& d) {
        using S = ActionSequence;
        using Seq = std::shared_ptr<ActionSequence>;
        d.Class("Corvane.ActionSequence", "A timeline of waits, actions and conditions, run once per frame");
        d.Method("Interval", "appends a wait of that many seconds", [](Seq s, float interval) {
            s->Interval(interval);
            return s;
        });
        // Scripts get the repeat count as the action's argument; one without parameters ignores it.
        d.Method("Action", "appends a call of the function, given the repeats done", [](Seq s, engine::CallablePtr fn) {
            s->Action(ScriptCountedAction(std::move(fn)));
            return s;
        });
        d.Method("Condition", "appends a wait until the function returns true", [](Seq s, engine::CallablePtr fn) {
            s->Condition(ScriptCondition(std::move(fn)));
            return s;
        });
        d.Method("Loop", "runs the nodes that many times in all; negative or none: endlessly",
                 [](Seq s, std::optional<int> loopTime) {
                     s->Loop(loopTime.value_or(-1));
                     return s;
                 });
        d.Method(
            "Start", "restarts the run, unbound or bound to an object",
            [](Seq s) {
                s->Start();
                return s;
            },
            [](Seq s, std::shared_ptr<engine::Object> id) {
                s->Start(id);
                return s;
            });
        d.Method("Stop", "finishes the sequence at once", [](S& s) { s.Stop(); });
        d.Method("Restart", "starts the nodes over and counts one repeat", [](S& s) { s.Restart(); });
        d.ReadOnly("id", "the object the sequence is bound to; nil when unbound or gone",
                   [](const S& s) { return s.id(); });
        d.Property("loopTime", "further repeats; negative: endless", [](const S& s) { return s.loopTime(); },
                   [](S& s, int v) { s.set_loopTime(v); });
        d.ReadOnly("cycles", "repeats completed so far", [](const S& s) { return s.cycles(); });
        d.ReadOnly("isFinshed", "whether the sequence has ended", [](const S& s) { return s.isFinshed(); });
        d.ReadOnly("isWithoutID", "whether the sequence is bound to no object", &S::isWithoutID);
        d.ReadOnly("curNodeIndex", "the node being waited on", &S::curNodeIndex);
        d.ReadOnly("timeAxis", "seconds accumulated in the current run", &S::timeAxis);
    }

private:
    ActionSequence& Append(std::shared_ptr<ActionNode> node);
    // After the last node: repeat or finish.
    void EndOfNodes();

    std::weak_ptr<engine::Object> id_;
    int loopTime_ = 0;
    int cycles_ = 0;
    bool isFinshed_ = false;
};

}  // namespace Corvane
