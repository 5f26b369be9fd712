// Lua binding of ActionSequence: the builder calls return the sequence, so they chain.
#include "effects/ActionSequence.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterActionSequenceBindings(lua::State& state) {
    lua::BindDescribed<ActionSequence>(state);
}

}  // namespace Corvane
