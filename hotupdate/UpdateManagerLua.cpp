// Lua binding of the update manager: the screen's start, the resource update run for a script
// listener, the screen bundle's unloading, the signed configuration body and the CRC-32 that
// signs requests.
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
        .AddMethod("CreateUpdatePanel", [](UpdateManager& m) { m.CreateUpdatePanel(); })
        .AddMethod("UnLoadUpdateAsset", [](UpdateManager& m) { m.UnLoadUpdateAsset(); })
        .AddMethod("PostServerInfo", [](UpdateManager& m) { return m.PostServerInfo(); })
        // The listener is called with (finished, state number, parameter).
        .AddMethod("UpdateResources", [](UpdateManager& m, engine::CallablePtr listener) {
            if (!listener) return;
            m.UpdateResources([listener](bool isFinish, ResUpdate::ResourcesUpdateState state, const engine::Value& param) {
                if (listener->IsValid())
                    listener->Call({engine::Value(isFinish), engine::Value(static_cast<int>(state)), param});
            });
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
