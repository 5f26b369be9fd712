// Lua binding of AnimatorEventDatas, the event table of an animator event handler.
#include "effects/AnimatorEventDatas.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterAnimatorEventDatasBindings(lua::State& state) {
    lua::BindDescribed<AnimatorEventDatas>(state);
}

}  // namespace Corvane
