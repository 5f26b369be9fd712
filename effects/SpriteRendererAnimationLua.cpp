// Lua binding of SpriteRendererAnimation.
#include "effects/SpriteRendererAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterSpriteRendererAnimationBindings(lua::State& state) {
    lua::BindDescribed<SpriteRendererAnimation>(state);
}

}  // namespace Corvane
