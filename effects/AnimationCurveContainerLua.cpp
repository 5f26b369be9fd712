// Lua binding of AnimationCurveContainer: scripts read (and may replace) its curves.
#include "effects/AnimationCurveContainer.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterAnimationCurveContainerBindings(lua::State& state) {
    lua::BindDescribed<AnimationCurveContainer>(state);
}

}  // namespace Corvane
