// Lua binding of FrameAnimation and its enumerations.
#include "effects/FrameAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterFrameAnimationBindings(lua::State& state) {
    lua::BindDescribed<FrameAnimation>(state);
}

}  // namespace Corvane
