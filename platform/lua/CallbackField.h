#pragma once
// Multicast callback fields as scripts see them: `obj.onClick = f` replaces every callback with
// f (nil clears), `obj.onClick` gives a handle with Add(f), Remove(f), Clear(), Count() and
// `+`/`-`, so `obj.onClick = obj.onClick + f` adds and `obj.onClick = obj.onClick - f` removes.
// A field type M works when CallbackOps<M> knows it: std::vector<engine::CallablePtr>, a single
// engine::CallablePtr, or any type with Add(CallablePtr), Remove(const CallablePtr&), Clear()
// and Count(). Main thread only.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "platform/engine/Value.h"

namespace lua {

struct CallbackOpsTable {
    void (*add)(void* field, engine::CallablePtr fn);
    void (*remove)(void* field, const engine::CallablePtr& fn);
    void (*clear)(void* field);
    size_t (*count)(void* field);
};

template <class M>
struct CallbackOps {
    static void Add(void* f, engine::CallablePtr fn) { static_cast<M*>(f)->Add(std::move(fn)); }
    static void Remove(void* f, const engine::CallablePtr& fn) { static_cast<M*>(f)->Remove(fn); }
    static void Clear(void* f) { static_cast<M*>(f)->Clear(); }
    static size_t Count(void* f) { return static_cast<size_t>(static_cast<M*>(f)->Count()); }
};

inline bool SameCallable(const engine::CallablePtr& a, const engine::CallablePtr& b) {
    return a == b || (a && b && a->Equals(*b));
}

template <>
struct CallbackOps<std::vector<engine::CallablePtr>> {
    using List = std::vector<engine::CallablePtr>;
    static void Add(void* f, engine::CallablePtr fn) { static_cast<List*>(f)->push_back(std::move(fn)); }
    // Like a multicast delegate: the last equal callback goes.
    static void Remove(void* f, const engine::CallablePtr& fn) {
        auto& list = *static_cast<List*>(f);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (SameCallable(*it, fn)) {
                list.erase(std::next(it).base());
                return;
            }
        }
    }
    static void Clear(void* f) { static_cast<List*>(f)->clear(); }
    static size_t Count(void* f) { return static_cast<List*>(f)->size(); }
};

template <>
struct CallbackOps<engine::CallablePtr> {
    static void Add(void* f, engine::CallablePtr fn) { *static_cast<engine::CallablePtr*>(f) = std::move(fn); }
    static void Remove(void* f, const engine::CallablePtr& fn) {
        auto& slot = *static_cast<engine::CallablePtr*>(f);
        if (SameCallable(slot, fn)) slot.reset();
    }
    static void Clear(void* f) { static_cast<engine::CallablePtr*>(f)->reset(); }
    static size_t Count(void* f) { return *static_cast<engine::CallablePtr*>(f) ? 1 : 0; }
};

template <class M>
const CallbackOpsTable* CallbackOpsFor() {
    static const CallbackOpsTable table{&CallbackOps<M>::Add, &CallbackOps<M>::Remove, &CallbackOps<M>::Clear,
                                        &CallbackOps<M>::Count};
    return &table;
}

// The handle a callback field's getter returns: it keeps the owning object alive.
struct CallbackHandle {
    std::shared_ptr<void> owner;
    void* field;
    const CallbackOpsTable* ops;
};

class StateCore;
void PushCallbackHandle(lua_State* L, const CallbackHandle& handle);
// The setter's work: nil clears, a function replaces, a handle of the same field keeps it, a
// handle of another field copies nothing and is refused. Returns an error text, empty on success.
std::string AssignCallbacks(lua_State* L, StateCore& core, void* field, const CallbackOpsTable* ops, int idx);

}  // namespace lua
