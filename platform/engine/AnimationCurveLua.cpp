// Lua binding of AnimationCurve: scripts read designers' curves and may build simple ones.
#include "platform/engine/AnimationCurve.h"

#include <memory>
#include <optional>

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAnimationCurveBindings(lua::State& state) {
    lua::BindDescribed<AnimationCurve>(state);
}

}  // namespace engine
