// Lua bindings of GameManager, ConfigManager and SceneController (the core's managers).
#include "app/AppBindingsLua.h"
#include "app/ConfigManager.h"
#include "app/GameManager.h"
#include "app/LuaArgs.h"
#include "app/SceneController.h"
#include "platform/lua/Binder.h"

namespace GameLogic {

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

void RegisterConfigManagerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ConfigManager>("ConfigManager")
        .AddStaticProperty("Instance", [] { return Shared(ConfigManager::Instance()); })
        .AddMethod("Init", &ConfigManager::Init)
        .AddMethod("SetNetInfo", &ConfigManager::SetNetInfo)
        .AddMethod("SaveToFiles", &ConfigManager::SaveToFiles)
        .AddMethod("GetConfigInfo", &ConfigManager::GetConfigInfo)
        .AddMethod("GetConfigNetInfo", &ConfigManager::GetConfigNetInfo)
        .EndClass()
        .EndNamespace();
}

void RegisterSceneControllerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<SceneController>("SceneController")
        .AddStaticProperty("Instance", [] { return Shared(SceneController::Instance()); })
        .AddMethod("LoadScene", [](SceneController& s, const std::string& name, engine::CallablePtr func) {
            s.LoadScene(name, func);
        })
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
