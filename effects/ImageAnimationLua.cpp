// Lua binding of ImageAnimation.
#include "effects/ImageAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Exposes the image animation to scripts as a subclass of SpriteAnimation, adding the target image
// and ResetFrame, which swaps the sprite but keeps the rectangle's size.
void RegisterImageAnimationBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("Corvane")
        .BeginClass<ImageAnimation, SpriteAnimation>("ImageAnimation")
        .AddField("image", &ImageAnimation::image)
        .AddMethod("ResetFrame", &ImageAnimation::ResetFrame)
        .EndClass()
        .EndNamespace();
}

}  // namespace Corvane
