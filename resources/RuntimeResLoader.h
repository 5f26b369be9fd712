#pragma once
// Loads assets by logical name out of bundles, synchronously or with a callback, and counts
// every handle given out. Each count is mirrored into the owning bundle loader's per-resource
// counts, which is what keeps the bundle open; names whose load failed fail at once until the
// failed map is cleared. Also owns the low-memory clean-up that tells the scripts what was
// released. Owned by the resources manager's loader holder. Main thread only; every callback
// runs on the main thread, inside the request (cached or failed names) or from a frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/ObjectPool.h"
#include "platform/engine/Value.h"
#include "resources/ResData.h"
#include "resources/ResLoader.h"

namespace ResMgr {

class RuntimeResLoader : public ResLoader {
public:
    using ResDataPtr = std::shared_ptr<ResData>;

    RuntimeResLoader() = default;
    ~RuntimeResLoader() override;

    // Reads the path table (again, after a hot update); loaded resources stay loaded. A missing
    // or corrupt configuration bundle logs one error and leaves every name absent.
    void Init() override;
    // One handle per call (also for a null result of a known name). Null for failed or unknown
    // names, a missing asset or one not accepted by `accepts`; an entry still loading by
    // callback gives null at once.
    AssetPtr LoadAssetOfType(const std::string& name, const AssetFilter& accepts) override;
    // One handle per call; `callback` runs once with the asset or null (failure, unknown name,
    // type mismatch). Requests joining a pending load are called back in request order.
    void LoadAssetAsyncOfType(const std::string& name, AssetFilter accepts, AssetCallback callback) override;
    // Releases one handle; the entry goes when its count reaches 0. Unknown names are ignored.
    void UnLoadAsset(const std::string& name) override;
    void ClearFailedMap() override;
    // Drops finished entries without handles, forgets failed names, and marks idle bundles.
    void UnLoadUnUseAsset() override;
    // Drops every entry whatever its count (late completions of pending ones are ignored).
    void UnLoadAll() override;
    void Update() override {}
    void Dispose() {}

    void OnLoadFailed(const ResDataPtr& resData, const AssetBundleLoader::LoaderPtr& loader);

    // Low-memory hooks of platforms that have a notification; nothing on this build.
    void RegisterMemoryWarning() {}
    void OnLowMemory() {}
    // Runs the clean-up after a low-memory notice (main thread) and tells the scripts.
    void ExecuteMemoryCleanup();
    // Releases finished entries without handles; returns how many.
    int32_t ForceUnloadUnusedAssets();

    // Calls a global script function; a warning when no script host is installed, an error
    // log (never an exception) when the call fails. The call goes through the one by-name
    // script call (Util::scriptCaller); while that is empty it logs "LuaMgr not ready".
    static void CallLuaGlobalFunction(const std::string& funcName, const engine::ValueArray& args);

    const std::unordered_map<std::string, ResDataPtr>& ResMap() const { return resMap; }
    const std::unordered_map<std::string, ResDataPtr>& ResFailedMap() const { return resFailedMap; }
    bool MemoryWarningRegistered() const { return _memoryWarningRegistered; }
    int32_t WarningCount() const { return _warningCount; }

    static GameCore::ObjectPool<ResData>& resDataPool();

private:
    ResDataPtr TakeEntry(const std::string& name);
    void GiveBack(const ResDataPtr& entry);
    // Removes from resMap, unloads and pools every entry `select` picks; returns how many.
    int32_t ReleaseEntries(const std::function<bool(const ResData&)>& select, bool dropAllBundleRefs);
    static void CallBack(const AssetCallback& callback, const std::string& name, const AssetPtr& asset,
                         const AssetFilter& accepts);

    std::unordered_map<std::string, ResDataPtr> resMap;
    std::unordered_map<std::string, ResDataPtr> resFailedMap;
    bool _memoryWarningRegistered = false;
    int32_t _warningCount = 0;
};

}  // namespace ResMgr
