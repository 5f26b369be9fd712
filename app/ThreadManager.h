#pragma once
// The hand-over point from worker threads to the main thread: workers queue callbacks, and the
// manager's Update runs them on the main thread once per frame, in the order they were queued.
// Also offers RunAsync, a bounded way to run a callback on a small worker pool, and attached
// batches (MainThreadBatch): typed record queues drained after the callbacks, for hot paths
// that must not allocate a callback per item.
//
// Threads: QueueOnMainThread, Reset and RunAsync may be called from any thread; everything else
// (Instance, the frame pass) is main thread only. Take Instance() on the main thread and give
// the shared_ptr to the workers: the queue stays usable as long as someone holds it. Let the
// last reference go on the main thread where possible (a behaviour's destructor belongs there).

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/MainThreadDrain.h"

namespace GameCore {

class ThreadManager : public BehaviourSingleton<ThreadManager> {
public:
    using Action = std::function<void()>;

    // The most RunAsync callbacks meant to run at once.
    static constexpr int maxThreads = 8;

    ThreadManager();
    // Joins the pool threads: waits for running RunAsync callbacks, drops ones not yet started.
    ~ThreadManager() override;

    // Appends the callback to the queue run by the next frame. Any thread. Empty callbacks are
    // ignored.
    void QueueOnMainThread(Action action);

    // Runs the callback on a pool thread. While maxThreads callbacks are running the caller
    // sleeps in 1 ms steps; the bound is approximate when callers race. Any thread; never call
    // it from a RunAsync callback or from code the running callbacks wait for.
    void RunAsync(Action action);

    // The pool-thread body: runs the callback, swallows whatever it throws, and always counts
    // the callback as finished (ending the count RunAsync started; not for other callers).
    void RunAction(const Action& action);

    // Drops every queued callback that the frame has not taken yet. Any thread. Attached
    // batches are their owners' to discard.
    void Reset();

    // Drains the batch every frame after the queued callbacks, in the order batches were
    // attached, until detached. Main thread only; a null batch is ignored.
    void AttachBatch(std::shared_ptr<MainThreadDrain> batch);
    // Stops draining it (records still in it stay there). Main thread only; may be called
    // from a handler.
    void DetachBatch(const MainThreadDrain* batch);

    // RunAsync callbacks currently running (or handed to the pool and about to run).
    int numThreads() const;

protected:
    void Update() override;

private:
    void TakeQueuedActions();
    void RunCurrentActions();
    void DrainBatches();

    std::mutex actionsMutex;  // guards: actions
    std::vector<Action> actions;
    std::vector<Action> currentActions;  // main thread only
    std::vector<std::shared_ptr<MainThreadDrain>> batches;  // main thread only; null = detached

    // The worker pool and the running-callback count, shared with the pool threads so they
    // stay valid even when the last reference to the manager is dropped on one of them.
    struct AsyncPool;
    std::shared_ptr<AsyncPool> pool;
};

}  // namespace GameCore
