// Lua binding of AppConst: every field readable and writable by scripts, constants read-only.
#include "app/AppBindingsLua.h"
#include "app/AppConst.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterAppConstBindings(lua::State& state) {
    lua::BindDescribed<AppConst>(state);
}

}  // namespace GameLogic
