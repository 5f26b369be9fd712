#pragma once
// Registration functions of the Lua bindings of app/ classes (defined beside each class in
// its *Lua.cpp file, built into app_lua). Main thread only.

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
void RegisterPoolBindings(lua::State& state);
void RegisterFileToCRC32Bindings(lua::State& state);

// All of the above, in order.
void RegisterAppBindings(lua::State& state);

}  // namespace GameLogic
