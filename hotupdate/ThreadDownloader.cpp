#include "hotupdate/ThreadDownloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/BaseLogger.h"
#include "app/XXHash64.h"
#include "hotupdate/ContentRange.h"
#include "platform/http/HttpClient.h"

namespace fs = std::filesystem;

namespace ResUpdate {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> waitTimeMs{ThreadDownloader::MAX_WAIT_TIME};
std::atomic<double> retryDelayScale{1.0};

constexpr const char* TMP_SUFFIX = ".tmp";

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

bool IsDebug() { return GameCore::BaseLogger::isDebug.load(std::memory_order_relaxed); }

// Syncs the directory holding `path`, so a rename into it survives a power cut.
void SyncParentDirectory(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The list name as a URL path: "/" separates segments, unreserved characters stay, everything
// else is percent-encoded (a "#", "?" or space in a name must not change the request).
std::string EncodeFilePath(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// One attempt: what it asks for, and the state its HTTP callbacks share with its thread. The
// callbacks run on the HTTP client's worker and write these fields; the attempt's thread reads
// them only after the transfer completed (which orders the two), apart from the atomics.
struct ThreadDownloader::Attempt {
    std::string requestUrl;
    std::string fileName;
    std::string savePath;
    std::string tmpPath;
    int64_t expectedSize = 0;
    std::string crc;
    std::string postContent;
    DownLoadType type = DownLoadType::NewFile;
    int64_t offset = 0;  // bytes already in the partial file, asked for by the range request
    Clock::time_point startTime;

    std::shared_ptr<http::Transfer> transfer;
    int fd = -1;
    size_t buffered = 0;
    int64_t received = 0;
    int64_t announced = -1;
    bool headAccepted = false;
    bool discardPartial = false;  // the partial file cannot be resumed: drop it when the attempt ends
    std::string failure;          // set by the callbacks; becomes errorMsg
    std::atomic<bool> headSeen{false};
    std::atomic<int64_t> lastActivityNs{0};

    void CloseFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Attempt() { CloseFile(); }
};

std::mutex ThreadDownloader::randomMutex_;
std::mt19937 ThreadDownloader::_random{std::random_device{}()};

const std::regex& ThreadDownloader::httpsReg() {
    static const std::regex re("^https.*");
    return re;
}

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
    postContent_ = retryPostContent = postContent;
    progressAction = retryProgressAction = std::move(progress);
    finishAction = retryFinishAction = std::move(finish);
    downLoadType_.store(DownLoadType::CacheResumeFile);
    downLoadState_.store(DownloadState::Init, std::memory_order_release);
}

void ThreadDownloader::Init(const std::string& fileName, const std::string& url, const std::string& savePath,
                            ProgressAction progress, FinishAction finish, const std::string& postContent) {
    Init(fileName, url, savePath, 0, "", std::move(progress), std::move(finish), postContent);
    downLoadType_.store(DownLoadType::NewFile);
}

void ThreadDownloader::Init() {
    if (readBuffer.empty()) readBuffer.resize(DEFAULT_BUFFER_SIZE);
}

void ThreadDownloader::ResetTryCountAndStart(int retryCount) {
    retryLeft_.store(retryCount);
    currentRetryAttempt_.store(0);
    attemptsStarted_.store(0);
    {
        std::lock_guard lock(_lockObj);
        _isAborted.store(false, std::memory_order_release);
    }
    Start();
}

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
            errorMsg_ = "download exception";
            GameCore::BaseLogger::LogError("[ThreadDownloader] cannot start a download thread for " + retryFileName +
                                           ": " + e.what());
            downLoadState_.store(DownloadState::Finished, std::memory_order_release);
            return false;
        }
        toJoin = std::move(retired_);
        retired_ = std::move(thread_);
        thread_ = std::move(started);
    }
    if (toJoin.joinable()) toJoin.join();
    return true;
}

void ThreadDownloader::Abort() {
    std::shared_ptr<http::Transfer> transfer;
    {
        std::lock_guard lock(_lockObj);
        if (IsAborted()) return;
        _isAborted.store(true, std::memory_order_release);
        if (attempt_) transfer = attempt_->transfer;
    }
    abortedCv_.notify_all();
    // Cancelling only asks the client's worker to stop; it never throws.
    if (transfer) transfer->Cancel();
}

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
    progress_.Size = bytesSize() + localBytes_.load(std::memory_order_relaxed);
    progress_.TotalSize = totalBytes();
    progress_.LoadSpeed = speed();
    if (progressAction) progressAction(fileName_, progress_);
}

void ThreadDownloader::FinishCallback() {
    if (finishAction) finishAction(fileName_, isSuccess());
}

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
    downLoadState_.store(DownloadState::Loading, std::memory_order_release);

    bool ok = false;
    try {
        PrepareDestination(*attempt);
        http::Request request;
        request.url = attempt->requestUrl;
        if (attempt->type == DownLoadType::CacheResumeFile)
            request.headers.emplace_back("Range", "bytes=" + std::to_string(attempt->offset) + "-");
        if (!attempt->postContent.empty()) {
            request.method = http::Method::Post;
            request.body = attempt->postContent;
            request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded;charset=UTF-8");
        }
        request.connectTimeout = WaitTime();
        request.bufferSize = DEFAULT_BUFFER_SIZE;
        Attempt* a = attempt.get();
        request.onHeaders = [this, a](const http::ResponseHead& head) { return OnResponseHead(*a, head); };
        request.onBody = [this, a](std::string_view chunk) { return OnBody(*a, chunk.data(), chunk.size()); };
        auto transfer = http::HttpClient::Shared().Submit(std::move(request));
        {
            std::lock_guard lock(_lockObj);
            attempt->transfer = transfer;
        }
        if (IsAborted()) transfer->Cancel();
        ok = WaitForTransfer(*attempt) && JudgeTransfer(*attempt);
        // Keep what arrived before a failure: the retry resumes after it.
        if (!ok && attempt->fd >= 0) FlushBuffer(*attempt);
    } catch (const std::system_error& e) {
        SetError("web exception");
        DebugWarning("BeginGetResponse web exception. message: " + std::string(e.what()) +
                     ", status: " + std::to_string(e.code().value()) + ".");
        if (attempt->transfer) {
            attempt->transfer->Cancel();
            attempt->transfer->Wait(std::chrono::hours(1));
        }
    } catch (const std::exception& e) {
        SetError("download exception");
        DebugWarning("BeginGetResponse exception. source: ThreadDownloader, message: " + std::string(e.what()) + ".");
        if (attempt->transfer) {
            attempt->transfer->Cancel();
            attempt->transfer->Wait(std::chrono::hours(1));
        }
    }
    FinishDownload(*attempt, ok);
}

// Every attempt writes into the partial file. A resumed one continues from its length unless
// that is already the whole expected size or more (nothing to ask for: start over).
void ThreadDownloader::PrepareDestination(Attempt& attempt) {
    attempt.fileName = retryFileName;
    attempt.requestUrl = retryUrl + EncodeFilePath(retryFileName);
    attempt.savePath = retrySavePath;
    attempt.tmpPath = retrySavePath + TMP_SUFFIX;
    attempt.expectedSize = retryFileSize;
    attempt.crc = retryFileCRC;
    attempt.postContent = retryPostContent;
    attempt.type = downLoadType();
    {
        std::lock_guard lock(_lockObj);
        fileLocalCache_ = attempt.tmpPath;
    }
    std::error_code ec;
    int64_t length = 0;
    if (attempt.type == DownLoadType::CacheResumeFile) {
        auto size = fs::file_size(attempt.tmpPath, ec);
        length = ec ? 0 : static_cast<int64_t>(size);
        if (attempt.expectedSize > 0 && length >= attempt.expectedSize) {
            DebugWarning("Partial file " + attempt.tmpPath + " holds " + std::to_string(length) +
                         " bytes of " + std::to_string(attempt.expectedSize) + "; starting over");
            fs::remove(attempt.tmpPath, ec);
            length = 0;
        }
    } else {
        fs::remove(attempt.tmpPath, ec);
    }
    attempt.offset = length;
    localBytes_.store(length);
}

bool ThreadDownloader::OpenDestination(Attempt& attempt, bool truncate) {
    std::error_code ec;
    const fs::path parent = fs::path(attempt.tmpPath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    attempt.fd = ::open(attempt.tmpPath.c_str(), flags, 0644);
    if (attempt.fd < 0) {
        DebugWarning("Failed to force open file stream: " + attempt.tmpPath + ", error " + std::strerror(errno) + "!");
        return false;
    }
    return true;
}

// The response head, on the HTTP client's worker: status and range rules, the size check,
// then the destination. False stops the transfer.
bool ThreadDownloader::OnResponseHead(Attempt& attempt, const http::ResponseHead& head) {
    attempt.headSeen.store(true);
    attempt.lastActivityNs.store(NowNs());
    if (readBuffer.size() != DEFAULT_BUFFER_SIZE) {
        GameCore::BaseLogger::LogError("[ThreadDownloader] CRITICAL: readBuffer is null! Init() not called?");
        attempt.failure = "buffer not initialized";
        return false;
    }
    if (IsAborted()) {
        attempt.failure = "request is null (aborted?)";
        return false;
    }
    speed_.store(0);
    const int64_t offsetBefore = attempt.offset;
    if (!AcceptStatus(attempt, head)) return false;
    attempt.announced = head.contentLength;
    totalBytes_.store(head.contentLength);
    if (attempt.expectedSize != 0 && attempt.offset + head.contentLength != attempt.expectedSize) {
        DebugWarning("Http file invalid File " + attempt.fileName + " size " + std::to_string(head.contentLength) +
                     ", expected " + std::to_string(attempt.expectedSize) + "!");
        attempt.failure = "size verify failed";
        return false;
    }
    if (!OpenDestination(attempt, attempt.offset == 0 || attempt.offset != offsetBefore)) {
        attempt.failure = "open file error";
        return false;
    }
    attempt.headAccepted = true;
    return true;
}

// 200 and 206 only. A 206 must continue exactly where the partial file ends and run to the
// expected end; a 200 to a range request is the whole file, so the partial file starts over.
bool ThreadDownloader::AcceptStatus(Attempt& attempt, const http::ResponseHead& head) {
    const bool ranged = attempt.type == DownLoadType::CacheResumeFile;
    if (head.status == 200) {
        if (attempt.offset > 0) {
            DebugWarning("Range ignored for " + attempt.fileName + " (200 to a request from byte " +
                         std::to_string(attempt.offset) + "); starting over");
            attempt.offset = 0;
            localBytes_.store(0);
        }
        return true;
    }
    if (head.status == 206 && ranged) {
        const auto range = ContentRange::Parse(head.Find("Content-Range"));
        const int64_t expectedTotal = attempt.expectedSize > 0 ? attempt.expectedSize : (range ? range->total : -1);
        if (range && range->first == attempt.offset && range->last + 1 == range->total &&
            range->total == expectedTotal &&
            (head.contentLength < 0 || head.contentLength == range->last - range->first + 1))
            return true;
        DebugWarning("Http file invalid File " + attempt.fileName + " Content-Range '" + head.Find("Content-Range") +
                     "' for a request from byte " + std::to_string(attempt.offset));
        attempt.failure = "size verify failed";
        return false;
    }
    if (head.status == 416) attempt.discardPartial = true;  // the partial file lies past the end
    DebugWarning("ResCallback exception. message: " + head.statusLine + ", stack: " + attempt.requestUrl);
    attempt.failure = std::string("response callback exception: ") + http::ResultName(http::Result::ProtocolError);
    return false;
}

// Body bytes, on the HTTP client's worker: never more than announced, gathered in the read
// buffer and written through to the partial file.
bool ThreadDownloader::OnBody(Attempt& attempt, const char* data, size_t size) {
    if (IsAborted()) {
        attempt.failure = "request is null (aborted?)";
        return false;
    }
    if (attempt.announced >= 0 && attempt.received + static_cast<int64_t>(size) > attempt.announced) {
        DebugWarning("Http file invalid File " + attempt.fileName + ": body longer than its " +
                     std::to_string(attempt.announced) + " bytes");
        attempt.failure = "size verify failed";
        return false;
    }
    if (attempt.buffered + size > readBuffer.size() && !FlushBuffer(attempt)) return false;
    if (size >= readBuffer.size()) {
        if (!WriteAll(attempt.fd, data, size)) {
            attempt.failure = "write file error";
            return false;
        }
    } else {
        std::memcpy(readBuffer.data() + attempt.buffered, data, size);
        attempt.buffered += size;
    }
    attempt.received += static_cast<int64_t>(size);
    bytesSize_.store(attempt.received, std::memory_order_relaxed);
    attempt.lastActivityNs.store(NowNs(), std::memory_order_relaxed);
    const double elapsed = std::chrono::duration<double>(Clock::now() - attempt.startTime).count();
    if (elapsed > 0.0001) speed_.store(static_cast<float>(static_cast<double>(attempt.received / 1024) / elapsed));
    return true;
}

bool ThreadDownloader::FlushBuffer(Attempt& attempt) {
    if (attempt.buffered == 0) return true;
    if (!WriteAll(attempt.fd, readBuffer.data(), attempt.buffered)) {
        attempt.failure = "write file error";
        DebugWarning("ReadCallBack EndRead exception. message: write " + attempt.tmpPath + ": " + std::strerror(errno) + ".");
        return false;
    }
    attempt.buffered = 0;
    return true;
}

// Waits for the transfer, each step bounded: the response head, then every stretch without a
// body byte. A step that runs out cancels the transfer. True when it completed by itself.
bool ThreadDownloader::WaitForTransfer(Attempt& attempt) {
    auto& transfer = *attempt.transfer;
    const int64_t waitNs = std::chrono::duration_cast<std::chrono::nanoseconds>(WaitTime()).count();
    std::chrono::nanoseconds slice(waitNs);
    while (!transfer.Wait(std::chrono::duration_cast<std::chrono::milliseconds>(slice) + std::chrono::milliseconds(1))) {
        if (IsAborted()) {
            transfer.Cancel();
            transfer.Wait(std::chrono::hours(1));
            return false;
        }
        const int64_t idle = NowNs() - attempt.lastActivityNs.load(std::memory_order_relaxed);
        if (idle >= waitNs) {
            const bool reading = attempt.headSeen.load();
            SetError(reading ? "read timeout" : "response timeout");
            if (reading) DebugWarning("Failed to download file " + attempt.fileName + ", BeginRead timeout!");
            transfer.Cancel();
            transfer.Wait(std::chrono::hours(1));
            return false;
        }
        slice = std::chrono::nanoseconds(waitNs - idle);
    }
    return true;
}

// The verdict on a completed transfer: the body must be exactly as long as announced and on
// disk, whatever the HTTP client reported.
bool ThreadDownloader::JudgeTransfer(Attempt& attempt) {
    const auto& transfer = *attempt.transfer;
    if (IsAborted()) {
        SetError("request is null (aborted?)");
        return false;
    }
    if (!attempt.failure.empty()) {
        SetError(attempt.failure);
        return false;
    }
    const http::Result result = transfer.result();
    if (result != http::Result::Success) {
        if (attempt.headSeen.load()) {
            SetError("read bytes exception");
            DebugWarning("ReadCallBack EndRead exception. message: " + transfer.error() + ".");
        } else {
            SetError(std::string("response callback exception: ") + http::ResultName(result));
            DebugWarning("ResCallback exception. message: " + transfer.error() + ", stack: " + attempt.requestUrl);
        }
        return false;
    }
    if (!attempt.headAccepted) {
        SetError("response is null");
        return false;
    }
    if (!FlushBuffer(attempt)) {
        SetError(attempt.failure);
        return false;
    }
    if (attempt.received != attempt.announced) {
        DebugWarning("Http file invalid File " + attempt.fileName + " received " + std::to_string(attempt.received) +
                     " of " + std::to_string(attempt.announced) + " bytes");
        SetError("size verify failed");
        return false;
    }
    if (::fdatasync(attempt.fd) != 0) {
        SetError("write file error");
        return false;
    }
    return true;
}

// Ends an attempt, once: a second report of the same attempt changes nothing. A failure with
// retries left sleeps the back-off (woken early by Abort) and starts the next attempt.
void ThreadDownloader::FinishDownload(Attempt& attempt, bool tmpSuccess) {
    std::lock_guard finishLock(finishMutex_);
    if (downLoadState() != DownloadState::Loading) return;
    attempt.CloseFile();
    if (!tmpSuccess) {
        isSuccess_.store(false);
        if (attempt.discardPartial) {
            std::error_code ec;
            fs::remove(attempt.tmpPath, ec);
        }
        if (retryLeft_.load() <= 0 || IsAborted()) {
            downLoadState_.store(DownloadState::Finished, std::memory_order_release);
            return;
        }
        ScheduleRetry();
        return;
    }
    isSuccess_.store(CompleteFile(attempt));
    downLoadState_.store(DownloadState::Finished, std::memory_order_release);
}

void ThreadDownloader::ScheduleRetry() {
    const int old = retryLeft_.load();
    retryLeft_.store(old - 1);
    currentRetryAttempt_.store(MAX_RETRY + 1 - old);
    const uint32_t base = GetRetryDelay(currentRetryAttempt_.load());
    uint32_t jitter = 0;
    {
        std::lock_guard lock(randomMutex_);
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
    downLoadState_.store(DownloadState::Init, std::memory_order_release);
    if (!Start()) downLoadState_.store(DownloadState::Finished, std::memory_order_release);
}

void ThreadDownloader::SleepUnlessAborted(std::chrono::milliseconds delay) {
    std::unique_lock lock(_lockObj);
    abortedCv_.wait_for(lock, delay, [this] { return IsAborted(); });
}

// Moves the verified partial file into place. The digest, when one is expected, is checked
// first; a mismatch deletes the partial file and is not retried.
bool ThreadDownloader::CompleteFile(Attempt& attempt) {
    if (!attempt.crc.empty() && attempt.type == DownLoadType::CacheResumeFile) {
        std::string digest;
        try {
            digest = XXHash64::ToHex(XXHash64::ComputeFile(attempt.tmpPath, DEFAULT_BUFFER_SIZE));
        } catch (const std::exception& e) {
            DebugWarning("Finish download crc check failed " + attempt.fileName + ": " + e.what());
        }
        if (digest != attempt.crc) {
            std::error_code ec;
            fs::remove(attempt.tmpPath, ec);
            SetError("crc verify failed");
            DebugWarning("Finish download crc check failed " + attempt.fileName);
            return false;
        }
    }
    std::error_code ec;
    const fs::path parent = fs::path(attempt.savePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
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
