// Lua binding of SimplePool (used and unused copies of one object).
#include "app/AppBindingsLua.h"
#include "app/SimplePool.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterSimplePoolBindings(lua::State& state) { lua::BindDescribed<GameCore::SimplePool>(state); }

}  // namespace GameLogic
