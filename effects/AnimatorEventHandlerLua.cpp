// Lua binding of AnimatorEventHandler.
#include "effects/AnimatorEventHandler.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterAnimatorEventHandlerBindings(lua::State& state) {
    lua::BindDescribed<AnimatorEventHandler>(state);
}

}  // namespace Corvane
