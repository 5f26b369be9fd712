// Lua bindings of GameManager.
#include "app/AppBindingsLua.h"
#include "app/GameManager.h"
#include "app/LuaArgs.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

// Instance is looked up on each read, not captured at registration. GetUid goes through a lambda
// that returns its own copy of the string. UpdateAction and TearDown are not bound, so through
// this class scripts change the callback list only with the add and remove methods.
void RegisterGameManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<GameManager, engine::Behaviour>("GameManager")
        .AddStaticProperty("Instance", [] { return GameManager::Instance(); })
        .AddMethod("AddUpdateEvent", &GameManager::AddUpdateEvent)
        .AddMethod("RemoveUpdateEvent", &GameManager::RemoveUpdateEvent)
        .AddMethod("GetUid", [](const GameManager& g) { return g.GetUid(); })
        .AddMethod("SetUid", &GameManager::SetUid)
        .AddMethod("Restart", &GameManager::Restart)
        .AddMethod("Reset", &GameManager::Reset)
        .AddField("uid", &GameManager::uid)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
