/*
 * Loads and releases text assets by name, through replacement functions where set and the
 * resources manager otherwise. The choice is made on each call, so Override applies from the next
 * one.
 */
#include "scripting/ScriptAssets.h"

#include "resources/ResourcesManager.h"

namespace GameLogic {

namespace {

struct Overrides {
    ScriptAssets::TextLoader loader;
    ScriptAssets::Unloader unloader;
};

Overrides& Current() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

std::shared_ptr<engine::TextAsset> ScriptAssets::LoadText(const std::string& name) {
    if (Current().loader) return Current().loader(name);
    return ResourcesManager::Instance()->LoadAsset<engine::TextAsset>(name);
}

void ScriptAssets::UnLoadAsset(const std::string& name) {
    if (Current().unloader) {
        Current().unloader(name);
        return;
    }
    ResourcesManager::Instance()->UnLoadAsset(name);
}

// Loader and unloader are replaced independently; passing an empty function returns that half to
// the resources manager.
void ScriptAssets::Override(TextLoader loader, Unloader unloader) {
    Current().loader = std::move(loader);
    Current().unloader = std::move(unloader);
}

}  // namespace GameLogic
