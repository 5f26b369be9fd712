#pragma once
// Brings the data directory up to date with the resource server and reports each step to one
// listener. Main thread only.
// Temporary declaration, replaced by the flow work (the resource update flow): this stand-in
// performs no update; it reports what a run with updates switched off reports (GetGameConfigs,
// then Success with the local version).

#include <functional>
#include <optional>
#include <string>

#include "app/BehaviourSingleton.h"
#include "hotupdate/ResourcesUpdateState.h"
#include "platform/engine/Value.h"

namespace ResUpdate {

// (finished, state, parameter). The parameter: for DownLoadFromNoWifi / DownLoadWithWifi an
// array [total bytes, start action]; for UpdateResourcesProgress a ResUpdateProgress object;
// for Success a VersionPar object; null otherwise.
using ResourcesUpdateAction = std::function<void(bool isFinish, ResourcesUpdateState state, const engine::Value& param)>;

class ResourcesUpdateManager : public GameCore::BehaviourSingleton<ResourcesUpdateManager> {
public:
    void BeginUpdate(std::optional<std::string> localVersion, ResourcesUpdateAction listener);
    void SetResourcesUpdateState(bool isFinish, ResourcesUpdateState state, engine::Value param);
    void Reset() { resourcsUpdateAction = nullptr; }

    const char* TypeName() const override { return "ResourcesUpdateManager"; }

private:
    ResourcesUpdateAction resourcsUpdateAction;
};

}  // namespace ResUpdate
