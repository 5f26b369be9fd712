// Lua binding of GameObjectPool (a pool of copies of one prefab object).
#include "app/AppBindingsLua.h"
#include "app/GameObjectPool.h"
#include "platform/lua/LuaDescriber.h"

namespace GameLogic {

void RegisterGameObjectPoolBindings(lua::State& state) {
    lua::BindDescribed<GameObjectPool>(state);
}

}  // namespace GameLogic
