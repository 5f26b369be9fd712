// Lua bindings of SimplePool (used and unused copies of one object).
#include "app/SimplePool.h"

#include <memory>

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

namespace {

using GO = std::shared_ptr<engine::GameObject>;
using Hook = GameCore::SimplePool::Hook;

// A script function as a pool hook; kept inside the hook so scripts can read it back.
struct ScriptHook {
    engine::CallablePtr fn;
    void operator()(const GO& go) const {
        if (fn && fn->IsValid()) fn->Call({engine::Value::FromObject(go)});
    }
};

Hook HookOf(engine::CallablePtr fn) { return fn ? Hook(ScriptHook{std::move(fn)}) : Hook(); }

// The script function a hook holds; null for none or a native hook.
engine::CallablePtr ScriptOf(const Hook& hook) {
    const auto* script = hook.target<ScriptHook>();
    return script ? script->fn : nullptr;
}

}  // namespace

void RegisterSimplePoolBindings(lua::State& state) {
    lua::Binder(state)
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
        // Hooks scripts may set: called with the object handed out / collected.
        .AddProperty(
            "OnGetOne", [](const GameCore::SimplePool& p) { return ScriptOf(p.OnGetOne); },
            [](GameCore::SimplePool& p, engine::CallablePtr fn) { p.OnGetOne = HookOf(std::move(fn)); })
        .AddProperty(
            "OnCollectOne", [](const GameCore::SimplePool& p) { return ScriptOf(p.OnCollectOne); },
            [](GameCore::SimplePool& p, engine::CallablePtr fn) { p.OnCollectOne = HookOf(std::move(fn)); })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
