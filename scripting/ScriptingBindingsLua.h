#pragma once
// The Lua bindings of the scripting host's classes, each defined beside its class in
// <Class>Lua.cpp. Scripting hosts Lua itself, so they build into its own library. Main thread only.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterLuaLoaderBindings(lua::State& state);
void RegisterLuaManagerBindings(lua::State& state);
void RegisterLuaHelperBindings(lua::State& state);
void RegisterLuaBehaviourBindings(lua::State& state);
void RegisterEventTriggerListenerBindings(lua::State& state);

// All of the above.
void RegisterScriptingLibrary(lua::State& state);

}  // namespace GameLogic
