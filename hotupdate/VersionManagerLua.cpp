// Lua binding of the version records' owner: the local version, record values, saving a result.
#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/VersionManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterVersionManagerBindings(lua::State& state) { lua::BindDescribed<VersionManager>(state); }

}  // namespace GameLogic
