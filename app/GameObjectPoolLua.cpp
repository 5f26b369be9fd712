// Lua bindings of GameObjectPool (a pool of copies of one prefab object).
#include "app/GameObjectPool.h"

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// No constructor is bound here, so scripts work with pools that C++ code made. PoolSize is the
// count given at construction, while AvailableCount is the current number of spares: a pool made
// with 5 copies and one on loan reports 5 and 4. ReturnObjectToPool checks the pool name;
// AddObjectToPool does not.
void RegisterGameObjectPoolBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<GameObjectPool>("GameObjectPool")
        .AddMethod("NextAvailableObject", &GameObjectPool::NextAvailableObject)
        .AddMethod("ReturnObjectToPool", &GameObjectPool::ReturnObjectToPool)
        .AddMethod("ClearGameObjectPool", &GameObjectPool::ClearGameObjectPool)
        .AddMethod("AddObjectToPool", &GameObjectPool::AddObjectToPool)
        .AddMethod("NewObjectInstance", &GameObjectPool::NewObjectInstance)
        .AddProperty("PoolName", [](const GameObjectPool& p) { return p.PoolName(); })
        .AddProperty("PoolSize", &GameObjectPool::PoolSize)
        .AddProperty("AvailableCount", &GameObjectPool::AvailableCount)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
