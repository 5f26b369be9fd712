#pragma once
// One step of an action sequence: wait a time, run an action, or wait for a condition. Nodes
// come from per-class pools and go back there when their sequence is released.
// Main thread only.

#include <memory>

namespace Corvane {

class ActionSequence;

class ActionNode : public std::enable_shared_from_this<ActionNode> {
public:
    virtual ~ActionNode() = default;
    // True when the node is done and the sequence may go on to the next one.
    virtual bool Update(ActionSequence& sequence) = 0;
    // Clears the node's callbacks and returns it to its pool.
    virtual void Release() = 0;
};

}  // namespace Corvane
