// Lua bindings of GameLogic.ResourcesManager (App.ResMgr), whole to the scripts.
#include "platform/lua/Binder.h"
#include "resources/ResourcesBindingsLua.h"
#include "resources/ResourcesManager.h"

namespace GameLogic {

// Scripts look these members up by the quoted names, so renaming a C++ method must leave its
// string as it is. Instance() yields a raw pointer, while the property hands out a shared one: the
// empty deleter means that a script dropping its last handle does not delete the manager.
void RegisterResourcesManagerBindings(lua::State& state) {
    // The two load calls go through lambdas that fix them to the form taking a name, without a
    // type argument.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<ResourcesManager>("ResourcesManager")
        .AddStaticProperty("Instance",
                           [] { return std::shared_ptr<ResourcesManager>(ResourcesManager::Instance(), [](ResourcesManager*) {}); })
        .AddMethod("Initialize", &ResourcesManager::Initialize)
        .AddMethod("resetAssertInfo", &ResourcesManager::resetAssertInfo)
        .AddMethod("GetPath", &ResourcesManager::GetPath)
        .AddMethod("LoadAsset", [](ResourcesManager& m, const std::string& name) { return m.LoadAsset(name); })
        .AddMethod("LoadAssetAsync", [](ResourcesManager& m, const std::string& name, engine::CallablePtr f) {
            // The callable arrives by value, so it is moved on to the manager instead of being
            // copied.
            m.LoadAssetAsync(name, std::move(f));
        })
        .AddMethod("UnLoadAsset", &ResourcesManager::UnLoadAsset)
        .AddMethod("HaveAsset", &ResourcesManager::HaveAsset)
        .AddMethod("UnLoadUnUseAssetAndAssetBundle", &ResourcesManager::UnLoadUnUseAssetAndAssetBundle)
        .AddMethod("UnLoadAll", &ResourcesManager::UnLoadAll)
        .AddMethod("UnLoadGame", &ResourcesManager::UnLoadGame)
        .AddMethod("Reset", &ResourcesManager::Reset)
        .AddField("isLoading", &ResourcesManager::isLoading)
        .EndClass()
        .EndNamespace();
}

}  // namespace GameLogic
