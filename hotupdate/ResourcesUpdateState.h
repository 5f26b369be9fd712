#pragma once
// The steps and outcomes the resource update reports to its listener. Plain values.

#include <cstdint>

namespace ResUpdate {

enum class ResourcesUpdateState : int32_t {
    GetGameConfigs = 0,
    GetGameConfigsFailed = 1,  // finishing
    DownLoadVersionFiles = 2,
    DownLoadVersionFilesFailed = 3,
    DownLoadFromNoWifi = 4,  // parameter: [total bytes, start action]
    DownLoadWithWifi = 5,    // parameter: [total bytes, start action]
    UpdateResourcesProgress = 6,  // parameter: the ResUpdateProgress of the current set
    UpdateResourcesFailed = 7,    // finishing
    Success = 8,                  // finishing; parameter: the VersionPar
    OldPackageNeedChange = 9,     // finishing
    // finishing; parameter: [bytes needed, bytes free on the data directory's file system (-1
    // when unknown)]. Before the downloads when they would not fit, or after one ran out of room.
    NotEnoughDiskSpace = 10,
};

// Whether a report of this state ends the run (the listener is dropped after it).
constexpr bool IsFinishingState(ResourcesUpdateState state) {
    return state == ResourcesUpdateState::GetGameConfigsFailed ||
           state == ResourcesUpdateState::UpdateResourcesFailed || state == ResourcesUpdateState::Success ||
           state == ResourcesUpdateState::OldPackageNeedChange || state == ResourcesUpdateState::NotEnoughDiskSpace;
}

}  // namespace ResUpdate
