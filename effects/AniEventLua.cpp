// Lua binding of AniEvent.
#include "effects/AniEvent.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/Binder.h"

namespace Corvane {

// The callable is also exposed as the field func, so a script can read or replace what
// SetAniDelegate stored; the next AniEventCallBack uses whatever it then holds.
void RegisterAniEventBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<AniEvent, engine::Behaviour>("AniEvent")
        .AddMethod("SetAniDelegate", &AniEvent::SetAniDelegate)
        .AddMethod("AniEventCallBack", &AniEvent::AniEventCallBack)
        .AddMethod("SetAniValue", &AniEvent::SetAniValue)
        .AddField("func", &AniEvent::func)
        .EndClass();
}

}  // namespace Corvane
