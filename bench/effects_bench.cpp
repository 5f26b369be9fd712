// Action sequences per frame: 10k endless loopers (wait 0.05 s, act) stepped by the sequence
// system through the engine's frame, against a peer doing the same work by hand: heap-held
// timelines of heap nodes asked through a virtual call, one node per frame, calling a
// std::function.
// Interleaved rounds; the ratio is peer time / our time (1 = as fast as the peer). Each round
// checks both ran the same number of actions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "effects/ActionSequenceSystem.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kSequences = 10000;
constexpr int kFrames = 50;
constexpr int kRounds = 9;
constexpr float kInterval = 0.05f;
constexpr double kFrameTime = 0.02;

using Clock = std::chrono::steady_clock;

// The peer: the same timeline shape (a list of heap nodes asked through a virtual call, one
// node finishing per frame, the repeat starting from time 0), without pools, owners or the
// engine's frame.
struct PeerTimer;
struct PeerNode {
    virtual ~PeerNode() = default;
    virtual bool Step(PeerTimer& timer) = 0;
};
struct PeerTimer {
    float time = 0;
    size_t node = 0;
    int cycles = 0;
    std::vector<std::unique_ptr<PeerNode>> nodes;
};
struct PeerInterval : PeerNode {
    float interval = kInterval;
    bool Step(PeerTimer& t) override {
        if (t.time <= interval) return false;
        t.time -= interval;
        return true;
    }
};
struct PeerAction : PeerNode {
    std::function<void(int)> action;
    bool Step(PeerTimer& t) override {
        action(t.cycles);
        return true;
    }
};

class Peer {
public:
    explicit Peer(int64_t* counter) {
        for (int i = 0; i < kSequences; ++i) {
            auto timer = std::make_unique<PeerTimer>();
            timer->nodes.push_back(std::make_unique<PeerInterval>());
            auto action = std::make_unique<PeerAction>();
            action->action = [counter](int) { ++*counter; };
            timer->nodes.push_back(std::move(action));
            timers_.push_back(std::move(timer));
        }
    }
    void Frame(float dt) {
        for (auto& t : timers_) {
            t->time += dt;
            if (!t->nodes[t->node]->Step(*t)) continue;
            if (++t->node < t->nodes.size()) continue;
            ++t->cycles;
            t->node = 0;
            t->time = 0;
        }
    }

private:
    std::vector<std::unique_ptr<PeerTimer>> timers_;
};

void ReportRatios(benchmark::State& state, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}

void BM_Loopers10kAgainstHandTimers(benchmark::State& state) {
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    int64_t ours = 0, peers = 0;
    for (int i = 0; i < kSequences; ++i) Corvane::ActionSequenceSystem::Looper(kInterval, -1, false, [&ours](int) { ++ours; });
    Peer peer(&peers);
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const int64_t oursBefore = ours, peersBefore = peers;
            const auto t0 = Clock::now();
            for (int f = 0; f < kFrames; ++f) engine::Engine::Step(kFrameTime);
            const auto t1 = Clock::now();
            for (int f = 0; f < kFrames; ++f) peer.Frame(static_cast<float>(kFrameTime));
            const auto t2 = Clock::now();
            if (ours - oursBefore != peers - peersBefore || ours == oursBefore) {
                state.SkipWithError("the sequences and the peer ran different numbers of actions");
                return;
            }
            ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                             std::chrono::duration<double>(t1 - t0).count());
        }
    }
    ReportRatios(state, ratios);
    state.counters["actions"] = static_cast<double>(ours);
    engine::Engine::Reset();
}
BENCHMARK(BM_Loopers10kAgainstHandTimers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
