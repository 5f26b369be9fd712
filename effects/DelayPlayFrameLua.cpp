// Lua binding of DelayPlayFrame.
#include "effects/DelayPlayFrame.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterDelayPlayFrameBindings(lua::State& state) {
    lua::BindDescribed<DelayPlayFrame>(state);
}

}  // namespace Corvane
