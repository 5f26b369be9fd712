#pragma once
// The worker threads that take file digests for the data-directory check: a fixed set of
// threads running posted tasks in the order they were posted, one task per thread at a time.
// It does not hand results to the main thread itself; a task stores its results where its
// owner polls them (see DataDirectoryScan). Kept apart from ThreadManager::RunAsync, whose
// callers sleep in 1 ms steps when its workers are busy.
// Post may be called from any thread, including from a task; the destructor (any thread but
// one of the pool's own) lets running tasks finish, drops the ones not started, and joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ResUpdate {

class FileDigestPool {
public:
    using Task = std::function<void()>;

    // The default never exceeds this many threads: past it the reads, not the digest, bound a check.
    static constexpr int MAX_DEFAULT_THREADS = 8;

    // The hardware threads of the machine, between 1 and MAX_DEFAULT_THREADS.
    static int DefaultThreadCount();

    // Starts `threads` workers (at least one; 0 or less means DefaultThreadCount()).
    explicit FileDigestPool(int threads = 0);
    ~FileDigestPool();
    FileDigestPool(const FileDigestPool&) = delete;
    FileDigestPool& operator=(const FileDigestPool&) = delete;

    int threadCount() const { return static_cast<int>(workers_.size()); }

    // Queues the task; an empty task is ignored. What a task throws is logged and dropped.
    void Post(Task task);

private:
    void WorkerLoop();

    std::mutex mutex_;  // guards: tasks_, stopping_
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace ResUpdate
