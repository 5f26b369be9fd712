#pragma once
// Generic recycling pool for heap objects: Get hands out a spare (or a new T) and Release takes
// it back, with optional hooks run on the way out and in. Instances are shared_ptr so a pooled
// record can be referenced elsewhere while it is in use; identity is the pointer.
// Single-threaded: one pool per thread (the main thread, normally).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"

namespace GameCore {

template <class T>
class ObjectPool {
public:
    using Ptr = std::shared_ptr<T>;
    using Action = std::function<void(const Ptr&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // A spare instance (the most recently released one) or a new T; never null.
    Ptr Get() {
        Ptr element;
        if (m_Stack.empty()) {
            element = std::make_shared<T>();
            ++countAll;
        } else {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    // Returns an instance to the pool. Releasing the instance that is already the most recent
    // spare is logged and ignored, so it is never handed out twice. Null is ignored too.
    void Release(const Ptr& element) {
        if (!element) return;
        if (!m_Stack.empty() && m_Stack.back() == element) {
            engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(element);
    }

    int countActive() const { return countAll - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

    // Instances created by this pool.
    int countAll = 0;

private:
    std::vector<Ptr> m_Stack;  // spares, top at the back
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace GameCore
