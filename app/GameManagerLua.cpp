// Lua binding of GameManager.
#include "app/AppBindingsLua.h"
#include "app/GameManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterGameManagerBindings(lua::State& state) {
    lua::BindDescribed<GameManager>(state);
}

}  // namespace GameLogic
