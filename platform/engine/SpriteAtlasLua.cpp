// Lua binding of SpriteAtlas: its sprites by name.
#include "platform/engine/SpriteAtlas.h"

#include <string>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSpriteAtlasBindings(lua::State& state) {
    lua::BindDescribed<engine::SpriteAtlas>(state);
}

}  // namespace engine
