// Frame-loop costs of the headless engine: one Update per behaviour per frame for 10k
// behaviours, against a peer making the same per-behaviour checks and out-of-line virtual calls
// (and, for scale, the bare devirtualisable loop); and the cost of resuming a routine once per
// frame, against a minimal scheduler record (a coroutine handle and its wait mark) and against
// calling a std::function per frame. Each benchmark checks the work was done.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kCount = 10000;

class Counter : public engine::Behaviour {
public:
    int64_t n = 0;

protected:
    void Update() override { ++n; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase {
    int64_t n = 0;
    void Update() override { ++n; }
};

// Scale only: the bare loop the compiler may devirtualise, not a fair peer.
void BM_PlainVirtualUpdate10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    int64_t total = 0;
    for (auto& o : objects) total += static_cast<Plain&>(*o).n;
    if (total != static_cast<int64_t>(state.iterations()) * kCount) state.SkipWithError("updates lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualUpdate10k);

// The fair peer: each object owned through a shared pointer, its owner's active flag and its
// own started/enabled/destroyed flags checked before every pass, the passes a frame makes
// (start check twice, Update, LateUpdate) each an out-of-line virtual call under a try block.
struct PeerOwner {
    bool activeInHierarchy = true;
};
struct PeerBehaviour {
    virtual ~PeerBehaviour() = default;
    [[gnu::noinline]] virtual void Update() { ++n; }
    [[gnu::noinline]] virtual void LateUpdate() { benchmark::ClobberMemory(); }
    bool CanRun() const { return enabled && !destroyed && owner && owner->activeInHierarchy; }
    std::shared_ptr<PeerOwner> owner;
    bool started = true;
    bool enabled = true;
    bool destroyed = false;
    int64_t n = 0;
};

template <class Call>
[[gnu::always_inline]] inline void PeerPass(std::vector<std::shared_ptr<PeerBehaviour>>& list, Call call) {
    for (size_t i = 0; i < list.size(); ++i) {
        PeerBehaviour* b = list[i].get();
        try {
            call(*b);
        } catch (...) {
            std::abort();
        }
    }
}

void BM_PeerCheckedVirtualUpdate10k(benchmark::State& state) {
    std::vector<std::shared_ptr<PeerBehaviour>> list;
    for (int i = 0; i < kCount; ++i) {
        auto b = std::make_shared<PeerBehaviour>();
        b->owner = std::make_shared<PeerOwner>();
        list.push_back(b);
    }
    for (auto _ : state) {
        PeerPass(list, [](PeerBehaviour& b) {
            if (!b.started && b.CanRun()) b.started = true;
        });
        PeerPass(list, [](PeerBehaviour& b) {
            if (!b.started && b.CanRun()) b.started = true;
        });
        PeerPass(list, [](PeerBehaviour& b) {
            if (b.started && b.CanRun()) b.Update();
        });
        PeerPass(list, [](PeerBehaviour& b) {
            if (b.started && b.CanRun()) b.LateUpdate();
        });
    }
    int64_t total = 0;
    for (auto& b : list) total += b->n;
    if (total != static_cast<int64_t>(state.iterations()) * kCount) state.SkipWithError("updates lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PeerCheckedVirtualUpdate10k);

// A frame with 10k behaviours and nothing else; Start/Fixed/Late passes included.
void BM_EngineFrame10kBehaviours(benchmark::State& state) {
    engine::Engine::Reset();
    std::vector<std::shared_ptr<Counter>> counters;
    for (int i = 0; i < kCount; ++i) counters.push_back(engine::GameObject::Create("b")->AddComponent<Counter>());
    engine::Engine::Step(0.001);
    for (auto _ : state) engine::Engine::Step(0.001);  // below the fixed step: no FixedUpdate
    int64_t total = 0;
    for (auto& c : counters) total += c->n;
    if (total != (static_cast<int64_t>(state.iterations()) + 1) * kCount) state.SkipWithError("updates lost");
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Reset();
}
BENCHMARK(BM_EngineFrame10kBehaviours);

// Peer: a std::function called once per frame per "routine".
void BM_FunctionPerFrame10k(benchmark::State& state) {
    std::vector<std::function<void()>> fns;
    int64_t n = 0;
    for (int i = 0; i < kCount; ++i) fns.emplace_back([&n] { ++n; });
    for (auto _ : state) {
        for (auto& f : fns) f();
        benchmark::ClobberMemory();
    }
    if (n != static_cast<int64_t>(state.iterations()) * kCount) state.SkipWithError("calls lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FunctionPerFrame10k);

// The minimal scheduler record: a coroutine whose promise holds only the frame it waits after,
// in a vector of handles resumed when due.
struct MinimalTask {
    struct promise_type {
        int64_t mark = 0;
        MinimalTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};
int64_t gMinimalFrame = 0;
struct MinimalNextFrame {
    std::coroutine_handle<MinimalTask::promise_type> self;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<MinimalTask::promise_type> h) noexcept { h.promise().mark = gMinimalFrame; }
    void await_resume() const noexcept {}
};
MinimalTask MinimalTicker(int64_t* n) {
    for (;;) {
        ++*n;
        co_await MinimalNextFrame{};
    }
}

void BM_MinimalRecordResume10k(benchmark::State& state) {
    int64_t n = 0;
    gMinimalFrame = 0;
    std::vector<std::coroutine_handle<MinimalTask::promise_type>> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(MinimalTicker(&n).handle);
    for (auto h : handles) h.resume();
    for (auto _ : state) {
        ++gMinimalFrame;
        for (auto h : handles)
            if (!h.done() && gMinimalFrame > h.promise().mark) h.resume();
    }
    for (auto h : handles) h.destroy();
    if (n != (static_cast<int64_t>(state.iterations()) + 1) * kCount) state.SkipWithError("resumes lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MinimalRecordResume10k);

engine::Routine Ticker(int64_t* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame{};
    }
}

// 10k routines each resumed once per frame (on one host, so the frame has one behaviour).
void BM_RoutineResume10k(benchmark::State& state) {
    engine::Engine::Reset();
    auto host = engine::GameObject::Create("host")->AddComponent<Counter>();
    int64_t n = 0;
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(Ticker(&n));
    engine::Engine::Step(0.001);
    const int64_t before = n;
    for (auto _ : state) engine::Engine::Step(0.001);
    if (n - before != static_cast<int64_t>(state.iterations()) * kCount) state.SkipWithError("resumes lost");
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Reset();
}
BENCHMARK(BM_RoutineResume10k);

}  // namespace

BENCHMARK_MAIN();
