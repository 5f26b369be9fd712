// Lua binding of AudioPlayHelper.
#include "audio/AudioPlayHelper.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterAudioPlayHelperBindings(lua::State& state) { lua::BindDescribed<AudioPlayHelper>(state); }

}  // namespace GameLogic
