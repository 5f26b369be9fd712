// Lua binding of ActionSequenceSystemEx: sequences bound to a scene object or component.
#include "effects/ActionSequenceSystemEx.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterActionSequenceSystemExBindings(lua::State& state) {
    lua::BindDescribed<ActionSequenceSystemEx>(state);
}

}  // namespace Corvane
