// Lua bindings of ObjectPoolManager (the named object and game-object pools).
#include "app/ObjectPoolManager.h"

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Instance is read through a lambda, so each read asks for the current manager instead of one
// captured at registration. PoolRootObject is a method bound as a property, so merely reading it
// from a script can create the root object. The template GetObjectPool is not bound; scripts reach
// pools by name.
void RegisterObjectPoolManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ObjectPoolManager, engine::Behaviour>("ObjectPoolManager")
        .AddStaticProperty("Instance", [] { return ObjectPoolManager::Instance(); })
        .AddMethod("CreatePool", &ObjectPoolManager::CreatePool)
        .AddMethod("GetPool", &ObjectPoolManager::GetPool)
        .AddMethod("Get", &ObjectPoolManager::Get)
        .AddMethod("Release", &ObjectPoolManager::Release)
        .AddMethod("DestoryAllObjectPool", &ObjectPoolManager::DestoryAllObjectPool)
        .AddMethod("DestoryAllGameObjectPool", &ObjectPoolManager::DestoryAllGameObjectPool)
        .AddMethod("Reset", &ObjectPoolManager::Reset)
        .AddProperty("PoolRootObject", &ObjectPoolManager::PoolRootObject)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
