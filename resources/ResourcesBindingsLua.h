#pragma once
// Registration of the Lua bindings of resources/ classes (built into resources_lua).

namespace lua {
class State;
}

namespace GameLogic {

void RegisterResourcesBindings(lua::State& state);

}  // namespace GameLogic
