#pragma once
// Downloads one file over HTTP(S) into the data directory without blocking the main thread.
// Each attempt runs on its own thread and continues in the HTTP client's callbacks; a failed
// attempt is retried (MAX_RETRY times after the first, with a growing base delay plus jitter),
// always resuming into "<savePath>.tmp". A resumed answer must be a 206 whose Content-Range
// starts at the offset and ends at the expected size; a 200 to a range request starts the file
// from zero. The file reaches savePath only by a rename after the size (and, when known, the
// digest) checks passed, so a failed or cut-short attempt never leaves a half-written target.
// A file system without room (ENOSPC, EDQUOT, EFBIG) ends the download at once, not retried,
// with the partial file removed and isDiskFull() set. A download may be paced by a rate
// bucket shared with other downloads (SetRateBucket): the HTTP client holds its transfer back.
//
// Threads: Init, Reset, ResetTryCountAndStart, UpdateCallBack and FinishCallback belong to the
// main thread (the download manager polls the state once per frame and fires the callbacks
// there); Abort and the read-only accessors may be called from any thread. The downloader
// never calls its owner from a worker thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/DownLoadType.h"
#include "hotupdate/DownloadState.h"

namespace http {
class Transfer;
struct ResponseHead;
}  // namespace http

namespace ResUpdate {

class DownloadRateBucket;

class ThreadDownloader {
public:
    using ProgressAction = std::function<void(const std::string& fileName, const DownLoadProgress& progress)>;
    using FinishAction = std::function<void(const std::string& fileName, bool isSuccess)>;

    static constexpr int MAX_RETRY = 3;
    static constexpr size_t DEFAULT_BUFFER_SIZE = 65536;
    static constexpr uint32_t MAX_WAIT_TIME = 30000;  // ms, every waiting step of an attempt
    static const std::regex& httpsReg();

    ThreadDownloader() = default;
    // Abandons a running attempt and waits for its thread.
    ~ThreadDownloader();
    ThreadDownloader(const ThreadDownloader&) = delete;
    ThreadDownloader& operator=(const ThreadDownloader&) = delete;

    // A verified, resumable download: expected size (0 = unknown) and file digest (empty = no
    // check). State Init, type CacheResumeFile. Main thread, while no attempt runs.
    void Init(const std::string& fileName, const std::string& url, const std::string& savePath, int64_t size,
              const std::string& crc, ProgressAction progressAction, FinishAction finishAction,
              const std::string& postContent = "");
    // A plain download (no size or digest check). State Init, type NewFile.
    void Init(const std::string& fileName, const std::string& url, const std::string& savePath,
              ProgressAction progressAction, FinishAction finishAction, const std::string& postContent = "");
    // Called when the pool hands the object out: allocates the read buffer once.
    void Init();
    // After an Init: the SHA-256 (64 lower-case hexadecimal digits) the finished file must also
    // have before it is moved into place; a mismatch deletes the partial file ("sha256 verify
    // failed", not retried). Init clears it. Main thread, while no attempt runs.
    void SetExpectedSha256(const std::string& sha256);

    // retryLeft = retryCount, no attempt made yet, not aborted; then Start().
    void ResetTryCountAndStart(int retryCount);
    // Starts an attempt on a new thread. Refused (false) after Abort until the next
    // ResetTryCountAndStart, and when no thread can be created (the download then ends as
    // failed, "download exception").
    bool Start();
    // Stops the running attempt: cancels its transfer and wakes a retry delay. The attempt then
    // ends as a failure that is not retried. Any thread; idempotent.
    void Abort();
    // Back to the pooled state. Abandons a running attempt first (its late callbacks have no
    // effect) and waits for its thread. Keeps the buffer, the retry copies and counters and
    // the download type. Main thread.
    void Reset();

    // Paces every later attempt of this download by `bucket` (null = no pace) until Reset.
    // Main thread, while no attempt runs.
    void SetRateBucket(std::shared_ptr<DownloadRateBucket> bucket) { rateBucket_ = std::move(bucket); }
    const std::shared_ptr<DownloadRateBucket>& rateBucket() const { return rateBucket_; }

    // Copies the running figures into `progress` and calls the progress action. Main thread.
    void UpdateCallBack();
    // Calls the finish action with isSuccess. Main thread.
    void FinishCallback();
    bool IsDownlodEnd() const { return downLoadState() == DownloadState::Finished; }

    // 100, 1,000 and 2,000 ms for attempts 1 to 3; 5,000 for any other value.
    static uint32_t GetRetryDelay(int attempt);

    // Timing settings shared by every downloader: the bound of each waiting step (response,
    // each read), and a factor applied to the retry delays (1 in production; tests shorten
    // both to keep stalls and back-off cheap). Any thread.
    static void SetWaitTime(std::chrono::milliseconds wait);
    static std::chrono::milliseconds WaitTime();
    static void SetRetryDelayScale(double scale);

    // Properties.
    const DownLoadProgress& progress() const { return progress_; }
    float speed() const { return speed_.load(std::memory_order_relaxed); }
    const std::string& url() const { return url_; }
    const std::string& savePath() const { return savePath_; }
    std::string fileLocalCache() const;
    int64_t fileSize() const { return fileSize_; }
    const std::string& fileCRC() const { return fileCRC_; }
    const std::string& fileSha256() const { return retryFileSha256; }
    const std::string& fileName() const { return fileName_; }
    bool isSuccess() const { return isSuccess_.load(std::memory_order_acquire); }
    int64_t bytesSize() const { return bytesSize_.load(std::memory_order_relaxed); }
    int64_t localByteSize() const { return bytesSize() + localBytes_.load(std::memory_order_relaxed); }
    int64_t totalBytes() const { return totalBytes_.load(std::memory_order_relaxed); }
    DownloadState downLoadState() const { return downLoadState_.load(std::memory_order_acquire); }
    DownLoadType downLoadType() const { return downLoadType_.load(std::memory_order_relaxed); }
    std::string errorMsg() const;
    // The download ended because the file system had no room for it ("disk full").
    bool isDiskFull() const { return diskFull_.load(std::memory_order_acquire); }
    int retryLeft() const { return retryLeft_.load(); }
    int currentRetryAttempt() const { return currentRetryAttempt_.load(); }
    // Attempts started since the last ResetTryCountAndStart (diagnostics and tests).
    int attemptsStarted() const { return attemptsStarted_.load(); }

private:
    struct Attempt;

    void Download(std::shared_ptr<Attempt> attempt);
    void PrepareDestination(Attempt& attempt);
    bool OpenDestination(Attempt& attempt, bool truncate);
    bool OnResponseHead(Attempt& attempt, const http::ResponseHead& head);
    bool AcceptStatus(Attempt& attempt, const http::ResponseHead& head);
    bool OnBody(Attempt& attempt, const char* data, size_t size);
    bool HashPartialFile(Attempt& attempt, int64_t length);
    bool FlushBuffer(Attempt& attempt);
    bool CompleteBlock(Attempt& attempt);
    void HashBlock(Attempt& attempt, const uint8_t* data, size_t size);
    bool WaitForTransfer(Attempt& attempt);
    bool JudgeTransfer(Attempt& attempt);
    void FinishDownload(Attempt& attempt, bool tmpSuccess);
    void ScheduleRetry();
    bool CompleteFile(Attempt& attempt);
    void SleepUnlessAborted(std::chrono::milliseconds delay);
    void JoinThreads();
    void SetError(const std::string& text);
    void DebugWarning(const std::string& text) const;
    bool IsAborted() const { return _isAborted.load(std::memory_order_acquire); }

    // Request, written by Init/Reset on the main thread while no attempt runs, read by attempts.
    std::string fileName_;
    std::string url_;
    std::string savePath_;
    int64_t fileSize_ = 0;
    std::string fileCRC_;
    std::string postContent_;
    ProgressAction progressAction;
    FinishAction finishAction;
    std::shared_ptr<DownloadRateBucket> rateBucket_;  // null = no pace; kept across retries

    // Retry copies: every attempt starts from these.
    std::string retryFileName;
    std::string retryUrl;
    std::string retrySavePath;
    int64_t retryFileSize = 0;
    std::string retryFileCRC;
    std::string retryFileSha256;  // empty: no SHA-256 check
    ProgressAction retryProgressAction;
    FinishAction retryFinishAction;
    std::string retryPostContent;
    std::atomic<int> retryLeft_{0};
    std::atomic<int> currentRetryAttempt_{0};
    std::atomic<int> attemptsStarted_{0};

    // Figures written by the attempt's threads, read by the main thread without a lock.
    DownLoadProgress progress_;  // main thread only
    std::atomic<float> speed_{0};
    std::atomic<int64_t> bytesSize_{0};
    std::atomic<int64_t> localBytes_{0};
    std::atomic<int64_t> totalBytes_{0};
    std::atomic<DownloadState> downLoadState_{DownloadState::None};
    std::atomic<DownLoadType> downLoadType_{DownLoadType::NewFile};
    std::atomic<bool> isSuccess_{false};
    std::atomic<bool> diskFull_{false};

    std::vector<char> readBuffer;  // DEFAULT_BUFFER_SIZE bytes once Init() ran; the file's current block

    mutable std::mutex _lockObj;  // guards: errorMsg_, fileLocalCache_, attempt_, thread_, retired_,
                                  // and orders _isAborted against starting attempts
    std::atomic<bool> _isAborted{false};
    std::condition_variable abortedCv_;  // wakes a retry delay on Abort
    std::string errorMsg_;
    std::string fileLocalCache_;
    std::shared_ptr<Attempt> attempt_;  // the running attempt, for Abort
    std::thread thread_;                // the running attempt's thread
    std::thread retired_;               // the previous attempt's thread (it started thread_)
    std::mutex finishMutex_;            // serialises FinishDownload: one report per attempt

    static std::mutex randomMutex_;  // guards: _random
    static std::mt19937 _random;
};

}  // namespace ResUpdate
