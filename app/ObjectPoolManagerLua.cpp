// Lua binding of ObjectPoolManager (the named object and game-object pools).
#include "app/AppBindingsLua.h"
#include "app/ObjectPoolManager.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterObjectPoolManagerBindings(lua::State& state) {
    lua::BindDescribed<ObjectPoolManager>(state);
}

}  // namespace GameLogic
