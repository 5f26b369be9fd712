/*
 * Turns asset names into counted, pooled entries. A request looks in the failed map, then in the
 * loaded map, and after that asks the path table for the bundle that holds the name, so Init has
 * to run before a new name is requested. Synchronous loads fill the entry before returning;
 * asynchronous ones leave it pending in the loaded map, where later requests join it. UnLoadAsset
 * gives handles back one by one, while the bulk releases share ReleaseEntries and then let the
 * bundle manager sweep.
 */
#include "resources/RuntimeResLoader.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/BaseLogger.h"
#include "app/ListPool.h"
#include "resources/AssetBundleManager.h"

namespace ResMgr {

using GameCore::BaseLogger;
using EntryLists = GameCore::ListPool<RuntimeResLoader::ResDataPtr>;

// A function-local static, built on first use and shared by all loaders. Its second function
// releases the entry's contents, so a reused entry does not carry over an old asset or bundle.
GameCore::ObjectPool<ResData>& RuntimeResLoader::resDataPool() {
    static GameCore::ObjectPool<ResData> pool({}, [](const std::shared_ptr<ResData>& entry) { entry->Release(); });
    return pool;
}

RuntimeResLoader::~RuntimeResLoader() {
    // Entries go back to the shared pool cleared, so no loader outlives its manager through them.
    for (auto* map : {&resMap, &resFailedMap})
        for (const auto& [name, entry] : *map) GiveBack(entry);
}

void RuntimeResLoader::Init() { ResPathConfig = ReadResourcePathConfig(); }

// The name is set at once because failure handling and bulk release find the map slot through
// entry->Name.
RuntimeResLoader::ResDataPtr RuntimeResLoader::TakeEntry(const std::string& name) {
    ResDataPtr entry = resDataPool().Get();
    entry->Name = name;
    return entry;
}

void RuntimeResLoader::GiveBack(const ResDataPtr& entry) { resDataPool().Release(entry); }

// The filter is applied for each request, not once for the entry. If a text asset is loaded and
// one request accepts text while another accepts data assets, the first gets the asset and the
// second gets null from the same entry.
void RuntimeResLoader::CallBack(const AssetCallback& callback, const std::string& name, const AssetPtr& asset,
                                const AssetFilter& accepts) {
    if (!callback) return;
    const bool fits = asset && (!accepts || accepts(*asset));
    callback(name, fits ? asset : nullptr);
}

RuntimeResLoader::AssetPtr RuntimeResLoader::LoadAssetOfType(const std::string& name, const AssetFilter& accepts) {
    // A failed name returns before any count is touched, so it gives out no handle.
    if (resFailedMap.count(name)) return nullptr;
    if (auto found = resMap.find(name); found != resMap.end()) {
        ResData& entry = *found->second;
        // Both counts rise even if the filter then rejects the asset, so the caller owes an
        // UnLoadAsset for a null result too.
        entry.RefCount += 1;
        if (entry.Loader) entry.Loader->AddRefResData(name);
        const bool fits = entry.Asset && (!accepts || accepts(*entry.Asset));
        return fits ? entry.Asset : nullptr;
    }
    const std::string abName = ResPathConfig->GetABName(name);
    if (abName.empty()) {
        if (BaseLogger::isDebug) BaseLogger::LogErrorFormat("没有找到包含资源{0}的AssetBundle！", name);
        return nullptr;
    }
    auto manager = AssetBundleManager::Instance();
    AssetBundleLoader::LoaderPtr loader = manager ? manager->LoadAssetBundle(abName, ResPathConfig) : nullptr;
    ResDataPtr entry = TakeEntry(name);
    entry->RefCount += 1;
    // The entry is in the map before the asset is read. A null asset also goes through
    // LoadSuccess, so the name stays in resMap with its count of 1 and is not added to the failed
    // map.
    resMap[name] = entry;
    AssetPtr asset = loader ? loader->LoadAssetOfType(name, accepts) : nullptr;
    entry->LoadSuccess(loader, asset);
    return asset;
}

void RuntimeResLoader::LoadAssetAsyncOfType(const std::string& name, AssetFilter accepts, AssetCallback callback) {
    if (resFailedMap.count(name)) {
        if (callback) callback(name, nullptr);
        return;
    }
    if (auto found = resMap.find(name); found != resMap.end()) {
        // Copying the pointer keeps the entry alive even if the callback unloads this name and
        // erases its map slot.
        ResDataPtr entry = found->second;
        entry->RefCount += 1;
        if (entry->Loader) entry->Loader->AddRefResData(name);
        if (entry->IsFinish) {
            CallBack(callback, name, entry->Asset, accepts);
        } else {
            // The lambda reads entry->Asset when it fires, because the asset is not there yet
            // while the load is pending.
            entry->AddOnLoadFinish([entry, name, accepts, callback] { CallBack(callback, name, entry->Asset, accepts); });
        }
        return;
    }
    const std::string abName = ResPathConfig->GetABName(name);
    if (abName.empty()) {
        if (BaseLogger::isDebug) BaseLogger::LogErrorFormat("没有找到资源包{0}的AssetBundle！path:", name);
        if (callback) callback(name, nullptr);
        return;
    }
    ResDataPtr entry = TakeEntry(name);
    entry->RefCount = 1;
    // The entry is captured weakly below; its pool keeps it alive, the serial tells reuse apart.
    entry->AddOnLoadFinish([raw = entry.get(), name, accepts, callback] { CallBack(callback, name, raw->Asset, accepts); });
    // The entry, its count and its listener are in place before the bundle is requested, so a
    // completion inside that call already finds them, and later requests can join.
    resMap[name] = entry;

    // If the entry is given back and taken again for another name, the weak pointer still locks.
    // The serial remembered here then differs from the current one, and isCurrent returns null.
    const uint64_t serial = entry->Serial();
    std::weak_ptr<ResData> weakEntry = entry;
    auto isCurrent = [weakEntry, serial]() -> ResDataPtr {
        ResDataPtr current = weakEntry.lock();
        return current && current->Serial() == serial ? current : nullptr;
    };
    auto manager = AssetBundleManager::Instance();
    if (!manager) {
        // Failing through the entry records the name as failed and uses the listener registered
        // above, so the callback is not called here as well.
        OnLoadFailed(entry, nullptr);
        return;
    }
    manager->LoadAssetBundleAsyn(
        abName,
        [this, isCurrent, name, accepts](const AssetBundleLoader::LoaderPtr& tmpLoader) {
            ResDataPtr live = isCurrent();
            if (!live) return;  // given back to the pool meanwhile: a late completion
            if (tmpLoader->AbLoaderState() == ABLoaderState::Failed) {
                if (BaseLogger::isDebug) BaseLogger::LogErrorFormat("异步加载资源失败:{0}", name);
                OnLoadFailed(live, tmpLoader);
                return;
            }
            tmpLoader->LoadAssetAsynOfType(name, accepts, [this, isCurrent, name, tmpLoader](AssetPtr asset) {
                // Checked a second time because the name may have been unloaded between the
                // opening of the bundle and the end of the asset read.
                ResDataPtr stillLive = isCurrent();
                if (!stillLive) return;
                if (asset) {
                    stillLive->LoadSuccess(tmpLoader, std::move(asset));
                } else {
                    OnLoadFailed(stillLive, tmpLoader);
                    if (BaseLogger::isDebug) BaseLogger::LogErrorFormat("异步加载资源失败:{0}", name);
                }
            });
        },
        ResPathConfig);
}

// Moves an entry from the loaded map to the failed map. The pointer comparison protects a newer
// entry stored under the same name. Both maps are updated before LoadFailed, so a callback that
// requests the name again gets null at once instead of joining the failed entry.
void RuntimeResLoader::OnLoadFailed(const ResDataPtr& resData, const AssetBundleLoader::LoaderPtr& loader) {
    if (auto found = resMap.find(resData->Name); found != resMap.end() && found->second == resData) resMap.erase(found);
    resFailedMap.emplace(resData->Name, resData);
    resData->LoadFailed(loader);
}

void RuntimeResLoader::UnLoadAsset(const std::string& name) {
    auto found = resMap.find(name);
    if (found == resMap.end()) return;
    // This copy outlives the erase below, after which the entry still has to be unloaded and
    // pooled.
    ResDataPtr entry = found->second;
    // A count already below 1 is set to 0 without lowering the bundle side, which would otherwise
    // lose a count belonging to another handle. The entry is then removed as usual. Normally, a
    // count of 2 drops to 1 and returns, and the next call reaches 0 and removes it.
    if (entry->RefCount < 1) {
        if (BaseLogger::isDebug) BaseLogger::LogWarningFormat("重复卸载资源或引用计数异常:{0}", name);
        entry->RefCount = 0;
    } else {
        entry->RefCount -= 1;
        if (entry->Loader) entry->Loader->RemoveRefResData(name);
    }
    if (entry->RefCount > 0) return;
    resMap.erase(found);
    // The bundle-side count was lowered above.
    entry->UnLoad(false);
    GiveBack(entry);
}

int32_t RuntimeResLoader::ReleaseEntries(const std::function<bool(const ResData&)>& select, bool dropAllBundleRefs) {
    // Picked entries are collected first because erasing from resMap inside the loop over it would
    // invalidate the iterator. The list also holds a reference to each entry once its map slot is
    // gone.
    auto snapshot = EntryLists::Get();
    for (const auto& [name, entry] : resMap)
        if (select(*entry)) snapshot->push_back(entry);
    for (const auto& entry : *snapshot) {
        resMap.erase(entry->Name);
        // An entry dropped whatever its count takes all of its bundle-side counts with it, so
        // the bundle can become free for the sweep.
        if (dropAllBundleRefs && entry->Loader) entry->Loader->RemoveAllRefResData(entry->Name);
        entry->UnLoad(true);
        GiveBack(entry);
    }
    // The size is read before the list goes back to its pool.
    const auto released = static_cast<int32_t>(snapshot->size());
    EntryLists::Release(snapshot);
    return released;
}

// IsFinish keeps pending loads in place. The bundle sweep comes last, so it sees the counts as the
// released entries left them.
void RuntimeResLoader::UnLoadUnUseAsset() {
    ReleaseEntries([](const ResData& e) { return e.IsFinish && e.RefCount == 0; }, false);
    resFailedMap.clear();
    if (auto manager = AssetBundleManager::Instance()) manager->UnLoadUnUseAssetBundles();
}

void RuntimeResLoader::UnLoadAll() {
    ReleaseEntries([](const ResData&) { return true; }, true);
    resFailedMap.clear();
    if (auto manager = AssetBundleManager::Instance()) manager->UnLoadUnUseAssetBundles();
}

// Entries are pooled while the map still refers to them. The bundle manager's failures are cleared
// as well, so a retry can get past both levels.
void RuntimeResLoader::ClearFailedMap() {
    for (const auto& [name, entry] : resFailedMap) GiveBack(entry);
    resFailedMap.clear();
    if (auto manager = AssetBundleManager::Instance()) manager->ClearFailedMap();
}

}  // namespace ResMgr
