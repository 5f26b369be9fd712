// The mixer judged by what it writes: sessions rendered into WAV files on the virtual clock,
// read back with libsndfile and measured.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFileOutput.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Engine;
constexpr int R = AudioSystem::OUTPUT_RATE;

// A test calls StartWav, plays and steps, then calls FinishWav and measures the returned sound.
// Anything stepped before StartWav is not in the file.
class MixerOutputTest : public audiotest::AudioTest {
  protected:
    // Returns void because the ASSERT macros need it. The output is moved into the audio system,
    // which owns it from then on.
    void StartWav() {
        std::string error;
        auto wav = engine::WavFileOutput::Create(folder_.P("session.wav"), R, &error);
        ASSERT_TRUE(wav) << error;
        ASSERT_TRUE(AudioSystem::SetOutput(std::move(wav)));
    }
    // The output has to be finished before reading, since the session's data appears under the
    // target name only then.
    audiotest::Sound FinishWav() {
        std::string error;
        EXPECT_TRUE(AudioSystem::FinishOutput(&error)) << error;
        return audiotest::ReadSound(folder_ / "session.wav");
    }
    // With playOnAwake off, sound begins at the test's own Play call, so its first frame is known.
    static std::shared_ptr<AudioSource> NewSource(const std::string& name = "Speaker") {
        auto source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    // A flat signal makes the gain readable from any single output sample: sample = level * gain.
    static std::shared_ptr<AudioClip> Constant(float level, int frames) {
        return AudioClip::Create("level", 1, R, std::vector<float>(static_cast<size_t>(frames), level));
    }

    marlin::testing::ScratchFolder folder_;
};

TEST_F(MixerOutputTest, TheWavHoldsTheWholeSessionWithSilenceWhereNothingPlays) {
    StartWav();
    const auto tone = audiotest::Tone(0.5, R, 1, 440);
    auto source = NewSource();
    source->set_clip(AudioClip::Create("tone", 1, R, tone));
    // Ten steps of 0.02 s put the start at frame 8820, which is R / 5 below.
    Engine::StepFrames(10, 0.02);  // 0.2 s of nothing
    source->Play();
    Engine::StepFrames(40, 0.02);  // to 1.0 s
    const auto wav = FinishWav();
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, R);
    EXPECT_EQ(wav.frames(), R);
    const int64_t start = R / 5;
    // 8820 + 22050 = 30870; the rest of the second, up to frame 44100, must be silent again.
    const int64_t end = start + static_cast<int64_t>(tone.size());
    EXPECT_EQ(audiotest::Peak(wav, 0, start), 0.0f);
    EXPECT_EQ(audiotest::Peak(wav, end, wav.frames()), 0.0f);
    // The RMS of a sine is its amplitude over the square root of 2, here about 0.354. Both
    // channels are checked because a mono clip goes to each at full level.
    EXPECT_NEAR(audiotest::Rms(wav, start, end, 0), 0.5 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(audiotest::Rms(wav, start, end, 1), 0.5 / std::sqrt(2.0), 1e-3);
    // Full volume, same rate: the clip's samples come out unchanged, from the frame it started.
    for (int64_t i : {int64_t{0}, int64_t{1}, int64_t{1234}, end - start - 1})
        EXPECT_EQ(wav.at(start + i, 0), tone[i]);
}

TEST_F(MixerOutputTest, AFadeOutFallsOneStepPerFrameWithoutJumps) {
    StartWav();
    auto tone = NewSource("tone");
    // 420 Hz makes 420 whole periods in the one-second clip, so its loop point adds no jump, and 7
    // whole periods in each 1/60 s frame, so it averages out of a window.
    tone->set_clip(AudioClip::Create("tone", 1, R, audiotest::Tone(1.0, R, 1, 420)));
    tone->loop = true;
    auto level = NewSource("level");
    level->set_clip(Constant(0.5f, R));
    level->loop = true;
    level->set_spatialBlend(0);
    tone->Play();
    level->Play();
    const double dt = 1.0 / 60;
    Engine::Step(dt);  // one frame at full volume
    for (int frame = 1; frame <= 50; ++frame) {
        // Set before the step, so the frame rendered next ramps from the old volume to this one.
        for (const auto& s : {tone, level}) s->set_volume(1.0f - 0.02f * static_cast<float>(frame));
        Engine::Step(dt);
    }
    Engine::StepFrames(5, dt);
    const auto wav = FinishWav();
    // Left: the tone plus the level; window k (one frame) ramps from 1 - 0.02(k-1) to 1 - 0.02k.
    const int64_t window = R / 60;
    // Higher than any mean, so the first comparison passes.
    double previous = 1e9;
    for (int k = 1; k <= 50; ++k) {
        // The mean of a straight ramp is its value halfway. For k = 1 it runs from 1 to 0.98,
        // giving 0.99 and an expected mean of 0.495.
        const double gain = 1.0 - 0.02 * (k - 0.5);
        const int64_t from = k * window, to = (k + 1) * window;
        // The tone has whole periods in a window, so the window's mean is the level's part.
        double mean = 0;
        for (int64_t i = from; i < to; ++i) mean += wav.at(i, 0);
        mean /= static_cast<double>(window);
        EXPECT_NEAR(mean, 0.5 * gain, 5e-3) << "window " << k;
        EXPECT_LT(mean, previous) << "window " << k;
        previous = mean;
    }
    // No step larger than the ramp's slope plus the tone's own movement between two frames.
    const double toneStep = 0.5 * 2 * 3.14159265 * 420 / R;
    // The tone moves at most about 0.03 between two frames. The ramp adds at most 0.02 / 735,
    // about 0.00003, which the 1e-4 allowance covers; a volume applied in one jump at a frame edge
    // would add up to 0.02.
    for (int64_t i = window + 1; i < 51 * window; ++i)
        ASSERT_LE(std::fabs(wav.at(i, 0) - wav.at(i - 1, 0)), toneStep + 1e-4) << "frame " << i;
    // The volume reaches 0 at the end of window 50, so the five extra frames must hold exact
    // zeros.
    EXPECT_EQ(audiotest::Peak(wav, 51 * window, wav.frames()), 0.0f);
}

TEST_F(MixerOutputTest, ALoopIsSeamless) {
    StartWav();
    constexpr int kLength = 1000;
    std::vector<float> ramp(kLength);
    // Every sample of the ramp differs, so a frame dropped or repeated at the wrap shows up as a
    // wrong value.
    for (int i = 0; i < kLength; ++i) ramp[i] = static_cast<float>(i) / kLength - 0.5f;
    auto source = NewSource();
    source->set_clip(AudioClip::Create("ramp", 1, R, ramp));
    source->loop = true;
    source->Play();
    // Each step is 573.3 output frames, so the fraction has to be carried from step to step and
    // the wraps fall in the middle of rendered blocks.
    Engine::StepFrames(30, 0.013);  // frames that do not line up with the loop
    const auto wav = FinishWav();
    // 0.39 s is 17199 frames. The small addend keeps floor from losing one when the floating-point
    // product lands just below that.
    ASSERT_EQ(wav.frames(), static_cast<int64_t>(std::floor(30 * 0.013 * R + 1e-6)));
    for (int64_t i = 0; i < wav.frames(); ++i) ASSERT_EQ(wav.at(i, 0), ramp[i % kLength]) << "frame " << i;
}

TEST_F(MixerOutputTest, GainsFollowVolumeGroupMuteAndPlace) {
    auto mixer = engine::AudioMixer::Parse(
        "GameAudioMixer",
        R"({"groups": [{"name": "Master", "volume": 0.5, "children": [{"name": "Music", "volume": 0.5}]}]})",
        nullptr);
    ASSERT_TRUE(mixer);
    struct Case {
        const char* what;
        float volume;
        const char* group;
        bool mute;
        float blend;
        engine::Vector3 place;
        float left, right;  // expected gains
    };
    // Distance divides the gain: 4 away gives 1/4, 2 away gives 1/2, and nearer than 1 stays at 1.
    // A source straight to one side is silent on the other. A blend of 0.5 averages the flat and
    // spatial gains: left (1 + 0) / 2 = 0.5, right (1 + 0.25) / 2 = 0.625.
    const Case cases[] = {
        {"plain", 1, nullptr, false, 0, {}, 1, 1},
        {"half volume", 0.5f, nullptr, false, 0, {}, 0.5f, 0.5f},
        {"group and its parent", 1, "Music", false, 0, {}, 0.25f, 0.25f},
        {"muted", 1, nullptr, true, 0, {}, 0, 0},
        {"spatial, in front, near", 1, nullptr, false, 1, {0, 0, 0.5f}, 1, 1},
        {"spatial, right, at 4", 1, nullptr, false, 1, {4, 0, 0}, 0, 0.25f},
        {"spatial, left, at 2", 1, nullptr, false, 1, {-2, 0, 0}, 0.5f, 0},
        {"half spatial, right, at 4", 1, nullptr, false, 0.5f, {4, 0, 0}, 0.5f, 0.625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh clock and no sources, and then records over the previous
        // case's file.
        Engine::Reset();
        StartWav();
        // The listener is left where it is created; the expected distances count from the origin.
        engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
        auto source = NewSource();
        source->transform()->set_position(c.place);
        source->set_volume(c.volume);
        source->mute = c.mute;
        source->set_spatialBlend(c.blend);
        if (c.group) source->outputAudioMixerGroup = mixer->FindMatchingGroups(c.group).at(0);
        source->set_clip(Constant(0.5f, R));
        source->Play();
        Engine::Step(0.1);
        const auto wav = FinishWav();
        ASSERT_EQ(wav.frames(), R / 10);
        // The clip's level is 0.5, so the half spatial case expects 0.5 * 0.625 = 0.3125 on the
        // right.
        EXPECT_NEAR(wav.at(100, 0), 0.5f * c.left, 1e-5);
        EXPECT_NEAR(wav.at(100, 1), 0.5f * c.right, 1e-5);
    }
}

TEST_F(MixerOutputTest, VoicesAddUpAndAClipAtAnotherRateLastsItsLength) {
    StartWav();
    auto a = NewSource("a");
    auto b = NewSource("b");
    a->set_clip(Constant(0.25f, R));
    // R / 4 samples at R / 2 per second last 0.5 s. Played without resampling they would end after
    // 0.25 s, which the check just before 0.5 s would catch.
    b->set_clip(
        AudioClip::Create("slow", 1, R / 2, std::vector<float>(R / 4, 0.125f)));  // 0.5 s at 22.05 kHz
    a->Play();
    b->Play();
    Engine::StepFrames(12, 0.1);
    const auto wav = FinishWav();
    ASSERT_EQ(wav.frames(), R * 6 / 5);
    // 0.25 + 0.125: voices are summed, not averaged.
    EXPECT_NEAR(wav.at(10, 0), 0.375f, 1e-6);
    EXPECT_NEAR(wav.at(R / 2 - 10, 1), 0.375f, 1e-6);  // both still sound just before 0.5 s
    EXPECT_NEAR(wav.at(R / 2 + 10, 0), 0.25f, 1e-6);   // the slow clip ended at 0.5 s
    EXPECT_EQ(audiotest::Peak(wav, R, wav.frames()), 0.0f);
}

TEST_F(MixerOutputTest, AnUnfinishedWavNeverReplacesTheTarget) {
    folder_.Write("session.wav", "previous take");
    {
        std::string error;
        auto wav = engine::WavFileOutput::Create(folder_.P("session.wav"), R, &error);
        ASSERT_TRUE(wav) << error;
        std::vector<float> frames(200, 0.1f);
        // The count is in frames: 200 floats are 100 stereo frames.
        wav->Write(frames.data(), 100);
    }  // dropped without Finish, as by a session that died
    // The inner scope has destroyed the output by now, so both the kept target and the removed
    // ".part-" file are results of its destructor.
    EXPECT_EQ(folder_.Read("session.wav"), "previous take");
    EXPECT_EQ(folder_.CountNamesContaining(".part-"), 0);
    std::string error;
    EXPECT_FALSE(engine::WavFileOutput::Create(folder_.P("no/such/folder/x.wav"), R, &error));
    EXPECT_NE(error.find("cannot create WAV file"), std::string::npos) << error;
}

TEST_F(MixerOutputTest, OutputNamesAreReadStrictly) {
    std::string error, notice;
    EXPECT_EQ(engine::AudioOutput::Open("null", R, &error, &notice)->Describe(), "null");
    auto wav = engine::AudioOutput::Open("wav:" + folder_.P("a.wav"), R, &error, &notice);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Describe(), "wav:" + folder_.P("a.wav"));
    for (const char* bad : {"", "wave:x.wav", "speakers", "wav:"}) {
        // Cleared each time, so a message left by the previous name cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(engine::AudioOutput::Open(bad, R, &error, &notice)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
