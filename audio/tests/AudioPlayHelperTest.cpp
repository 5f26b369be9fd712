/*
 * Checks how AudioPlayHelper creates, picks and clears its sources. The clips are generated tones
 * whose length decides which sources are busy: a one-second clip plays through a whole test, a
 * 0.1-second one ends within the stepped frames. Each test gets a new helper with an empty
 * sourceList.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioPlayHelper.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"

namespace {

using engine::AudioClip;
using engine::Engine;
using GameLogic::AudioPlayHelper;

// Each call makes a separate clip, though the name is the same; the unload test needs that to tell
// its two clips apart.
std::shared_ptr<AudioClip> Clip(double seconds) {
    const int r = engine::AudioSystem::OUTPUT_RATE;
    return AudioClip::Create("c", 1, r, audiotest::Tone(seconds, r, 1, 300));
}

class AudioPlayHelperTest : public audiotest::AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        helper_ = engine::GameObject::Create("SceneSounds")->AddComponent<AudioPlayHelper>();
        // Off the origin, so local and world zero differ: a child left at world zero would fail
        // the localPosition check with x = -10.
        helper_->transform()->set_position({10, 0, 0});
    }
    std::shared_ptr<AudioPlayHelper> helper_;
};

TEST_F(AudioPlayHelperTest, SourcesAreNumberedChildrenThatNeitherLoopNorPlayOnStart) {
    helper_->GenAudioSources(3);
    ASSERT_EQ(helper_->sourceList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& source = helper_->sourceList[i];
        EXPECT_EQ(source->gameObject()->name(), std::to_string(i));
        EXPECT_EQ(source->transform()->parent(), helper_->transform());
        EXPECT_EQ(source->transform()->localPosition(), engine::Vector3::zero());
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
    }
}

TEST_F(AudioPlayHelperTest, SoundsTakeTheFirstFreeSourceAndTheListGrowsWhenAllAreBusy) {
    helper_->GenAudioSources(2);
    auto longClip = Clip(1.0);
    helper_->PlayAudio(longClip, 0.5f);
    // Source 0 is still playing, so this lands on source 1, at a world position that ignores the
    // parent's x of 10.
    helper_->PlayAudio(longClip, 0.25f, engine::Vector3{3, 4, 5});
    EXPECT_EQ(helper_->sourceList.size(), 2u);
    EXPECT_FLOAT_EQ(helper_->sourceList[0]->volume(), 0.5f);
    EXPECT_EQ(helper_->sourceList[1]->transform()->position(), (engine::Vector3{3, 4, 5}));
    helper_->PlayAudio(Clip(0.1), 1.0f);  // both busy: a third source
    ASSERT_EQ(helper_->sourceList.size(), 3u);
    EXPECT_EQ(helper_->sourceList[2]->gameObject()->name(), "2");
    // Ten frames of 0.02 make 0.2 seconds, past the short clip but not the long ones, so source 2
    // alone is free.
    Engine::StepFrames(10, 0.02);  // the short one ends
    helper_->PlayAudio(Clip(0.1), 1.0f);
    EXPECT_EQ(helper_->sourceList.size(), 3u);  // reused, not grown
    // All three sources are busy again here, so a null clip that got as far as picking a source
    // would grow the list to four.
    helper_->PlayAudio(nullptr, 1.0f);
    EXPECT_EQ(helper_->sourceList.size(), 3u);
}

TEST_F(AudioPlayHelperTest, UnloadSoundStopsOnlyThatClipAndResetStopsAll) {
    auto a = Clip(1.0), b = Clip(1.0);
    helper_->PlayAudio(a, 1);
    helper_->PlayAudio(b, 1);
    // Clip a now plays on sources 0 and 2 with b between them, so unloading must go through the
    // whole list.
    helper_->PlayAudio(a, 1);
    helper_->UnloadSound(a);
    const auto& list = helper_->sourceList;
    EXPECT_FALSE(list[0]->isPlaying());
    EXPECT_FALSE(list[0]->clip());
    EXPECT_TRUE(list[1]->isPlaying());
    EXPECT_FALSE(list[2]->clip());
    EXPECT_TRUE(a);  // the clip itself is untouched
    helper_->Reset();
    for (const auto& s : list) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->clip());
    }
}

}  // namespace
