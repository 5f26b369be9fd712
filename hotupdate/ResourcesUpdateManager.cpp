#include "hotupdate/ResourcesUpdateManager.h"

#include <memory>
#include <utility>

#include "app/ThreadManager.h"
#include "hotupdate/VersionPar.h"

namespace ResUpdate {

void ResourcesUpdateManager::BeginUpdate(std::optional<std::string> localVersion, ResourcesUpdateAction listener) {
    // Placeholder: no documents are fetched and nothing is downloaded (replaced by the flow work).
    resourcsUpdateAction = std::move(listener);
    SetResourcesUpdateState(false, ResourcesUpdateState::GetGameConfigs, {});
    auto result = std::make_shared<VersionPar>();
    result->version = localVersion.value_or("");
    SetResourcesUpdateState(true, ResourcesUpdateState::Success, engine::Value::FromObject(result));
}

void ResourcesUpdateManager::SetResourcesUpdateState(bool isFinish, ResourcesUpdateState state, engine::Value param) {
    auto threads = GameCore::ThreadManager::Instance();
    if (!threads) return;
    std::weak_ptr<ResourcesUpdateManager> self = std::static_pointer_cast<ResourcesUpdateManager>(shared_from_this());
    threads->QueueOnMainThread([self, isFinish, state, param = std::move(param)] {
        auto manager = self.lock();
        if (!manager || !manager->resourcsUpdateAction) return;
        auto action = manager->resourcsUpdateAction;
        action(isFinish, state, param);
        if (isFinish) manager->resourcsUpdateAction = nullptr;
    });
}

}  // namespace ResUpdate
