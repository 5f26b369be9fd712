#pragma once
// The single download queue of the application.
// Placeholder: the download queue is not built yet (replaced by the download work); queued
// files are never fetched and never reported. The operations start-up and the resource update
// call are here with their final signatures. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "hotupdate/DownLoadProgress.h"

namespace ResUpdate {

class ResourceDownloadManager : public GameCore::BehaviourSingleton<ResourceDownloadManager> {
public:
    using ProgressAction = std::function<void(const std::string& fileName, const DownLoadProgress& progress)>;
    using FinishAction = std::function<void(const std::string& fileName, bool isSuccess)>;

    void StartDownload(const std::string& file, const std::string& url, const std::string& saveDirectory,
                       ProgressAction progressAction, FinishAction finishAction, const std::string& postContent = "");
    // The same, verified: resumable into ".tmp", expected size and file digest checked.
    void StartDownload(const std::string& file, const std::string& url, const std::string& saveDirectory, int64_t size,
                       const std::string& crc, ProgressAction progressAction, FinishAction finishAction,
                       const std::string& postContent = "");
    int FindInDownLoadList(const std::string& file) const;
    bool isHaveDown() const;
    bool IsNetworkReachable() const;
    void MoveTargetTasksAfterThird(const std::vector<std::string>& fileNames);

    bool isPauseDownload = false;

    void Reset();
    const char* TypeName() const override { return "ResourceDownloadManager"; }

private:
    std::vector<std::string> queued_;
};

}  // namespace ResUpdate
