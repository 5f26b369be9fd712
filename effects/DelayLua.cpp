// Lua binding of Delay.
#include "effects/Delay.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterDelayBindings(lua::State& state) {
    lua::BindDescribed<Delay>(state);
}

}  // namespace Corvane
