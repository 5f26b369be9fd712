/*
 * Loads a configured list of assets and counts them in. LoadGlobalRes initialises the resources
 * manager, reads the names and starts one request per name; each completion passes through Finish,
 * which stores the asset, raises the count and runs the action at the last one.
 */
#include "resources/GlobalResLoader.h"

#include <utility>

#include "app/AppConst.h"
#include "app/BaseLogger.h"
#include "platform/engine/DataAsset.h"
#include "resources/ResourcesManager.h"
#include "resources/StringArrayConfig.h"

namespace GameLogic {

GlobalResLoader::GlobalResLoader() : state_(std::make_shared<State>()) {}

std::vector<std::string> GlobalResLoader::ReadPreloadNames() {
    auto* resources = ResourcesManager::Instance();
    auto asset = resources->LoadAsset<engine::DataAsset>(INIT_RES_CONFIG);
    std::string error = "no such asset";
    std::shared_ptr<GameCore::StringArrayConfig> config;
    if (asset) config = GameCore::StringArrayConfig::FromDataAsset(*asset, &error);
    // The names have been read; the handle is not kept.
    resources->UnLoadAsset(config ? config->name : std::string(INIT_RES_CONFIG));
    if (!config) {
        GameCore::BaseLogger::LogError(engine::Value(std::string("GlobalResLoader: cannot read ") + INIT_RES_CONFIG + " (" +
                                                     error + "); nothing is preloaded"));
        return {};
    }
    return std::move(config->Configs);
}

void GlobalResLoader::LoadGlobalRes(std::function<void()> action) {
    state_->action = std::move(action);
    ResourcesManager::Instance()->Initialize(AppConst::bundleMode);
    const std::vector<std::string> names = ReadPreloadNames();
    // Set before the first request, since a completion may arrive inside LoadAssetAsync and Finish
    // compares against this total.
    state_->totalCount = static_cast<int32_t>(names.size());
    std::weak_ptr<State> weak = state_;
    for (const auto& name : names) {
        ResourcesManager::Instance()->LoadAssetAsync(name, [weak](const std::string&, AssetPtr asset) {
            if (auto state = weak.lock()) Finish(*state, std::move(asset));
        });
    }
}

void GlobalResLoader::Finish(State& state, AssetPtr asset) {
    state.list.push_back(std::move(asset));
    // A failed load counts too, so one missing asset does not hold up the end.
    state.finishCount += 1;
    if (state.finishCount == state.totalCount && state.action) {
        // Emptied before the call, so the action cannot run twice even if it leads back here.
        auto action = std::exchange(state.action, nullptr);
        action();
    }
}

void GlobalResLoader::LoadOneFinish(const std::string& /*name*/, AssetPtr asset) { Finish(*state_, std::move(asset)); }

float GlobalResLoader::Progress() const {
    // Avoids dividing by zero, and also reports 1 before LoadGlobalRes has run. Three of four
    // finished give 0.75.
    if (state_->totalCount == 0) return 1.0f;
    return static_cast<float>(state_->finishCount) / static_cast<float>(state_->totalCount);
}

bool GlobalResLoader::IsLoadFinish() const { return state_->finishCount == state_->totalCount; }

void GlobalResLoader::UnLoadAll() {
    auto* resources = ResourcesManager::Instance();
    // Releases by name, once per stored handle, skipping failures. The counts stay, so Progress
    // does not fall back.
    for (const auto& asset : state_->list)
        if (asset) resources->UnLoadAsset(asset->name());
    state_->list.clear();
}

}  // namespace GameLogic
