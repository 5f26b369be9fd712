// Lua binding of GameEvent: scripts create buses with GameEvent.New().
#include "app/AppBindingsLua.h"
#include "app/GameEvent.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterGameEventBindings(lua::State& state) { lua::BindDescribed<GameEvent>(state); }

}  // namespace GameLogic
