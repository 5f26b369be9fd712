// Main-thread hand-over of 1M completions (a record of an id, a code and a shared owner, as a
// download completion carries): QueueOnMainThread with one callback per item, the thread
// manager's batch path, and the peer, a vector of records swapped under a mutex and walked.
// Each round is posted and then taken by one frame; every benchmark checks the sum of ids.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/ThreadManager.h"
#include "platform/engine/Engine.h"
#if __has_include("app/MainThreadBatch.h")
#include "app/MainThreadBatch.h"
#define MARLIN_HAS_BATCH 1
#endif

namespace {

constexpr int64_t kItems = 1'000'000;
constexpr int64_t kExpectedSum = kItems * (kItems - 1) / 2;

struct Completion {
    int64_t id = 0;
    int32_t code = 0;
    std::shared_ptr<int> owner;
};

std::shared_ptr<GameCore::ThreadManager> FreshManager() {
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    return GameCore::ThreadManager::Instance();
}

void BM_QueueOnMainThread1M(benchmark::State& state) {
    auto manager = FreshManager();
    auto owner = std::make_shared<int>(1);
    int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (int64_t i = 0; i < kItems; ++i)
            manager->QueueOnMainThread([&sum, i, owner, code = int32_t{200}] { sum += i + (code - 200); });
        engine::Engine::Step(0.001);
        if (sum != kExpectedSum) {
            state.SkipWithError("callbacks lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    manager.reset();
    engine::Engine::Reset();
}
BENCHMARK(BM_QueueOnMainThread1M)->Unit(benchmark::kMillisecond);

#ifdef MARLIN_HAS_BATCH
void BM_MainThreadBatch1M(benchmark::State& state) {
    auto manager = FreshManager();
    auto owner = std::make_shared<int>(1);
    int64_t sum = 0;
    auto batch = std::make_shared<GameCore::MainThreadBatch<Completion>>([&sum](std::span<Completion> records) {
        for (const auto& r : records) sum += r.id + (r.code - 200);
    });
    manager->AttachBatch(batch);
    for (auto _ : state) {
        sum = 0;
        for (int64_t i = 0; i < kItems; ++i) batch->Post({i, 200, owner});
        engine::Engine::Step(0.001);
        if (sum != kExpectedSum) {
            state.SkipWithError("records lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    manager->DetachBatch(batch.get());
    manager.reset();
    engine::Engine::Reset();
}
BENCHMARK(BM_MainThreadBatch1M)->Unit(benchmark::kMillisecond);
#endif

// Peer: the same records pushed under a mutex, swapped out and walked; capacity is reused.
void BM_SwappedRecordQueue1M(benchmark::State& state) {
    std::mutex mutex;
    std::vector<Completion> queued, taken;
    auto owner = std::make_shared<int>(1);
    int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (int64_t i = 0; i < kItems; ++i) {
            std::lock_guard lock(mutex);
            queued.push_back({i, 200, owner});
        }
        {
            std::lock_guard lock(mutex);
            taken.swap(queued);
        }
        for (const auto& r : taken) sum += r.id + (r.code - 200);
        taken.clear();
        if (sum != kExpectedSum) {
            state.SkipWithError("records lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SwappedRecordQueue1M)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
