/*
 * Keeps scene-object pools in a map by name and passes Get and Release calls on to the pool found
 * there. CreatePool fills that map, so it has to run before a name can be used; an unknown name is
 * logged and goes no further. The pools are given one shared root transform, made on demand below
 * the manager's own object.
 */
#include "app/ObjectPoolManager.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Vector3.h"

namespace GameLogic {

engine::Transform* ObjectPoolManager::PoolRootObject() {
    auto root = m_PoolRootObject.lock();
    // A successful lock does not prove that the engine object is still alive, so both are tested;
    // a dead root falls through and is built again.
    if (engine::IsAlive(root)) return root.get();
    engine::GameObject* owner = gameObject();
    if (!owner) return nullptr;
    auto poolObject = engine::GameObject::Create("ObjectPool");
    engine::Transform* transform = poolObject->transform();
    transform->SetParent(owner->transform(), false);
    transform->set_localScale(engine::Vector3::one());
    transform->set_localPosition(engine::Vector3::zero());
    m_PoolRootObject = std::static_pointer_cast<engine::Transform>(transform->shared_from_this());
    return transform;
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::CreatePool(const std::string& poolName, int initSize,
                                                              GameObjectPtr prefab, bool isAutoCreate) {
    auto pool = std::make_shared<GameObjectPool>(poolName, std::move(prefab), initSize, PoolRootObject(), isAutoCreate);
    // Code that still holds the earlier pool's pointer keeps that pool, but Get and Release by
    // name reach the new one from here on.
    m_GameObjectPools[poolName] = pool;
    return pool;
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::GetPool(const std::string& poolName) const {
    auto found = m_GameObjectPools.find(poolName);
    return found == m_GameObjectPools.end() ? nullptr : found->second;
}

ObjectPoolManager::GameObjectPtr ObjectPoolManager::Get(const std::string& poolName, bool isActive) {
    auto pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogError("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    GameObjectPtr go = pool->NextAvailableObject(isActive);
    if (!go) engine::Debug::LogError("No object available in pool. Consider setting fixedSize to false.: " + poolName);
    return go;
}

void ObjectPoolManager::Release(const std::string& poolName, const GameObjectPtr& go) {
    auto pool = GetPool(poolName);
    if (!pool) {
        engine::Debug::LogWarning("No pool available with name: " + poolName);
        return;
    }
    pool->ReturnObjectToPool(poolName, go);
}

// Drops only the map's references: a pool that a caller still holds lives on, while the next
// GetObjectPool for its type makes a new one.
void ObjectPoolManager::DestoryAllObjectPool() { m_ObjectPools.clear(); }

void ObjectPoolManager::DestoryAllGameObjectPool() {
    for (auto& [name, pool] : m_GameObjectPools) pool->ClearGameObjectPool();
}

}  // namespace GameLogic
