#pragma once
// The steps of a resource update run, as reported to its listener.
// Temporary declaration, replaced by the flow work (the resource update flow).

namespace ResUpdate {

enum class ResourcesUpdateState {
    GetGameConfigs = 0,
    GetGameConfigsFailed = 1,
    DownLoadVersionFiles = 2,
    DownLoadVersionFilesFailed = 3,
    DownLoadFromNoWifi = 4,
    DownLoadWithWifi = 5,
    UpdateResourcesProgress = 6,
    UpdateResourcesFailed = 7,
    Success = 8,
    OldPackageNeedChange = 9,
};

}  // namespace ResUpdate
