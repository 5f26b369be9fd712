// Lua bindings of ConfigManager (the configuration file and the server entries).
#include "app/ConfigManager.h"

#include "app/AppBindingsLua.h"
#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Member pointers are taken without a cast, so overloading one of these methods in C++ would make
// its line ambiguous. NetInfo is not registered here; scripts replace the document through
// SetNetInfo, which refuses text that is not valid JSON.
void RegisterConfigManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ConfigManager>("ConfigManager")
        .AddStaticProperty("Instance", [] { return Shared(ConfigManager::Instance()); })
        .AddMethod("Init", &ConfigManager::Init)
        .AddMethod("SetNetInfo", &ConfigManager::SetNetInfo)
        .AddMethod("SaveToFiles", &ConfigManager::SaveToFiles)
        .AddMethod("GetConfigInfo", &ConfigManager::GetConfigInfo)
        .AddMethod("GetConfigNetInfo", &ConfigManager::GetConfigNetInfo)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
