// Lua binding of ConfigManager (the configuration file and the server entries).
#include "app/AppBindingsLua.h"
#include "app/ConfigManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterConfigManagerBindings(lua::State& state) {
    lua::BindDescribed<ConfigManager>(state);
}

}  // namespace GameLogic
