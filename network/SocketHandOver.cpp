/*
 * Lets network threads leave state changes, messages and log lines for the main thread in three
 * containers, each with its own mutex, while one atomic counter tells whether anything waits. A
 * push takes its container's lock, compares generations and only then stores; the pop and take
 * methods remove under the same lock. The counter changes while that lock is still held, so an
 * entry is counted before another thread can remove it and the count can't drop below zero.
 */
#include "network/SocketHandOver.h"

namespace GameLogic {

uint64_t SocketHandOver::Invalidate() {
    // The generation moves first: a push that takes a lock after the clearing below sees it.
    const uint64_t next = generation_.fetch_add(1, std::memory_order_acq_rel) + 1;
    // Declared outside the block so that the old messages are destroyed after queueMutex_ is
    // released and pushes don't wait for that.
    std::deque<NetMsg> droppedMessages;
    {
        std::lock_guard lock(queueMutex_);
        droppedMessages.swap(mEvents_);
        waiting_.fetch_sub(droppedMessages.size(), std::memory_order_acq_rel);
    }
    {
        std::lock_guard lock(stateMutex_);
        waiting_.fetch_sub(stateInfoStack_.size(), std::memory_order_acq_rel);
        stateInfoStack_.clear();
    }
    {
        std::lock_guard lock(logMutex_);
        waiting_.fetch_sub(logs_.size(), std::memory_order_acq_rel);
        logs_.clear();
    }
    return next;
}

void SocketHandOver::PushState(uint64_t generation, NetworkStateType type, std::optional<std::string> msg) {
    std::lock_guard lock(stateMutex_);
    // Compared under the lock. When Invalidate moves from 1 to 2, a push for 1 that locks before
    // the clearing may still be added and is then cleared; one that locks after it reads 2 and
    // adds nothing.
    if (generation != generation_.load(std::memory_order_acquire)) return;
    stateInfoStack_.push_back(NetworkStateInfo{type, std::move(msg)});
    waiting_.fetch_add(1, std::memory_order_acq_rel);
}

std::optional<NetworkStateInfo> SocketHandOver::PopState() {
    std::lock_guard lock(stateMutex_);
    if (stateInfoStack_.empty()) return std::nullopt;
    // Taken from the back: after pushes of A and then B, B comes out first.
    NetworkStateInfo top = std::move(stateInfoStack_.back());
    stateInfoStack_.pop_back();
    waiting_.fetch_sub(1, std::memory_order_acq_rel);
    return top;
}

size_t SocketHandOver::StateCount() const {
    std::lock_guard lock(stateMutex_);
    return stateInfoStack_.size();
}

void SocketHandOver::PushMessage(uint64_t generation, NetMsg message) {
    std::lock_guard lock(queueMutex_);
    if (generation != generation_.load(std::memory_order_acquire)) return;
    mEvents_.push_back(std::move(message));
    waiting_.fetch_add(1, std::memory_order_acq_rel);
}

std::deque<NetMsg> SocketHandOver::TakeMessages() {
    std::deque<NetMsg> taken;
    std::lock_guard lock(queueMutex_);
    taken.swap(mEvents_);
    waiting_.fetch_sub(taken.size(), std::memory_order_acq_rel);
    return taken;
}

size_t SocketHandOver::MessageCount() const {
    std::lock_guard lock(queueMutex_);
    return mEvents_.size();
}

void SocketHandOver::DeferLog(uint64_t generation, std::string line) {
    std::lock_guard lock(logMutex_);
    if (generation != generation_.load(std::memory_order_acquire)) return;
    logs_.push_back(std::move(line));
    waiting_.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> SocketHandOver::TakeLogs() {
    std::vector<std::string> taken;
    std::lock_guard lock(logMutex_);
    taken.swap(logs_);
    waiting_.fetch_sub(taken.size(), std::memory_order_acq_rel);
    return taken;
}

}  // namespace GameLogic
