// Lua binding of Delay.
#include "effects/Delay.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// The wait is made from delayTime once, so a change during the wait does not alter it.
void RegisterDelayBindings(lua::State& state) {
    lua::Binder(state).BeginClass<Delay, engine::Behaviour>("Delay").AddField("delayTime", &Delay::delayTime).EndClass();
}

}  // namespace Corvane
