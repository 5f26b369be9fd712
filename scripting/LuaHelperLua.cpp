// Lua binding of LuaHelper (script calls by name and by JSON, class tables by name).
#include "scripting/LuaHelper.h"

#include <lua.hpp>

#include <string>

#include "platform/lua/LuaDescriber.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

namespace {

int GetTypeEntry(lua_State* L) {
    size_t len = 0;
    const char* name = luaL_checklstring(L, 1, &len);
    LuaHelper::GetType(L, std::string(name, len));
    return 1;
}

}  // namespace

void RegisterLuaHelperBindings(lua::State& state) {
    lua::BindDescribed<LuaHelper>(state);
    // GetType answers with a class table, which needs the raw stack.
    if (const lua::ClassInfo* helper = state.core()->classes.Find<LuaHelper>()) {
        lua_State* L = state.L();
        lua_rawgeti(L, LUA_REGISTRYINDEX, helper->classTableRef);
        lua_pushcfunction(L, &GetTypeEntry);
        lua_setfield(L, -2, "GetType");
        lua_pop(L, 1);
    }
}

}  // namespace GameLogic
