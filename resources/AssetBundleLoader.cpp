/*
 * Opens a bundle file at once or over frames, reads assets from it, counts its holders and resets
 * itself for reuse. Both ways of opening end in Finish, which records the outcome and then calls
 * the waiting listeners. Loaders link to each other in both directions, and UnLoad takes this one
 * out of its dependencies' counts before it closes the file. Because a loader is reused, work that
 * outlasts a frame remembers generation_ from its beginning and gives up when Release or OnDestroy
 * has raised it since.
 */
#include "resources/AssetBundleLoader.h"

#include <algorithm>
#include <utility>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "app/ListPool.h"
#include "app/XDebug.h"
#include "platform/engine/AssetBundleCreateRequest.h"
#include "platform/engine/AssetBundleRequest.h"
#include "resources/BundleDownloadQueries.h"
#include "resources/ResConfig.h"

namespace ResMgr {

using Lists = GameCore::ListPool<AssetBundleLoader::LoaderPtr>;

AssetBundleLoader::AssetBundleLoader() : dependences(Lists::Get()), refBundles(Lists::Get()) {}

AssetBundleLoader::~AssetBundleLoader() {
    Lists::Release(dependences);
    Lists::Release(refBundles);
}

// Needs a shared_ptr that already owns this object, so it must not be called from the constructor
// or destructor.
AssetBundleLoader::LoaderPtr AssetBundleLoader::Self() {
    return std::static_pointer_cast<AssetBundleLoader>(shared_from_this());
}

int32_t AssetBundleLoader::RefResDataCount(const std::string& resName) const {
    auto it = refResDatas.find(resName);
    return it == refResDatas.end() ? 0 : it->second;
}

void AssetBundleLoader::Init(const std::string& newPath, const std::string& newFullPath) {
    path = newPath;
    fullPath = newFullPath;
    abLoaderState = ABLoaderState::Wait;
}

void AssetBundleLoader::AddListener(ABLoaderEvent::Listener listener) { onLoadFinish.AddListener(std::move(listener)); }

void AssetBundleLoader::AddDependence(const LoaderPtr& loader) { dependences->push_back(loader); }

// Adding the same dependent twice lists and counts it twice; each needs its own removal.
void AssetBundleLoader::AddRefBundle(const LoaderPtr& dependent) {
    totalResRefCount += 1;
    refBundles->push_back(dependent);
}

void AssetBundleLoader::RemoveRefBundle(const LoaderPtr& dependent) {
    totalResRefCount = std::max(0, totalResRefCount - 1);
    auto it = std::find(refBundles->begin(), refBundles->end(), dependent);
    if (it != refBundles->end()) refBundles->erase(it);
}

void AssetBundleLoader::AddRefResData(const std::string& resName) {
    refResDatas[resName] += 1;
    totalResRefCount += 1;
}

// Takes one handle off: with a count of 2 and a total of 3, the first call leaves 1 and 2, the
// second erases the name and leaves 1.
void AssetBundleLoader::RemoveRefResData(const std::string& resName) {
    auto it = refResDatas.find(resName);
    if (it == refResDatas.end()) return;
    it->second -= 1;
    totalResRefCount = std::max(0, totalResRefCount - 1);
    if (it->second <= 0) refResDatas.erase(it);
}

void AssetBundleLoader::RemoveAllRefResData(const std::string& resName) {
    auto it = refResDatas.find(resName);
    if (it == refResDatas.end()) return;
    // Takes the whole count of the name off at once: a total of 5 with 3 for this name becomes 2.
    totalResRefCount = std::max(0, totalResRefCount - std::max(0, it->second));
    refResDatas.erase(it);
}

bool AssetBundleLoader::FellBackToPackage() const {
    // An empty StreamPath has to be ruled out first, because searching for an empty string
    // succeeds in every path.
    return !ResConfig::StreamPath.empty() && fullPath.find(ResConfig::StreamPath) != std::string::npos;
}

bool AssetBundleLoader::LoadAssetBundle() {
    if (auto bundle = engine::AssetBundle::LoadFromFile(fullPath, 0, GameLogic::AppConst::EncyptBytesLength)) {
        // Stored before LoadOver, whose listeners may read assets from it straight away.
        assetBundle = std::move(bundle);
        LoadOver();
        return true;
    }
    XDebug::Log::error(engine::ValueArray{engine::Value("同步加载失败:AssetBundle:" + path)});
    auto& downloads = BundleDownloadQueries::Current();
    // Set up before LoadFailed, because a listener called there may release the loader. The retry
    // then holds the older generation and is dropped, as it should be.
    if (FellBackToPackage() && downloads.IsHaveDownload(path)) RetryAfterBackgroundDownload();
    LoadFailed();
    return false;
}

void AssetBundleLoader::RetryAfterBackgroundDownload() {
    auto& downloads = BundleDownloadQueries::Current();
    downloads.MoveThredad({path});
    // A weak pointer, so that a waiting download does not keep the loader alive.
    std::weak_ptr<AssetBundleLoader> weak = Self();
    const uint64_t startedIn = generation_;
    downloads.DownloadABAsync(path, [weak, startedIn] {
        auto self = weak.lock();
        // A loader released (and perhaps reused) since has nothing to retry.
        if (!self || self->generation_ != startedIn) return;
        // The stored path points at the package copy that failed to open, so it is looked up again
        // now that the download is done.
        self->fullPath = BundleDownloadQueries::Current().getABFullPath(self->path);
        // A full second open that ends in Finish again. The listeners of the failed attempt are
        // already gone, so only those added since are called.
        self->LoadAssetBundle();
    });
}

namespace {

// Lives in the open routine's frame: if the routine is stopped (or the loader released) before
// it took the opened bundle, the bundle is closed once the open completes, so the file does
// not stay registered as open with no owner (which would refuse every later open of it).
struct OpenGuard {
    std::shared_ptr<engine::AssetBundleCreateRequest> request;
    bool handedOver = false;
    explicit OpenGuard(std::shared_ptr<engine::AssetBundleCreateRequest> r) : request(std::move(r)) {}
    OpenGuard(const OpenGuard&) = delete;
    OpenGuard& operator=(const OpenGuard&) = delete;
    ~OpenGuard() {
        if (!request || handedOver) return;
        request->OnCompleted([](engine::AsyncOperation& op) {
            auto& done = static_cast<engine::AssetBundleCreateRequest&>(op);
            // Nobody received this bundle, so whatever belongs to it can be destroyed with it.
            if (done.assetBundle() && done.assetBundle()->isLoaded()) done.assetBundle()->Unload(true);
        });
    }
};

}  // namespace

engine::Routine AssetBundleLoader::LoadAssetBundleAsyn() {
    LoaderPtr self = Self();  // the routine's frame keeps the loader alive
    const uint64_t startedIn = generation_;
    abLoaderState = ABLoaderState::Loading;
    auto& downloads = BundleDownloadQueries::Current();
    if (downloads.IsHaveDownload(path)) {
        // Shared with the callback, which may come after this routine was stopped and its frame
        // destroyed.
        auto done = std::make_shared<bool>(false);
        downloads.MoveThredad({path});
        downloads.DownloadABAsync(path, [done] { *done = true; });
        while (!*done) co_await engine::NextFrame{};
        // After a release, path may already name another bundle, so nothing of the loader is read
        // or written any more.
        if (self->generation_ != startedIn) co_return;
        fullPath = BundleDownloadQueries::Current().getABFullPath(path);
    }
    // The guard takes the request in the same statement, before the first wait, so stopping the
    // routine at a later wait still closes the bundle.
    OpenGuard guard{engine::AssetBundle::LoadFromFileAsync(fullPath, 0, GameLogic::AppConst::EncyptBytesLength)};
    auto request = guard.request;
    while (!request->isDone()) {
        // Release has set progress back to 0; an outdated open must not overwrite it.
        if (self->generation_ == startedIn) progress = request->progress();
        co_await engine::NextFrame{};
    }
    // Released while opening: the guard closes what was opened; the loader is left alone.
    if (self->generation_ != startedIn) co_return;
    // From here the loader owns the bundle. If the flag stayed false, the guard would unload it
    // when the routine ends.
    guard.handedOver = true;
    if (request->assetBundle()) {
        assetBundle = request->assetBundle();
        LoadOver();
    } else {
        if (GameCore::BaseLogger::isDebug) GameCore::BaseLogger::LogErrorFormat("异步加载AB失败!,AssetBundle:{0}", path);
        LoadFailed();
    }
}

AssetBundleLoader::AssetPtr AssetBundleLoader::LoadAssetOfType(const std::string& assetName, const AssetFilter& accepts) {
    if (!engine::IsAlive(assetBundle) || !assetBundle->isLoaded()) return nullptr;
    return assetBundle->LoadAsset(assetName, accepts);
}

void AssetBundleLoader::LoadAssetAsynOfType(const std::string& assetName, AssetFilter accepts, AssetCallback callback) {
    if (!engine::IsAlive(assetBundle) || !assetBundle->isLoaded()) {
        if (callback) callback(nullptr);
        return;
    }
    // Keep the callback reachable for the case the routine cannot even start.
    auto shared = std::make_shared<AssetCallback>(std::move(callback));
    // The routine and the fallback below share one callback: the routine reports the asset, and
    // only when no routine was started does the fallback report null.
    auto routine = StartCoroutine(ReadAssetRoutine(assetName, std::move(accepts), [shared](AssetPtr asset) {
        if (*shared) (*shared)(std::move(asset));
    }));
    if (!routine && *shared) (*shared)(nullptr);
}

// The name, filter and callback are taken by value because the routine's frame outlives the
// caller's arguments.
engine::Routine AssetBundleLoader::ReadAssetRoutine(std::string assetName, AssetFilter accepts, AssetCallback callback) {
    auto request = assetBundle->LoadAssetAsync(assetName, accepts);
    co_await request;
    AssetPtr asset = request->asset();
    // An empty filter accepts any asset; a rejected one is reported as null, just like a miss.
    if (asset && accepts && !accepts(*asset)) asset = nullptr;
    if (callback) callback(std::move(asset));
}

std::shared_ptr<std::vector<AssetBundleLoader::AssetPtr>> AssetBundleLoader::LoadAllAsset() {
    if (!engine::IsAlive(assetBundle) || !assetBundle->isLoaded()) return nullptr;
    return std::make_shared<std::vector<AssetPtr>>(assetBundle->LoadAllAssets());
}

// Sets every field before calling out, so listeners see the final state. One of them may release
// the loader, so nothing may touch the fields after the call.
void AssetBundleLoader::Finish(ABLoaderState state) {
    isLoadFinish = true;
    progress = 1;
    abLoaderState = state;
    onLoadFinish.InvokeAndClear(Self());
}

void AssetBundleLoader::LoadOver() { Finish(ABLoaderState::Success); }

void AssetBundleLoader::LoadFailed() { Finish(ABLoaderState::Failed); }

void AssetBundleLoader::UnLoad(bool isForce) {
    LoaderPtr self = Self();
    // Must come before Release, which empties this list. Each dependency finds the entry to remove
    // by comparing pointers with self.
    for (const auto& dependency : *dependences)
        if (dependency) dependency->RemoveRefBundle(self);
    if (assetBundle) assetBundle->Unload(isForce);
    Release();
}

void AssetBundleLoader::Release() {
    // Raised on every release, so that opens and retries still waiting recognise that the loader
    // is no longer theirs.
    ++generation_;
    StopAllCoroutines();
    priority = 0;
    progress = 0;
    isLoadFinish = false;
    onLoadFinish.RemoveAllListeners();
    assetBundle.reset();
    abLoaderState = ABLoaderState::Release;
    // Clears only this side of the links; the counts held by dependencies are lowered in UnLoad.
    // The list objects stay for the next use, and path and fullPath stay until Init replaces them.
    dependences->clear();
    refBundles->clear();
    refResDatas.clear();
    totalResRefCount = 0;
    isGlobal = false;
}

void AssetBundleLoader::OnDestroy() {
    // The engine is tearing the object down: close the file and break the loader-to-loader links.
    if (assetBundle && assetBundle->isLoaded()) assetBundle->Unload(true);
    // A retry still waiting for its download must not open the file again for a destroyed object.
    ++generation_;
    onLoadFinish.RemoveAllListeners();
    assetBundle.reset();
    dependences->clear();
    refBundles->clear();
    refResDatas.clear();
}

}  // namespace ResMgr
