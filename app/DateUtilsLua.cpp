// Lua binding of DateUtils (dates, times and their formats).
#include "app/AppBindingsLua.h"
#include "app/DateUtils.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterDateUtilsBindings(lua::State& state) { lua::BindDescribed<DateUtils>(state); }

}  // namespace GameLogic
