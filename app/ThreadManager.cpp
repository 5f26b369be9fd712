#include "app/ThreadManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/Debug.h"

namespace GameCore {

struct ThreadManager::AsyncPool {
    std::atomic<int> numThreads{0};

    std::mutex mutex;  // guards: tasks, stopping, threads
    std::condition_variable wake;
    std::deque<Action> tasks;
    bool stopping = false;
    std::vector<std::thread> threads;

    static void RunCounted(AsyncPool& pool, const Action& action);
    static void WorkerLoop(const std::shared_ptr<AsyncPool>& pool);
    // Started on first use so managers that never call RunAsync own no threads.
    static void EnsureStarted(const std::shared_ptr<AsyncPool>& pool);
    void Stop();
};

void ThreadManager::AsyncPool::RunCounted(AsyncPool& pool, const Action& action) {
    try {
        if (action) action();
    } catch (...) {
        // Pool callbacks are fire-and-forget: nothing waits for their outcome.
    }
    pool.numThreads.fetch_sub(1);
}

void ThreadManager::AsyncPool::WorkerLoop(const std::shared_ptr<AsyncPool>& pool) {
    for (;;) {
        Action task;
        {
            std::unique_lock<std::mutex> lock(pool->mutex);
            pool->wake.wait(lock, [&] { return pool->stopping || !pool->tasks.empty(); });
            if (pool->stopping) return;
            task = std::move(pool->tasks.front());
            pool->tasks.pop_front();
        }
        RunCounted(*pool, task);
    }
}

void ThreadManager::AsyncPool::EnsureStarted(const std::shared_ptr<AsyncPool>& pool) {
    std::lock_guard<std::mutex> lock(pool->mutex);
    if (pool->stopping || !pool->threads.empty()) return;
    pool->threads.reserve(maxThreads);
    for (int i = 0; i < maxThreads; ++i) pool->threads.emplace_back([pool] { WorkerLoop(pool); });
}

// Waits for running callbacks and drops ones not yet started. A worker cannot join itself (the
// manager's last reference was dropped inside a callback): that one is detached and leaves on
// its next look at `stopping`, keeping the pool state alive through its own reference.
void ThreadManager::AsyncPool::Stop() {
    std::vector<std::thread> toJoin;
    std::deque<Action> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        dropped.swap(tasks);
        toJoin.swap(threads);
    }
    wake.notify_all();
    for (auto& thread : toJoin) {
        if (thread.get_id() == std::this_thread::get_id()) thread.detach();
        else thread.join();
    }
}

ThreadManager::ThreadManager() : pool(std::make_shared<AsyncPool>()) {}

ThreadManager::~ThreadManager() { pool->Stop(); }

void ThreadManager::QueueOnMainThread(Action action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(actionsMutex);
    actions.push_back(std::move(action));
}

void ThreadManager::Reset() {
    std::vector<Action> dropped;
    {
        std::lock_guard<std::mutex> lock(actionsMutex);
        dropped.swap(actions);
    }
    // Destroyed outside the lock: a captured object's destructor may queue again.
}

void ThreadManager::Update() {
    TakeQueuedActions();
    RunCurrentActions();
    DrainBatches();
}

void ThreadManager::AttachBatch(std::shared_ptr<MainThreadDrain> batch) {
    if (batch) batches.push_back(std::move(batch));
}

// Nulled rather than erased, so a handler detaching during the drain does not shift the walk.
void ThreadManager::DetachBatch(const MainThreadDrain* batch) {
    for (auto& attached : batches)
        if (attached.get() == batch) attached.reset();
}

// By index with a held reference: a handler may attach (appending) or detach batches.
void ThreadManager::DrainBatches() {
    for (size_t i = 0; i < batches.size(); ++i) {
        if (std::shared_ptr<MainThreadDrain> batch = batches[i]) batch->Drain();
    }
    std::erase(batches, nullptr);
}

// Swaps the whole queue out under a short lock so workers never wait for callbacks to run.
void ThreadManager::TakeQueuedActions() {
    currentActions.clear();
    std::lock_guard<std::mutex> lock(actionsMutex);
    currentActions.swap(actions);
}

// No lock is held here: a callback may queue more work, which runs on the next frame.
// A throwing callback is logged and the rest of the batch still runs, so one faulty callback
// cannot silently drop the results queued behind it.
void ThreadManager::RunCurrentActions() {
    for (auto& action : currentActions) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("ThreadManager: main-thread callback threw: ") + e.what());
        } catch (...) {
            engine::Debug::LogException("ThreadManager: main-thread callback threw a non-standard exception");
        }
    }
    currentActions.clear();
}

void ThreadManager::RunAsync(Action action) {
    if (!action) return;
    while (pool->numThreads.load() >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pool->numThreads.fetch_add(1);
    AsyncPool::EnsureStarted(pool);
    {
        std::lock_guard<std::mutex> lock(pool->mutex);
        if (pool->stopping) {
            pool->numThreads.fetch_sub(1);
            return;
        }
        pool->tasks.push_back(std::move(action));
    }
    pool->wake.notify_one();
}

void ThreadManager::RunAction(const Action& action) { AsyncPool::RunCounted(*pool, action); }

int ThreadManager::numThreads() const { return pool->numThreads.load(); }

}  // namespace GameCore
