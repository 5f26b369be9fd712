// Lua binding of ActionSequenceSystem's static calls.
#include "effects/ActionSequenceSystem.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterActionSequenceSystemBindings(lua::State& state) {
    lua::BindDescribed<ActionSequenceSystem>(state);
}

}  // namespace Corvane
