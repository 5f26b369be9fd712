// Lua bindings of SimplePool (used and unused copies of one object).
#include "app/SimplePool.h"

#include <memory>

#include "app/AppBindingsLua.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

void RegisterSimplePoolBindings(lua::State& state) {
    using GO = std::shared_ptr<engine::GameObject>;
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
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
