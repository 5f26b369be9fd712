// Lua binding of MsgEvent and AnimatorEventType.
#include "effects/MsgEvent.h"

#include "effects/EffectsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace Corvane {

void RegisterMsgEventBindings(lua::State& state) {
    lua::BindDescribed<MsgEvent>(state);
}

}  // namespace Corvane
