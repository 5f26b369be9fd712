// Lua binding of LuaLoader (the script loader and its search paths).
#include "platform/lua/LuaDescriber.h"
#include "scripting/LuaLoader.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

void RegisterLuaLoaderBindings(lua::State& state) { lua::BindDescribed<LuaLoader>(state); }

}  // namespace GameLogic
