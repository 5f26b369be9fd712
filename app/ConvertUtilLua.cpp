// Lua binding of ConvertUtil (static conversions).
#include "app/AppBindingsLua.h"
#include "app/ConvertUtil.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterConvertUtilBindings(lua::State& state) {
    lua::BindDescribed<ConvertUtil>(state);
}

}  // namespace GameLogic
