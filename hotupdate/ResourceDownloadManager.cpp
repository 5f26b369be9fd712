#include "hotupdate/ResourceDownloadManager.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace ResUpdate {

void ResourceDownloadManager::StartDownload(const std::string& file, const std::string& /*url*/,
                                            const std::string& /*saveDirectory*/, ProgressAction /*progressAction*/,
                                            FinishAction /*finishAction*/, const std::string& /*postContent*/) {
    engine::Debug::Log("[ResourceDownloadManager] StartDownload " + file + " (stand-in: not fetched)");
    if (FindInDownLoadList(file) < 0) queued_.push_back(file);
}

void ResourceDownloadManager::StartDownload(const std::string& file, const std::string& url,
                                            const std::string& saveDirectory, int64_t /*size*/,
                                            const std::string& /*crc*/, ProgressAction progressAction,
                                            FinishAction finishAction, const std::string& postContent) {
    StartDownload(file, url, saveDirectory, std::move(progressAction), std::move(finishAction), postContent);
}

int ResourceDownloadManager::FindInDownLoadList(const std::string& file) const {
    auto it = std::find(queued_.begin(), queued_.end(), file);
    return it == queued_.end() ? -1 : static_cast<int>(it - queued_.begin());
}

bool ResourceDownloadManager::isHaveDown() const { return !queued_.empty(); }

bool ResourceDownloadManager::IsNetworkReachable() const { return true; }

void ResourceDownloadManager::MoveTargetTasksAfterThird(const std::vector<std::string>& /*fileNames*/) {}

void ResourceDownloadManager::Reset() {
    engine::Debug::Log("[ResourceDownloadManager] Reset (stand-in)");
    queued_.clear();
}

}  // namespace ResUpdate
