#pragma once
// The Lua bindings of the UI components and of Util's UI helpers, each defined beside its
// class in <Class>Lua.cpp and built into ui_lua; the composition root adds them to the binding
// registry.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterUiUtilBindings(lua::State& state);
void RegisterLoopListBindings(lua::State& state);
void RegisterUiWidgetBindings(lua::State& state);

// All of the above, after registering the component types by name.
void RegisterUiLibrary(lua::State& state);

}  // namespace GameLogic
