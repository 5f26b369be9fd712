#pragma once
// ResMgr::ResourcesManager: the behaviour singleton behind the application's resources
// manager. It owns the loader holder and, in bundle mode, starts the bundle manager's sweep.
// (File named with its namespace: GameLogic::ResourcesManager has ResourcesManager.h.)
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/BehaviourSingleton.h"
#include "resources/ResourcesLoader.h"

namespace ResMgr {

class ResourcesManager : public GameCore::BehaviourSingleton<ResourcesManager> {
public:
    using AssetPtr = ResourcesLoader::AssetPtr;
    using AssetCallback = ResourcesLoader::AssetCallback;

    // Stores the mode; in bundle mode starts the bundle manager's sweep; creates the holder
    // (which reads the path table in bundle mode). Calling it again replaces the holder.
    void Init(bool isReleaseVer);
    // Re-reads the path table; nothing before Init.
    void resetAssertInfo();
    std::string GetPath(const std::string& name);
    AssetPtr LoadAsset(const std::string& name);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return resLoader ? resLoader->LoadAsset<T>(name) : nullptr;
    }
    void LoadAssetAsync(const std::string& name, AssetCallback callback);
    template <class T>
    void LoadAssetAsync(const std::string& name, std::function<void(const std::string&, std::shared_ptr<T>)> callback) {
        if (resLoader) resLoader->LoadAssetAsync<T>(name, std::move(callback));
    }
    bool HaveAsset(const std::string& name);
    void UnLoadAsset(const std::string& name);
    void UnLoadUnUseAssetAndAssetBundle();
    // Every resource entry released and every bundle closed; the table stays.
    void UnLoadAll();

    ResourcesLoader* Loader() const { return resLoader.get(); }
    bool IsReleaseVer() const { return isReleaseVer; }
    const char* TypeName() const override { return "ResourcesManager"; }

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<ResourcesLoader> resLoader;
    bool isReleaseVer = false;
};

}  // namespace ResMgr
