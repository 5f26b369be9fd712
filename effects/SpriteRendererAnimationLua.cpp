// Lua binding of SpriteRendererAnimation.
#include "effects/SpriteRendererAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Naming SpriteAnimation as the base lets scripts use the playback methods and fields bound there,
// so only the renderer field is added here.
void RegisterSpriteRendererAnimationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<SpriteRendererAnimation, SpriteAnimation>("SpriteRendererAnimation")
        .AddField("spriteRenderer", &SpriteRendererAnimation::spriteRenderer)
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
