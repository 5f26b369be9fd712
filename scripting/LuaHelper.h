#pragma once
// Three small utilities for scripts: a bound class by name, and handing a byte buffer or a
// JSON text to a script function (with a warning line naming its size). Main thread only.

#include <string>

#include "platform/engine/Value.h"

struct lua_State;

namespace GameLogic {

class LuaHelper {
public:
    // Pushes the class table bound under that name ("Util", "GameLogic.Util", "engine.Button"),
    // or nil when there is none; returns whether one was found.
    static bool GetType(lua_State* L, const std::string& classname);
    // Calls func(buffer) when func is given, then warns "OnCallLuaFunc length:>>" + byte count.
    static void OnCallLuaFunc(const engine::Bytes& buffer, const engine::CallablePtr& func);
    // Warns "OnJsonCallback data:>>" + data + " lenght:>>" + its length in characters, then
    // calls func(data) when func is given.
    static void OnJsonCallFunc(const std::string& data, const engine::CallablePtr& func);

    // GetType answers with a class table, which needs the raw stack: its binding adds it.
    static void Describe(auto& d) {
        d.Class("GameLogic.LuaHelper", "Hands byte buffers and JSON texts to script functions");
        d.StaticFunction("OnCallLuaFunc", "calls the function with the bytes, then logs their size",
                         &LuaHelper::OnCallLuaFunc);
        d.StaticFunction("OnJsonCallFunc", "logs the text and its length, then calls the function with it",
                         &LuaHelper::OnJsonCallFunc);
    }
};

}  // namespace GameLogic
