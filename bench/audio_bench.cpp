// Sound costs. Mixing: 32 looping stereo 44.1 kHz voices into one stereo buffer, one 60 fps
// frame (735 frames) per block, as seconds of sound mixed per second of one core, against a
// plain loop summing the same voices at fixed gains (the fair lower bound: the same reads and
// adds without gain ramps or full-scale limiting), in interleaved rounds reported as the median
// ratio with its range. The sound manager: the per-frame music step with its five effect
// players, and a whole frame with music and five effects sounding, against the same frame
// without sound.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kRate = 44100;
constexpr int kVoices = 32;
constexpr int64_t kBlock = kRate / 60;

void Fail(const char* what) {
    std::fprintf(stderr, "audio_bench: %s\n", what);
    std::exit(1);
}

// 32 distinct two-second stereo tones.
struct Voices {
    std::vector<std::vector<float>> clips;
    std::vector<engine::MixVoice> voices;
    Voices() {
        for (int v = 0; v < kVoices; ++v) {
            std::vector<float> data(static_cast<size_t>(kRate) * 2 * 2);
            for (int i = 0; i < kRate * 2; ++i) {
                const float s =
                    0.02f * static_cast<float>(std::sin(2 * std::numbers::pi * (200 + 17 * v) * i / kRate));
                data[2 * i] = s;
                data[2 * i + 1] = -s;
            }
            clips.push_back(std::move(data));
        }
        for (int v = 0; v < kVoices; ++v) {
            engine::MixVoice voice;
            voice.samples = clips[v].data();
            voice.channels = 2;
            voice.frames = kRate * 2;
            voice.frequency = kRate;
            voice.loop = true;
            voice.position = static_cast<double>(v * 1000);
            voice.startGainLeft = voice.endGainLeft = 0.5f + 0.01f * static_cast<float>(v);
            voice.startGainRight = voice.endGainRight = 0.5f - 0.01f * static_cast<float>(v);
            voices.push_back(voice);
        }
    }
};

// The peer: each voice summed into the buffer at its fixed gains, wrapping at the clip's end.
void PlainMix(std::vector<engine::MixVoice>& voices, float* out, int64_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (auto& v : voices) {
        auto pos = static_cast<int64_t>(v.position);
        for (int64_t i = 0; i < frames; ++i) {
            if (pos == v.frames) pos = 0;
            out[2 * i] += v.samples[2 * pos] * v.endGainLeft;
            out[2 * i + 1] += v.samples[2 * pos + 1] * v.endGainRight;
            ++pos;
        }
        v.position = static_cast<double>(pos);
    }
}

// Both give the same block for the same voices; the benchmark stops otherwise.
void CheckMixersAgree() {
    Voices a, b;
    std::vector<float> x(kBlock * 2), y(kBlock * 2);
    engine::SoftwareMixer mixer(kRate);
    for (int round = 0; round < 200; ++round) {  // past a loop point
        mixer.Mix(a.voices, x.data(), kBlock);
        PlainMix(b.voices, y.data(), kBlock);
    }
    double worst = 0;
    for (size_t i = 0; i < x.size(); ++i)
        worst = std::max(worst, static_cast<double>(std::fabs(x[i] - y[i])));
    if (worst > 1e-5) Fail("the mixer and the plain loop disagree");
}

double SecondsOf(const std::function<void()>& fn, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Mix32StereoVoices(benchmark::State& state) {
    CheckMixersAgree();
    Voices v;
    engine::SoftwareMixer mixer(kRate);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        mixer.Mix(v.voices, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    const double soundSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32StereoVoices);

void BM_Mix32StereoVoicesPlainLoop(benchmark::State& state) {
    Voices v;
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        PlainMix(v.voices, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    const double soundSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32StereoVoicesPlainLoop);

// Eleven interleaved rounds of one second of sound each: real-time factor of the mixer and its
// time against the plain loop's, median and range.
void BM_Mix32RatioRounds(benchmark::State& state) {
    CheckMixersAgree();
    Voices mine, peer;
    engine::SoftwareMixer mixer(kRate);
    std::vector<float> out(kBlock * 2);
    std::vector<double> ratios, factors;
    for (auto _ : state) {
        for (int round = 0; round < 11; ++round) {
            const double t = SecondsOf([&] { mixer.Mix(mine.voices, out.data(), kBlock); }, 60);
            const double p = SecondsOf([&] { PlainMix(peer.voices, out.data(), kBlock); }, 60);
            ratios.push_back(t / p);
            factors.push_back(1.0 / t);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(factors.begin(), factors.end());
    state.counters["time_vs_plain_median"] = ratios[ratios.size() / 2];
    state.counters["time_vs_plain_min"] = ratios.front();
    state.counters["time_vs_plain_max"] = ratios.back();
    state.counters["realtime_x_median"] = factors[factors.size() / 2];
    state.counters["realtime_x_min"] = factors.front();
    state.counters["realtime_x_max"] = factors.back();
    if (factors[factors.size() / 2] < 1) Fail("mixing is slower than real time");
}
BENCHMARK(BM_Mix32RatioRounds)->Iterations(3)->Unit(benchmark::kMillisecond);

// A sound manager with a looping track and five effect players sounding.
std::shared_ptr<GameLogic::SoundManager> BusySoundManager() {
    engine::AudioSystem::Install();
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    auto sound = GameLogic::SoundManager::Instance();
    auto clip = engine::AudioClip::Create("tone", 2, kRate, std::vector<float>(kRate * 4, 0.01f));
    if (!sound || !clip) Fail("no sound manager");
    sound->audioSource->Play(sound->GetClip(clip));
    for (auto& player : sound->audioSources) {
        player->set_loop(true);
        player->Play(sound->GetClip(clip));
    }
    return sound;
}

void BM_MusicStep5Players(benchmark::State& state) {
    auto sound = BusySoundManager();
    int64_t frames = 0;
    for (auto _ : state) {
        // Two seconds on, two off: fades both ways and the steady state between.
        if (++frames % 120 == 0) sound->isPlayMusic = !sound->isPlayMusic;
        sound->MusicStep();
    }
    if (sound->audioSource->volume() < 0 || sound->audioSource->volume() > 1)
        Fail("music volume out of range");
    state.SetItemsProcessed(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_MusicStep5Players);

void BM_FrameWithMusicAnd5Effects(benchmark::State& state) {
    auto sound = BusySoundManager();
    engine::Engine::StepFrames(60, 1.0 / 60);
    for (auto _ : state) engine::Engine::Step(1.0 / 60);
    if (!sound->audioSources[0]->isPlaying() || engine::AudioSystem::engagedSourceCount() != 6)
        Fail("the effects stopped sounding");
    state.SetItemsProcessed(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithMusicAnd5Effects);

// Peer: the same objects and behaviours, nothing sounding and no step.
void BM_FrameWithoutSound(benchmark::State& state) {
    auto sound = BusySoundManager();
    sound->audioSource->Stop();
    for (auto& player : sound->audioSources) player->Stop();
    sound->set_enabled(false);
    engine::Engine::StepFrames(60, 1.0 / 60);
    for (auto _ : state) engine::Engine::Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithoutSound);

}  // namespace

BENCHMARK_MAIN();
