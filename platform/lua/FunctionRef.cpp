/*
 * Keeps Lua functions in registry slots and calls them from C++. FromStack takes a slot and
 * Release gives it back. The slot is used only after LiveCore has confirmed that the core exists
 * and is still at the recorded generation, since the number means nothing in another state. Run
 * makes the calls; its callers choose whether a script error is reported or thrown and how many
 * results are kept.
 */
#include "platform/lua/FunctionRef.h"

#include "platform/engine/ScriptCallError.h"
#include "platform/lua/StateCore.h"
#include "platform/lua/ValueCrossing.h"

namespace lua {

std::shared_ptr<FunctionRef> FunctionRef::FromStack(StateCore& core, lua_State* L, int idx) {
    // luaL_ref pops the value it stores, so a copy is pushed and the caller's stack stays as it
    // was.
    lua_pushvalue(L, idx);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return std::shared_ptr<FunctionRef>(new FunctionRef(core.weak_from_this(), core.generation(), ref));
}

FunctionRef::~FunctionRef() { Release(); }

StateCore* FunctionRef::LiveCore() const {
    if (ref_ == LUA_NOREF) return nullptr;
    auto core = core_.lock();
    // The state owns its core; a locked pointer here only checks liveness, it never extends it.
    return core && core->IsCurrent(generation_) ? core.get() : nullptr;
}

void FunctionRef::Release() {
    if (StateCore* core = LiveCore()) luaL_unref(core->L(), LUA_REGISTRYINDEX, ref_);
    // With the slot number cleared, a second Release, or the destructor after it, does nothing.
    ref_ = LUA_NOREF;
}

bool FunctionRef::IsValid() const { return LiveCore() != nullptr; }

bool FunctionRef::Push(lua_State* L) const {
    if (!LiveCore()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    return true;
}

bool FunctionRef::Equals(const engine::Callable& other) const {
    if (this == &other) return true;
    auto* ref = dynamic_cast<const FunctionRef*>(&other);
    if (!ref) return false;
    StateCore* core = LiveCore();
    if (!core || ref->LiveCore() != core) return false;
    if (ref_ == ref->ref_) return true;
    lua_State* L = core->L();
    // Each FromStack call takes its own slot, so one function can be held under two numbers and
    // the functions themselves must be compared.
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref_);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

bool FunctionRef::CallResults(const engine::ValueArray& args, engine::ValueArray& results) {
    return Run(args, results, OnError::Report);
}

bool FunctionRef::Run(const engine::ValueArray& args, engine::ValueArray& results, OnError onError) {
    if (!LiveCore()) return false;
    // This strong pointer keeps the core object alive until Run returns, whatever the script does
    // meanwhile.
    std::shared_ptr<StateCore> core = core_.lock();
    CallScope scope(*core);
    lua_State* L = core->L();
    int base = lua_gettop(L);
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 8)) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    for (const auto& arg : args) ValueCrossing::Push(L, *core, arg);
    if (onError == OnError::Raise) {
        std::string message, traceback;
        if (!core->ProtectedCallQuiet(L, static_cast<int>(args.size()), LUA_MULTRET, message, traceback)) {
            throw engine::ScriptCallError(message, traceback);
        }
    } else if (!core->ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET)) {
        return false;
    }
    // The results lie from base + 1 to top: base 3 and top 5 mean two results, at 4 and 5.
    int top = lua_gettop(L);
    results.clear();
    for (int i = base + 1; i <= top; ++i) results.push_back(ValueCrossing::ToValue(L, *core, i));
    lua_settop(L, base);
    return true;
}

engine::Value FunctionRef::CallRaising(const engine::ValueArray& args) {
    engine::ValueArray results;
    if (!Run(args, results, OnError::Raise) || results.empty()) return {};
    return std::move(results.front());
}

engine::Value FunctionRef::Call(const engine::ValueArray& args) {
    engine::ValueArray results;
    if (!CallResults(args, results) || results.empty()) return {};
    return std::move(results.front());
}

}  // namespace lua
