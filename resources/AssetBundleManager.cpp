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

// Pool copies are made through the component registry, so the loader type must be known there.
void RegisterLoaderComponentOnce() {
    if (!engine::ComponentRegistry::Find(typeid(AssetBundleLoader)))
        engine::ComponentRegistry::Register<AssetBundleLoader>("AssetBundleLoader");
}

// Sweep moments are compared with a little slack so that 1.0 s of summed frame times counts.
constexpr double TIME_SLACK = 1e-9;

}  // namespace

AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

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

    RegisterLoaderComponentOnce();
    auto templateObject = makeChild("Loader");
    // Inactive, so the template itself never runs a frame.
    templateObject->SetActive(false);
    templateObject->AddComponent<AssetBundleLoader>();

    loaderPool = std::make_unique<GameCore::SimplePool>(templateObject);
    loaderPool->OnGetOne = [this](const GameCore::SimplePool::GameObjectPtr& go) {
        if (ab) go->transform()->SetParent(ab, false);
    };
    loaderPool->OnCollectOne = [this](const GameCore::SimplePool::GameObjectPtr& go) {
        if (abRelease) go->transform()->SetParent(abRelease, false);
    };
}

void AssetBundleManager::Init() {
    sweeping_ = true;
    nextSweepAt_ = engine::Time::time() + SWEEP_PERIOD;
}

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

void AssetBundleManager::MarkFailed(const LoaderPtr& loader) {
    failedMap[loader->Path()] = loader;
    loader->LoadFailed();
    if (abLoadFailed && loader->gameObject()) loader->transform()->SetParent(abLoadFailed, false);
}

AssetBundleManager::LoaderPtr AssetBundleManager::LoadAssetBundle(const std::string& rawPath, const Manifest& manifest) {
    const std::string path = engine::AsciiLower(rawPath);
    if (auto failed = failedMap.find(path); failed != failedMap.end()) return failed->second;
    LoaderPtr loader;
    if (auto found = bundleMap.find(path); found != bundleMap.end()) {
        loader = found->second;
    } else {
        loader = GetLoader(path);
        if (!loader) return nullptr;
        if (loader->FullPath().empty()) {
            MarkFailed(loader);
        } else {
            // Registered before its dependencies, so a dependency cycle ends here.
            bundleMap[path] = loader;
            BundleDownloadQueries::Current().AddBundle(path);
            if (manifest) {
                for (const auto& name : manifest->GetAllDependencies(path)) {
                    LoaderPtr dependency = LoadAssetBundle(name, manifest);
                    if (!dependency) continue;
                    dependency->AddRefBundle(loader);
                    loader->AddDependence(dependency);
                }
            }
            loader->LoadAssetBundle();
        }
    }
    loader->SetLifeTime(LIFE);
    return loader;
}

AssetBundleManager::LoaderPtr AssetBundleManager::LoadAssetBundleAsyn(const std::string& rawPath,
                                                                      ABLoaderEvent::Listener listener,
                                                                      const Manifest& manifest) {
    const std::string path = engine::AsciiLower(rawPath);
    if (auto failed = failedMap.find(path); failed != failedMap.end()) {
        if (listener) listener(failed->second);
        return failed->second;
    }
    LoaderPtr loader;
    if (auto found = bundleMap.find(path); found != bundleMap.end()) {
        loader = found->second;
        if (listener) {
            if (loader->IsLoadFinish())
                listener(loader);
            else
                loader->AddListener(std::move(listener));
        }
    } else {
        loader = GetLoader(path);
        if (!loader) return nullptr;
        loader->AddListener(std::move(listener));
        if (loader->FullPath().empty()) {
            MarkFailed(loader);
            return loader;
        }
        bundleMap[path] = loader;
        BundleDownloadQueries::Current().AddBundle(path);
        std::vector<std::string> names;
        if (manifest) names = manifest->GetAllDependencies(path);
        StartCoroutine(LoadDependencies(loader, std::move(names), manifest));
    }
    loader->SetLifeTime(LIFE);
    return loader;
}

bool AssetBundleManager::LeadsBackTo(const LoaderPtr& from, const AssetBundleLoader* target) {
    std::vector<const AssetBundleLoader*> pending{from.get()};
    std::unordered_set<const AssetBundleLoader*> seen;
    while (!pending.empty()) {
        const AssetBundleLoader* current = pending.back();
        pending.pop_back();
        if (!current || !seen.insert(current).second) continue;
        for (const auto& dependency : current->Dependences()) {
            if (dependency.get() == target) return true;
            pending.push_back(dependency.get());
        }
    }
    return false;
}

engine::Routine AssetBundleManager::LoadDependencies(LoaderPtr loader, std::vector<std::string> names, Manifest manifest) {
    auto waiting = Lists::Get();
    for (const auto& name : names) {
        LoaderPtr dependency = LoadAssetBundleAsyn(name, nullptr, manifest);
        if (!dependency) continue;
        dependency->AddRefBundle(loader);
        loader->AddDependence(dependency);
        waiting->push_back(dependency);
    }
    while (!waiting->empty()) {
        const LoaderPtr& first = waiting->front();
        // A dependency that waits (through its own dependencies) on this loader would wait
        // forever on a cycle; it is opened without waiting, as the synchronous path does.
        if (!first->IsLoadFinish() && !LeadsBackTo(first, loader.get())) {
            co_await engine::NextFrame{};
        } else {
            waiting->erase(waiting->begin());
        }
    }
    Lists::Release(waiting);
    if (loader->IsLoadFinish()) co_return;
    co_await loader->LoadAssetBundleAsyn();
}

void AssetBundleManager::UnLoadAssetBundle(const std::string& path, bool isForce) {
    auto found = bundleMap.find(path);
    if (found == bundleMap.end()) return;
    LoaderPtr loader = found->second;
    bundleMap.erase(found);
    loader->UnLoad(isForce);
    GiveBack(loader);
}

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
        if (loader->IsFree() && loader->LifeTime() <= 0) {
            UnLoadAssetBundle(loader->Path(), true);
            return;
        }
    }
}

void AssetBundleManager::RunSweepIfDue() {
    if (!sweeping_) return;
    while (engine::Time::time() + TIME_SLACK >= nextSweepAt_) {
        nextSweepAt_ += SWEEP_PERIOD;
        UpdateAssetBundles();
    }
}

void AssetBundleManager::Update() {
    RunSweepIfDue();
    UnLoadOneQueued();
}

void AssetBundleManager::UnLoadAll() {
    StopAllCoroutines();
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
    loaderPool.reset();
}

void AssetBundleManager::OnDestroy() {
    // The object (and its pooled children) are going: close every file without pool traffic.
    CloseEverythingNow();
    BehaviourSingleton::OnDestroy();
}

}  // namespace ResMgr
