#pragma once
// The single registry of bundle loaders: one loader per lower-case bundle file name, the
// bundle's dependencies loaded first and wired as references, loaders without a path kept
// apart in failedMap, and an idle sweep (once a second) that unloads bundles nobody used for
// five sweeps, at most one per frame. Loader objects are pooled. A behaviour singleton.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/SimplePool.h"
#include "platform/engine/Routine.h"
#include "resources/AssetBundleLoader.h"
#include "resources/ResourcePathConfig.h"

namespace ResMgr {

class AssetBundleManager : public GameCore::BehaviourSingleton<AssetBundleManager> {
public:
    using LoaderPtr = AssetBundleLoader::LoaderPtr;
    using Manifest = std::shared_ptr<const ResourcePathConfig>;

    // Idle life given on every request, in sweeps.
    static constexpr int32_t LIFE = 5;
    // Sweep period and delay of the first sweep after Init, in seconds of game time.
    static constexpr double SWEEP_PERIOD = 1.0;

    AssetBundleManager();
    ~AssetBundleManager() override;

    // Starts the idle sweep: the first one SWEEP_PERIOD after this call, then every period.
    void Init();
    void Dispose() {}
    // Makes the loader a known component type, once: the pool copies its template through the
    // component registry, and the API reference lists the type. Main thread.
    static void RegisterLoaderComponent();

    // Opens the bundle and (first) its dependencies now. Never null while the manager lives:
    // a bundle that does not open comes back Failed. A loader still opening over frames is
    // returned as it is. `manifest` may be null (no dependencies).
    LoaderPtr LoadAssetBundle(const std::string& path, const Manifest& manifest);
    // Opens over frames, dependencies first; `listener` (may be null) is called once loading
    // has ended, at once when it already has.
    LoaderPtr LoadAssetBundleAsyn(const std::string& path, ABLoaderEvent::Listener listener, const Manifest& manifest);
    // Unloads one registered loader (path as registered, lower case) and pools its object.
    void UnLoadAssetBundle(const std::string& path, bool isForce);
    // Marks every finished, non-global, free bundle for unloading now (one per frame).
    void UnLoadUnUseAssetBundles();
    // Stops the dependency routines and force-unloads every registered loader; failedMap stays.
    void UnLoadAll();
    // Unloads and pools every loader of failedMap.
    void ClearFailedMap();

    // The idle sweep's work, run every SWEEP_PERIOD once Init was called.
    void UpdateAssetBundles();

    const std::unordered_map<std::string, LoaderPtr>& BundleMap() const { return bundleMap; }
    const std::unordered_map<std::string, LoaderPtr>& FailedMap() const { return failedMap; }
    const std::vector<LoaderPtr>& UnLoadList() const { return unLoadList; }
    const GameCore::SimplePool& LoaderPool() const { return *loaderPool; }

    const char* TypeName() const override { return "AssetBundleManager"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildNodes();
    LoaderPtr GetLoader(const std::string& path);
    void GiveBack(const LoaderPtr& loader);
    void MarkFailed(const LoaderPtr& loader);
    void RunSweepIfDue();
    // At most one queued bundle closed per frame.
    void UnLoadOneQueued();
    bool IsIdle(const LoaderPtr& loader) const;
    void Enqueue(const LoaderPtr& loader);
    // A loader the dependency walk registered, with the dependencies it waits for before opening.
    struct PendingOpen {
        LoaderPtr loader;
        std::vector<LoaderPtr> waitFor;
    };
    enum class Known { Failed, Registered, New };
    // The loader of `rawPath`: the failed or registered one, or a new one (then registered, or
    // failed when it has no path). Null when the pool gives no object.
    LoaderPtr Resolve(const std::string& rawPath, Known& known);
    std::vector<PendingOpen> RegisterDependencies(const LoaderPtr& root, const Manifest& manifest);
    // Opens the loader over frames once every dependency it waits for has finished loading.
    void OpenAfterDependencies(PendingOpen pending);
    engine::Routine Open(LoaderPtr loader, std::string path, bool nextFrame);
    void CloseEverythingNow();

    std::unordered_map<std::string, LoaderPtr> bundleMap;
    std::unordered_map<std::string, LoaderPtr> failedMap;
    std::vector<LoaderPtr> unLoadList;  // oldest first, each loader once
    std::unique_ptr<GameCore::SimplePool> loaderPool;
    engine::Transform* ab = nullptr;
    engine::Transform* abRelease = nullptr;
    engine::Transform* abLoadFailed = nullptr;
    bool sweeping_ = false;
    double nextSweepAt_ = 0;
};

}  // namespace ResMgr
