/*
 * Passes the engine's frame callbacks on to Lua globals, each called with two time values.
 * SetState has to come first, because Raise does nothing without a live state of the recorded
 * generation.
 */
#include "platform/lua/FrameDriver.h"

#include "platform/engine/Time.h"

namespace lua {

void FrameDriver::SetState(const State& state) {
    luaState = state.core();
    generation_ = state.generation();
}

bool FrameDriver::HasLiveState() const {
    auto core = luaState.lock();
    return core && core->IsCurrent(generation_);
}

void FrameDriver::Update() { Raise("UpdateBeat", engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void FrameDriver::LateUpdate() {
    Raise("LateUpdateBeat", engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void FrameDriver::FixedUpdate() {
    Raise("FixedUpdateBeat", engine::Time::fixedDeltaTime(), engine::Time::fixedDeltaTime());
}

void FrameDriver::Raise(const char* eventName, double dt, double unscaledDt) {
    auto core = luaState.lock();
    if (!core || !core->IsCurrent(generation_)) return;
    CallScope scope(*core);
    lua_State* L = core->L();
    int base = lua_gettop(L);
    lua_getglobal(L, eventName);
    // A state whose scripts define no such global is a normal case, so it ends quietly.
    if (lua_isnil(L, -1)) {
        lua_settop(L, base);
        return;
    }
    lua_pushnumber(L, dt);
    lua_pushnumber(L, unscaledDt);
    core->ProtectedCall(L, 2, 0);
    lua_settop(L, base);
}

}  // namespace lua
