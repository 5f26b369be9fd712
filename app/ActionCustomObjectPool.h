#pragma once
// The plain stack pool of the action-sequence nodes: Get pops a spare or makes a new T, Release
// pushes it back; no hooks. Kept in its own namespace, apart from GameCore::ObjectPool.
// Single-threaded: each pool belongs to one thread (the main thread for action nodes).

#include <memory>
#include <vector>

#include "platform/engine/Debug.h"

namespace ActionCustom {

template <class T>
class ObjectPool {
public:
    using Ptr = std::shared_ptr<T>;

    ObjectPool() = default;
    // Reserves room for `count` spares. A negative count is a caller error: it is logged, naming
    // "count", and the pool starts without reserved room (a constructor has no failure value).
    explicit ObjectPool(int count) {
        if (count < 0) {
            engine::Debug::LogError("Specified argument was out of the range of valid values. Parameter name: count");
            return;
        }
        stack.reserve(static_cast<size_t>(count));
    }

    // A spare (the most recently released) or a new T; never null.
    Ptr Get() {
        if (stack.empty()) {
            ++countAll;
            return std::make_shared<T>();
        }
        Ptr element = std::move(stack.back());
        stack.pop_back();
        return element;
    }

    // Pushes the instance back; the instance that already is the most recent spare is logged
    // and not pushed again. Null is ignored.
    void Release(const Ptr& element) {
        if (!element) return;
        if (!stack.empty() && stack.back() == element) {
            engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        stack.push_back(element);
    }

    int countInactive() const { return static_cast<int>(stack.size()); }

    // Instances created by this pool.
    int countAll = 0;

private:
    std::vector<Ptr> stack;  // spares, top at the back
};

}  // namespace ActionCustom
