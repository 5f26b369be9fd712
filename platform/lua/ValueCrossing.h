#pragma once
// Moves engine::Value across the Lua boundary in both directions.
// Lua -> Value: nil -> Null; booleans -> Bool; numbers with an integral value (within int64)
// -> Int, others -> Double; strings -> String when they are valid UTF-8 without NUL bytes, else
// Bytes; tables whose keys are exactly 1..n (n > 0) -> Array, other tables (the empty one too) ->
// Object with keys made text (numbers in decimal, booleans as "true"/"false"; keys of other
// types are left out), in Lua's traversal order; a table met again inside itself, or nesting
// deeper than MAX_DEPTH, becomes Null; functions -> lua::FunctionRef; bound objects -> ObjectRef
// of their class; other values (threads, light userdata, foreign userdata) -> Null.
// Value -> Lua: Int and Double -> number (beyond 2^53 an Int loses precision); String and
// Bytes -> string; Array -> sequence table; Object -> table; Function -> the Lua function itself
// when it is a live FunctionRef of this state, a native closure otherwise (nil when stale);
// Ref -> a bound object when its type is bound, else an opaque userdata that converts back.
// Main thread only.

#include <string_view>

#include <lua.hpp>

#include "platform/engine/Value.h"

namespace lua {

class StateCore;

class ValueCrossing {
public:
    static constexpr int MAX_DEPTH = 64;

    static void Push(lua_State* L, StateCore& core, const engine::Value& value);
    static engine::Value ToValue(lua_State* L, StateCore& core, int idx);
    static bool IsUtf8Text(std::string_view s);
    // Pushes a Lua closure that calls `callable` with its arguments as Values.
    static void PushCallable(lua_State* L, const engine::CallablePtr& callable);

private:
    static engine::Value TableToValue(lua_State* L, StateCore& core, int idx, int depth);
    static void PushRef(lua_State* L, StateCore& core, const engine::ObjectRef& ref);
};

}  // namespace lua
