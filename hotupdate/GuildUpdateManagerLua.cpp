// Lua binding of the background download: old-user test, queue moves, waits, recording.
#include "hotupdate/GuildUpdateManager.h"

#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterGuildUpdateManagerBindings(lua::State& state) { lua::BindDescribed<GuildUpdateManager>(state); }

}  // namespace GameLogic
