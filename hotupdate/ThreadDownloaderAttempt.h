#pragma once
// Internal to the downloader: the state of one attempt, shared by ThreadDownloader.cpp (the
// attempt's life) and ThreadDownloaderTransfer.cpp (its HTTP exchange). Nothing else includes it.

#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/BaseLogger.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/ThreadDownloader.h"
#include "platform/http/Transfer.h"

namespace ResUpdate {

namespace downloader_detail {

using Clock = std::chrono::steady_clock;

inline int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

inline bool IsDebug() { return GameCore::BaseLogger::isDebug.load(std::memory_order_relaxed); }

// The write errors that mean the file system has no room for the file: retrying cannot help.
inline bool IsNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace downloader_detail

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
    std::string sha256;  // empty: no SHA-256 check before the move
    std::string postContent;
    DownLoadType type = DownLoadType::NewFile;
    int64_t offset = 0;  // bytes already in the partial file, asked for by the range request
    downloader_detail::Clock::time_point startTime;

    std::shared_ptr<http::Transfer> transfer;
    int fd = -1;
    // The read buffer holds the file's current 65,536-byte block (blocks start at multiples of
    // the buffer size, as the file digest reads them): blockFill bytes of it are known, the
    // first blockWritten of those are on disk already.
    size_t blockFill = 0;
    size_t blockWritten = 0;
    bool hashing = false;     // a digest is expected: it is computed block by block as the body arrives
    uint64_t digestSeed = 0;  // the file digest's chain over the blocks completed so far
    std::unique_ptr<Sha256> sha256Stream;  // with a SHA-256 to check: fed the same blocks, in file order
    int64_t received = 0;
    int64_t announced = -1;
    bool headAccepted = false;
    bool discardPartial = false;  // the partial file cannot be resumed: drop it when the attempt ends
    bool diskFull = false;        // no room on the file system: drop the partial file, no retry
    std::string failure;          // set by the callbacks; becomes errorMsg
    std::atomic<bool> headSeen{false};
    std::atomic<int64_t> lastActivityNs{0};

    void NoRoom() {
        failure = "disk full";
        discardPartial = true;
        diskFull = true;
    }
    void CloseFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Attempt() { CloseFile(); }
};


}  // namespace ResUpdate
