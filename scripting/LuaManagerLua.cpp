// Lua bindings of LuaManager (the state, its start and by-name calls).
#include "scripting/LuaManager.h"

#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

// Exposes the manager to scripts, with Instance as the way in. Close and Reset are included, so a
// script can shut down the state it is running in. luaLoader has a getter only and is null while
// the manager is closed.
void RegisterLuaManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<LuaManager, engine::Behaviour>("LuaManager")
        .AddStaticProperty("Instance", [] { return LuaManager::Instance(); })
        .AddProperty("luaLoader", [](const LuaManager& m) { return m.luaLoader; })
        .AddMethod("InitLua", &LuaManager::InitLua)
        .AddMethod("InitStart", &LuaManager::InitStart)
        .AddMethod("InitLuaBundle", &LuaManager::InitLuaBundle)
        .AddMethod("DoFile", &LuaManager::DoFile)
        .AddMethod("CallFunction", [](LuaManager& m, const std::string& name, engine::Value a, engine::Value b2, engine::Value c, engine::Value d, engine::Value e, engine::Value f) {
            // A script can pass up to six separate arguments; TrimmedArgs decides how many of the
            // six slots go on to the call.
            engine::ValueArray args = TrimmedArgs({a, b2, c, d, e, f});
            // A lone array is spread into its elements: an array of 1 and 2 calls f(1, 2). Next to
            // a second argument it stays one argument.
            if (args.size() == 1 && args[0].IsArray()) args = args[0].AsArray();
            m.CallFunction(name, args);
        })
        .AddMethod("CallLuaFunction", &LuaManager::CallLuaFunction)
        .AddMethod("AddSearchPath", &LuaManager::AddSearchPath)
        .AddMethod("RemoveSearchPath", &LuaManager::RemoveSearchPath)
        .AddMethod("LuaGC", &LuaManager::LuaGC)
        .AddMethod("CanUseLua", &LuaManager::CanUseLua)
        .AddMethod("Close", &LuaManager::Close)
        .AddMethod("Reset", &LuaManager::Reset)
        .AddMethod("AttachProfiler", &LuaManager::AttachProfiler)
        .AddMethod("DetachProfiler", &LuaManager::DetachProfiler)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
