/*
 * Turns bundle paths into shared loaders, opens them dependencies first and closes the ones that
 * have gone idle. Both load calls go through Resolve, which finds or creates the loader; only a
 * new one is walked by RegisterDependencies, which wires references and gives the opening order.
 * The synchronous call opens that list in a plain loop, while the other starts one routine per
 * loader, chained by finish events. Update drives the way back: sweeps lower the life of idle
 * loaders, queue those at zero, and one queued bundle is closed per frame and its object pooled.
 */
#include "resources/AssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

#include "app/ListPool.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TextUtil.h"
#include "platform/engine/Time.h"
#include "resources/BundleDownloadQueries.h"
#include "resources/PathHelper.h"

namespace ResMgr {

using Lists = GameCore::ListPool<AssetBundleManager::LoaderPtr>;

namespace {

// Sweep moments are compared with a little slack so that 1.0 s of summed frame times counts.
constexpr double TIME_SLACK = 1e-9;

}  // namespace

AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

void AssetBundleManager::RegisterLoaderComponent() {
    if (!engine::ComponentRegistry::Find(typeid(AssetBundleLoader)))
        engine::ComponentRegistry::Register<AssetBundleLoader>();
}

void AssetBundleManager::Awake() { BuildNodes(); }

void AssetBundleManager::BuildNodes() {
    engine::Transform* self = transform();
    auto makeChild = [self](const char* name) {
        auto child = engine::GameObject::Create(name);
        child->transform()->SetParent(self, false);
        return child;
    };
    ab = makeChild("ab")->transform();
    abRelease = makeChild("abRelease")->transform();
    abLoadFailed = makeChild("abLoadFailed")->transform();

    RegisterLoaderComponent();
    auto templateObject = makeChild("Loader");
    // Inactive, so the template itself never runs a frame.
    templateObject->SetActive(false);
    templateObject->AddComponent<AssetBundleLoader>();

    loaderPool = std::make_unique<GameCore::SimplePool>(templateObject);
    // The two hooks keep the scene tree in step with the pool: loaders in use hang under ab,
    // collected ones under abRelease.
    loaderPool->OnGetOne = [this](const GameCore::SimplePool::GameObjectPtr& go) {
        if (ab) go->transform()->SetParent(ab, false);
    };
    loaderPool->OnCollectOne = [this](const GameCore::SimplePool::GameObjectPtr& go) {
        if (abRelease) go->transform()->SetParent(abRelease, false);
    };
}

// With the game time at 10.0 the first sweep falls due at 11.0. Without this call no sweep runs,
// though Update still works off whatever is queued.
void AssetBundleManager::Init() {
    sweeping_ = true;
    nextSweepAt_ = engine::Time::time() + SWEEP_PERIOD;
}

// Gives null once CloseEverythingNow has dropped the pool, or when the pool yields no object. An
// empty full path is not judged here; Resolve does that.
AssetBundleManager::LoaderPtr AssetBundleManager::GetLoader(const std::string& path) {
    std::string fullPath = PathHelper::GetFullPath(path);
    auto go = loaderPool ? loaderPool->GetOne(true) : nullptr;
    if (!go) return nullptr;
    go->set_name(path);
    auto loader = go->GetComponent<AssetBundleLoader>();
    if (loader) loader->Init(path, fullPath);
    return loader;
}

void AssetBundleManager::GiveBack(const LoaderPtr& loader) {
    if (!loader || !loaderPool || !loader->gameObject()) return;
    loaderPool->CollectOne(loader->gameObject()->SharedFromThis());
}

// Reached only for a bundle without a full path. A bundle that has a path but fails to open stays
// in bundleMap with the state Failed, so the sweeps still age it, while loaders in failedMap wait
// for ClearFailedMap.
void AssetBundleManager::MarkFailed(const LoaderPtr& loader) {
    failedMap[loader->Path()] = loader;
    loader->LoadFailed();
    if (abLoadFailed && loader->gameObject()) loader->transform()->SetParent(abLoadFailed, false);
}

AssetBundleManager::LoaderPtr AssetBundleManager::Resolve(const std::string& rawPath, Known& known) {
    const std::string path = engine::AsciiLower(rawPath);
    // Failed paths are looked up first, so a path keeps answering with the same failed loader
    // until ClearFailedMap forgets it.
    if (auto failed = failedMap.find(path); failed != failedMap.end()) {
        known = Known::Failed;
        return failed->second;
    }
    if (auto found = bundleMap.find(path); found != bundleMap.end()) {
        known = Known::Registered;
        return found->second;
    }
    LoaderPtr loader = GetLoader(path);
    // `known` is left untouched here; callers set it to Failed beforehand and test the pointer as
    // well.
    if (!loader) return nullptr;
    if (loader->FullPath().empty()) {
        MarkFailed(loader);
        known = Known::Failed;
        return loader;
    }
    bundleMap[path] = loader;
    BundleDownloadQueries::Current().AddBundle(path);
    known = Known::New;
    return loader;
}

// Depth first without recursion (chains of many thousand bundles are valid content). Each
// bundle is registered before its dependencies, so a cycle ends at the loader already there.
// The result lists the new loaders dependencies first; each waits for its dependencies except
// those closing a cycle back onto the walk, which leaves the waits free of cycles.
std::vector<AssetBundleManager::PendingOpen> AssetBundleManager::RegisterDependencies(const LoaderPtr& root,
                                                                                      const Manifest& manifest) {
    // Stands in for the dependency names when there is no manifest, so a frame's `names` pointer
    // is never null.
    static const std::vector<std::string> none;
    struct Frame {
        LoaderPtr loader;
        const std::vector<std::string>* names;
        size_t next = 0;
        std::vector<LoaderPtr> waitFor;
    };
    // Example: A needs B and C, and B needs C. The walk enters A, B, then C; C is finished first,
    // then B (waiting for C), then A (waiting for B and C), giving C, B, A.
    std::vector<PendingOpen> order;
    std::vector<Frame> walk;
    std::unordered_set<const AssetBundleLoader*> onWalk;
    auto enter = [&](const LoaderPtr& loader) {
        onWalk.insert(loader.get());
        walk.push_back({loader, manifest ? &manifest->GetAllDependencies(loader->Path()) : &none});
    };
    enter(root);
    while (!walk.empty()) {
        Frame& top = walk.back();
        if (top.next == top.names->size()) {
            // Must come before the next line, which moves the loader out of `top` and leaves the
            // pointer empty.
            onWalk.erase(top.loader.get());
            order.push_back({std::move(top.loader), std::move(top.waitFor)});
            walk.pop_back();
            continue;
        }
        Known known = Known::Failed;
        LoaderPtr dependency = Resolve((*top.names)[top.next++], known);
        if (!dependency) continue;
        if (known != Known::Failed) dependency->SetLifeTime(LIFE);
        // The link is made in both directions: the dependency is not free while this dependent is
        // listed, and the dependent knows what to let go of when it unloads.
        dependency->AddRefBundle(top.loader);
        top.loader->AddDependence(dependency);
        if (!onWalk.contains(dependency.get())) top.waitFor.push_back(dependency);
        if (known == Known::New) enter(dependency);  // `top` is not used past this point
    }
    return order;
}

AssetBundleManager::LoaderPtr AssetBundleManager::LoadAssetBundle(const std::string& rawPath, const Manifest& manifest) {
    Known known = Known::Failed;
    LoaderPtr loader = Resolve(rawPath, known);
    if (!loader || known == Known::Failed) return loader;
    if (known == Known::New) {
        // The result of each open is not looked at: a dependency that fails does not stop the
        // others, and the caller reads the outcome from the loader's state.
        for (const PendingOpen& pending : RegisterDependencies(loader, manifest)) pending.loader->LoadAssetBundle();
    }
    loader->SetLifeTime(LIFE);
    return loader;
}

AssetBundleManager::LoaderPtr AssetBundleManager::LoadAssetBundleAsyn(const std::string& rawPath,
                                                                      ABLoaderEvent::Listener listener,
                                                                      const Manifest& manifest) {
    Known known = Known::Failed;
    LoaderPtr loader = Resolve(rawPath, known);
    if (!loader) return nullptr;
    if (known == Known::New) {
        // Added before any open is started, because a listener added after loading has ended would
        // not be called.
        loader->AddListener(std::move(listener));
        for (PendingOpen& pending : RegisterDependencies(loader, manifest)) OpenAfterDependencies(std::move(pending));
    } else if (listener) {
        // A failed loader has finished; a registered one may still be loading.
        if (loader->IsLoadFinish())
            listener(loader);
        else
            loader->AddListener(std::move(listener));
    }
    if (known != Known::Failed) loader->SetLifeTime(LIFE);
    return loader;
}

// Driven by the dependencies' finish events rather than by polling each frame, so loading a
// chain costs in proportion to its length. The open starts on the next frame, never from inside
// another loader's finish, so a chain that fails at once does not recurse.
void AssetBundleManager::OpenAfterDependencies(PendingOpen pending) {
    // Shared by the listeners, which outlive this call. With three dependencies of which one has
    // finished it starts at 2, and the second finish event starts the open. A failed dependency
    // counts as finished too, so it does not hold the loader back.
    auto remaining = std::make_shared<size_t>(0);
    for (const LoaderPtr& dependency : pending.waitFor) {
        if (!dependency->IsLoadFinish()) ++*remaining;
    }
    if (*remaining == 0) {
        StartCoroutine(Open(pending.loader, pending.loader->Path(), false));
        return;
    }
    for (const LoaderPtr& dependency : pending.waitFor) {
        if (dependency->IsLoadFinish()) continue;
        // The path is copied now because a release resets the loader's own path; Open compares
        // this copy with the registry.
        dependency->AddListener([this, remaining, loader = pending.loader, path = pending.loader->Path()](const LoaderPtr&) {
            if (--*remaining == 0) StartCoroutine(Open(loader, path, true));
        });
    }
}

engine::Routine AssetBundleManager::Open(LoaderPtr loader, std::string path, bool nextFrame) {
    if (nextFrame) co_await engine::NextFrame{};
    // Unloaded meanwhile (the object may even serve another bundle now), or opened otherwise.
    auto registered = bundleMap.find(path);
    if (registered == bundleMap.end() || registered->second != loader || loader->AbLoaderState() != ABLoaderState::Wait)
        co_return;
    co_await loader->LoadAssetBundleAsyn();
}

void AssetBundleManager::UnLoadAssetBundle(const std::string& path, bool isForce) {
    auto found = bundleMap.find(path);
    if (found == bundleMap.end()) return;
    LoaderPtr loader = found->second;
    bundleMap.erase(found);
    // `path` may refer to the loader's own field, as when UnLoadOneQueued passes loader->Path(),
    // and UnLoad resets that field. So the lookup and the erase come first and `path` is not read
    // after this.
    loader->UnLoad(isForce);
    GiveBack(loader);
}

// While this is false the life stands still and is not refilled: a loader held at life 3 goes on
// from 3 once it is free, unless a new request sets it back to LIFE.
bool AssetBundleManager::IsIdle(const LoaderPtr& loader) const {
    return loader->IsLoadFinish() && !loader->IsGlobal() && loader->IsFree();
}

void AssetBundleManager::Enqueue(const LoaderPtr& loader) {
    if (std::find(unLoadList.begin(), unLoadList.end(), loader) == unLoadList.end()) unLoadList.push_back(loader);
}

void AssetBundleManager::UpdateAssetBundles() {
    auto snapshot = Lists::Get();
    for (const auto& [path, loader] : bundleMap) snapshot->push_back(loader);
    for (const auto& loader : *snapshot) {
        if (!IsIdle(loader)) continue;
        loader->SetLifeTime(loader->LifeTime() - 1);
        // A life of 5 reaches 0 in the fifth idle sweep. A loader still waiting in the queue at
        // the next sweep drops below 0 and gets here again, which is why Enqueue looks for
        // duplicates.
        if (loader->LifeTime() <= 0) Enqueue(loader);
    }
    Lists::Release(snapshot);
}

void AssetBundleManager::UnLoadUnUseAssetBundles() {
    auto snapshot = Lists::Get();
    for (const auto& [path, loader] : bundleMap) snapshot->push_back(loader);
    for (const auto& loader : *snapshot) {
        if (!IsIdle(loader)) continue;
        loader->SetLifeTime(0);
        Enqueue(loader);
    }
    Lists::Release(snapshot);
}

void AssetBundleManager::UnLoadOneQueued() {
    while (!unLoadList.empty()) {
        LoaderPtr loader = unLoadList.front();
        unLoadList.erase(unLoadList.begin());
        // Things may have changed since queueing: a new request restores the life and a new holder
        // makes the loader not free. Such entries are dropped without using up this frame's
        // unload, and a later sweep can queue them again.
        if (loader->IsFree() && loader->LifeTime() <= 0) {
            UnLoadAssetBundle(loader->Path(), true);
            return;
        }
    }
}

void AssetBundleManager::RunSweepIfDue() {
    if (!sweeping_) return;
    // Adding the period to the due time, not to the current time, keeps the rhythm free of drift.
    // After a long frame the missed sweeps are made up: due at 11.0 with the time at 13.2, three
    // run and the next is due at 14.0.
    while (engine::Time::time() + TIME_SLACK >= nextSweepAt_) {
        nextSweepAt_ += SWEEP_PERIOD;
        UpdateAssetBundles();
    }
}

void AssetBundleManager::Update() {
    // The sweep goes first, so a bundle that expires in this frame can already be closed in it.
    RunSweepIfDue();
    UnLoadOneQueued();
}

void AssetBundleManager::UnLoadAll() {
    StopAllCoroutines();
    // A copy is needed because UnLoadAssetBundle erases from bundleMap. The order is that of the
    // hash map, so a dependency may close before its dependent; RemoveRefBundle accepts a
    // dependent that is no longer listed.
    auto snapshot = Lists::Get();
    for (const auto& [path, loader] : bundleMap) snapshot->push_back(loader);
    for (const auto& loader : *snapshot) UnLoadAssetBundle(loader->Path(), true);
    Lists::Release(snapshot);
    unLoadList.clear();
}

void AssetBundleManager::ClearFailedMap() {
    auto snapshot = Lists::Get();
    for (const auto& [path, loader] : failedMap) snapshot->push_back(loader);
    for (const auto& loader : *snapshot) {
        loader->UnLoad(true);
        GiveBack(loader);
    }
    Lists::Release(snapshot);
    failedMap.clear();
}

void AssetBundleManager::CloseEverythingNow() {
    for (auto* map : {&bundleMap, &failedMap})
        for (const auto& [path, loader] : *map) loader->UnLoad(true);
    bundleMap.clear();
    failedMap.clear();
    unLoadList.clear();
    // From here on GetLoader returns null and GiveBack does nothing.
    loaderPool.reset();
}

void AssetBundleManager::OnDestroy() {
    // The object (and its pooled children) are going: close every file without pool traffic.
    CloseEverythingNow();
    BehaviourSingleton::OnDestroy();
}

}  // namespace ResMgr
