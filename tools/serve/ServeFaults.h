#pragma once
// The faults `marlin serve` can put into its answers, for tests and for reproducing field
// problems: a dropped connection, a delayed or throttled or stalled body, ranges ignored, a
// status per path, a corrupted body, a wrong Content-Length. A plain value.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace marlin_serve {

// Answer `path` with `status` (and an empty body) for its first `times` requests (-1: all).
struct StatusRule {
    std::string path;
    int status = 0;
    int times = -1;
};

struct ServeFaults {
    // The body faults below apply to requests of this path only (empty: every path) ...
    std::string path;
    // ... and to the first `times` such requests (-1: all of them).
    int times = -1;

    int64_t dropAfterBytes = -1;             // close the connection after this many body bytes
    std::chrono::milliseconds delay{0};      // wait before the response head
    int64_t throttleBytesPerSecond = 0;      // 0: as fast as the socket takes it
    int64_t stallAfterBytes = -1;            // stop sending after this many body bytes ...
    std::chrono::milliseconds stallFor{0};   // ... for this long, then go on
    bool ignoreRanges = false;               // answer 200 with the whole file to a range request
    bool corruptBody = false;                // flip every bit of the body's middle byte
    int64_t contentLengthDelta = 0;          // announce this many bytes more (or fewer) than sent

    std::vector<StatusRule> statuses;

    bool HasBodyFault() const {
        return dropAfterBytes >= 0 || delay.count() > 0 || throttleBytesPerSecond > 0 || stallAfterBytes >= 0 ||
               ignoreRanges || corruptBody || contentLengthDelta != 0;
    }
};

}  // namespace marlin_serve
