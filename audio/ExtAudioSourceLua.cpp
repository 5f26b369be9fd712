// Lua binding of ExtAudioSource.
#include "audio/ExtAudioSource.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterExtAudioSourceBindings(lua::State& state) { lua::BindDescribed<ExtAudioSource>(state); }

}  // namespace GameLogic
