/*
 * Drives the SoundManager singleton through fixed 1/60 s frame steps and checks what it plays, at
 * which volume, and how many load references stay held. Requests go in through PlayMusic and
 * PlayAudio, loads complete while frames are stepped, and the outcome is read from the manager's
 * own music player, effect players, pending track and clip pool. Fade lengths are checked as exact
 * frame counts, so where each count starts matters as much as the number. Reference counts are the
 * second theme: a clip that is replaced, stopped or rejected must end with its load reference
 * returned.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/SoundManager.h"
#include "audio/tests/SoundFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

using engine::Engine;
using engine::PlayerPrefs;
using GameLogic::SoundManager;
using soundtest::kFrame;

class SoundManagerTest : public soundtest::SoundTest {
  protected:
    // Requests a track and steps until it is the one playing at the music volume.
    void PlayMusicToSteady(const std::string& name) {
        Sound().PlayMusic(name);
        // The condition is on name and volume together: while an older track fades out the volume
        // may be high enough but the name is still the old one.
        StepUntil([&] { return MusicName() == name && MusicVolumeNow() >= Sound().MusicVolume(); });
        ASSERT_EQ(MusicName(), name);
    }
    // Requests each effect on idle players and steps until it has started.
    void PlayEffects(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The count is taken before the request so that repeated names work: the second "Long"
            // is only seen as started when two are playing.
            const int before = CountPlayingNamed(name);
            Sound().PlayAudio(name);
            // StepUntil returns its limit when the condition never holds, so a result of 60 means
            // the effect did not start.
            EXPECT_LT(StepUntil([&] { return CountPlayingNamed(name) > before; }, 60), 60) << name;
        }
    }
    static int CountPlayingNamed(const std::string& name) {
        int n = 0;
        for (const auto& p : Sound().audioSources)
            n += p->isPlaying() && p->clip && p->clip->name() == name ? 1 : 0;
        return n;
    }
    static int CountPlaying() {
        int n = 0;
        for (const auto& p : Sound().audioSources) n += p->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(SoundManagerTest, StartUpBuildsTheListenerTheEffectPlayersAndASilentLoopingMusicPlayer) {
    auto& sound = Sound();
    ASSERT_TRUE(sound.gameObject());
    EXPECT_TRUE(sound.gameObject()->GetComponent<engine::AudioListener>());
    EXPECT_EQ(sound.audioSources.size(), 5u);
    // Five effect players plus the one music player, all on the manager's object.
    EXPECT_EQ(sound.gameObject()->GetComponents<GameLogic::ExtAudioSource>().size(), 6u);
    EXPECT_FLOAT_EQ(sound.audioSource->volume(), 0.0f);
    EXPECT_TRUE(sound.audioSource->loop());
    EXPECT_FALSE(sound.nextBGM);
    EXPECT_TRUE(sound.gameObject()->isPersistent());
}

TEST_F(SoundManagerTest, StoredSwitchesAndVolumesAreRestored) {
    struct Case {
        int music, effects;
        float musicVolume, effectVolume;
        bool expectMusic, expectEffects;
    };
    // The last row stores values outside the normal range: a switch of 7 is expected to read as
    // off, and volumes 2.0 and -1.0 to come back as 1.0 and 0.0.
    const Case cases[] = {{1, 1, 1.0f, 1.0f, true, true},
                          {0, 1, 0.3f, 0.7f, false, true},
                          {1, 0, 0.0f, 0.5f, true, false},
                          {7, 0, 2.0f, -1.0f, false, false}};
    for (const auto& c : cases) {
        ResetWorld();
        PlayerPrefs::SetFilePath((data() / "playerprefs.json").string());
        // The preferences are written before the first Sound() call of the round, because the
        // manager is expected to take them over when it starts.
        PlayerPrefs::SetInt(SoundManager::IsPlayMusicKey, c.music);
        PlayerPrefs::SetInt(SoundManager::IsPlayAudioKey, c.effects);
        PlayerPrefs::SetFloat(SoundManager::MusicVolumeKey, c.musicVolume);
        PlayerPrefs::SetFloat(SoundManager::AudioVolumeKey, c.effectVolume);
        auto& sound = Sound();
        EXPECT_EQ(sound.IsPlayMusic(), c.expectMusic);
        EXPECT_EQ(sound.IsPlayAudio(), c.expectEffects);
        EXPECT_FLOAT_EQ(sound.MusicVolume(), std::clamp(c.musicVolume, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(sound.AduioVolume(), std::clamp(c.effectVolume, 0.0f, 1.0f));
    }
}

TEST_F(SoundManagerTest, VolumesAreClampedAndStored) {
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& [set, stored] : cases) {
        Sound().set_MusicVolume(set);
        Sound().set_AduioVolume(set);
        EXPECT_FLOAT_EQ(Sound().MusicVolume(), stored) << set;
        // The default of -5 lies outside the clamped range, so a value that was never stored
        // cannot pass for a stored one.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::MusicVolumeKey, -5), stored) << set;
        EXPECT_FLOAT_EQ(Sound().AduioVolume(), stored) << set;
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::AudioVolumeKey, -5), stored) << set;
    }
    Sound().set_IsPlayMusic(false);
    Sound().set_IsPlayAudio(false);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsPlayMusicKey, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsPlayAudioKey, -1), 0);
}

// Fade lengths in frames: a step of 0.02 per frame.
TEST_F(SoundManagerTest, MusicFadesInOneStepPerFrameUpToTheMusicVolume) {
    // Frames are the volume divided by the step: 1.0 / 0.02 = 50 and 0.3 / 0.02 = 15. A target of
    // 0.01 is below one step, so a single frame must reach it and stop there instead of going to
    // 0.02.
    const std::pair<float, int> cases[] = {{1.0f, 50}, {0.5f, 25}, {0.3f, 15}, {0.01f, 1}};
    for (const auto& [musicVolume, frames] : cases) {
        const float target = musicVolume;  // a plain copy the lambdas below can capture
        SCOPED_TRACE(target);
        ResetWorld();
        PlayerPrefs::SetFilePath((data() / "playerprefs.json").string());
        GameLogic::ResourcesManager::Instance()->Initialize(true);
        Sound().set_MusicVolume(target);
        Sound().PlayMusic("MusicA");
        // Stops as soon as the load has delivered the track, whether it is pending or already on
        // the player; the next assertion then tells the two apart.
        StepUntil([] { return Sound().nextBGM != nullptr || !MusicName().empty(); });
        ASSERT_EQ(MusicName(), "") << "the track starts on the frame step, not in the load's callback";
        Engine::Step(kFrame);  // starts the track at volume 0
        ASSERT_EQ(MusicName(), "MusicA");
        EXPECT_TRUE(Sound().audioSource->isPlaying());
        const int n = StepUntil([&] { return MusicVolumeNow() >= target; });
        EXPECT_EQ(n, frames);
        EXPECT_FLOAT_EQ(MusicVolumeNow(), target);
        // Extra frames after the target show that the volume holds and does not climb past it.
        Engine::StepFrames(5, kFrame);
        EXPECT_FLOAT_EQ(MusicVolumeNow(), target);
    }
}

TEST_F(SoundManagerTest, SwitchingMusicOffFadesOutWithinFiftyFramesAndOnFadesTheSameTrackBack) {
    PlayMusicToSteady("MusicA");
    Sound().set_IsPlayMusic(false);
    const int out = StepUntil([] { return MusicVolumeNow() <= 0; });
    EXPECT_EQ(out, 50);
    EXPECT_FALSE(Sound().audioSource->isPlaying());
    EXPECT_EQ(MusicName(), "MusicA");  // kept
    // The faded-out track stays on the player, so its load reference must stay held too.
    EXPECT_EQ(Refs("MusicA"), 1);
    Sound().set_IsPlayMusic(true);
    Engine::Step(kFrame);
    EXPECT_TRUE(Sound().audioSource->isPlaying());
    // The step above already raised the volume from 0 to 0.02, which leaves 49 of the 50 steps.
    EXPECT_EQ(StepUntil([] { return MusicVolumeNow() >= 1; }), 49);
}

TEST_F(SoundManagerTest, ANewTrackFadesTheOldOutThenInAndTheOldReferenceIsGivenBack) {
    PlayMusicToSteady("MusicA");
    EXPECT_EQ(Refs("MusicA"), 1);
    Sound().PlayMusic("MusicB");
    // Counting starts only once the new track is pending, so load time is not part of the fade
    // length.
    StepUntil([] { return Sound().nextBGM != nullptr; });
    const int fadeOut = StepUntil([] { return MusicVolumeNow() <= 0; });
    EXPECT_EQ(fadeOut, 50);
    EXPECT_EQ(MusicName(), "MusicA");
    Engine::Step(kFrame);  // the switch
    EXPECT_EQ(MusicName(), "MusicB");
    EXPECT_FALSE(Sound().nextBGM);
    EXPECT_EQ(Refs("MusicA"), 0);
    EXPECT_EQ(Refs("MusicB"), 1);
    // The frame that switches tracks leaves the volume at 0, so the full 50 steps follow. The
    // whole change takes 50 + 1 + 50 frames.
    EXPECT_EQ(StepUntil([] { return MusicVolumeNow() >= 1; }), 50);
}

TEST_F(SoundManagerTest, TheTrackAlreadyPlayingIsNotLoadedAgain) {
    PlayMusicToSteady("MusicA");
    Sound().PlayMusic("MusicA");
    // An empty name must be ignored as well, neither stopping the current track nor leaving one
    // pending.
    Sound().PlayMusic("");
    Engine::StepFrames(10, kFrame);
    EXPECT_EQ(Refs("MusicA"), 1);
    EXPECT_FALSE(Sound().nextBGM);
}

TEST_F(SoundManagerTest, ATrackRequestedWhilePendingGivesTheExtraReferenceBack) {
    PlayMusicToSteady("MusicA");
    Sound().PlayMusic("MusicB");
    StepUntil([] { return Sound().nextBGM != nullptr; });
    auto pending = Sound().nextBGM;
    Sound().PlayMusic("MusicB");  // loads again while B only waits
    // Three frames let the second load finish while the 50-frame fade-out of MusicA is still
    // running, so MusicB cannot have been switched in yet.
    Engine::StepFrames(3, kFrame);
    EXPECT_EQ(Sound().nextBGM, pending);
    EXPECT_EQ(Refs("MusicB"), 1);
}

TEST_F(SoundManagerTest, OfTwoRequestsInOneFrameTheLaterCompletedBecomesPending) {
    PlayMusicToSteady("MusicA");
    Sound().PlayMusic("MusicB");
    Sound().PlayMusic("Click");  // any clip: the later completed load wins
    // The limit of 30 frames is shorter than the 50-frame fade-out, so Click is caught while it is
    // still pending.
    StepUntil([] { return Sound().nextBGM && Sound().nextBGM->name() == "Click"; }, 30);
    ASSERT_TRUE(Sound().nextBGM);
    EXPECT_EQ(Sound().nextBGM->name(), "Click");
    // The replaced pending track went back to the pool with its reference.
    EXPECT_EQ(Refs("MusicB"), 0);
    EXPECT_EQ(Refs("Click"), 1);
}

TEST_F(SoundManagerTest, EffectsGoToTheLastIdlePlayerAndASixthReplacesPlayerZero) {
    PlayEffects({"Long"});
    EXPECT_TRUE(Sound().audioSources[4]->isPlaying());  // all idle: the last one
    EXPECT_EQ(CountPlaying(), 1);
    // Long lasts 3 s, or 180 frames, so the first one is still sounding when the other four have
    // started and all five players are busy.
    PlayEffects({"Long", "Long", "Long", "Long"});
    EXPECT_EQ(CountPlaying(), 5);
    EXPECT_EQ(Refs("Long"), 5);
    auto zero = Sound().audioSources[0];
    Sound().PlayAudio("Click");
    // Click lasts only 0.05 s, about three frames, so stepping stops at the moment it lands on
    // player 0 and the playing checks run before it can end.
    StepUntil([&] { return zero->clip && zero->clip->name() == "Click"; }, 30);
    ASSERT_TRUE(zero->clip);
    EXPECT_EQ(zero->clip->name(), "Click");
    EXPECT_TRUE(zero->isPlaying());
    EXPECT_EQ(Refs("Long"), 4);  // player 0's handle was given back
    EXPECT_EQ(CountPlaying(), 5);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectVolumeAndSwitchingThemOffStopsAllAtOnce) {
    Sound().set_AduioVolume(0.4f);
    PlayEffects({"Long", "Long", "Long"});
    EXPECT_EQ(CountPlaying(), 3);
    EXPECT_FLOAT_EQ(Sound().audioSources[4]->volume(), 0.4f);
    Sound().set_IsPlayAudio(false);
    // No frame is stepped after the switch, so both the stop and the return of the references must
    // happen inside the setter.
    EXPECT_EQ(CountPlaying(), 0);
    EXPECT_EQ(Refs("Long"), 0);
    Sound().PlayAudio("Click");
    Engine::StepFrames(5, kFrame);
    // With effects off, a request must leave no reference behind, even after frames in which a
    // load could complete.
    EXPECT_EQ(Refs("Click"), 0);
    EXPECT_EQ(CountPlaying(), 0);
}

TEST_F(SoundManagerTest, HandlesGoBackToThePoolOnceEach) {
    PlayEffects({"Long", "Click", "Long"});
    Sound().StopAllAudio();
    // The second call finds the players already stopped and must not release their handles again;
    // a double release would show up in the error log checked below.
    Sound().StopAllAudio();
    PlayEffects({"Click", "Long"});
    Sound().StopAllAudio();
    Engine::StepFrames(10, kFrame);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "already released to pool"), 0u);
    EXPECT_EQ(Refs("Long"), 0);
    EXPECT_EQ(Refs("Click"), 0);
    // Every handle made is spare again, and no two spares are the same handle.
    auto& pool = Sound().audioClipPool;
    EXPECT_EQ(pool.countActive(), 0);
    std::set<GameLogic::ExtAudioClip*> seen;
    // Holding the handles keeps them alive, so an address in `seen` cannot belong to a freed
    // handle whose memory was reused.
    std::vector<std::shared_ptr<GameLogic::ExtAudioClip>> taken;
    // With none active, countAll draws should yield countAll different handles; one that sits in
    // the pool twice would make an insert fail.
    for (int i = 0; i < pool.countAll; ++i) {
        taken.push_back(pool.Get());
        EXPECT_TRUE(seen.insert(taken.back().get()).second);
    }
}

TEST_F(SoundManagerTest, AClipThatDoesNotDecodePlaysNothingAndGivesItsReferenceBack) {
    Sound().PlayAudio("Broken");
    Engine::StepFrames(10, kFrame);
    EXPECT_EQ(CountPlaying(), 0);
    EXPECT_EQ(Refs("Broken"), 0);
    // Checked before the music request below, so the single error belongs to the effect request
    // alone.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "cannot decode audio clip Broken"), 1u);
    Sound().PlayMusic("Broken");
    Engine::StepFrames(10, kFrame);
    EXPECT_FALSE(Sound().nextBGM);
    EXPECT_EQ(MusicName(), "");
    EXPECT_EQ(Refs("Broken"), 0);
    // A name that is in none of the published bundles must also end with nothing playing.
    Sound().PlayAudio("NoSuchSound");
    Engine::StepFrames(5, kFrame);
    EXPECT_EQ(CountPlaying(), 0);
}

}  // namespace
