// Lua binding of Util: the static utility class as scripts see it. Functions taking the
// framework's object arrays accept a sequence table or separate values.
#include "app/AppBindingsLua.h"
#include "app/Util.h"
#include "platform/audio/AudioSource.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterUtilBindings(lua::State& state) { lua::BindDescribed<Util>(state); }

}  // namespace GameLogic
