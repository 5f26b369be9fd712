// Lua bindings of the object pools (ObjectPoolManager, GameObjectPool, SimplePool) and of
// FileToCRC32.
#include "app/AppBindingsLua.h"
#include "app/FileToCRC32.h"
#include "app/GameObjectPool.h"
#include "app/ObjectPoolManager.h"
#include "app/SimplePool.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Binds three classes in one chain, where each class is ended before the next begins and GameLogic
// is closed before GameCore opens. The manager's list here leaves out Reset and PoolRootObject,
// and SimplePool's leaves out its two hooks; RegisterObjectPoolManagerBindings and
// RegisterSimplePoolBindings bind those as well, so a changed method signature concerns both
// places.
void RegisterPoolBindings(lua::State& state) {
    using GO = std::shared_ptr<engine::GameObject>;
    // GameObjectPool has no factory here, so scripts get one from CreatePool or GetPool, whereas
    // SimplePool can be built directly from a prefab. The GetOne lambda selects the plain overload
    // over the template one. The UseList and UnUseList lambdas return by value, so a script sees a
    // copy taken at that read, and changing it leaves the pool's own lists alone.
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
        .BeginClass<ObjectPoolManager, engine::Behaviour>("ObjectPoolManager")
        .AddStaticProperty("Instance", [] { return ObjectPoolManager::Instance(); })
        .AddMethod("CreatePool", &ObjectPoolManager::CreatePool)
        .AddMethod("GetPool", &ObjectPoolManager::GetPool)
        .AddMethod("Get", &ObjectPoolManager::Get)
        .AddMethod("Release", &ObjectPoolManager::Release)
        .AddMethod("DestoryAllObjectPool", &ObjectPoolManager::DestoryAllObjectPool)
        .AddMethod("DestoryAllGameObjectPool", &ObjectPoolManager::DestoryAllGameObjectPool)
        .EndClass()
        .EndNamespace()
        .BeginNamespace("GameCore")
        .BeginClass<GameCore::SimplePool>("SimplePool")
        .AddFactory([](GO prefab) { return std::make_shared<GameCore::SimplePool>(std::move(prefab)); })
        .AddMethod("GetOne", [](GameCore::SimplePool& p, bool active) { return p.GetOne(active); })
        .AddMethod("CollectOne", &GameCore::SimplePool::CollectOne)
        .AddMethod("CollectAll", &GameCore::SimplePool::CollectAll)
        .AddMethod("HideAllUnUse", &GameCore::SimplePool::HideAllUnUse)
        .AddMethod("Dispose", &GameCore::SimplePool::Dispose)
        .AddProperty("UseList", [](const GameCore::SimplePool& p) { return p.UseList(); })
        .AddProperty("UnUseList", [](const GameCore::SimplePool& p) { return p.UnUseList(); })
        .EndClass()
        .EndNamespace();
}

// Only static functions are bound, so scripts need no FileToCRC32 object. The GetCRC32 lambda
// views the buffer's storage without copying it, and that view is used only during the call, while
// the argument is still alive.
void RegisterFileToCRC32Bindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameCore")
        .BeginClass<GameCore::FileToCRC32>("FileToCRC32")
        .AddStaticFunction("GetCRC32", [](const engine::Bytes& b) { return GameCore::FileToCRC32::GetCRC32(std::string_view(b.data)); })
        .AddStaticFunction("GetStrCRC32", &GameCore::FileToCRC32::GetStrCRC32)
        .AddStaticFunction("GetFileCRC32", &GameCore::FileToCRC32::GetFileCRC32)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
