/*
 * Finds bound class tables by dotted name and hands byte buffers or JSON text to script functions,
 * logging a warning with the size each time. GetType tries a name from the globals down, then
 * again under "GameLogic."; whichever way it ends, one value is left on the Lua stack.
 */
#include "scripting/LuaHelper.h"

#include <lua.hpp>

#include "platform/engine/Debug.h"

namespace GameLogic {

namespace {

size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    // A UTF-8 byte of the form 10xxxxxx continues a character and is not counted, so C3 A9 adds 1,
    // not 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Walks a dotted name from the globals; leaves the value (or nil) on the stack.
void PushDotted(lua_State* L, const std::string& name) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Tested before each lookup because indexing a non-table could raise a Lua error here. An
        // empty part, as in "a..b", also ends in nil.
        if (!lua_istable(L, -1) || part.empty()) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, part.c_str());
        // Drops the parent table, so the walk holds one stack slot at any depth.
        lua_remove(L, -2);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

// Bound class tables carry a metatable naming the class; namespace tables have none.
bool IsClassTable(lua_State* L, int idx) {
    if (!lua_istable(L, idx) || !lua_getmetatable(L, idx)) return false;
    lua_getfield(L, -1, "__name");
    bool named = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 2);
    return named;
}

}  // namespace

bool LuaHelper::GetType(lua_State* L, const std::string& classname) {
    for (const std::string& candidate : {classname, "GameLogic." + classname}) {
        PushDotted(L, candidate);
        if (IsClassTable(L, -1)) return true;
        lua_pop(L, 1);
    }
    lua_pushnil(L);
    return false;
}

void LuaHelper::OnCallLuaFunc(const engine::Bytes& buffer, const engine::CallablePtr& func) {
    if (func) func->Call({engine::Value(buffer)});
    engine::Debug::LogWarning("OnCallLuaFunc length:>>" + std::to_string(buffer.data.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const engine::CallablePtr& func) {
    engine::Debug::LogWarning("OnJsonCallback data:>>" + data + " lenght:>>" + std::to_string(Utf8Length(data)));
    if (func) func->Call({engine::Value(data)});
}

}  // namespace GameLogic
