/*
 * Keeps one process-wide loader slot that each load consults first, so installing or clearing a
 * loader takes effect from the next call.
 */
#include "ui/UiAssets.h"

#include "resources/ResourcesManager.h"

namespace {
UiAssets::Loader& Installed() {
    static UiAssets::Loader loader;
    return loader;
}
}  // namespace

void UiAssets::SetLoader(Loader loader) { Installed() = std::move(loader); }

std::shared_ptr<engine::Object> UiAssets::Load(const std::string& name) {
    if (Installed()) return Installed()(name);
    return GameLogic::ResourcesManager::Instance()->LoadAsset(name);
}
