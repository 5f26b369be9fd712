#pragma once
// Owns one open bundle file: opens it synchronously or step by step over frames (past the
// bundle prefix, no checksum), reads assets out of it, counts who still needs it (dependent
// bundles and resource handles) and closes it. A behaviour on a pooled scene object of the
// bundle manager, so its step-by-step asset reads run on that object and stop with it.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/Routine.h"
#include "resources/ABLoaderEvent.h"
#include "resources/ABLoaderState.h"

namespace ResMgr {

class AssetBundleLoader : public engine::Behaviour {
public:
    using LoaderPtr = std::shared_ptr<AssetBundleLoader>;
    using LoaderList = std::vector<LoaderPtr>;
    using AssetPtr = std::shared_ptr<engine::Object>;
    using AssetFilter = engine::AssetBundle::TypeFilter;
    using AssetCallback = std::function<void(AssetPtr asset)>;

    AssetBundleLoader();
    ~AssetBundleLoader() override;

    ABLoaderState AbLoaderState() const { return abLoaderState; }
    bool IsLoadFinish() const { return isLoadFinish; }
    const std::string& FullPath() const { return fullPath; }
    const std::string& Path() const { return path; }
    float Progress() const { return progress; }
    int32_t TotalResRefCount() const { return totalResRefCount; }
    bool IsGlobal() const { return isGlobal; }
    void SetIsGlobal(bool global) { isGlobal = global; }
    int32_t LifeTime() const { return leftLife; }
    void SetLifeTime(int32_t life) { leftLife = life; }
    // No dependent bundle and no resource handle holds this bundle.
    bool IsFree() const { return totalResRefCount == 0 && refBundles->empty(); }

    const LoaderList& Dependences() const { return *dependences; }
    const LoaderList& RefBundles() const { return *refBundles; }
    const std::unordered_map<std::string, int32_t>& RefResDatas() const { return refResDatas; }
    // Handle count of one resource name (0 when absent).
    int32_t RefResDataCount(const std::string& resName) const;
    const std::shared_ptr<engine::AssetBundle>& Bundle() const { return assetBundle; }
    size_t ListenerCount() const { return onLoadFinish.Count(); }

    // Sets both paths and the state Wait.
    void Init(const std::string& path, const std::string& fullPath);
    // A null listener is ignored. Listeners are one-shot and never kept past the end of
    // loading: callers arriving later test IsLoadFinish themselves.
    void AddListener(ABLoaderEvent::Listener listener);
    void AddDependence(const LoaderPtr& loader);
    void AddRefBundle(const LoaderPtr& dependent);
    // Lowers the total (clamped at 0) even when `dependent` is not listed.
    void RemoveRefBundle(const LoaderPtr& dependent);
    void AddRefResData(const std::string& resName);
    // Ignores names it holds no count for.
    void RemoveRefResData(const std::string& resName);
    // Drops every count of one name (a resource entry released whatever its count).
    void RemoveAllRefResData(const std::string& resName);

    // Opens the bundle now. False (logged) when it does not open; the loader is then Failed,
    // and, when the file is still queued for background download, reopens itself once the
    // download has finished.
    virtual bool LoadAssetBundle();
    // The step-by-step open, for the caller to run (co_await) inside its own routine. It
    // keeps the loader alive; if the loader is released meanwhile the open's result is closed
    // again and the loader left alone.
    virtual engine::Routine LoadAssetBundleAsyn();

    // The asset read now; null when no bundle is open, the asset is missing or `accepts`
    // rejects it. The bundle keeps ownership (shared).
    AssetPtr LoadAssetOfType(const std::string& assetName, const AssetFilter& accepts);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAssetOfType(assetName, IsA<T>()));
    }
    // Reads the asset over frames on this loader's object and calls back once (null when no
    // bundle is open, on a miss or a type mismatch). The first step runs inside the call; a
    // release while the read is pending stops it and the callback never runs.
    void LoadAssetAsynOfType(const std::string& assetName, AssetFilter accepts, AssetCallback callback);
    template <class T>
    void LoadAssetAsyn(const std::string& assetName, std::function<void(std::shared_ptr<T>)> callback) {
        LoadAssetAsynOfType(assetName, IsA<T>(), [callback = std::move(callback)](AssetPtr asset) {
            if (callback) callback(std::dynamic_pointer_cast<T>(asset));
        });
    }
    // Every asset (of type T) of the open bundle; null when no bundle is open.
    std::shared_ptr<std::vector<AssetPtr>> LoadAllAsset();
    template <class T>
    std::shared_ptr<std::vector<std::shared_ptr<T>>> LoadAllAsset() {
        if (!engine::IsAlive(assetBundle) || !assetBundle->isLoaded()) return nullptr;
        return std::make_shared<std::vector<std::shared_ptr<T>>>(assetBundle->LoadAllAssets<T>());
    }

    // Loading ended: listeners are called once with this loader, then removed.
    void LoadOver();
    void LoadFailed();
    // Releases this bundle's references on its dependencies, closes the bundle (destroying
    // what was read from it when isForce) and Release()s.
    void UnLoad(bool isForce);
    // Stops this object's routines and resets every field; containers are emptied, not freed.
    void Release();

    const char* TypeName() const override { return "AssetBundleLoader"; }

    // Reset to 0 on release; no other use.
    int32_t priority = 0;

    // Registered as a component so the manager's pool can copy its template object; content
    // sets nothing on it.
    static void Describe(auto& d) {
        d.Class("ResMgr.AssetBundleLoader",
                "Loads one bundle and keeps it while handles or dependent bundles hold it",
                engine::BaseClass<engine::Behaviour>);
    }

protected:
    void OnDestroy() override;

private:
    template <class T>
    static AssetFilter IsA() {
        // Every asset is an engine object: no filter (and no always-true cast) for that one.
        if constexpr (std::is_same_v<T, engine::Object>) {
            return {};
        } else {
            return [](const engine::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        }
    }
    LoaderPtr Self();
    void Finish(ABLoaderState state);
    bool FellBackToPackage() const;
    void RetryAfterBackgroundDownload();
    engine::Routine ReadAssetRoutine(std::string assetName, AssetFilter accepts, AssetCallback callback);

    std::string path;
    std::string fullPath;
    std::shared_ptr<engine::AssetBundle> assetBundle;
    ABLoaderEvent onLoadFinish;
    std::shared_ptr<LoaderList> dependences;  // from the list pool, for the behaviour's life
    std::shared_ptr<LoaderList> refBundles;   // one entry per dependent
    std::unordered_map<std::string, int32_t> refResDatas;
    int32_t totalResRefCount = 0;
    bool isLoadFinish = false;
    float progress = 0;
    ABLoaderState abLoaderState = ABLoaderState::Wait;
    bool isGlobal = false;
    int32_t leftLife = 0;
    // Bumped by Release: an open or retry begun before a release must not touch the reused loader.
    uint64_t generation_ = 0;
};

}  // namespace ResMgr
