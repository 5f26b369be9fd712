#pragma once
// The Lua bindings of the resources classes, each defined beside its class in <Class>Lua.cpp
// and built into resources_lua; the composition root adds them to the binding registry.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterResourcesManagerBindings(lua::State& state);

// All of the above.
void RegisterResourcesLibrary(lua::State& state);

}  // namespace GameLogic
