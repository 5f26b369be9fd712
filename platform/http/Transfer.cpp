#include "platform/http/Transfer.h"

#include <algorithm>

namespace http {

namespace {
constexpr std::chrono::microseconds kWaitSpin{250};
}  // namespace

const char* ResultName(Result result) {
    switch (result) {
        case Result::InProgress: return "InProgress";
        case Result::Success: return "Success";
        case Result::ConnectionError: return "ConnectionError";
        case Result::ProtocolError: return "ProtocolError";
        case Result::Timeout: return "Timeout";
        case Result::Aborted: return "Aborted";
        case Result::WriteError: return "WriteError";
    }
    return "Unknown";
}

Transfer::Transfer(std::string url) : url_(std::move(url)) {}

bool Transfer::IsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

// A small transfer on a reused connection completes within a few hundred microseconds:
// spinning that long first spares the waiter a sleep and a wake-up, which would add a good
// part of that again.
bool Transfer::Wait(std::chrono::milliseconds timeout) const {
    const auto spinEnd = std::chrono::steady_clock::now() + std::min<std::chrono::microseconds>(kWaitSpin, timeout);
    while (!doneSignal_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < spinEnd) {
    }
    std::unique_lock lock(mutex_);
    return doneCv_.wait_for(lock, timeout, [this] { return done_; });
}

void Transfer::Cancel() {
    if (cancelRequested_.exchange(true)) return;
    if (IsDone()) return;
    if (wake_) wake_();
}

Result Transfer::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

std::string Transfer::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

ResponseHead Transfer::head() const {
    std::lock_guard lock(mutex_);
    return head_;
}

long Transfer::status() const {
    std::lock_guard lock(mutex_);
    return head_.status;
}

const std::string& Transfer::body() const {
    std::lock_guard lock(mutex_);
    static const std::string empty;
    return done_ ? body_ : empty;
}

}  // namespace http
