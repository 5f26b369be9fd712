#pragma once
// A named stack of spare scene objects copied from one template, kept inactive under a root
// transform. Objects handed out are not tracked; the pool may grow on demand when allowed.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace GameLogic {

class GameObjectPool {
public:
    using GameObjectPtr = std::shared_ptr<engine::GameObject>;

    // Makes initCount copies of the template as spares under root.
    GameObjectPool(std::string poolName, GameObjectPtr poolObjectPrefab, int initCount, engine::Transform* root,
                   bool isAutoCreate);
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // The most recently added spare, set active or inactive. When there is none: a new copy if
    // the pool may grow, else null with an error log.
    GameObjectPtr NextAvailableObject(bool isActive);
    // Takes an object back when `pool` names this pool; otherwise logs and leaves it alone.
    void ReturnObjectToPool(const std::string& pool, const GameObjectPtr& go);
    // Destroys (end of frame) every spare that still exists and forgets them all.
    void ClearGameObjectPool();
    // Deactivates the object, keeps it as a spare and moves it under the pool's root (local
    // placement kept). Null is ignored.
    void AddObjectToPool(const GameObjectPtr& go);
    // A fresh copy of the template (null, logged, without a usable template).
    GameObjectPtr NewObjectInstance();

    const std::string& PoolName() const { return poolName; }
    int PoolSize() const { return poolSize; }
    bool IsAutoCreate() const { return isAutoCreate; }
    int AvailableCount() const { return static_cast<int>(availableObjStack.size()); }

    static void Describe(auto& d) {
        using P = GameObjectPool;
        d.Class("GameLogic.GameObjectPool", "Spare copies of one template object, handed out and taken back");
        d.Method("NextAvailableObject", "a spare (or new copy), set active or not; nil when none may be made",
                 &P::NextAvailableObject);
        d.Method("ReturnObjectToPool", "takes an object back when the name is this pool's",
                 &P::ReturnObjectToPool);
        d.Method("ClearGameObjectPool", "destroys every spare", &P::ClearGameObjectPool);
        d.Method("AddObjectToPool", "deactivates an object and keeps it as a spare", &P::AddObjectToPool);
        d.Method("NewObjectInstance", "a fresh copy of the template", &P::NewObjectInstance);
        d.ReadOnly("PoolName", "the pool's name", [](const GameObjectPool& p) { return p.PoolName(); });
        d.ReadOnly("PoolSize", "the number of copies made at creation", &P::PoolSize);
        d.ReadOnly("AvailableCount", "the number of spares", &P::AvailableCount);
    }

private:
    std::string poolName;
    int poolSize = 0;
    bool isAutoCreate = false;
    // Weak: the scene owns the root; a destroyed root sends spares to the scene's top level.
    std::weak_ptr<engine::Transform> poolRoot;
    GameObjectPtr poolObjectPrefab;
    std::vector<GameObjectPtr> availableObjStack;  // top at the back
};

}  // namespace GameLogic
