#pragma once
// Preloads the resources that stay loaded for the whole game (the names of "InitResConfig")
// and reports the progress the update screen shows. Initialises the resource subsystem first.
// The handles it takes stay held until its UnLoadAll or the resources manager's UnLoadAll.
// Completions arriving after this object is gone are ignored. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace GameLogic {

class GlobalResLoader {
public:
    using AssetPtr = std::shared_ptr<engine::Object>;

    GlobalResLoader();

    // Initialises the subsystem (bundle mode from AppConst) and starts every preload;
    // `action` (may be null) runs once when the last one has finished, never for an empty list.
    void LoadGlobalRes(std::function<void()> action);
    // One preload finished (asset null on failure).
    void LoadOneFinish(const std::string& name, AssetPtr asset);
    // 1 for an empty list, else finished / total.
    float Progress() const;
    bool IsLoadFinish() const;
    // Gives back exactly the handles of the preloaded assets.
    void UnLoadAll();

    const std::vector<AssetPtr>& List() const { return state_->list; }
    int32_t FinishCount() const { return state_->finishCount; }
    int32_t TotalCount() const { return state_->totalCount; }

    // Name of the list of preloaded resources.
    static constexpr const char* INIT_RES_CONFIG = "InitResConfig";

private:
    struct State {
        std::vector<AssetPtr> list;  // completion order, null for failures
        std::function<void()> action;
        int32_t finishCount = 0;
        int32_t totalCount = 0;
    };
    static void Finish(State& state, AssetPtr asset);
    std::vector<std::string> ReadPreloadNames();

    // Shared with the pending callbacks, which hold it weakly.
    std::shared_ptr<State> state_;
};

}  // namespace GameLogic
