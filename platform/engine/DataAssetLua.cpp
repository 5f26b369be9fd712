// Lua binding of DataAsset: the document as a table, and its text.
#include "platform/engine/DataAsset.h"

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterDataAssetBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::DataAsset, engine::Object>("DataAsset")
        .AddProperty("data", &engine::DataAsset::data)
        .AddProperty("text", &engine::DataAsset::text)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
