#pragma once
// The hand-over between a socket client's network-thread completions and its main-thread
// step: the stack of pending state changes and the queue of received messages, each under a
// lock of its own, and the history lines the network thread leaves for the main thread.
// Every push carries the connection generation it belongs to; Invalidate (the client's Close)
// moves to a new generation and empties both containers, so a completion that arrives after
// Close adds nothing. Any thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "network/NetMsg.h"
#include "network/NetworkStateInfo.h"

namespace GameLogic {

class SocketHandOver {
public:
    uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    // A new generation; empties the queue and the stack. Returns the new generation.
    uint64_t Invalidate();

    void PushState(uint64_t generation, NetworkStateType type, std::optional<std::string> msg = std::nullopt);
    // The newest pending state change, removed; nullopt when none.
    std::optional<NetworkStateInfo> PopState();
    size_t StateCount() const;

    void PushMessage(uint64_t generation, NetMsg message);
    // Every queued message, oldest first; the queue is empty afterwards.
    std::deque<NetMsg> TakeMessages();
    size_t MessageCount() const;

    // True while a state change, a message or a history line waits for the main thread: a loop
    // stepping many clients skips the ones with nothing to hand over. Lock-free; any thread.
    bool HasWaiting() const { return waiting_.load(std::memory_order_acquire) > 0; }

    // History lines (Util.Log) written on the main thread at the client's next step.
    void DeferLog(uint64_t generation, std::string line);
    std::vector<std::string> TakeLogs();

private:
    std::atomic<uint64_t> generation_{1};
    // Entries in the three containers below, changed under their locks.
    std::atomic<size_t> waiting_{0};
    mutable std::mutex stateMutex_;
    std::vector<NetworkStateInfo> stateInfoStack_;  // guarded by stateMutex_
    mutable std::mutex queueMutex_;
    std::deque<NetMsg> mEvents_;  // guarded by queueMutex_
    std::mutex logMutex_;
    std::vector<std::string> logs_;  // guarded by logMutex_
};

}  // namespace GameLogic
