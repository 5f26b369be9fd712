// Lua binding of DelayPlayFrame.
#include "effects/DelayPlayFrame.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// Both bounds are read once, when Start draws the delay, so a script has to set them before that.
void RegisterDelayPlayFrameBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<DelayPlayFrame, engine::Behaviour>("DelayPlayFrame")
        .AddField("delayA", &DelayPlayFrame::delayA)
        .AddField("delayB", &DelayPlayFrame::delayB)
        .EndClass();
}

}  // namespace Corvane
