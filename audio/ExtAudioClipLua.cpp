// Lua binding of ExtAudioClip.
#include "audio/ExtAudioClip.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterExtAudioClipBindings(lua::State& state) { lua::BindDescribed<ExtAudioClip>(state); }

}  // namespace GameLogic
