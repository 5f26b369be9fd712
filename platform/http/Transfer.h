#pragma once
// One submitted transfer as seen by its submitter: completion, outcome, response and
// cancellation. Every method is thread-safe. The worker thread fills it in; the body and the
// outcome are final once IsDone() returns true.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/http/Request.h"

namespace http {

enum class Result {
    InProgress = 0,
    Success = 1,          // transfer completed, status below 400 (or a file read)
    ConnectionError = 2,  // could not connect, TLS/pin failure, missing file, broken transfer
    ProtocolError = 3,    // the server answered with status 400 or above
    Timeout = 4,          // overall, connect or low-speed time-out
    Aborted = 5,          // Cancel(), a callback returned false, or the client shut down
    WriteError = 6,       // the output file could not be opened or written
};

const char* ResultName(Result result);

class Transfer {
public:
    explicit Transfer(std::string url);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const std::string& url() const { return url_; }
    bool IsDone() const;
    // Blocks up to `timeout` for completion; true when done.
    bool Wait(std::chrono::milliseconds timeout) const;
    // Asks the worker to stop the transfer; it then completes as Aborted (unless it already
    // completed). Safe to call any number of times, from any thread.
    void Cancel();
    bool IsCancelRequested() const { return cancelRequested_.load(); }

    Result result() const;
    std::string error() const;  // empty on success
    // Status, headers and content length of the final response once its head arrived.
    ResponseHead head() const;
    long status() const;
    // The body kept in memory (empty when streamed to a file or a callback). Read it only
    // after IsDone(); it never changes afterwards.
    const std::string& body() const;
    // Bytes of body received so far (including those sent to a file or callback).
    uint64_t bytesReceived() const { return bytesReceived_.load(); }
    // Expected body length of the current response; -1 when unknown.
    int64_t contentLength() const { return contentLength_.load(); }

private:
    friend struct TransferWriter;

    const std::string url_;
    std::function<void()> wake_;  // set before the worker sees the transfer; wakes its loop
    std::atomic<bool> cancelRequested_{false};
    std::atomic<uint64_t> bytesReceived_{0};
    std::atomic<int64_t> contentLength_{-1};

    mutable std::mutex mutex_;  // guards done_, result_, error_, head_, body_
    mutable std::condition_variable doneCv_;
    bool done_ = false;
    // Set (release) after done_ under the lock: lets Wait spin briefly without the lock.
    std::atomic<bool> doneSignal_{false};
    Result result_ = Result::InProgress;
    std::string error_;
    ResponseHead head_;
    std::string body_;
};

}  // namespace http
