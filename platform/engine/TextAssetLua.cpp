// Lua binding of TextAsset.
#include "platform/engine/TextAsset.h"

#include "platform/engine/Object.h"
#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterTextAssetBindings(lua::State& state) {
    // The members scripts see are listed in TextAsset::Describe, so a new one is added there.
    lua::BindDescribed<engine::TextAsset>(state);
}

}  // namespace engine
