/*
 * Runs posted tasks on a fixed set of threads fed from one locked queue. Post adds at the back and
 * wakes a worker; WorkerLoop takes from the front and runs the task with the lock released. Once
 * the destructor has set stopping_, Post drops what it is given and the workers leave their loops
 * to be joined.
 */
#include "hotupdate/FileDigestPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/BaseLogger.h"

namespace ResUpdate {

int FileDigestPool::DefaultThreadCount() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one
    // thread.
    return std::clamp(hardware, 1, MAX_DEFAULT_THREADS);
}

FileDigestPool::FileDigestPool(int threads) {
    const int count = threads > 0 ? threads : DefaultThreadCount();
    workers_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

FileDigestPool::~FileDigestPool() {
    std::deque<Task> dropped;  // destroyed outside the lock: a task may own what posts to us
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    wake_.notify_all();
    // Released before the join: a running task may be waiting on what a dropped one holds.
    dropped.clear();
    for (std::thread& worker : workers_) worker.join();
}

void FileDigestPool::Post(Task task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void FileDigestPool::WorkerLoop() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested under the lock before sleeping, so a task posted while this
            // worker was busy is not missed.
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // An exception leaving a thread's function would end the process.
        try {
            task();
        } catch (const std::exception& e) {
            GameCore::BaseLogger::LogError(engine::Value(std::string("[FileDigestPool] a task failed: ") + e.what()));
        } catch (...) {
            GameCore::BaseLogger::LogError(engine::Value(std::string("[FileDigestPool] a task failed")));
        }
    }
}

}  // namespace ResUpdate
