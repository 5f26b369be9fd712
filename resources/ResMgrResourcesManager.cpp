/*
 * Forwards resource calls to a loader holder that exists from Init until OnDestroy. Outside that
 * span queries give an empty string, null or false, and a load request is dropped without its
 * callback being called. UnLoadAll reaches further than the holder: it also closes what the bundle
 * manager has open.
 */
#include "resources/ResMgrResourcesManager.h"

#include <utility>

#include "resources/AssetBundleManager.h"

namespace ResMgr {

void ResourcesManager::Init(bool releaseVer) {
    isReleaseVer = releaseVer;
    if (isReleaseVer) {
        if (auto manager = AssetBundleManager::Instance()) manager->Init();
    }
    // The bundle manager is started first. On a repeated Init the new holder is built completely,
    // table read included, before the assignment destroys the old one.
    resLoader = std::make_unique<ResourcesLoader>(isReleaseVer);
}

void ResourcesManager::resetAssertInfo() {
    if (resLoader) resLoader->resetAssertInfo();
}

std::string ResourcesManager::GetPath(const std::string& name) { return resLoader ? resLoader->GetPath(name) : std::string(); }

ResourcesManager::AssetPtr ResourcesManager::LoadAsset(const std::string& name) {
    return resLoader ? resLoader->LoadAsset(name) : nullptr;
}

void ResourcesManager::LoadAssetAsync(const std::string& name, AssetCallback callback) {
    if (resLoader) resLoader->LoadAssetAsync(name, std::move(callback));
}

bool ResourcesManager::HaveAsset(const std::string& name) { return resLoader && resLoader->HaveAsset(name); }

void ResourcesManager::UnLoadAsset(const std::string& name) {
    if (resLoader) resLoader->UnLoadAsset(name);
}

void ResourcesManager::UnLoadUnUseAssetAndAssetBundle() {
    if (resLoader) resLoader->UnLoadUnUseAssetAndAssetBundle();
}

void ResourcesManager::UnLoadAll() {
    if (resLoader) resLoader->UnLoadAll();
    // Existing(): a restart before any bundle was loaded must not create the manager.
    if (auto manager = AssetBundleManager::Existing()) manager->UnLoadAll();
}

void ResourcesManager::OnDestroy() {
    // Entries go back to their pool now rather than whenever the last reference drops.
    resLoader.reset();
    BehaviourSingleton::OnDestroy();
}

}  // namespace ResMgr
