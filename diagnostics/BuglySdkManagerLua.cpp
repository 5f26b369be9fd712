// Lua binding of BuglySdkManager.
#include "diagnostics/BuglySdkManager.h"
#include "diagnostics/DiagnosticsBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterBuglySdkManagerBindings(lua::State& state) {
    lua::BindDescribed<BuglySdkManager>(state);
}

}  // namespace GameLogic
