/*
 * Callers push answers into a queue under one mutex, and a single worker thread takes out the
 * earliest due one and runs it with the mutex released. The worker sleeps on one condition
 * variable until new work or a due time, and signals a second one when the queue drains.
 */
#include "platform/android/AnswerScheduler.h"

#include <exception>

#include "platform/engine/Debug.h"

namespace android {

// thread_ is the last member declared, so Loop starts with the mutex and queue already built.
AnswerScheduler::AnswerScheduler() : thread_([this] { Loop(); }) {}

AnswerScheduler::~AnswerScheduler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AnswerScheduler::Schedule(int32_t delayMs, std::function<void()> answer) {
    {
        std::lock_guard lock(mutex_);
        auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs);
        queue_.push({due, nextSequence_++, std::move(answer)});
    }
    wake_.notify_all();
}

void AnswerScheduler::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !running_); });
}

void AnswerScheduler::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto due = queue_.top().due;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        // top() is const, so the cast lets the callable be moved out; due and sequence stay intact
        // for pop().
        auto answer = std::move(const_cast<Entry&>(queue_.top()).answer);
        queue_.pop();
        // Keeps WaitIdle blocked while the queue is empty but its last answer still runs unlocked,
        // free to call Schedule.
        running_ = true;
        lock.unlock();
        try {
            answer();
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("simulated Android answer failed: ") + e.what());
        }
        lock.lock();
        running_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace android
