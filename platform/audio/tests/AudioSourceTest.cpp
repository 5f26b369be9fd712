/*
 * Plays generated tones through AudioSource components while the test itself steps the engine
 * clock, so each check falls on a known frame. Sources are set up first, then played, then
 * stepped; what they report afterwards (playing or not, position in samples, one-shots left) is
 * compared with the stepped time. The tests also follow the audio system's count of engaged
 * sources and its rendered frame total, state that outlives a single source and is cleared by an
 * engine reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Engine;

// At the default rate the clip needs no resampling, and a position in clip samples equals seconds
// times 44100.
std::shared_ptr<AudioClip> ToneClip(double seconds, int rate = AudioSystem::OUTPUT_RATE, int channels = 1) {
    return AudioClip::Create("tone", channels, rate, audiotest::Tone(seconds, rate, channels, 440));
}

class AudioSourceTest : public audiotest::AudioTest {
  protected:
    std::shared_ptr<AudioSource> NewSource() {
        return engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
};

// The frame in which a clip that does not loop stops being played: the first whose time has
// reached the start plus the clip's length.
TEST_F(AudioSourceTest, AClipEndsInTheFrameItsLengthIsReached) {
    struct Case {
        const char* what;
        double lead;     // seconds stepped before Play
        double seconds;  // clip length
        int rate;        // clip rate
        double dt;
        int playingFrames;  // frames after Play that still report isPlaying
    };
    const Case cases[] = {
        {"ends inside the third frame", 0, 0.25, 44100, 0.1, 2},
        {"ends on the third frame's edge", 0, 0.3, 44100, 0.1, 2},
        {"one frame long", 0, 1.0 / 60, 44100, 1.0 / 60, 0},
        {"half a second at 60 fps", 0, 0.5, 44100, 1.0 / 60, 29},
        {"started later", 0.05, 0.1, 44100, 0.05, 1},
        {"resampled from 22.05 kHz", 0, 0.25, 22050, 0.1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock and the engaged sources would otherwise carry over from the previous case.
        Engine::Reset();
        auto source = NewSource();
        source->playOnAwake = false;
        // Moves the clock off zero, so the end has to be counted from the start of play. With a
        // lead of 0.05 and a 0.1 s clip the end is at 0.15: the frame reaching 0.10 still plays,
        // the next one ends it.
        if (c.lead > 0) Engine::Step(c.lead);
        source->set_clip(ToneClip(c.seconds, c.rate));
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // For 0.25 s in steps of 0.1 the frames reach 0.1 and 0.2 while still playing, and the
        // step after the loop reaches 0.3, past the end.
        for (int i = 0; i < c.playingFrames; ++i) {
            Engine::Step(c.dt);
            EXPECT_TRUE(source->isPlaying()) << "frame " << i + 1;
        }
        Engine::Step(c.dt);
        EXPECT_FALSE(source->isPlaying());
        // The ended source is dropped in the same step that ends it, not one frame later.
        EXPECT_EQ(AudioSystem::engagedSourceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWraps) {
    auto source = NewSource();
    source->set_clip(ToneClip(0.1));
    source->loop = true;
    source->Play();
    Engine::StepFrames(25, 0.01);  // 2.5 loops
    EXPECT_TRUE(source->isPlaying());
    // 0.25 s is 11025 samples; taking off two loops of 4410 leaves 2205.
    EXPECT_EQ(source->timeSamples(), 2205);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsKeepTheSourceBusyUntilTheLastEnds) {
    auto source = NewSource();
    source->PlayOneShot(ToneClip(0.1));
    Engine::Step(0.05);
    source->PlayOneShot(ToneClip(0.1));
    EXPECT_EQ(source->oneShotCount(), 2u);
    // The second one-shot started at 0.05 and so runs until 0.15, one step longer than the first.
    Engine::Step(0.05);  // the first has played its 0.1 s
    EXPECT_EQ(source->oneShotCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    Engine::Step(0.05);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->clip());  // one-shots leave the source's clip alone
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayResumesIt) {
    auto source = NewSource();
    source->set_clip(ToneClip(1.0));
    source->Play();
    Engine::Step(0.25);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Engine::Step(0.25);
    // Only the 0.25 s before the pause count: 0.25 * 44100 = 11025. The step made while paused
    // adds nothing, and the one after resuming brings it to 22050.
    EXPECT_EQ(source->timeSamples(), 11025);
    source->Play();
    Engine::Step(0.25);
    EXPECT_EQ(source->timeSamples(), 22050);
}

TEST_F(AudioSourceTest, RefusedPlaysChangeNothing) {
    auto source = NewSource();
    source->PlayOneShot(nullptr);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "PlayOneShot was called with a null audio clip"), 1);
    source->Play();  // no clip: nothing, silently
    EXPECT_FALSE(source->isPlaying());
    source->set_clip(ToneClip(0.5));
    source->set_enabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "can not play a disabled audio source"), 1);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    auto first = NewSource();
    auto second = NewSource();
    for (const auto& s : {first, second}) {
        s->set_clip(ToneClip(1.0));
        s->Play();
    }
    EXPECT_EQ(AudioSystem::engagedSourceCount(), 2u);
    first->gameObject()->SetActive(false);
    EXPECT_FALSE(first->isPlaying());
    // Destroying takes the source off the engaged list at once, while deactivating only silences
    // it and leaves the removal to the next render.
    engine::Object::DestroyImmediate(second->gameObject()->SharedFromThis());
    EXPECT_EQ(AudioSystem::engagedSourceCount(), 1u);  // the first stays until the next render
    Engine::Step(0.01);
    EXPECT_EQ(AudioSystem::engagedSourceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumesAreClamped) {
    auto source = NewSource();
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& [set, stored] : cases) {
        source->set_volume(set);
        EXPECT_FLOAT_EQ(source->volume(), stored) << set;
    }
}

TEST_F(AudioSourceTest, AnEngineResetStartsTheClockOver) {
    auto source = NewSource();
    source->set_clip(ToneClip(1.0));
    source->Play();
    Engine::Step(0.5);
    EXPECT_EQ(AudioSystem::renderedFrames(), 22050);
    Engine::Reset();
    EXPECT_EQ(AudioSystem::renderedFrames(), 0);
    EXPECT_EQ(AudioSystem::engagedSourceCount(), 0u);
    Engine::Step(0.1);
    // Counted from zero again: 0.1 s is 4410 frames, not 22050 + 4410.
    EXPECT_EQ(AudioSystem::renderedFrames(), 4410);
}

}  // namespace
