/*
 * Passes resource calls to a loader that is created in bundle mode alone. The constructor creates
 * that loader and runs its Init at once, so the holder is ready when construction ends. In the
 * other mode the pointer stays null, and the checks turn calls into empty results or no action.
 */
#include "resources/ResourcesLoader.h"

#include <utility>

#include "resources/RuntimeResLoader.h"

namespace ResMgr {

// The mode member is set before the body runs, which InitResLoader depends on.
ResourcesLoader::ResourcesLoader(bool releaseVer) : isReleaseVer(releaseVer) { InitResLoader(); }

void ResourcesLoader::InitResLoader() {
    // Only bundle mode has a loader; a loader reading assets without bundles would plug in here.
    if (!isReleaseVer) return;
    resLoader = std::make_unique<RuntimeResLoader>();
    resLoader->Init();
}

void ResourcesLoader::resetAssertInfo() {
    // Runs Init again on the same loader object, so pointers handed out by Loader() stay valid.
    if (resLoader) resLoader->Init();
}

std::string ResourcesLoader::GetPath(const std::string& name) { return resLoader ? resLoader->GetPath(name) : std::string(); }

ResourcesLoader::AssetPtr ResourcesLoader::LoadAsset(const std::string& name) {
    // The empty filter names no asset type; the typed overload passes IsA<T>() instead.
    return resLoader ? resLoader->LoadAssetOfType(name, {}) : nullptr;
}

void ResourcesLoader::LoadAssetAsync(const std::string& name, AssetCallback callback) {
    if (resLoader) resLoader->LoadAssetAsyncOfType(name, {}, std::move(callback));
}

bool ResourcesLoader::HaveAsset(const std::string& name) { return resLoader && resLoader->HaveAsset(name); }

void ResourcesLoader::UnLoadAsset(const std::string& name) {
    if (resLoader) resLoader->UnLoadAsset(name);
}

void ResourcesLoader::UnLoadAll() {
    if (resLoader) resLoader->UnLoadAll();
}

void ResourcesLoader::ClearFailedMap() {
    if (resLoader) resLoader->ClearFailedMap();
}

void ResourcesLoader::UnLoadUnUseAssetAndAssetBundle() {
    if (resLoader) resLoader->UnLoadUnUseAsset();
}

// Makes the same loader call as UnLoadUnUseAssetAndAssetBundle.
void ResourcesLoader::ClearMemory() {
    if (resLoader) resLoader->UnLoadUnUseAsset();
}

void ResourcesLoader::Update() {
    if (resLoader) resLoader->Update();
}

}  // namespace ResMgr
