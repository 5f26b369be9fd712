// Lua binding of GlobalEvent: the static interface on the process-wide bus.
#include "app/AppBindingsLua.h"
#include "app/GlobalEvent.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterGlobalEventBindings(lua::State& state) { lua::BindDescribed<GlobalEvent>(state); }

}  // namespace GameLogic
