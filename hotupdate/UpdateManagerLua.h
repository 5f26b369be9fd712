#pragma once
// Lua bindings of the hot-update classes; the binding registry calls them.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterUpdateManagerBindings(lua::State& state);

}  // namespace GameLogic
