#pragma once
// A token bucket for received download bytes, shared by every transfer it is handed to, so
// that together they stay within one rate: tokens refill at `bytesPerSecond` up to a burst of
// an eighth of a second's worth (at least 1,024 bytes); a chunk that finds too few tokens
// takes them on credit and is held back until the credit is repaid. Over any stretch of t
// seconds at most burst + rate x t bytes get through. Called on the HTTP client's worker
// thread; locked, so any thread may use it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/http/ReceiveLimiter.h"

namespace ResUpdate {

class DownloadRateBucket final : public http::ReceiveLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // bytesPerSecond must be positive.
    explicit DownloadRateBucket(int64_t bytesPerSecond);

    std::chrono::nanoseconds Reserve(size_t bytes) override;

    int64_t bytesPerSecond() const { return bytesPerSecond_; }
    int64_t burstBytes() const { return burstBytes_; }

private:
    const int64_t bytesPerSecond_;
    const int64_t burstBytes_;
    std::mutex mutex_;  // guards: tokens_, last_
    double tokens_;     // negative while in credit
    Clock::time_point last_;
};

}  // namespace ResUpdate
