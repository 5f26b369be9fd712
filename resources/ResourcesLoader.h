#pragma once
// The loader holder of the resources manager: picks the loader for the build mode (bundle mode:
// the runtime loader, which reads the path table at once; otherwise none, and every call does
// nothing) and forwards to it. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "resources/ResLoader.h"

namespace ResMgr {

class ResourcesLoader {
public:
    using AssetPtr = ResLoader::AssetPtr;
    using AssetCallback = ResLoader::AssetCallback;

    explicit ResourcesLoader(bool isReleaseVer);

    // Re-reads the path table (after a hot update).
    void resetAssertInfo();
    // Bundle file name of a resource; "" without a loader or for unknown names.
    std::string GetPath(const std::string& name);
    AssetPtr LoadAsset(const std::string& name);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return resLoader ? resLoader->LoadAsset<T>(name) : nullptr;
    }
    // Without a loader the callback is never called.
    void LoadAssetAsync(const std::string& name, AssetCallback callback);
    template <class T>
    void LoadAssetAsync(const std::string& name, std::function<void(const std::string&, std::shared_ptr<T>)> callback) {
        if (resLoader) resLoader->LoadAssetAsync<T>(name, std::move(callback));
    }
    bool HaveAsset(const std::string& name);
    void UnLoadAsset(const std::string& name);
    void UnLoadAll();
    void ClearFailedMap();
    void UnLoadUnUseAssetAndAssetBundle();
    void ClearMemory();
    void Update();

    ResLoader* Loader() const { return resLoader.get(); }
    bool IsReleaseVer() const { return isReleaseVer; }

private:
    void InitResLoader();

    std::unique_ptr<ResLoader> resLoader;
    bool isReleaseVer;
};

}  // namespace ResMgr
