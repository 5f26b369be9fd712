#pragma once
// The Lua bindings of the hot-update classes, each defined beside its class in <Class>Lua.cpp
// and built into hotupdate_lua; the composition root adds them to the binding registry.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterUpdateManagerBindings(lua::State& state);
void RegisterUpdatePanelBindings(lua::State& state);
void RegisterSliderCtrlBindings(lua::State& state);
void RegisterVersionManagerBindings(lua::State& state);
void RegisterResUpdateProgressBindings(lua::State& state);
void RegisterGuildUpdateManagerBindings(lua::State& state);
void RegisterDownLoadProgressBindings(lua::State& state);

// All of the above.
void RegisterHotupdateLibrary(lua::State& state);

}  // namespace GameLogic
