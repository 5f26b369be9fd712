/*
 * Hands out objects from the spare list, copying the template only when that list is empty, and
 * returns them to it on collection. Both directions update the lists first, then switch the active
 * state, then run the hook, so a hook sees the finished move.
 */
#include "app/SimplePool.h"

#include <algorithm>
#include <utility>

#include "app/BaseLogger.h"
#include "platform/engine/Debug.h"

namespace GameCore {

namespace {

// A named type rather than a lambda, because ScriptOf must name it to find the function inside a
// Hook.
struct ScriptHook {
    engine::CallablePtr fn;
    void operator()(const SimplePool::GameObjectPtr& go) const {
        if (fn && fn->IsValid()) fn->Call({engine::Value::FromObject(go)});
    }
};

}  // namespace

SimplePool::Hook SimplePool::HookOf(engine::CallablePtr fn) {
    // A null function gives an empty Hook, which the callers' tests skip.
    return fn ? Hook(ScriptHook{std::move(fn)}) : Hook();
}

engine::CallablePtr SimplePool::ScriptOf(const Hook& hook) {
    const auto* script = hook.target<ScriptHook>();
    return script ? script->fn : nullptr;
}

SimplePool::SimplePool(GameObjectPtr prefabTemplate) : prefab(std::move(prefabTemplate)) {
    if (!prefab) BaseLogger::LogError(engine::Value("Prefab is null!"));
}

SimplePool::GameObjectPtr SimplePool::TakeSpareOrCopy() {
    if (!unUseList.empty()) {
        GameObjectPtr spare = std::move(unUseList.front());
        unUseList.erase(unUseList.begin());
        return spare;
    }
    if (!prefab) {
        engine::Debug::LogError("SimplePool: no spare object and no template to copy");
        return nullptr;
    }
    return engine::GameObject::Instantiate(prefab);
}

SimplePool::GameObjectPtr SimplePool::GetOne(bool active) {
    GameObjectPtr go = TakeSpareOrCopy();
    if (!go) return nullptr;
    useList.push_back(go);
    go->SetActive(active);
    if (OnGetOne) OnGetOne(go);
    return go;
}

bool SimplePool::IsSpare(const GameObjectPtr& obj) const {
    return std::find(unUseList.begin(), unUseList.end(), obj) != unUseList.end();
}

void SimplePool::CollectOne(const GameObjectPtr& obj, bool /*isActive*/) {
    if (!obj) {
        engine::Debug::LogError("SimplePool: cannot collect a null object");
        return;
    }
    if (IsSpare(obj)) {
        engine::Debug::LogError("SimplePool: object '" + obj->name() + "' is already collected");
        return;
    }
    // An object this pool never handed out is not found here, yet still becomes a spare.
    auto inUse = std::find(useList.begin(), useList.end(), obj);
    if (inUse != useList.end()) useList.erase(inUse);
    unUseList.push_back(obj);
    obj->SetActive(false);
    if (OnCollectOne) OnCollectOne(obj);
}

void SimplePool::CollectAll(bool isActive) {
    while (!useList.empty()) {
        // Holds its own reference because CollectOne erases from useList: with [A, B], a reference
        // to the front slot would denote B after A is erased.
        GameObjectPtr first = useList.front();
        CollectOne(first, isActive);
    }
}

void SimplePool::HideAllUnUse() {
    for (const auto& spare : unUseList) spare->SetActive(false);
}

void SimplePool::Dispose() {
    // Only the reference is dropped; the template itself is not destroyed. With both lists emptied
    // too, a later GetOne returns null until something is collected.
    prefab.reset();
    for (const auto& go : useList) engine::Object::Destroy(go);
    for (const auto& go : unUseList) engine::Object::Destroy(go);
    useList.clear();
    unUseList.clear();
}

}  // namespace GameCore
