/*
 * Keeps spare copies of a template on a stack and lends them out. Both new copies and returned
 * objects enter through AddObjectToPool, which deactivates them and puts them under the root, and
 * NextAvailableObject takes from the same end. Objects on loan are not recorded, so giving them
 * back is up to the borrower.
 */
#include "app/GameObjectPool.h"

#include <utility>

#include "platform/engine/Debug.h"

namespace GameLogic {

namespace {
std::weak_ptr<engine::Transform> WeakTransform(engine::Transform* transform) {
    if (!transform) return {};
    // shared_from_this may give a pointer to a base type, hence the cast back to Transform. The
    // weak result does not keep the root alive.
    return std::static_pointer_cast<engine::Transform>(transform->shared_from_this());
}
}  // namespace

GameObjectPool::GameObjectPool(std::string name, GameObjectPtr prefab, int initCount, engine::Transform* root,
                               bool autoCreate)
    : poolName(std::move(name)),
      poolSize(initCount),
      isAutoCreate(autoCreate),
      poolRoot(WeakTransform(root)),
      poolObjectPrefab(std::move(prefab)) {
    // Without a template each round logs an error and adds nothing: initCount 3 then gives
    // PoolSize() 3 but AvailableCount() 0.
    for (int i = 0; i < initCount; ++i) AddObjectToPool(NewObjectInstance());
}

GameObjectPool::GameObjectPtr GameObjectPool::NewObjectInstance() {
    if (!poolObjectPrefab) {
        engine::Debug::LogError("GameObjectPool " + poolName + ": no template to copy");
        return nullptr;
    }
    return engine::GameObject::Instantiate(poolObjectPrefab);
}

void GameObjectPool::AddObjectToPool(const GameObjectPtr& go) {
    if (!go) return;
    go->SetActive(false);
    availableObjStack.push_back(go);
    go->transform()->SetParent(poolRoot.lock().get(), false);
}

GameObjectPool::GameObjectPtr GameObjectPool::NextAvailableObject(bool isActive) {
    if (availableObjStack.empty()) {
        if (!isAutoCreate) {
            engine::Debug::LogError("No object available & cannot grow pool: " + poolName);
            return nullptr;
        }
        // The new copy passes through the stack so that it is deactivated and parented like any
        // other spare before it is popped. The second empty check covers a copy that could not be
        // made.
        AddObjectToPool(NewObjectInstance());
        if (availableObjStack.empty()) return nullptr;
    }
    GameObjectPtr go = std::move(availableObjStack.back());
    availableObjStack.pop_back();
    // Only the active flag changes here; the object stays under its present parent until the
    // caller moves it.
    go->SetActive(isActive);
    return go;
}

void GameObjectPool::ReturnObjectToPool(const std::string& pool, const GameObjectPtr& go) {
    if (pool == poolName) {
        AddObjectToPool(go);
    } else {
        engine::Debug::LogError("Trying to add object to incorrect pool " + poolName + " ");
    }
}

void GameObjectPool::ClearGameObjectPool() {
    for (const auto& go : availableObjStack)
        if (engine::IsAlive(go)) engine::Object::Destroy(go);
    // The template is kept, so a pool that may grow can still hand out new copies after this.
    availableObjStack.clear();
}

}  // namespace GameLogic
