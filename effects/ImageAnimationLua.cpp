// Lua binding of ImageAnimation.
#include "effects/ImageAnimation.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterImageAnimationBindings(lua::State& state) {
    lua::BindDescribed<ImageAnimation>(state);
}

}  // namespace Corvane
