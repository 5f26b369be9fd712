// Lua binding of SpriteAnimation, the base of the sprite displays.
#include "effects/SpriteAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterSpriteAnimationBindings(lua::State& state) {
    lua::BindDescribed<SpriteAnimation>(state);
}

}  // namespace Corvane
