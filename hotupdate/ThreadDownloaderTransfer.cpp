// The downloader's HTTP exchange: preparing the partial file, the request's callbacks on the
// HTTP client's worker (status and range rules, size checks, writing the body) and the bounded
// wait for the transfer on the attempt's thread.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/XXHash64.h"
#include "hotupdate/ContentRange.h"
#include "hotupdate/ThreadDownloader.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/ThreadDownloaderAttempt.h"
#include "hotupdate/UpdateConfigs.h"
#include "platform/http/HttpClient.h"

namespace fs = std::filesystem;

namespace ResUpdate {

namespace {

using downloader_detail::Clock;
using downloader_detail::NowNs;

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

// Every attempt writes into the partial file. A resumed one continues from its length unless
// that is already the whole expected size or more (nothing to ask for: start over).
void ThreadDownloader::PrepareDestination(Attempt& attempt) {
    attempt.fileName = retryFileName;
    attempt.requestUrl = retryUrl + EncodeFilePath(retryFileName);
    attempt.savePath = retrySavePath;
    attempt.tmpPath = retrySavePath + UpdateConfigs::TMP_SUFFIX;
    attempt.expectedSize = retryFileSize;
    attempt.crc = retryFileCRC;
    attempt.sha256 = retryFileSha256;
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
    attempt.hashing = !attempt.crc.empty() && attempt.type == DownLoadType::CacheResumeFile;
    if (!attempt.sha256.empty()) attempt.sha256Stream = std::make_unique<Sha256>();
    if ((attempt.hashing || attempt.sha256Stream) && length > 0 && !HashPartialFile(attempt, length)) {
        DebugWarning("Partial file " + attempt.tmpPath + " cannot be read; starting over");
        fs::remove(attempt.tmpPath, ec);
        length = 0;
        attempt.digestSeed = 0;
        if (attempt.sha256Stream) attempt.sha256Stream = std::make_unique<Sha256>();
    }
    attempt.offset = length;
    attempt.blockFill = attempt.blockWritten = static_cast<size_t>(length % static_cast<int64_t>(DEFAULT_BUFFER_SIZE));
    localBytes_.store(length);
}

// Chains the digest over the partial file's whole blocks and loads its last, partial block
// into the read buffer, so the digest can go on with the body. False when it cannot be read.
bool ThreadDownloader::HashPartialFile(Attempt& attempt, int64_t length) {
    if (readBuffer.size() != DEFAULT_BUFFER_SIZE) return true;  // the response step reports the missing buffer
    const int fd = ::open(attempt.tmpPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    auto* block = reinterpret_cast<uint8_t*>(readBuffer.data());
    int64_t done = 0;
    bool ok = true;
    while (ok && done < length) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(DEFAULT_BUFFER_SIZE, length - done));
        size_t filled = 0;
        while (filled < want) {
            const ssize_t n = ::pread(fd, block + filled, want - filled, done + static_cast<int64_t>(filled));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += static_cast<size_t>(n);
        }
        ok = filled == want;
        done += static_cast<int64_t>(filled);
        if (ok && want == DEFAULT_BUFFER_SIZE) HashBlock(attempt, block, want);
    }
    ::close(fd);
    return ok;
}

bool ThreadDownloader::OpenDestination(Attempt& attempt, bool truncate) {
    std::error_code ec;
    const fs::path parent = fs::path(attempt.tmpPath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    attempt.fd = ::open(attempt.tmpPath.c_str(), flags, 0644);
    if (attempt.fd < 0) {
        const int error = errno;
        if (downloader_detail::IsNoRoom(error)) attempt.NoRoom();
        DebugWarning("Failed to force open file stream: " + attempt.tmpPath + ", error " + std::strerror(error) + "!");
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
        if (!attempt.diskFull) attempt.failure = "open file error";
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
            attempt.blockFill = attempt.blockWritten = 0;
            attempt.digestSeed = 0;
            if (attempt.sha256Stream) attempt.sha256Stream = std::make_unique<Sha256>();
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
    for (size_t used = 0; used < size;) {
        const size_t n = std::min(size - used, readBuffer.size() - attempt.blockFill);
        std::memcpy(readBuffer.data() + attempt.blockFill, data + used, n);
        attempt.blockFill += n;
        used += n;
        if (attempt.blockFill == readBuffer.size() && !CompleteBlock(attempt)) return false;
    }
    attempt.received += static_cast<int64_t>(size);
    bytesSize_.store(attempt.received, std::memory_order_relaxed);
    attempt.lastActivityNs.store(NowNs(), std::memory_order_relaxed);
    const double elapsed = std::chrono::duration<double>(Clock::now() - attempt.startTime).count();
    if (elapsed > 0.0001) speed_.store(static_cast<float>(static_cast<double>(attempt.received / 1024) / elapsed));
    return true;
}

// Writes the known bytes of the current block that are not on disk yet.
bool ThreadDownloader::FlushBuffer(Attempt& attempt) {
    if (attempt.blockWritten == attempt.blockFill) return true;
    if (!WriteAll(attempt.fd, readBuffer.data() + attempt.blockWritten, attempt.blockFill - attempt.blockWritten)) {
        const int error = errno;
        if (downloader_detail::IsNoRoom(error))
            attempt.NoRoom();
        else
            attempt.failure = "write file error";
        DebugWarning("ReadCallBack EndRead exception. message: write " + attempt.tmpPath + ": " + std::strerror(error) + ".");
        return false;
    }
    attempt.blockWritten = attempt.blockFill;
    return true;
}

// One block of the file, in file order, into the digests the attempt checks at its end.
void ThreadDownloader::HashBlock(Attempt& attempt, const uint8_t* data, size_t size) {
    if (attempt.hashing) attempt.digestSeed = XXHash64::ComputeBlock({data, size}, 0, size, attempt.digestSeed);
    if (attempt.sha256Stream) attempt.sha256Stream->Update(data, size);
}

// A full block: onto disk, into the digest, and the buffer starts the next one.
bool ThreadDownloader::CompleteBlock(Attempt& attempt) {
    if (!FlushBuffer(attempt)) return false;
    HashBlock(attempt, reinterpret_cast<const uint8_t*>(readBuffer.data()), attempt.blockFill);
    attempt.blockFill = attempt.blockWritten = 0;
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
    if (attempt.blockFill > 0) HashBlock(attempt, reinterpret_cast<const uint8_t*>(readBuffer.data()), attempt.blockFill);
    if (::fdatasync(attempt.fd) != 0) {
        if (downloader_detail::IsNoRoom(errno)) attempt.NoRoom();
        SetError(attempt.diskFull ? attempt.failure : "write file error");
        return false;
    }
    return true;
}

}  // namespace ResUpdate
