#pragma once
// The Lua bindings of the diagnostics classes, built into diagnostics_lua; the composition
// root adds them to the binding registry.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterBuglySdkManagerBindings(lua::State& state);

// All of the above.
void RegisterDiagnosticsLibrary(lua::State& state);

}  // namespace GameLogic
