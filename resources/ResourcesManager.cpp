/*
 * Gives the application and its scripts one entry to the resource behaviour. Calls fetch that
 * behaviour through Mgr() and forward to it, falling back to an empty result or no action when
 * there is none. Initialize has to come first, since the behaviour has no loader before it. Script
 * callbacks are wrapped as native ones, so both kinds take the same loading path.
 */
#include "resources/ResourcesManager.h"

#include <exception>
#include <utility>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "resources/ResConfig.h"

namespace GameLogic {

using GameCore::BaseLogger;

ResourcesManager::ResourcesManager() : resMgr(ResMgr::ResourcesManager::Instance()) {}

std::shared_ptr<ResMgr::ResourcesManager> ResourcesManager::Mgr() {
    // Holding a shared pointer does not show that the engine object still lives, so a null test
    // alone would not do. A replaced behaviour needs Initialize again before it can load.
    if (!engine::IsAlive(resMgr)) resMgr = ResMgr::ResourcesManager::Instance();
    return resMgr;
}

void ResourcesManager::Initialize(bool isReleaseVer) {
    // The folders are set before the manager's Init because in bundle mode that call already reads
    // the path table from disk.
    ResMgr::ResConfig::PersistentDataPath = AppConst::PersistentDataPath;
    ResMgr::ResConfig::StreamPath = AppConst::StreamPath;
    if (auto manager = Mgr()) manager->Init(isReleaseVer);
    BaseLogger::LogFormat("================>ResourcesManager.Initialize,isReleaseVer:{0}",
                          std::string(isReleaseVer ? "True" : "False"));
}

void ResourcesManager::resetAssertInfo() {
    if (auto manager = Mgr()) manager->resetAssertInfo();
}

std::string ResourcesManager::GetPath(const std::string& resName) {
    auto manager = Mgr();
    return manager ? manager->GetPath(resName) : std::string();
}

ResourcesManager::AssetPtr ResourcesManager::LoadAsset(const std::string& assetName) {
    auto manager = Mgr();
    return manager ? manager->LoadAsset(assetName) : nullptr;
}

void ResourcesManager::LoadAssetAsync(const std::string& assetName, AssetCallback callback) {
    if (auto manager = Mgr()) manager->LoadAssetAsync(assetName, std::move(callback));
}

void ResourcesManager::LoadAssetAsync(const std::string& assetName, engine::CallablePtr luaFunction) {
    // The lambda picks the native-callback overload, so this is not recursion. It holds its own
    // copy of the function pointer until loading ends.
    LoadAssetAsync(assetName, [luaFunction](const std::string& name, AssetPtr asset) {
        // Tested when the result arrives, since the script function may have become invalid during
        // the load.
        if (!luaFunction || !luaFunction->IsValid()) return;
        // A failed load is passed on as a default-constructed value, so the script still gets two
        // arguments.
        engine::ValueArray args{engine::Value(name), asset ? engine::Value::FromObject(asset) : engine::Value()};
        try {
            luaFunction->Call(args);
        } catch (const std::exception& e) {
            BaseLogger::LogErrorFormat("ResourcesManager.LoadAssetAsync callback of {0} failed: {1}", name,
                                       std::string(e.what()));
        }
    });
}

void ResourcesManager::UnLoadAsset(const std::string& assetName) {
    if (auto manager = Mgr()) manager->UnLoadAsset(assetName);
}

bool ResourcesManager::HaveAsset(const std::string& asset) {
    auto manager = Mgr();
    return manager && manager->HaveAsset(asset);
}

void ResourcesManager::UnLoadUnUseAssetAndAssetBundle() {
    if (auto manager = Mgr()) manager->UnLoadUnUseAssetAndAssetBundle();
}

void ResourcesManager::UnLoadAll() {
    if (auto manager = Mgr()) manager->UnLoadAll();
}

void ResourcesManager::UnLoadGame() { UnLoadAll(); }

}  // namespace GameLogic
