// Lua binding of SoundManager: the singleton, its requests, switches and volumes, players and
// clip handles.
#include "audio/SoundManager.h"

#include "audio/AudioBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterSoundManagerBindings(lua::State& state) { lua::BindDescribed<SoundManager>(state); }

}  // namespace GameLogic
