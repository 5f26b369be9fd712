#pragma once
// The single download queue of the application. The resource update and the background
// download enqueue files by name; at most MAX_DOWNLOAD_THREADS_COUNT downloaders run at once;
// every frame the manager polls them and fires their progress and finish callbacks, remembers
// each finished file's outcome, fails the waiting entries when the device leaves an allowed
// network, and lets the background download move files needed now to the front of the waiting
// part of the queue.
//
// Main thread only: every method, every callback. Downloader figures are read here while
// their worker threads write them; only the Finished test and the progress copy depend on them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/ObjectPool.h"
#include "hotupdate/DownloadRateBucket.h"
#include "hotupdate/ThreadDownloader.h"

namespace ResUpdate {

class ResourceDownloadManager : public GameCore::BehaviourSingleton<ResourceDownloadManager> {
public:
    static constexpr int MAX_DOWNLOAD_THREADS_COUNT = 3;
    using ProgressAction = ThreadDownloader::ProgressAction;
    using FinishAction = ThreadDownloader::FinishAction;

    ResourceDownloadManager();
    ~ResourceDownloadManager() override;
    const char* TypeName() const override { return "ResourceDownloadManager"; }

    // Queues a plain download of url + file into UpdateConfigs::PersistentDataPath +
    // saveDirectory + file; it starts on a later frame. Nothing happens while the file is
    // queued; a recorded outcome is forgotten first. A name that would resolve outside the data
    // directory is refused: logged as an error and reported as failed on the next frame.
    void StartDownload(const std::string& file, const std::string& url, const std::string& saveDirectory,
                       ThreadDownloader::ProgressAction progressAction, ThreadDownloader::FinishAction finishAction,
                       const std::string& postContent = "");
    // The same as a verified, resumable download: expected size (0 = unknown), file digest
    // (empty = no check).
    void StartDownload(const std::string& file, const std::string& url, const std::string& saveDirectory,
                       int64_t size, const std::string& crc, ThreadDownloader::ProgressAction progressAction,
                       ThreadDownloader::FinishAction finishAction, const std::string& postContent = "");

    // The verified, resumable download of a signed update: also checks the finished file against
    // the update record's SHA-256 before it is moved into place (a mismatch counts as failed).
    void StartSignedDownload(const std::string& file, const std::string& url, const std::string& saveDirectory,
                             int64_t size, const std::string& crc, const std::string& sha256,
                             ThreadDownloader::ProgressAction progressAction,
                             ThreadDownloader::FinishAction finishAction);

    // Queue position of the first downloader for the file, or -1.
    int FindInDownLoadList(const std::string& file) const;
    bool isHaveDown() const { return !downloadRequestList.empty(); }
    bool IsFinishDownload(const std::string& file) const;
    // The recorded outcome; false when none.
    bool IsDownloadSuccess(const std::string& file) const;
    // The file's last download failed for lack of room on the data directory's file system.
    bool IsDiskFull(const std::string& file) const { return diskFullRequest.count(file) > 0; }
    // Paces the queued (not yet started) download of `file` as background traffic: every
    // download so marked draws on one shared bucket of `bytesPerSecond`, so those running
    // together stay within it. 0 = no cap; nothing for a file that is not waiting.
    void CapAsBackground(const std::string& file, int64_t bytesPerSecond);
    // Wi-Fi, or carrier data while allowDowloadFromWWAN is set.
    bool IsNetworkReachable() const;
    // Moves the waiting entries named in fileNames (at most that many, chosen from the end of
    // the queue) to positions 3, 4, ... in their existing order; logs the head of the queue.
    void MoveTargetTasksAfterThird(const std::vector<std::string>& fileNames);

    // Application restart: abandons every queued download (running ones included), forgets
    // the outcomes, clears the background download's complete-download flag, the resource
    // update's listener and the main-thread queue. Does nothing with an empty queue.
    void Reset();

    // One frame's work: refresh the network state, start waiting entries, poll running ones.
    void UpdateDownLoadList();

    bool allowDowloadFromWWAN = false;
    bool isPauseDownload = false;

    // What the queue has fetched since the manager came into being (Reset keeps it): files
    // finished successfully, the bytes received for them (a resumed file's earlier part not
    // counted again), files that finished failed (refused names and entries dropped when the
    // network went away included).
    struct DownloadTotals {
        int64_t files = 0;
        int64_t bytes = 0;
        int64_t failed = 0;
    };
    const DownloadTotals& totals() const { return totals_; }

    // Read-only views for diagnostics and tests.
    int curDownloadingCount() const { return curDownloadingCount_; }
    int curNetworkStatus() const { return curNetworkStatus_; }
    std::vector<std::string> QueuedFileNames() const;
    const GameCore::ObjectPool<ThreadDownloader>& pool() const { return downloadRequestPool; }

protected:
    void Update() override { UpdateDownLoadList(); }

private:
    using DownloaderPtr = std::shared_ptr<ThreadDownloader>;

    // Appends a pooled downloader for the file unless it is queued already or its name is refused;
    // `configure` gives it the request and the resolved target path.
    void Enqueue(const std::string& file, const std::string& saveDirectory,
                 const ThreadDownloader::FinishAction& finishAction,
                 const std::function<void(ThreadDownloader&, const std::string&)>& configure);
    void UpdateCurNetworkStatus();
    void ClearDownloadRequestList();
    void ProcessDownloadList();
    void StartWaitingDownloads();
    void PollRunningDownloads();
    void EndDownload(const DownloaderPtr& downloader);
    void FailRefusedDownloads();

    GameCore::ObjectPool<ThreadDownloader> downloadRequestPool;
    std::vector<DownloaderPtr> downloadRequestList;  // running head (curDownloadingCount_), then waiting
    int curDownloadingCount_ = 0;
    std::unordered_map<std::string, bool> finishedRequest;
    std::unordered_set<std::string> diskFullRequest;  // failed for lack of room
    std::shared_ptr<DownloadRateBucket> backgroundBucket_;  // shared by the capped downloads
    int curNetworkStatus_ = 0;
    DownloadTotals totals_;
    // Refused names and their finish callbacks, reported as failed on the next frame.
    std::vector<std::pair<std::string, ThreadDownloader::FinishAction>> refused_;
};

}  // namespace ResUpdate
