// Lua binding of TextAsset.
#include "platform/engine/TextAsset.h"

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

// Gives Lua two views of one asset: text goes through text(), which drops a leading byte-order
// mark, while bytes wraps the unchanged data in engine::Bytes and so keeps the mark.
void RegisterTextAssetBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::TextAsset, engine::Object>("TextAsset")
        .AddProperty("text", &engine::TextAsset::text)
        .AddProperty("bytes", [](const engine::TextAsset& t) { return engine::Bytes{t.bytes()}; })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
