// Lua bindings of LuaLoader (the script loader and its search paths).
#include "scripting/LuaLoader.h"

#include "platform/lua/Binder.h"
#include "scripting/ScriptingBindingsLua.h"

namespace GameLogic {

// Exposes the loader to scripts. Setting beZip from a script sends later reads to the bundles
// added with AddBundle, as long as bundle mode is off; the list is bound read-only.
void RegisterLuaLoaderBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<LuaLoader>("LuaLoader")
        .AddConstant("ConfigsName", LuaLoader::ConfigsName)
        .AddProperty("beZip", [](const LuaLoader& l) { return l.beZip; }, [](LuaLoader& l, bool on) { l.beZip = on; })
        .AddReadOnlyField("list", &LuaLoader::list)
        .AddMethod("InitConfigs", &LuaLoader::InitConfigs)
        .AddMethod("AddBundle", [](LuaLoader& l, const std::string& name) { return l.AddBundle(name); })
        .AddMethod("ReadFile", [](LuaLoader& l, const std::string& name) -> engine::Value {
            // A script that is not found gives an empty Value, while a found script of zero length
            // still gives a Bytes value, so callers can tell the two apart.
            auto bytes = l.ReadFile(name);
            return bytes ? engine::Value(engine::Bytes{std::move(*bytes)}) : engine::Value();
        })
        .AddMethod("AddSearchPath", &LuaLoader::AddSearchPath)
        .AddMethod("RemoveSearchPath", &LuaLoader::RemoveSearchPath)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
