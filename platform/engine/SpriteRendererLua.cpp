// Lua binding of SpriteRenderer: the sprite shown and its tint.
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterSpriteRendererBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<SpriteRenderer, Renderer>("SpriteRenderer")
        .AddField("sprite", &SpriteRenderer::sprite)
        .AddField("color", &SpriteRenderer::color)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
