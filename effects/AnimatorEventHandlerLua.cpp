// Lua binding of AnimatorEventHandler.
#include "effects/AnimatorEventHandler.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// The event table is a plain field, so a script can replace it as a whole; LateUpdate does nothing
// while it is null. The end-frame setting goes through its getter and setter.
void RegisterAnimatorEventHandlerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<AnimatorEventHandler, engine::Behaviour>("AnimatorEventHandler")
        .AddField("animatorEventData", &AnimatorEventHandler::animatorEventData)
        .AddProperty("IsUpdateEventInStateEndFrame", &AnimatorEventHandler::IsUpdateEventInStateEndFrame,
                     &AnimatorEventHandler::set_IsUpdateEventInStateEndFrame)
        .EndClass();
}

}  // namespace Corvane
