// Lua binding of the resource update's progress record (with setters) and its state values.
#include "hotupdate/HotupdateBindingsLua.h"
#include "hotupdate/ResUpdateProgress.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterResUpdateProgressBindings(lua::State& state) { lua::BindDescribed<ResUpdate::ResUpdateProgress>(state); }

}  // namespace GameLogic
