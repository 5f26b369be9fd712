// Lua binding of LuaManager (the state, its start and by-name calls).
#include "platform/lua/LuaDescriber.h"
#include "scripting/LuaManager.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

void RegisterLuaManagerBindings(lua::State& state) { lua::BindDescribed<LuaManager>(state); }

}  // namespace GameLogic
