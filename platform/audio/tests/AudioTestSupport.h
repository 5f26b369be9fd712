#pragma once
// What the sound tests share: a fresh engine with the audio system installed, sound files
// encoded with libsndfile (the formats clips are decoded from), a reader for rendered WAV
// files, and measures over windows of rendered frames.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/tests/EngineTestSupport.h"
#include "tests/support/TestFiles.h"

namespace audiotest {

// Decoded frames of a sound file (interleaved).
struct Sound {
    int channels = 0;
    int rate = 0;
    std::vector<float> data;
    int64_t frames() const { return channels ? static_cast<int64_t>(data.size()) / channels : 0; }
    float at(int64_t frame, int channel) const {
        return data[static_cast<size_t>(frame * channels + channel)];
    }
};

// `seconds` of a sine at `hz`, amplitude `amplitude`, the same on every channel.
inline std::vector<float> Tone(double seconds, int rate, int channels, double hz, float amplitude = 0.5f) {
    const auto frames = static_cast<int64_t>(std::llround(seconds * rate));
    std::vector<float> data(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i * channels + c)] =
                amplitude *
                static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return data;
}

// Encodes samples into a file of `format` (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...) and returns
// its bytes.
inline std::string Encode(const std::filesystem::path& path, int format, int channels, int rate,
                          const std::vector<float>& data) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file) return {};
    sf_writef_float(file, data.data(), static_cast<sf_count_t>(data.size() / static_cast<size_t>(channels)));
    sf_close(file);
    return marlin::testing::TestFiles::Read(path);
}

inline Sound ReadSound(const std::filesystem::path& path) {
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!file) return sound;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    sound.data.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, sound.data.data(), info.frames);
    sf_close(file);
    return sound;
}

// Root mean square of channel `channel` over frames [from, to).
inline double Rms(const Sound& s, int64_t from, int64_t to, int channel = 0) {
    if (to <= from) return 0;
    double sum = 0;
    for (int64_t i = from; i < to; ++i) sum += static_cast<double>(s.at(i, channel)) * s.at(i, channel);
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline float Peak(const Sound& s, int64_t from, int64_t to) {
    float peak = 0;
    for (int64_t i = from; i < to; ++i)
        for (int c = 0; c < s.channels; ++c) peak = std::max(peak, std::fabs(s.at(i, c)));
    return peak;
}

// A fresh engine per test (EngineTest: the log it wrote) with the audio system installed and
// the null output.
class AudioTest : public engine::testing::EngineTest {
  protected:
    void SetUp() override {
        engine::AudioSystem::Install();
        EngineTest::SetUp();
        engine::AudioSystem::FinishOutput();
    }
    void TearDown() override {
        engine::AudioSystem::FinishOutput();
        EngineTest::TearDown();
    }
};

}  // namespace audiotest
