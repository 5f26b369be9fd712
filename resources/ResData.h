#pragma once
// One loaded (or loading) logical resource of the runtime loader: its asset, its handle count
// and the bundle loader it came from. Recycled through the runtime loader's pool; `Serial`
// changes on every return to the pool, so a completion that arrives for an entry already given
// back can tell and is ignored. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Seam.h"
#include "platform/engine/Object.h"
#include "resources/AssetBundleLoader.h"

namespace ResMgr {

class ResData {
public:
    using AssetPtr = std::shared_ptr<engine::Object>;

    std::string Name;
    AssetPtr Asset;
    int32_t RefCount = 0;
    bool IsFinish = false;
    AssetBundleLoader::LoaderPtr Loader;

    // One-shot listeners waiting for the end of loading, called in the order added.
    void AddOnLoadFinish(std::function<void()> listener);
    size_t ListenerCount() const { return onLoadFinish_.size(); }
    uint64_t Serial() const { return serial_; }

    // Records the asset and raises the bundle-side count once, then calls the listeners.
    void LoadSuccess(const AssetBundleLoader::LoaderPtr& loader, AssetPtr asset);
    void LoadFailed(const AssetBundleLoader::LoaderPtr& loader);
    // Lowers the bundle-side count when asked, then unloads the single asset unless it is one
    // of the kinds shared through the bundle (released when the bundle closes).
    void UnLoad(bool removeBundleRef);
    // Template objects, sprites, textures and materials (and kinds derived from them).
    static bool ShouldSkipUnloadAsset(const AssetPtr& asset);
    // The pool's give-back action: every field cleared.
    void Release();

    // Seam: how a single asset is unloaded. The headless engine keeps every asset read from a
    // bundle until the bundle closes and has no per-asset unload, so the fallback does
    // nothing; an engine with one installs it here.
    static GameCore::Seam<void(const AssetPtr&)> assetUnloader;

private:
    void CallListeners();

    std::vector<std::function<void()>> onLoadFinish_;
    uint64_t serial_ = 0;
};

}  // namespace ResMgr
