// Lua binding of SpriteAnimationClip: scripts read its clips and may build one.
#include "effects/SpriteAnimationClip.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterSpriteAnimationClipBindings(lua::State& state) {
    lua::BindDescribed<SpriteAnimationClip>(state);
}

}  // namespace Corvane
