#include "resources/ResData.h"

#include <cstring>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace ResMgr {
namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

// The headless engine keeps every asset read from a bundle until the bundle closes.
GameCore::Seam<void(const ResData::AssetPtr&)> ResData::assetUnloader{"ResData.assetUnloader",
                                                                    [](const AssetPtr&) {}};

void ResData::AddOnLoadFinish(std::function<void()> listener) {
    if (listener) onLoadFinish_.push_back(std::move(listener));
}

void ResData::CallListeners() {
    // Handed over first: a listener may release this entry, which clears the list.
    std::vector<std::function<void()>> current = std::exchange(onLoadFinish_, {});
    for (auto& listener : current) listener();
}

void ResData::LoadSuccess(const AssetBundleLoader::LoaderPtr& loader, AssetPtr asset) {
    Asset = std::move(asset);
    Loader = loader;
    IsFinish = true;
    if (loader) loader->AddRefResData(Name);
    CallListeners();
}

void ResData::LoadFailed(const AssetBundleLoader::LoaderPtr& loader) {
    Loader = loader;
    IsFinish = true;
    CallListeners();
}

void ResData::UnLoad(bool removeBundleRef) {
    if (removeBundleRef && Loader) Loader->RemoveRefResData(Name);
    if (Asset && !ShouldSkipUnloadAsset(Asset)) assetUnloader(Asset);
}

bool ResData::ShouldSkipUnloadAsset(const AssetPtr& asset) {
    if (!asset) return false;
    if (dynamic_cast<const engine::Prefab*>(asset.get()) || dynamic_cast<const engine::GameObject*>(asset.get()))
        return true;
    // Image and material kinds are not modelled as classes of the headless engine yet; they are
    // recognised by the engine type names their kinds carry (Texture2D, RenderTexture, ...).
    const char* type = asset->TypeName();
    return StartsWith(type, "Sprite") || std::strstr(type, "Texture") != nullptr || StartsWith(type, "Cubemap") ||
           std::strstr(type, "Material") != nullptr;
}

void ResData::Release() {
    ++serial_;
    RefCount = 0;
    Asset.reset();
    Loader.reset();
    IsFinish = false;
    Name.clear();
    onLoadFinish_.clear();
}

}  // namespace ResMgr
