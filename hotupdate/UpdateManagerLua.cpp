// Lua binding of the update manager: the CRC-32 that signs requests and the update screen's start.
#include "hotupdate/HotupdateBindingsLua.h"

#include "app/LuaArgs.h"
#include "hotupdate/UpdateManager.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterUpdateManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<UpdateManager>("UpdateManager")
        .AddStaticProperty("Instance", [] { return Shared(UpdateManager::Instance()); })
        .AddMethod("GetCRC32Str", [](UpdateManager& m, std::string_view text) {
            return static_cast<double>(m.GetCRC32Str(text));
        })
        .AddMethod("StartUp", [](UpdateManager& m) { m.StartUp(); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
