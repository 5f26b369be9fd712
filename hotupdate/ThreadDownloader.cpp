/*
 * Downloads a file on a worker thread into a partial file, verifies it and renames it into place.
 * The owner calls Init and then ResetTryCountAndStart, whose Start launches Download. That ends in
 * FinishDownload, which goes to CompleteFile on success or to ScheduleRetry on failure, where the
 * current thread launches the next. Threads and the running transfer change hands under _lockObj,
 * and downLoadState_ publishes the outcome. The progress and finish actions run on whichever
 * thread calls UpdateCallBack and FinishCallback.
 */
#include "hotupdate/ThreadDownloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/BaseLogger.h"
#include "app/XXHash64.h"
#include "hotupdate/DownloadRateBucket.h"
#include "hotupdate/ThreadDownloaderAttempt.h"
#include "platform/http/HttpClient.h"

namespace fs = std::filesystem;

namespace ResUpdate {

namespace {

using downloader_detail::Clock;
using downloader_detail::IsDebug;
using downloader_detail::NowNs;

// Both settings are shared by all downloaders in the process and read on their worker threads,
// hence the atomics.
std::atomic<int64_t> waitTimeMs{ThreadDownloader::MAX_WAIT_TIME};
std::atomic<double> retryDelayScale{1.0};

// Syncs the directory holding `path`, so a rename into it survives a power cut.
void SyncParentDirectory(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure is ignored: the rename has already taken place, and only its survival of a power
    // cut stays unconfirmed.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Guards _random, which all instances share; std::mt19937 is not made for concurrent use.
std::mutex ThreadDownloader::randomMutex_;
std::mt19937 ThreadDownloader::_random{std::random_device{}()};

const std::regex& ThreadDownloader::httpsReg() {
    static const std::regex re("^https.*");
    return re;
}

// The worker threads hold a plain `this`, so they must end before the members go. Abort comes
// first because it wakes a back-off sleep and cancels the transfer, which keeps the join short.
ThreadDownloader::~ThreadDownloader() {
    Abort();
    JoinThreads();
}

void ThreadDownloader::Init(const std::string& fileName, const std::string& url, const std::string& savePath,
                            int64_t size, const std::string& crc, ProgressAction progress, FinishAction finish,
                            const std::string& postContent) {
    fileName_ = retryFileName = fileName;
    url_ = retryUrl = url;
    savePath_ = retrySavePath = savePath;
    fileSize_ = retryFileSize = size;
    fileCRC_ = retryFileCRC = crc;
    // A digest from the previous file must not be applied to this one, so SetExpectedSha256 has to
    // be called after Init.
    retryFileSha256.clear();
    postContent_ = retryPostContent = postContent;
    progressAction = retryProgressAction = std::move(progress);
    finishAction = retryFinishAction = std::move(finish);
    downLoadType_.store(DownLoadType::CacheResumeFile);
    // Stored last with release order, so a thread that loads this state with acquire order also
    // sees the fields above.
    downLoadState_.store(DownloadState::Init, std::memory_order_release);
}

void ThreadDownloader::Init(const std::string& fileName, const std::string& url, const std::string& savePath,
                            ProgressAction progress, FinishAction finish, const std::string& postContent) {
    Init(fileName, url, savePath, 0, "", std::move(progress), std::move(finish), postContent);
    // Must follow the call above, which sets CacheResumeFile. It holds for the first attempt only,
    // as ScheduleRetry switches back to resuming.
    downLoadType_.store(DownLoadType::NewFile);
}

void ThreadDownloader::SetExpectedSha256(const std::string& sha256) { retryFileSha256 = sha256; }

void ThreadDownloader::Init() {
    if (readBuffer.empty()) readBuffer.resize(DEFAULT_BUFFER_SIZE);
}

// Allows retryCount retries after the first attempt, so 3 means up to four attempts. It also
// clears the abort flag, without which Start refuses to run after an Abort or a Reset.
void ThreadDownloader::ResetTryCountAndStart(int retryCount) {
    retryLeft_.store(retryCount);
    currentRetryAttempt_.store(0);
    diskFull_.store(false);
    attemptsStarted_.store(0);
    {
        std::lock_guard lock(_lockObj);
        _isAborted.store(false, std::memory_order_release);
    }
    Start();
}

// Launches one attempt and shifts the thread handles along: thread_ becomes retired_, and the
// older retired_ is joined. It is called by the owner for the first attempt and by the worker
// itself for a retry. Returns false when aborted or when the system gives no thread.
bool ThreadDownloader::Start() {
    std::thread toJoin;
    {
        std::lock_guard lock(_lockObj);
        if (IsAborted()) return false;
        auto attempt = std::make_shared<Attempt>();
        attempt_ = attempt;
        // The thread before last has ended (it started the current one and returned); the
        // current one may be the caller, so it is only retired here.
        std::thread started;
        try {
            started = std::thread([this, attempt] { Download(attempt); });
        } catch (const std::system_error& e) {
            // Written directly because SetError would take _lockObj, which this block already
            // holds.
            errorMsg_ = "download exception";
            GameCore::BaseLogger::LogError("[ThreadDownloader] cannot start a download thread for " + retryFileName +
                                           ": " + e.what());
            downLoadState_.store(DownloadState::Finished, std::memory_order_release);
            return false;
        }
        // The order of these moves matters: assigning to a std::thread that is still joinable
        // terminates the program, so each target is emptied before it is filled.
        toJoin = std::move(retired_);
        retired_ = std::move(thread_);
        thread_ = std::move(started);
    }
    // Joined outside the lock, so that other threads can take _lockObj while this one waits.
    if (toJoin.joinable()) toJoin.join();
    return true;
}

void ThreadDownloader::Abort() {
    std::shared_ptr<http::Transfer> transfer;
    {
        std::lock_guard lock(_lockObj);
        if (IsAborted()) return;
        _isAborted.store(true, std::memory_order_release);
        // Copied under the lock and cancelled after it is released, so the transfer outlives the
        // call even if the attempt is dropped meanwhile.
        if (attempt_) transfer = attempt_->transfer;
    }
    abortedCv_.notify_all();
    // Cancelling only asks the client's worker to stop; it never throws.
    if (transfer) transfer->Cancel();
}

// Call Abort first, as the destructor and Reset do. Otherwise a worker could launch another
// attempt after the handles have been taken, and that thread would not be waited for. The joins
// run without _lockObj because a finishing worker may need it.
void ThreadDownloader::JoinThreads() {
    std::thread current;
    std::thread previous;
    {
        std::lock_guard lock(_lockObj);
        current = std::move(thread_);
        previous = std::move(retired_);
        attempt_.reset();
    }
    for (std::thread* t : {&previous, &current}) {
        if (!t->joinable()) continue;
        if (t->get_id() == std::this_thread::get_id()) {
            t->detach();  // never reached by the owner's calls; kept safe for a destructor run on a worker
        } else {
            t->join();
        }
    }
}

// Returns the object to an idle state for another Init. The threads are ended first, so the plain
// fields can be cleared without a lock. The abort flag stays set, so nothing starts until
// ResetTryCountAndStart clears it.
void ThreadDownloader::Reset() {
    Abort();
    JoinThreads();
    url_.clear();
    fileName_.clear();
    savePath_.clear();
    fileCRC_.clear();
    postContent_.clear();
    fileSize_ = 0;
    progressAction = nullptr;
    finishAction = nullptr;
    rateBucket_.reset();
    diskFull_.store(false);
    {
        std::lock_guard lock(_lockObj);
        fileLocalCache_.clear();
        errorMsg_.clear();
    }
    bytesSize_.store(0);
    totalBytes_.store(0);
    localBytes_.store(0);
    isSuccess_.store(false);
    downLoadState_.store(DownloadState::None, std::memory_order_release);
}

void ThreadDownloader::UpdateCallBack() {
    // bytesSize restarts from zero with each attempt, so localBytes_ is added: 300 local bytes and
    // 200 received are reported as 500.
    progress_.Size = bytesSize() + localBytes_.load(std::memory_order_relaxed);
    progress_.TotalSize = totalBytes();
    progress_.LoadSpeed = speed();
    if (progressAction) progressAction(fileName_, progress_);
}

// Does not look at the state itself. The caller should first see Finished, which is stored after
// the success flag.
void ThreadDownloader::FinishCallback() {
    if (finishAction) finishAction(fileName_, isSuccess());
}

// Attempts count from 1; 0 and anything above 3 fall into the 5000 ms case.
uint32_t ThreadDownloader::GetRetryDelay(int attempt) {
    switch (attempt) {
        case 1: return 100;
        case 2: return 1000;
        case 3: return 2000;
        default: return 5000;
    }
}

void ThreadDownloader::SetWaitTime(std::chrono::milliseconds wait) { waitTimeMs.store(wait.count()); }
std::chrono::milliseconds ThreadDownloader::WaitTime() { return std::chrono::milliseconds(waitTimeMs.load()); }
// A negative scale becomes 0, which removes the wait between attempts.
void ThreadDownloader::SetRetryDelayScale(double scale) { retryDelayScale.store(scale < 0 ? 0 : scale); }

std::string ThreadDownloader::fileLocalCache() const {
    std::lock_guard lock(_lockObj);
    return fileLocalCache_;
}

std::string ThreadDownloader::errorMsg() const {
    std::lock_guard lock(_lockObj);
    return errorMsg_;
}

void ThreadDownloader::SetError(const std::string& text) {
    std::lock_guard lock(_lockObj);
    errorMsg_ = text;
}

void ThreadDownloader::DebugWarning(const std::string& text) const {
    if (IsDebug()) GameCore::BaseLogger::LogWarning(text);
}

// One attempt, on its own thread: set up, submit, watch the transfer, judge it, report once.
void ThreadDownloader::Download(std::shared_ptr<Attempt> attempt) {
    isSuccess_.store(false);
    attemptsStarted_.fetch_add(1);
    attempt->startTime = Clock::now();
    attempt->lastActivityNs.store(NowNs());
    speed_.store(0);
    bytesSize_.store(0);
    totalBytes_.store(0);
    // Must be set before the attempt can end, because FinishDownload ignores a report made in any
    // other state.
    downLoadState_.store(DownloadState::Loading, std::memory_order_release);

    // The transfer's callbacks use the attempt: it must have completed before the attempt ends.
    auto stopTransfer = [&attempt] {
        if (!attempt->transfer) return;
        attempt->transfer->Cancel();
        attempt->transfer->Wait(std::chrono::hours(1));
    };
    bool ok = false;
    try {
        // Runs before the request is built, since the URL, type, offset and body are read from the
        // attempt. An offset of 500, for instance, gives the header "bytes=500-".
        PrepareDestination(*attempt);
        http::Request request;
        request.url = attempt->requestUrl;
        request.http11Only = true;
        // Only a partial file is resumed: "bytes=0-" would get an empty file answered 416.
        if (attempt->type == DownLoadType::CacheResumeFile && attempt->offset > 0)
            request.headers.emplace_back("Range", "bytes=" + std::to_string(attempt->offset) + "-");
        if (!attempt->postContent.empty()) {
            request.method = http::Method::Post;
            request.body = attempt->postContent;
            request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded;charset=UTF-8");
        }
        request.connectTimeout = WaitTime();
        request.bufferSize = DEFAULT_BUFFER_SIZE;
        // The buffer follows the burst size within limits: a burst of 200 bytes still gets 1024,
        // and one above DEFAULT_BUFFER_SIZE gets that size.
        if (rateBucket_) {
            request.receiveLimiter = rateBucket_;
            // Chunks of at most the bucket's burst keep each hold-back short (well inside the wait bound).
            request.bufferSize = static_cast<size_t>(
                std::clamp<int64_t>(rateBucket_->burstBytes(), 1024, static_cast<int64_t>(DEFAULT_BUFFER_SIZE)));
        }
        // The callbacks take a raw pointer because a shared_ptr could form a cycle through
        // attempt->transfer. Download's own shared_ptr keeps the attempt alive meanwhile.
        Attempt* a = attempt.get();
        request.onHeaders = [this, a](const http::ResponseHead& head) { return OnResponseHead(*a, head); };
        request.onBody = [this, a](std::string_view chunk) { return OnBody(*a, chunk.data(), chunk.size()); };
        auto transfer = http::HttpClient::Shared().Submit(std::move(request));
        {
            std::lock_guard lock(_lockObj);
            attempt->transfer = transfer;
        }
        // Closes the gap with Abort. If Abort took the lock before the transfer was stored, it
        // found nothing to cancel, but its flag is visible here; if it came later, it cancels the
        // transfer itself.
        if (IsAborted()) transfer->Cancel();
        ok = WaitForTransfer(*attempt) && JudgeTransfer(*attempt);
        // Keep what arrived before a failure: the retry resumes after it.
        if (!ok && attempt->fd >= 0 && !attempt->discardPartial) FlushBuffer(*attempt);
    } catch (const std::system_error& e) {
        // std::system_error derives from std::exception, so this handler has to stay ahead of the
        // general one. In both, ok is still false and the attempt counts as failed.
        SetError("web exception");
        DebugWarning("BeginGetResponse web exception. message: " + std::string(e.what()) +
                     ", status: " + std::to_string(e.code().value()) + ".");
        stopTransfer();
    } catch (const std::exception& e) {
        SetError("download exception");
        DebugWarning("BeginGetResponse exception. source: ThreadDownloader, message: " + std::string(e.what()) + ".");
        stopTransfer();
    }
    FinishDownload(*attempt, ok);
}

// Ends an attempt, once: a second report of the same attempt changes nothing. A failure with
// retries left sleeps the back-off (woken early by Abort) and starts the next attempt.
void ThreadDownloader::FinishDownload(Attempt& attempt, bool tmpSuccess) {
    std::lock_guard finishLock(finishMutex_);
    if (downLoadState() != DownloadState::Loading) return;
    // The file is closed before it is deleted, renamed or picked up again by a retry.
    attempt.CloseFile();
    if (!tmpSuccess) {
        isSuccess_.store(false);
        // With the partial file gone, a retry has nothing to resume and starts from the beginning.
        if (attempt.discardPartial) {
            std::error_code ec;
            fs::remove(attempt.tmpPath, ec);
        }
        if (attempt.diskFull) {
            // Another attempt would fail the same way; the update reports the lack of room.
            GameCore::BaseLogger::LogError("[ThreadDownloader] " + attempt.fileName +
                                           ": no room left on the data directory's file system");
            // Set before Finished, so whoever sees the end of the download can also read its
            // cause.
            diskFull_.store(true, std::memory_order_release);
            downLoadState_.store(DownloadState::Finished, std::memory_order_release);
            return;
        }
        if (retryLeft_.load() <= 0 || IsAborted()) {
            downLoadState_.store(DownloadState::Finished, std::memory_order_release);
            return;
        }
        ScheduleRetry();
        return;
    }
    // A file that fails verification or cannot be moved ends the download here, even with retries
    // left.
    isSuccess_.store(CompleteFile(attempt));
    downLoadState_.store(DownloadState::Finished, std::memory_order_release);
}

void ThreadDownloader::ScheduleRetry() {
    const int old = retryLeft_.load();
    retryLeft_.store(old - 1);
    // Numbers the retry from the count left: with old equal to MAX_RETRY it is 1, and with one
    // less it is 2.
    currentRetryAttempt_.store(MAX_RETRY + 1 - old);
    const uint32_t base = GetRetryDelay(currentRetryAttempt_.load());
    uint32_t jitter = 0;
    {
        std::lock_guard lock(randomMutex_);
        // Jitter keeps several downloaders that failed together from retrying at the same moment.
        // It stays below the base, so the first retry waits 100 to 199 ms before scaling.
        jitter = std::uniform_int_distribution<uint32_t>(0, base - 1)(_random);
    }
    GameCore::BaseLogger::LogWarningFormat(
        "[ThreadDownloader] {0} 失败，第 {1} 次重试，{2}ms 后重试（基础{3}ms+抖动{4}ms），剩余 {5} 次...",
        retryFileName, currentRetryAttempt_.load(), static_cast<int64_t>(base + jitter), static_cast<int64_t>(base),
        static_cast<int64_t>(jitter), retryLeft_.load());
    const double scaled = static_cast<double>(base + jitter) * retryDelayScale.load();
    SleepUnlessAborted(std::chrono::milliseconds(static_cast<int64_t>(scaled)));
    if (IsAborted()) {
        downLoadState_.store(DownloadState::Finished, std::memory_order_release);
        return;
    }
    SetError("");
    bytesSize_.store(0);
    totalBytes_.store(0);
    localBytes_.store(0);
    downLoadType_.store(DownLoadType::CacheResumeFile);
    // Has to precede Start. Stored afterwards, it could overwrite the new thread's Loading, and
    // that attempt's result would then be ignored.
    downLoadState_.store(DownloadState::Init, std::memory_order_release);
    if (!Start()) downLoadState_.store(DownloadState::Finished, std::memory_order_release);
}

void ThreadDownloader::SleepUnlessAborted(std::chrono::milliseconds delay) {
    std::unique_lock lock(_lockObj);
    // The wait releases _lockObj while sleeping, so Abort can take it. As Abort sets the flag
    // under the same lock, its wake-up cannot slip in between the test and the sleep.
    abortedCv_.wait_for(lock, delay, [this] { return IsAborted(); });
}

// Moves the verified partial file into place. The digest, when one is expected, was computed
// over the partial file's blocks as they were written; a mismatch deletes the partial file and
// is not retried.
bool ThreadDownloader::CompleteFile(Attempt& attempt) {
    // The digests are compared as text, so the expected value must be spelled exactly as ToHex
    // writes it. Without hashing this test is skipped.
    if (attempt.hashing && XXHash64::ToHex(attempt.digestSeed) != attempt.crc) {
        std::error_code ec;
        fs::remove(attempt.tmpPath, ec);
        SetError("crc verify failed");
        DebugWarning("Finish download crc check failed " + attempt.fileName);
        return false;
    }
    // The SHA-256 was taken over the blocks as they were written, like the file digest.
    if (attempt.sha256Stream && attempt.sha256Stream->FinalHex() != attempt.sha256) {
        std::error_code ec;
        fs::remove(attempt.tmpPath, ec);
        SetError("sha256 verify failed");
        GameCore::BaseLogger::LogError("[ThreadDownloader] " + attempt.fileName +
                                       " does not match the update record's SHA-256; the download is discarded");
        return false;
    }
    // Nothing at savePath has been touched up to this point, so a failed check leaves an existing
    // file there unchanged.
    std::error_code ec;
    const fs::path parent = fs::path(attempt.savePath).parent_path();
    // An error here needs no test of its own: if the directory is missing, the rename fails and
    // reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Replaces an existing file in one step, so a reader finds the old file or the new one. Both
    // paths must be on the same file system, or the rename fails.
    fs::rename(attempt.tmpPath, attempt.savePath, ec);
    if (ec) {
        SetError("move file error");
        DebugWarning("Finish download cannot move " + attempt.tmpPath + ": " + ec.message());
        return false;
    }
    SyncParentDirectory(attempt.savePath);
    if (IsDebug()) GameCore::BaseLogger::Log("Finish download success file " + attempt.fileName);
    return true;
}

}  // namespace ResUpdate
