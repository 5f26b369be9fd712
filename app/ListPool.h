#pragma once
// Pooled list buffers for temporary work: Get a list, fill it, Release it (emptied on the way
// back). One pool per element type for the whole process.
// Single-threaded: main thread only (the pool is shared process-wide and unlocked).

#include <memory>
#include <vector>

#include "app/ObjectPool.h"

namespace GameCore {

template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    // An empty list, reused when one is spare.
    static std::shared_ptr<List> Get() { return s_ListPool().Get(); }
    // Empties the list and keeps it for the next Get; null is ignored.
    static void Release(const std::shared_ptr<List>& toRelease) { s_ListPool().Release(toRelease); }

private:
    // Built on first use, so it exists whenever a static initialiser elsewhere asks for a list.
    static ObjectPool<List>& s_ListPool() {
        static ObjectPool<List> pool({}, [](const std::shared_ptr<List>& list) { list->clear(); });
        return pool;
    }
};

}  // namespace GameCore
