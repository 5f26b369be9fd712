// Lua binding of the update manager: the screen's start, the resource update run for a script
// listener, the screen bundle's unloading, the signed configuration body and the CRC-32 that
// signs requests.
#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/UpdateManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterUpdateManagerBindings(lua::State& state) { lua::BindDescribed<UpdateManager>(state); }

}  // namespace GameLogic
