// Lua binding of AniEvent.
#include "effects/AniEvent.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterAniEventBindings(lua::State& state) {
    lua::BindDescribed<AniEvent>(state);
}

}  // namespace Corvane
