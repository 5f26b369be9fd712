#pragma once
// A pace for received body bytes, shared by the transfers that carry it: before a chunk is
// delivered the client asks how long to hold it back, and pauses that transfer (not the
// client's other transfers) until then. Called on the HTTP client's worker thread; an
// implementation shared across clients must lock.

#include <chrono>
#include <cstddef>

namespace http {

class ReceiveLimiter {
public:
    virtual ~ReceiveLimiter() = default;
    // Counts `bytes` as received now and returns how long their delivery must wait
    // (zero or less: deliver at once).
    virtual std::chrono::nanoseconds Reserve(size_t bytes) = 0;
};

}  // namespace http
