/*
 * Charges each received chunk to one shared balance and answers how long it has to wait, letting
 * the balance go negative instead of refusing bytes.
 */
#include "hotupdate/DownloadRateBucket.h"

#include <algorithm>

namespace ResUpdate {

DownloadRateBucket::DownloadRateBucket(int64_t bytesPerSecond)
    : bytesPerSecond_(std::max<int64_t>(bytesPerSecond, 1)),
      burstBytes_(std::max<int64_t>(bytesPerSecond_ / 8, 1024)),
      tokens_(static_cast<double>(burstBytes_)),
      last_(Clock::now()) {}

std::chrono::nanoseconds DownloadRateBucket::Reserve(size_t bytes) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    const double refill = std::chrono::duration<double>(now - last_).count() * static_cast<double>(bytesPerSecond_);
    last_ = now;
    tokens_ = std::min(static_cast<double>(burstBytes_), tokens_ + refill);
    // At 8,192 bytes per second the burst is 1,024: a 2,048-byte chunk on a full bucket leaves
    // -1,024, a wait of 0.125 s plus 1 ns.
    tokens_ -= static_cast<double>(bytes);
    if (tokens_ >= 0) return std::chrono::nanoseconds(0);
    // Rounded up, so the bytes are never let through before their credit is repaid.
    const double seconds = -tokens_ / static_cast<double>(bytesPerSecond_);
    return std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9) + 1);
}

}  // namespace ResUpdate
