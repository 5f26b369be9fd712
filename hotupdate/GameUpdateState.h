#pragma once
// The steps of the package check and the package download, as reported to the update screen.

namespace ResUpdate {

enum class GameUpdateState {
    DownLoadGameConfigs = 0,
    DownLoadGameConfigsFailed = 1,
    NeedUpdateApp = 2,
    DownLoadAPKProgress = 3,
    DownLoadAPKFailed = 4,
    Success = 5,
};

}  // namespace ResUpdate
