// Lua binding of SpriteRenderer: the sprite shown and its tint.
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterSpriteRendererBindings(lua::State& state) {
    lua::BindDescribed<SpriteRenderer>(state);
}

}  // namespace engine
