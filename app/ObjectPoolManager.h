#pragma once
// Named scene-object pools for scripts (each a GameObjectPool whose spares wait under a child
// object "ObjectPool" of the manager), plus a registry of generic object pools by type name for
// native code. A behaviour singleton on its own persistent object.
// Main thread only.

#include <map>
#include <typeinfo>
#include <memory>
#include <string>

#include "app/BehaviourSingleton.h"
#include "app/GameObjectPool.h"
#include "app/ObjectPool.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace GameLogic {

class ObjectPoolManager : public GameCore::BehaviourSingleton<ObjectPoolManager> {
public:
    using GameObjectPtr = std::shared_ptr<engine::GameObject>;

    // The parent of every pool's spares, created on first use under the manager's object
    // (null while the manager is detached from an object).
    engine::Transform* PoolRootObject();

    // Builds a pool of initSize copies of `prefab` and registers it under poolName, replacing
    // an earlier pool of that name (whose objects stay where they are).
    std::shared_ptr<GameObjectPool> CreatePool(const std::string& poolName, int initSize, GameObjectPtr prefab,
                                               bool isAutoCreate);
    // The pool registered under poolName, or null.
    std::shared_ptr<GameObjectPool> GetPool(const std::string& poolName) const;
    // A spare from the named pool, active or not; null (logged) for an unknown name or an empty
    // pool that may not grow.
    GameObjectPtr Get(const std::string& poolName, bool isActive);
    // Gives an object back to the named pool; an unknown name is a logged warning.
    void Release(const std::string& poolName, const GameObjectPtr& go);
    // Forgets every generic object pool.
    void DestoryAllObjectPool();
    // Destroys every scene-object pool's spares; the pools stay registered.
    void DestoryAllGameObjectPool();
    // Kept for the application's restart sequence; there is nothing to reset.
    void Reset() {}

    // The generic pool for T, made on first use and kept under T's type name.
    template <class T>
    std::shared_ptr<GameCore::ObjectPool<T>> GetObjectPool() {
        const std::string typeName = GameCore::DottedTypeName(typeid(T).name());
        auto& slot = m_ObjectPools[typeName];
        if (!slot) slot = std::make_shared<GameCore::ObjectPool<T>>();
        return std::static_pointer_cast<GameCore::ObjectPool<T>>(slot);
    }
    size_t ObjectPoolCount() const { return m_ObjectPools.size(); }

    static void Describe(auto& d) {
        using M = ObjectPoolManager;
        d.Class("GameLogic.ObjectPoolManager", "The named pools of scene objects",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the pool manager, nil before start-up",
                         [] { return ObjectPoolManager::Instance(); });
        d.Method("CreatePool", "builds a named pool of copies of a template", &M::CreatePool);
        d.Method("GetPool", "the pool of a name, nil when absent", &M::GetPool);
        d.Method("Get", "a spare from the named pool, active or not", &M::Get);
        d.Method("Release", "gives an object back to the named pool", &M::Release);
        d.Method("DestoryAllObjectPool", "forgets every generic object pool", &M::DestoryAllObjectPool);
        d.Method("DestoryAllGameObjectPool", "destroys every pool's spares", &M::DestoryAllGameObjectPool);
        d.Method("Reset", "kept for the restart sequence; does nothing", &M::Reset);
        // Reading it creates the root on first use, hence the cast.
        d.ReadOnly("PoolRootObject", "the parent of every pool's spares", [](const ObjectPoolManager& m) {
            return const_cast<ObjectPoolManager&>(m).PoolRootObject();
        });
    }

private:
    std::weak_ptr<engine::Transform> m_PoolRootObject;
    std::map<std::string, std::shared_ptr<GameObjectPool>> m_GameObjectPools;
    // Type name -> GameCore::ObjectPool<T> of that type (erased; GetObjectPool restores it).
    std::map<std::string, std::shared_ptr<void>> m_ObjectPools;
};

}  // namespace GameLogic
