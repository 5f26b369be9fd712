/*
 * Tests how work crosses between worker threads and the main thread. Callbacks given to
 * QueueOnMainThread, and records posted to a MainThreadBatch, wait until Engine::Step runs a frame
 * on the test's own thread; RunAsync goes the other way, onto a pool with a limited number of
 * running callbacks. The tests cover order, work queued from inside a callback, reset, exceptions
 * and lifetime. Since frames run on the test thread, state touched only by main-thread callbacks
 * needs no lock, while state shared with workers is atomic or guarded.
 */
#include "app/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/MainThreadBatch.h"
#include "app/tests/ObjectPoolLogCapture.h"
#include "platform/engine/Engine.h"

namespace {

using GameCore::ThreadManager;
using namespace std::chrono_literals;

// Waits in short sleeps for a condition another thread makes true; false after ~5 s.
template <class Pred>
bool EventuallyTrue(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(1ms);
    }
    // One last look, in case the condition came true during the final sleep.
    return pred();
}

class ThreadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        manager = ThreadManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // Drops the fixture's reference first, so that it does not keep the manager alive past the
        // engine reset.
        manager.reset();
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }
    static void Frame() { engine::Engine::Step(0.02); }

    std::shared_ptr<ThreadManager> manager;
};

TEST_F(ThreadManagerTest, CallbacksFromTwoThreadsRunOnTheMainThreadInQueueOrder) {
    // The two workers take turns, so the queue order is known: a0 b0 a1 b1 ...
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    int turn = 0;
    constexpr int kPerThread = 50;
    std::vector<std::string> ran;  // touched only by callbacks, which run on the main thread
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    auto worker = [&](int parity, char tag) {
        for (int i = 0; i < kPerThread; ++i) {
            // The lock is held across the queueing as well as the turn check, so the other worker
            // cannot slip in and the queue order is the turn order.
            std::unique_lock<std::mutex> lock(turnMutex);
            turnChanged.wait(lock, [&] { return turn % 2 == parity; });
            // tag and i are captured by value because the worker's locals are gone by the time the
            // frame runs. The rest is captured by reference and outlives that frame.
            manager->QueueOnMainThread([&, tag, i] {
                if (std::this_thread::get_id() != mainThread) ++offMain;
                ran.push_back(std::string(1, tag) + std::to_string(i));
            });
            ++turn;
            turnChanged.notify_all();
        }
    };
    std::thread a(worker, 0, 'a');
    std::thread b(worker, 1, 'b');
    a.join();
    b.join();
    // Queueing alone runs nothing, even with both workers finished; a frame is needed.
    EXPECT_TRUE(ran.empty());
    Frame();
    ASSERT_EQ(ran.size(), 2u * kPerThread);
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(ran[2 * i], "a" + std::to_string(i));
        EXPECT_EQ(ran[2 * i + 1], "b" + std::to_string(i));
    }
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(ThreadManagerTest, CallbackQueuedByACallbackRunsOneFrameLater) {
    std::vector<int> ran;
    manager->QueueOnMainThread([&] {
        ran.push_back(1);
        // Queued while the first batch is running, so it waits for the next frame. A callback that
        // keeps queueing itself therefore cannot hold a frame forever.
        manager->QueueOnMainThread([&] { ran.push_back(2); });
    });
    Frame();
    EXPECT_EQ(ran, std::vector<int>{1});
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ThreadManagerTest, ResetBeforeTheFrameDropsEverythingQueued) {
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) manager->QueueOnMainThread([&] { ++ran; });
    });
    worker.join();
    manager->Reset();
    Frame();
    EXPECT_EQ(ran, 0);
    // Reset() drops what is waiting but leaves the manager usable.
    manager->QueueOnMainThread([&] { ++ran; });
    Frame();
    EXPECT_EQ(ran, 1);
}

TEST_F(ThreadManagerTest, ThrowingCallbackIsLoggedAndTheRestOfTheBatchStillRuns) {
    ObjectPoolLogCapture log;
    std::vector<int> ran;
    manager->QueueOnMainThread([&] { ran.push_back(1); });
    manager->QueueOnMainThread([] { throw std::runtime_error("boom"); });
    manager->QueueOnMainThread([&] { ran.push_back(3); });
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "boom"));
}

TEST_F(ThreadManagerTest, WorkersQueueingWhileFramesRunLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // A plain int is enough: the workers only queue the increment, and the frames that perform it
    // run on this thread.
    int ran = 0;
    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) manager->QueueOnMainThread([&] { ++ran; });
            // Raised after the producer's last queueing call, so a full count means that
            // everything has been handed in.
            ++producersDone;
        });
    }
    // The frame limit keeps the test from looping forever if a producer hangs.
    for (int frame = 0; frame < 100000 && producersDone.load() < kThreads; ++frame) Frame();
    for (auto& p : producers) p.join();
    // Picks up callbacks that were queued after the last frame in the loop took its batch.
    Frame();
    EXPECT_EQ(ran, kThreads * kEach);
}

// Holds RunAsync callbacks until released, counting how many are inside.
struct Gate {
    std::mutex mutex;  // guards: open
    std::condition_variable changed;
    int open = 0;  // callbacks allowed to leave
    std::atomic<int> inside{0};

    // Counts itself inside before it blocks, so a test can tell that the callbacks have really
    // started. Each callback uses up one permit; Release(1) therefore lets exactly one leave, even
    // though every waiter is woken.
    void Pass() {
        ++inside;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return open > 0; });
        --open;
        --inside;
    }
    void Release(int n) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open += n;
        }
        changed.notify_all();
    }
};

TEST_F(ThreadManagerTest, NinthRunAsyncWaitsUntilOneOfEightRunningCallbacksFinishes) {
    Gate gate;
    for (int i = 0; i < ThreadManager::maxThreads; ++i) manager->RunAsync([&] { gate.Pass(); });
    ASSERT_TRUE(EventuallyTrue([&] { return gate.inside.load() == ThreadManager::maxThreads; }));
    EXPECT_EQ(manager->numThreads(), ThreadManager::maxThreads);

    std::atomic<bool> ninthQueued{false};
    std::thread caller([&] {
        // This call itself blocks while all the slots are taken, so it needs its own thread.
        // ninthQueued turns true only once RunAsync has returned.
        manager->RunAsync([&] { gate.Pass(); });
        ninthQueued = true;
    });
    // Gives the caller time to reach RunAsync; a call that did not wait would very likely have
    // returned by now.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ninthQueued.load());

    gate.Release(1);
    EXPECT_TRUE(EventuallyTrue([&] { return ninthQueued.load(); }));
    caller.join();
    EXPECT_LE(manager->numThreads(), ThreadManager::maxThreads);

    // With the single permit given above, this makes maxThreads + 1, one for each callback
    // started.
    gate.Release(ThreadManager::maxThreads);
    // The callbacks refer to gate, so they have to finish before it goes out of scope.
    EXPECT_TRUE(EventuallyTrue([&] { return manager->numThreads() == 0; }));
}

TEST_F(ThreadManagerTest, RunAsyncSwallowsExceptionsAndStillCountsTheCallbackFinished) {
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i) {
        manager->RunAsync([&, i] {
            ++ran;
            // The ten even values throw. If an exception kept its slot occupied, the count of
            // running callbacks could not fall back to zero.
            if (i % 2 == 0) throw std::runtime_error("ignored");
        });
    }
    EXPECT_TRUE(EventuallyTrue([&] { return ran.load() == 20 && manager->numThreads() == 0; }));
}

// The manager's destructor joins its pool; when the last reference goes away on a pool thread
// that thread must not try to join itself.
TEST(ThreadManagerLifetime, LastReferenceDroppedInsideAPoolCallbackIsSafe) {
    // The outer pointer is a holder shared by the test and the callback; the inner one is the
    // reference to the manager. Resetting the inner one from the callback thus drops the manager
    // wherever the holder is still visible.
    auto last = std::make_shared<std::shared_ptr<ThreadManager>>(std::make_shared<ThreadManager>());
    std::atomic<bool> go{false};
    std::atomic<bool> dropped{false};
    (*last)->RunAsync([last, &go, &dropped] {
        EventuallyTrue([&] { return go.load(); });  // RunAsync has returned
        last->reset();
        dropped = true;
    });
    // Gives up only the test's share of the holder. The callback has its own, so the manager lives
    // on until last->reset() runs on the pool thread.
    last.reset();
    go = true;
    EXPECT_TRUE(EventuallyTrue([&] { return dropped.load(); }));
}


using GameCore::MainThreadBatch;

// worker and seq let a test check the order per worker. The shared payload lets it see, by use
// count, when a record has been released.
struct Completion {
    int worker = 0;
    int seq = 0;
    std::shared_ptr<std::string> payload;
};

class MainThreadBatchTest : public ThreadManagerTest {
protected:
    // The fixture keeps its own pointer to the batch, so that tests, workers and the handler
    // itself can post to it.
    void Attach(std::function<void(std::span<Completion>)> handler) {
        batch = std::make_shared<MainThreadBatch<Completion>>(std::move(handler));
        manager->AttachBatch(batch);
    }
    std::shared_ptr<MainThreadBatch<Completion>> batch;
};

TEST_F(MainThreadBatchTest, RecordsFromWorkersArriveOnTheMainThreadInPostOrderPerWorker) {
    constexpr int kWorkers = 3;
    constexpr int kEach = 400;
    const auto mainThread = std::this_thread::get_id();
    // One list for each worker, because the order between workers depends on timing and only the
    // order within one is promised.
    std::vector<std::vector<int>> seen(kWorkers);
    int handlerCalls = 0;
    bool offMain = false;
    Attach([&](std::span<Completion> records) {
        ++handlerCalls;
        offMain = offMain || std::this_thread::get_id() != mainThread;
        for (auto& r : records) seen[r.worker].push_back(r.seq);
    });
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) batch->Post({w, i, std::make_shared<std::string>("x")});
        });
    }
    // These frames run while the workers post, so records may arrive spread over several batches.
    // The frame after the joins collects whatever is left.
    for (int frame = 0; frame < 100; ++frame) Frame();
    for (auto& t : workers) t.join();
    Frame();
    EXPECT_FALSE(offMain);
    EXPECT_GE(handlerCalls, 1);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<size_t>(kEach)) << "worker " << w;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[w][i], i) << "worker " << w;
    }
}

TEST_F(MainThreadBatchTest, OneFrameHandsTheWholeBatchOverAfterTheQueuedCallbacks) {
    std::vector<std::string> order;
    Attach([&](std::span<Completion> records) { order.push_back("batch of " + std::to_string(records.size())); });
    std::vector<Completion> run{{0, 1, nullptr}, {0, 2, nullptr}, {0, 3, nullptr}};
    // Three records from PostAll and one from Post reach the handler as a single batch of four.
    // The callback is queued last yet runs first, because a frame handles queued callbacks before
    // batches.
    batch->PostAll(run.begin(), run.end());
    batch->Post({0, 4, nullptr});
    manager->QueueOnMainThread([&] { order.push_back("callback"); });
    Frame();
    Frame();  // nothing new: the handler is not called with an empty batch
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "batch of 4"}));
}

TEST_F(MainThreadBatchTest, RecordPostedByTheHandlerArrivesOneFrameLater) {
    std::vector<int> seqs;
    Attach([&](std::span<Completion> records) {
        for (auto& r : records) {
            seqs.push_back(r.seq);
            // Posting while the handler walks its records must neither extend nor disturb the
            // span; the new record goes into the next frame's batch.
            if (r.seq == 1) batch->Post({0, 2, nullptr});
        }
    });
    batch->Post({0, 1, nullptr});
    Frame();
    EXPECT_EQ(seqs, (std::vector<int>{1}));
    Frame();
    EXPECT_EQ(seqs, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadBatchTest, DiscardDetachAndAThrowingHandler) {
    ObjectPoolLogCapture log;
    int delivered = 0;
    bool throwNext = true;
    Attach([&](std::span<Completion> records) {
        // exchange clears the flag before the throw, so just the first call fails.
        if (std::exchange(throwNext, false)) throw std::runtime_error("bad batch");
        delivered += static_cast<int>(records.size());
    });
    auto payload = std::make_shared<std::string>("held");
    batch->Post({0, 1, payload});
    batch->Discard();
    // The batch held the only other reference to the payload, so a count of 1 shows that Discard()
    // destroyed the record without waiting for a frame.
    EXPECT_EQ(payload.use_count(), 1) << "a discarded record is released";
    batch->Post({0, 2, nullptr});
    Frame();  // throws: logged, batch spent
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "bad batch"));
    batch->Post({0, 3, nullptr});
    Frame();
    // Of three records posted so far, the first was discarded and the second was lost with the
    // throwing call, so only the third was delivered.
    EXPECT_EQ(delivered, 1);
    manager->DetachBatch(batch.get());
    batch->Post({0, 4, nullptr});
    Frame();
    EXPECT_EQ(delivered, 1) << "a detached batch is no longer drained";
}

}  // namespace
