#pragma once
// A multicast callback that scripts add to and remove from (the callback fields of the event
// listener). Callbacks are callables; removal drops the last equal one, as a delegate's
// subtraction does. Invoke walks a snapshot, skipping callbacks removed meanwhile, so a
// released function never runs. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Value.h"

namespace GameLogic {

class ScriptDelegate {
public:
    void Add(engine::CallablePtr fn);
    void Remove(const engine::CallablePtr& fn);
    void Clear();
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Invoke(const engine::ValueArray& args) const;

private:
    struct Entry {
        engine::CallablePtr fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

// The callback kinds of the event listener: what their arguments are.
struct ColliderEventDelegate : ScriptDelegate {};  // (collider)
struct PointerEventDelegate : ScriptDelegate {};   // (object, pointer event data)
struct BaseEventDelegate : ScriptDelegate {};      // (object, event data)
struct AxisEventDelegate : ScriptDelegate {};      // (object, axis event data)

}  // namespace GameLogic
