// Util.SetAudioMixer through its seam, and a whole sound session rendered to a WAV: the music
// fading in, an effect on top, the music switched off fading out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Util.h"
#include "audio/AudioMixerRouting.h"
#include "audio/tests/SoundFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFileOutput.h"
#include "platform/engine/GameObject.h"

namespace {

using engine::Engine;
using soundtest::kFrame;
constexpr int R = engine::AudioSystem::OUTPUT_RATE;

// Adds the mixer routing function to the sound fixture, so that calls through Util reach
// AudioMixerRouting in these tests.
class SoundRoutingTest : public soundtest::SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        GameLogic::Util::audioMixerRouter.Install(&GameLogic::AudioMixerRouting::SetAudioMixer);
    }
    void TearDown() override {
        // The router is cleared before the base teardown, so no later test inherits the installed
        // function.
        GameLogic::Util::audioMixerRouter.Install(nullptr);
        SoundTest::TearDown();
    }
};

TEST_F(SoundRoutingTest, SourcesAreRoutedToTheFirstMatchingGroupAndTheMixerReferenceIsBalanced) {
    auto source = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    // The order matters: "Nothing" matches no group, so its expected path is the one the previous
    // row set. The same source is used throughout for that reason.
    const std::pair<const char*, const char*> cases[] = {
        {"Music", "Master/Music"}, {"Master/Effects", "Master/Effects"}, {"Nothing", "Master/Effects"}};
    for (const auto& [name, expected] : cases) {
        GameLogic::Util::SetAudioMixer(name, source);
        ASSERT_TRUE(source->outputAudioMixerGroup) << name;
        EXPECT_EQ(source->outputAudioMixerGroup->path(), expected) << name;  // no match leaves it
    }
    // The mixer asset gives a volume of 0.5 to Music only, so a source left on Effects must see
    // 1.0.
    EXPECT_FLOAT_EQ(source->outputAudioMixerGroup->effectiveVolume(), 1.0f);
    // A null source must be tolerated, and after all four calls no reference to the mixer may
    // remain.
    GameLogic::Util::SetAudioMixer("Music", nullptr);
    EXPECT_EQ(Refs("GameAudioMixer"), 0);
}

TEST_F(SoundRoutingTest, WithoutTheMixerAssetTheSourceIsLeftAlone) {
    ResetWorld();
    // The name GameAudioMixer still exists here, but as a text asset, so the lookup can find
    // something that is not a mixer.
    PublishContent({{"audio/other", {}, {{"GameAudioMixer.txt", "not a mixer"}}}}, package());
    GameLogic::ResourcesManager::Instance()->Initialize(true);
    auto source = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    GameLogic::Util::SetAudioMixer("Music", source);
    EXPECT_FALSE(source->outputAudioMixerGroup);
    EXPECT_EQ(Refs("GameAudioMixer"), 0);
}

TEST_F(SoundRoutingTest, ASessionRendersMusicFadingInAnEffectAndMusicFadingOut) {
    marlin::testing::ScratchFolder out("wav");
    std::string error;
    auto wav = engine::WavFileOutput::Create(out.P("session.wav"), R, &error);
    ASSERT_TRUE(wav) << error;
    // The output is set before the first request, so the recording also holds the silence ahead of
    // the music.
    engine::AudioSystem::SetOutput(std::move(wav));
    auto& sound = Sound();
    sound.PlayMusic("MusicA");
    const int loadFrames = StepUntil([] { return MusicName() == "MusicA"; });
    const int64_t musicStart = engine::AudioSystem::renderedFrames();
    Engine::StepFrames(60, kFrame);  // 50 frames of fade-in, then steady
    sound.PlayAudio("Click");
    // Player 4 is the one to watch because an effect goes to the last idle player, and all five
    // are idle here.
    StepUntil([] { return Refs("Click") > 0 && Sound().audioSources[4]->isPlaying(); }, 30);
    const int64_t clickStart = engine::AudioSystem::renderedFrames();
    // Twenty frames outlast the 50 ms click, which takes three, so the fade-out is measured on
    // music alone.
    Engine::StepFrames(20, kFrame);
    sound.set_IsPlayMusic(false);
    Engine::Step(kFrame);
    const int64_t fadeOutStart = engine::AudioSystem::renderedFrames();
    Engine::StepFrames(60, kFrame);
    // The output has to be finished before the file is read back.
    ASSERT_TRUE(engine::AudioSystem::FinishOutput(&error)) << error;
    const auto s = audiotest::ReadSound(out / "session.wav");
    // At least one frame must precede the music, or the silent range checked below would have no
    // valid end.
    ASSERT_GT(loadFrames, 0);
    // Sample frames rendered per engine step, used to turn step counts into positions in the
    // recording.
    const int64_t w = R / 60;
    // Silence until the music starts; then a window's level climbs by 0.02 of the tone's per frame.
    EXPECT_EQ(audiotest::Peak(s, 0, musicStart - w), 0.0f);
    // The RMS of a sine is its amplitude over the square root of two: 0.5 gives about 0.354.
    const double full = 0.5 / std::sqrt(2.0);
    for (int k = 5; k <= 45; k += 10) {
        const double rms = audiotest::Rms(s, musicStart + k * w, musicStart + (k + 1) * w);
        // The gain ramps within a window, so its mean is taken at the middle: for k = 5 that is
        // 0.02 * 5.5 = 0.11 of full, about 0.039. The tolerance is one fade step.
        EXPECT_NEAR(rms, full * 0.02 * (k + 0.5), full * 0.02) << "fade-in window " << k;
    }
    EXPECT_NEAR(audiotest::Rms(s, musicStart + 52 * w, musicStart + 58 * w), full, 0.01);
    // The click (2.1 kHz, 50 ms) lifts the level above the steady music where it starts.
    EXPECT_NEAR(audiotest::Rms(s, clickStart - 2 * w, clickStart), full, 0.01);
    // Tones of different frequency add in power, so two of equal level give 0.354 * 1.414 = 0.5.
    // In 50 ms the 420 Hz tone makes 21 whole cycles and the 2100 Hz one 105, so the window has no
    // partial cycle to skew the level.
    EXPECT_NEAR(audiotest::Rms(s, clickStart, clickStart + R / 20), std::sqrt(2.0) * full, 0.02);
    EXPECT_NEAR(audiotest::Rms(s, clickStart + R / 20, clickStart + R / 20 + 2 * w), full, 0.01);
    // The fade-out falls to silence within 50 frames and stays silent.
    EXPECT_NEAR(audiotest::Rms(s, fadeOutStart + 24 * w, fadeOutStart + 25 * w), full * 0.5, full * 0.05);
    // Sixty steps were rendered after the mark, so this range still holds several frames to check.
    EXPECT_EQ(audiotest::Peak(s, fadeOutStart + 51 * w, s.frames()), 0.0f);
}

}  // namespace
