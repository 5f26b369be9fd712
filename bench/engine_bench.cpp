// Frame-loop costs of the headless engine: one Update per behaviour per frame for 10k
// behaviours, against a plain virtual call over the same number of objects; and the cost of
// resuming a routine once per frame, against calling a std::function per frame.

#include <benchmark/benchmark.h>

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

// Peer: the bare virtual dispatch the loop cannot beat.
void BM_PlainVirtualUpdate10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualUpdate10k);

// A frame with 10k behaviours and nothing else; Start/Fixed/Late passes included.
void BM_EngineFrame10kBehaviours(benchmark::State& state) {
    engine::Engine::Reset();
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("b")->AddComponent<Counter>();
    engine::Engine::Step(0.001);
    for (auto _ : state) engine::Engine::Step(0.001);  // below the fixed step: no FixedUpdate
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
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FunctionPerFrame10k);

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
    for (auto _ : state) engine::Engine::Step(0.001);
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Reset();
}
BENCHMARK(BM_RoutineResume10k);

}  // namespace

BENCHMARK_MAIN();
