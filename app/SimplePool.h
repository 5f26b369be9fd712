#pragma once
// A pool of scene objects copied from one template: objects handed out are kept in useList,
// spare ones in unUseList, and spares are reused in the order they were collected. Optional
// hooks run when an object is handed out or collected (scripts set them through the bindings).
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Value.h"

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

    static void Describe(auto& d) {
        using P = SimplePool;
        d.Class("GameCore.SimplePool", "Used and spare copies of one template object");
        d.Factory("a pool copying the template",
                  [](GameObjectPtr prefab) { return std::make_shared<SimplePool>(std::move(prefab)); });
        d.Method("GetOne", "a spare or new copy, set active or not, recorded as in use",
                 [](SimplePool& p, bool active) { return p.GetOne(active); });
        d.Method("CollectOne", "takes an object back as a spare", &P::CollectOne);
        d.Method("CollectAll", "takes every object in use back", &P::CollectAll);
        d.Method("HideAllUnUse", "deactivates every spare", &P::HideAllUnUse);
        d.Method("Dispose", "forgets the template and destroys every object", &P::Dispose);
        d.ReadOnly("UseList", "the objects in use", [](const SimplePool& p) { return p.UseList(); });
        d.ReadOnly("UnUseList", "the spare objects", [](const SimplePool& p) { return p.UnUseList(); });
        // Hooks scripts may set: called with the object handed out / collected.
        d.Property(
            "OnGetOne", "a script function called with each object handed out",
            [](const SimplePool& p) { return ScriptOf(p.OnGetOne); },
            [](SimplePool& p, engine::CallablePtr fn) { p.OnGetOne = HookOf(std::move(fn)); });
        d.Property(
            "OnCollectOne", "a script function called with each object collected",
            [](const SimplePool& p) { return ScriptOf(p.OnCollectOne); },
            [](SimplePool& p, engine::CallablePtr fn) { p.OnCollectOne = HookOf(std::move(fn)); });
    }

private:
    // A script function as a hook, kept inside it so scripts can read it back; null for none.
    static Hook HookOf(engine::CallablePtr fn);
    // The script function a hook holds; null for none or a native hook.
    static engine::CallablePtr ScriptOf(const Hook& hook);
    GameObjectPtr TakeSpareOrCopy();
    bool IsSpare(const GameObjectPtr& obj) const;

    GameObjectPtr prefab;
    std::vector<GameObjectPtr> useList;
    std::vector<GameObjectPtr> unUseList;
};

}  // namespace GameCore
