#pragma once
// GameLogic::ResourcesManager: the application's one door to resources by logical name
// (App.ResMgr), whole to the scripts. Every load takes one handle that must be given back with
// UnLoadAsset of the same name. Forwards to the ResMgr::ResourcesManager behaviour; a plain
// singleton. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/LuaArgs.h"
#include "app/Singleton.h"
#include "platform/engine/Value.h"
#include "resources/ResMgrResourcesManager.h"

namespace GameLogic {

class ResourcesManager : public GameCore::Singleton<ResourcesManager> {
public:
    using AssetPtr = ResMgr::ResourcesManager::AssetPtr;
    using AssetCallback = ResMgr::ResourcesManager::AssetCallback;

    ResourcesManager();

    // Copies the two bundle folders from AppConst, initialises the subsystem (bundle mode when
    // isReleaseVer) and logs it.
    void Initialize(bool isReleaseVer);
    // Re-reads the path table (after a successful hot update).
    void resetAssertInfo();
    // The bundle file name holding a resource (with extension); "" when unknown.
    std::string GetPath(const std::string& resName);
    // Synchronous loads: one handle each; null on failure, unknown name or type mismatch.
    AssetPtr LoadAsset(const std::string& assetName);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        auto manager = Mgr();
        return manager ? manager->LoadAsset<T>(assetName) : nullptr;
    }
    // Loads with a native callback, called once on the main thread (asset null on failure).
    void LoadAssetAsync(const std::string& assetName, AssetCallback callback);
    template <class T>
    void LoadAssetAsync(const std::string& assetName, std::function<void(const std::string&, std::shared_ptr<T>)> callback) {
        if (auto manager = Mgr()) manager->LoadAssetAsync<T>(assetName, std::move(callback));
    }
    // Loads with a script function, called with (name, asset or null) if still valid when
    // loading ends. A failing call is logged, never thrown to the caller.
    void LoadAssetAsync(const std::string& assetName, engine::CallablePtr luaFunction);
    void UnLoadAsset(const std::string& assetName);
    // The path table knows the name.
    bool HaveAsset(const std::string& asset);
    void UnLoadUnUseAssetAndAssetBundle();
    // Every handle released and every bundle closed (restart); the table stays.
    void UnLoadAll();
    void UnLoadGame();
    void Reset() {}

    // For the scripts only.
    bool isLoading = false;

    static void Describe(auto& d) {
        using R = ResourcesManager;
        d.Class("GameLogic.ResourcesManager",
                "Loads and releases assets by name, from bundles or loose files");
        d.StaticReadOnly("Instance", "the resources manager",
                         [] { return Shared(ResourcesManager::Instance()); });
        d.Method("Initialize", "starts the resource subsystem, in bundle mode for a release build",
                 &R::Initialize);
        d.Method("resetAssertInfo", "re-reads the path table after a hot update", &R::resetAssertInfo);
        d.Method("GetPath", "the bundle file holding a resource, empty when unknown", &R::GetPath);
        d.Method("LoadAsset", "an asset by name, nil on failure",
                 [](ResourcesManager& m, const std::string& name) { return m.LoadAsset(name); });
        d.Method("LoadAssetAsync", "loads an asset, then calls the function with (name, asset or nil)",
                 [](ResourcesManager& m, const std::string& name, engine::CallablePtr f) {
                     m.LoadAssetAsync(name, std::move(f));
                 });
        d.Method("UnLoadAsset", "releases an asset by name", &R::UnLoadAsset);
        d.Method("HaveAsset", "the path table knows the name", &R::HaveAsset);
        d.Method("UnLoadUnUseAssetAndAssetBundle", "releases unused assets and their bundles",
                 &R::UnLoadUnUseAssetAndAssetBundle);
        d.Method("UnLoadAll", "releases every asset and closes every bundle", &R::UnLoadAll);
        d.Method("UnLoadGame", "releases the game's assets", &R::UnLoadGame);
        d.Method("Reset", "kept for the restart sequence; does nothing", &R::Reset);
        d.Field("isLoading", "a flag scripts keep while they load", &R::isLoading);
    }

private:
    // The behaviour taken at construction, taken again when an engine reset replaced it.
    std::shared_ptr<ResMgr::ResourcesManager> Mgr();

    std::shared_ptr<ResMgr::ResourcesManager> resMgr;
};

}  // namespace GameLogic
