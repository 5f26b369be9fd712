// Lua binding of AniEvent, also known to AddComponent by name.
#include "effects/AniEvent.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/lua/Binder.h"

namespace Corvane {

void RegisterAniEventBindings(lua::State& state) {
    engine::ComponentRegistry::Register<AniEvent>("AniEvent");
    lua::Binder(state)
        .BeginClass<AniEvent, engine::Behaviour>("AniEvent")
        .AddMethod("SetAniDelegate", &AniEvent::SetAniDelegate)
        .AddMethod("AniEventCallBack", &AniEvent::AniEventCallBack)
        .AddMethod("SetAniValue", &AniEvent::SetAniValue)
        .AddField("func", &AniEvent::func)
        .EndClass();
}

}  // namespace Corvane
