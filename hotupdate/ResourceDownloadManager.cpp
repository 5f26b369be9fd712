/*
 * Runs the download queue as one vector: the first curDownloadingCount_ entries are running and
 * the rest wait, so starting a download only moves that boundary. A request enters through
 * Enqueue, is started and polled by UpdateDownLoadList on later frames, and leaves through
 * EndDownload, which records the outcome by file name and gives the downloader back to the pool.
 * Outcomes stay until the same file is queued again or Reset runs. Finish callbacks may queue new
 * files, so entries are taken off their list before those callbacks run.
 */
#include "hotupdate/ResourceDownloadManager.h"

#include <algorithm>

#include "app/BaseLogger.h"
#include "app/SafePath.h"
#include "app/ThreadManager.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/UpdateConfigs.h"
#include "platform/engine/Application.h"

namespace ResUpdate {

namespace {

// A relaxed load is enough because the flag only decides whether log lines are written; no other
// data is read on the strength of it.
bool IsDebug() { return GameCore::BaseLogger::isDebug.load(std::memory_order_relaxed); }

// The reachability values the queue keeps: 0 none, 1 carrier data, 2 local-area network.
constexpr int CARRIER_DATA = static_cast<int>(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
constexpr int LOCAL_AREA = static_cast<int>(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

}  // namespace

// The first hook prepares a pooled downloader and the second wipes it on Release. The request
// itself is set later by the Init overloads that take arguments, called from the configure
// functions.
ResourceDownloadManager::ResourceDownloadManager()
    : downloadRequestPool([](const std::shared_ptr<ThreadDownloader>& d) { d->Init(); },
                          [](const std::shared_ptr<ThreadDownloader>& d) { d->Reset(); }) {}

// Running attempts end with their downloaders (each aborts and joins its thread).
ResourceDownloadManager::~ResourceDownloadManager() = default;

void ResourceDownloadManager::Enqueue(const std::string& file, const std::string& saveDirectory,
                                      const ThreadDownloader::FinishAction& finishAction,
                                      const std::function<void(ThreadDownloader&, const std::string&)>& configure) {
    // A second request for a queued file is dropped whole: its callbacks are never called, and the
    // first request's size, digest and callbacks stay in force.
    if (FindInDownLoadList(file) >= 0) return;
    diskFullRequest.erase(file);
    if (finishedRequest.erase(file) > 0 && IsDebug()) GameCore::BaseLogger::LogFormat("Re download file: {0}.", file);
    std::string error;
    // The directory and name are joined without a separator, so saveDirectory must bring its own:
    // "res" and "a.bin" give "resa.bin", while "res/" gives "res/a.bin".
    auto resolved = GameCore::SafePath::ResolveInside(UpdateConfigs::PersistentDataPath, saveDirectory + file, &error);
    if (!resolved) {
        GameCore::BaseLogger::LogError("[ResourceDownloadManager] refused download " + file + ": " + error);
        // The failure is put off to the next update instead of being reported here, so a caller's
        // finish callback does not run inside its own StartDownload call.
        refused_.emplace_back(file, finishAction);
        return;
    }
    auto downloader = downloadRequestPool.Get();
    // Configured before it joins the list, since FindInDownLoadList compares the file name that
    // configure sets.
    configure(*downloader, *resolved);
    downloadRequestList.push_back(std::move(downloader));
}

void ResourceDownloadManager::StartDownload(const std::string& file, const std::string& url,
                                            const std::string& saveDirectory,
                                            ThreadDownloader::ProgressAction progressAction,
                                            ThreadDownloader::FinishAction finishAction,
                                            const std::string& postContent) {
    // The lambda captures by reference and moves the callbacks out. That works because Enqueue
    // runs it at most once, before returning, and no longer uses finishAction afterwards; the
    // refusal path copies finishAction and never calls the lambda.
    Enqueue(file, saveDirectory, finishAction, [&](ThreadDownloader& d, const std::string& savePath) {
        d.Init(file, url, savePath, std::move(progressAction), std::move(finishAction), postContent);
    });
}

void ResourceDownloadManager::StartDownload(const std::string& file, const std::string& url,
                                            const std::string& saveDirectory, int64_t size, const std::string& crc,
                                            ThreadDownloader::ProgressAction progressAction,
                                            ThreadDownloader::FinishAction finishAction,
                                            const std::string& postContent) {
    Enqueue(file, saveDirectory, finishAction, [&](ThreadDownloader& d, const std::string& savePath) {
        d.Init(file, url, savePath, size, crc, std::move(progressAction), std::move(finishAction), postContent);
    });
}

void ResourceDownloadManager::StartSignedDownload(const std::string& file, const std::string& url,
                                                  const std::string& saveDirectory, int64_t size,
                                                  const std::string& crc, const std::string& sha256,
                                                  ThreadDownloader::ProgressAction progressAction,
                                                  ThreadDownloader::FinishAction finishAction) {
    Enqueue(file, saveDirectory, finishAction, [&](ThreadDownloader& d, const std::string& savePath) {
        d.Init(file, url, savePath, size, crc, std::move(progressAction), std::move(finishAction));
        // The digest is in place before the worker can need it, because a queued downloader is
        // started only by a later StartWaitingDownloads.
        d.SetExpectedSha256(sha256);
    });
}

int ResourceDownloadManager::FindInDownLoadList(const std::string& file) const {
    for (size_t i = 0; i < downloadRequestList.size(); ++i)
        if (downloadRequestList[i]->fileName() == file) return static_cast<int>(i);
    return -1;
}

bool ResourceDownloadManager::IsFinishDownload(const std::string& file) const { return finishedRequest.count(file) > 0; }

// False covers both a recorded failure and no record; IsFinishDownload tells the two apart.
bool ResourceDownloadManager::IsDownloadSuccess(const std::string& file) const {
    auto it = finishedRequest.find(file);
    return it != finishedRequest.end() && it->second;
}

void ResourceDownloadManager::CapAsBackground(const std::string& file, int64_t bytesPerSecond) {
    const int position = FindInDownLoadList(file);
    // One comparison rejects two cases: a file not in the queue gives -1, and a running one gives
    // a position below curDownloadingCount_. With 2 running, only positions from 2 upwards are
    // accepted.
    if (position < curDownloadingCount_ || bytesPerSecond <= 0) return;
    // A different rate replaces the manager's bucket for this and later calls; entries marked
    // earlier are not touched here.
    if (!backgroundBucket_ || backgroundBucket_->bytesPerSecond() != bytesPerSecond)
        backgroundBucket_ = std::make_shared<DownloadRateBucket>(bytesPerSecond);
    downloadRequestList[static_cast<size_t>(position)]->SetRateBucket(backgroundBucket_);
}

// Answers from the status last sampled by UpdateCurNetworkStatus, which runs only on frames with a
// non-empty, unpaused queue. Before the first sample the status is 0, so the answer is false.
bool ResourceDownloadManager::IsNetworkReachable() const {
    return curNetworkStatus_ == LOCAL_AREA || (curNetworkStatus_ == CARRIER_DATA && allowDowloadFromWWAN);
}

std::vector<std::string> ResourceDownloadManager::QueuedFileNames() const {
    std::vector<std::string> names;
    for (const auto& d : downloadRequestList) names.push_back(d->fileName());
    return names;
}

void ResourceDownloadManager::UpdateDownLoadList() {
    // Comes before the pause and empty checks, so refused names are reported even while the queue
    // is paused or has nothing in it. A pause also stops polling, which holds back the callbacks
    // of running downloads.
    FailRefusedDownloads();
    if (isPauseDownload || downloadRequestList.empty()) return;
    UpdateCurNetworkStatus();
    ProcessDownloadList();
}

// Names refused at enqueue time end as failures, recorded, on the frame after the call.
void ResourceDownloadManager::FailRefusedDownloads() {
    if (refused_.empty()) return;
    // Taken into a local first: a finish callback that queues another refused name adds to the
    // emptied member, and that name is reported on the next frame instead of changing the vector
    // being walked.
    auto refused = std::move(refused_);
    refused_.clear();
    for (auto& [file, finish] : refused) {
        totals_.failed += 1;
        finishedRequest[file] = false;
        if (finish) finish(file, false);
    }
}

void ResourceDownloadManager::UpdateCurNetworkStatus() {
    const int status = static_cast<int>(engine::Application::internetReachability());
    // Only a change of status is acted on. Going from 2 to 1 with allowDowloadFromWWAN unset drops
    // the waiting entries; going from 1 to 2 keeps them.
    if (status == curNetworkStatus_) return;
    curNetworkStatus_ = status;
    if (IsDebug()) GameCore::BaseLogger::LogFormat("curNetworkStatus changed:{0}", status);
    if (!(status == LOCAL_AREA || (status == CARRIER_DATA && allowDowloadFromWWAN))) ClearDownloadRequestList();
}

// Fails every waiting entry through its finish callback; running downloads continue. Cleared
// files are not recorded as finished.
void ResourceDownloadManager::ClearDownloadRequestList() {
    // The waiting part is copied out and cut from the queue before any callback runs, so a file
    // queued again by its finish callback passes the duplicate check and is not dropped in this
    // same pass.
    std::vector<DownloaderPtr> waiting(downloadRequestList.begin() + curDownloadingCount_, downloadRequestList.end());
    downloadRequestList.resize(static_cast<size_t>(curDownloadingCount_));
    totals_.failed += static_cast<int64_t>(waiting.size());
    for (const auto& downloader : waiting) {
        downloader->FinishCallback();  // a waiting downloader reports failure
        downloadRequestPool.Release(downloader);
    }
    if (IsDebug()) GameCore::BaseLogger::Log("Remove all waiting download file");
}

void ResourceDownloadManager::ProcessDownloadList() {
    StartWaitingDownloads();
    PollRunningDownloads();
}

void ResourceDownloadManager::StartWaitingDownloads() {
    // With 2 running and 5 queued, the limit is min(3, 5) = 3, so only position 2 is started. With
    // 1 running and nothing waiting, the limit is 1 and the loop does not run.
    const int limit = std::min(MAX_DOWNLOAD_THREADS_COUNT, static_cast<int>(downloadRequestList.size()));
    for (int i = curDownloadingCount_; i < limit; ++i) {
        downloadRequestList[static_cast<size_t>(i)]->ResetTryCountAndStart(ThreadDownloader::MAX_RETRY);
        ++curDownloadingCount_;
    }
}

void ResourceDownloadManager::PollRunningDownloads() {
    int i = 0;
    while (i < curDownloadingCount_) {
        // Holds a shared reference, which keeps the downloader alive after its entry is erased
        // below.
        DownloaderPtr downloader = downloadRequestList[static_cast<size_t>(i)];
        if (downloader->downLoadState() != DownloadState::Finished) {
            downloader->UpdateCallBack();
            ++i;
            continue;
        }
        // Erasing moves the next running entry into position i, so i is not advanced; otherwise
        // that entry would miss this frame's poll. The count drops together with the erase and
        // before EndDownload, so callbacks see a queue whose boundary is right. The freed place is
        // filled on the next frame.
        downloadRequestList.erase(downloadRequestList.begin() + i);
        --curDownloadingCount_;
        EndDownload(downloader);
    }
}

// Records the outcome, tells the background download, then gives the file its last progress
// update and its finish callback, and returns the downloader to the pool.
void ResourceDownloadManager::EndDownload(const DownloaderPtr& downloader) {
    const std::string name = downloader->fileName();
    const bool success = downloader->isSuccess();
    if (success) {
        totals_.files += 1;
        totals_.bytes += downloader->bytesSize();
    } else {
        totals_.failed += 1;
        GameCore::BaseLogger::LogWarning("[ResourceDownloadManager] download failed " + name + ": " +
                                         downloader->errorMsg());
    }
    // Recorded before the callbacks, so they can ask for the outcome. If one queues the same file
    // again, Enqueue forgets this record, and nothing after the callbacks writes it back.
    finishedRequest[name] = success;
    if (downloader->isDiskFull()) diskFullRequest.insert(name);
    if (auto guild = GameLogic::GuildUpdateManager::Instance()) guild->OnSingleFileFinished(name, success);
    downloader->UpdateCallBack();
    downloader->FinishCallback();
    // Must stay last, because Release resets the downloader whose callbacks have just been used.
    downloadRequestPool.Release(downloader);
}

// Positions 0 to 2 never move, which covers the running entries, since at most three run. For A B
// C D E F and the names F and D, both are picked, and the queue becomes A B C D F E: picked
// entries keep their queue order, not the order of the names.
void ResourceDownloadManager::MoveTargetTasksAfterThird(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) return;
    const size_t head = static_cast<size_t>(MAX_DOWNLOAD_THREADS_COUNT);
    if (downloadRequestList.size() > head) {
        // Pick from the end backwards, at most one per name given.
        std::vector<bool> picked(downloadRequestList.size(), false);
        size_t count = 0;
        for (size_t i = downloadRequestList.size(); i-- > head && count < fileNames.size();) {
            const std::string& name = downloadRequestList[i]->fileName();
            if (std::find(fileNames.begin(), fileNames.end(), name) != fileNames.end()) {
                picked[i] = true;
                ++count;
            }
        }
        std::vector<DownloaderPtr> moved;
        std::vector<DownloaderPtr> rest;
        for (size_t i = head; i < downloadRequestList.size(); ++i)
            (picked[i] ? moved : rest).push_back(downloadRequestList[i]);
        downloadRequestList.resize(head);
        downloadRequestList.insert(downloadRequestList.end(), moved.begin(), moved.end());
        downloadRequestList.insert(downloadRequestList.end(), rest.begin(), rest.end());
    }
    const size_t shown = std::min(fileNames.size() + head, downloadRequestList.size());
    for (size_t i = 0; i < shown; ++i)
        GameCore::BaseLogger::LogFormat("Queue[{0}] = {1}", static_cast<int64_t>(i), downloadRequestList[i]->fileName());
}

void ResourceDownloadManager::Reset() {
    if (downloadRequestList.empty()) return;
    GameCore::BaseLogger::LogFormat("[ResourceDownloadManager] Reset: {0} queued downloads abandoned",
                                    static_cast<int64_t>(downloadRequestList.size()));
    isPauseDownload = true;
    // Moved to a local so that the member is already empty while the downloaders are released. No
    // finish callback is called for them, and totals_ is left as it was.
    auto queued = std::move(downloadRequestList);
    downloadRequestList.clear();
    for (const auto& downloader : queued) downloadRequestPool.Release(downloader);  // Release resets
    finishedRequest.clear();
    diskFullRequest.clear();
    curDownloadingCount_ = 0;
    // Also lifts a pause that was set before the call.
    isPauseDownload = false;
    if (auto guild = GameLogic::GuildUpdateManager::Instance()) guild->set_oldUserUpdate(false);
    if (auto update = ResourcesUpdateManager::Instance()) update->Reset();
    if (auto threads = GameCore::ThreadManager::Instance()) threads->Reset();
}

}  // namespace ResUpdate
