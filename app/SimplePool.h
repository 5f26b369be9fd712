#pragma once
// A pool of scene objects copied from one template: objects handed out are kept in useList,
// spare ones in unUseList, and spares are reused in the order they were collected. Optional
// hooks run when an object is handed out or collected (scripts set them through the bindings).
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"

namespace GameCore {

class SimplePool {
public:
    using GameObjectPtr = std::shared_ptr<engine::GameObject>;
    using Hook = std::function<void(const GameObjectPtr&)>;

    // A null template is logged ("Prefab is null!"); the pool still exists and can take
    // collected objects, but cannot make new ones.
    explicit SimplePool(GameObjectPtr prefab);
    SimplePool(const SimplePool&) = delete;
    SimplePool& operator=(const SimplePool&) = delete;

    // The first spare object, or a new copy of the template, set active or inactive and
    // recorded as in use. Null (logged) when there is no spare and no template to copy.
    GameObjectPtr GetOne(bool active);
    // The component T of GetOne(active); null when there is no object or it lacks a T.
    template <class T>
    std::shared_ptr<T> GetOne(bool active) {
        GameObjectPtr go = GetOne(active);
        return go ? go->GetComponent<T>() : nullptr;
    }

    const std::vector<GameObjectPtr>& UseList() const { return useList; }
    const std::vector<GameObjectPtr>& UnUseList() const { return unUseList; }

    // Takes an object back as a spare and deactivates it (isActive is accepted and unused).
    // Null, and an object that already is a spare, are ignored with an error log so one
    // object is never handed out twice.
    void CollectOne(const GameObjectPtr& obj, bool isActive = false);
    // Collects every object in use, first handed out first.
    void CollectAll(bool isActive = false);
    // Deactivates every spare object.
    void HideAllUnUse();
    // Forgets the template and destroys (end of frame) every object of both lists.
    void Dispose();

    Hook OnGetOne;
    Hook OnCollectOne;

private:
    GameObjectPtr TakeSpareOrCopy();
    bool IsSpare(const GameObjectPtr& obj) const;

    GameObjectPtr prefab;
    std::vector<GameObjectPtr> useList;
    std::vector<GameObjectPtr> unUseList;
};

}  // namespace GameCore
