#pragma once
// A timeline of nodes (waits, actions, conditions) advanced once per frame by the action
// sequence system, optionally repeated and optionally bound to a scene object so that it ends
// when that object is destroyed. Sequences and their nodes are pooled. Builder calls return the
// sequence itself. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/ActionCustomObjectPool.h"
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
