#pragma once
// The simulated Java side's own thread: runs each scheduled answer after its delay, in due
// order (same due time: scheduling order). Destroying it stops the thread and drops answers not
// yet run. Schedule and WaitIdle from any thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace android {

class AnswerScheduler {
public:
    AnswerScheduler();
    ~AnswerScheduler();
    AnswerScheduler(const AnswerScheduler&) = delete;
    AnswerScheduler& operator=(const AnswerScheduler&) = delete;

    void Schedule(int32_t delayMs, std::function<void()> answer);
    // Blocks until every answer scheduled so far has run.
    void WaitIdle();

private:
    struct Entry {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence;
        std::function<void()> answer;
        bool operator>(const Entry& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    void Loop();

    std::mutex mutex_;  // guards: queue_, nextSequence_, running_, stopping_
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
    uint64_t nextSequence_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace android
