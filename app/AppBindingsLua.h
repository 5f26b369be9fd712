#pragma once
// The Lua bindings of the core's classes, each defined beside its class in <Class>Lua.cpp and
// built into app_lua, so the core library itself never needs Lua. Main thread only.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterGameEventBindings(lua::State& state);
void RegisterGlobalEventBindings(lua::State& state);
void RegisterAppConstBindings(lua::State& state);
void RegisterUtilBindings(lua::State& state);
void RegisterConvertUtilBindings(lua::State& state);
void RegisterDateUtilsBindings(lua::State& state);
void RegisterGameManagerBindings(lua::State& state);
void RegisterConfigManagerBindings(lua::State& state);
void RegisterSceneControllerBindings(lua::State& state);
void RegisterGameObjectPoolBindings(lua::State& state);
void RegisterObjectPoolManagerBindings(lua::State& state);
void RegisterSimplePoolBindings(lua::State& state);
void RegisterFileToCRC32Bindings(lua::State& state);

// All of the above, in order.
void RegisterAppLibrary(lua::State& state);

}  // namespace GameLogic
