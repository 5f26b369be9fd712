// Sprite animation on a UI image: clips and their frames on the image, auto play, the end
// modes, and the completion callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "effects/ImageAnimation.h"
#include "effects/SpriteAnimationClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace {

using Corvane::EndMode;
using Corvane::ImageAnimation;
using Corvane::SpriteAnimationClip;

// Make stores the object and image it builds in the members, and Shown reads the image from there.
// A test that builds its own object must set image before it calls Shown, and a second Make
// replaces what the first one stored.
class SpriteAnimationTest : public marlin::testing::CoreTest {
protected:
    // A clip asset with clip 0 = a0..a2 and clip 1 = b0..b1.
    static std::shared_ptr<SpriteAnimationClip> TwoClips() {
        auto asset = std::make_shared<SpriteAnimationClip>("faces");
        // The assignment replaces the single empty slot a new asset starts with, so a0..a2 really
        // are clip 0 and b0..b1 clip 1.
        asset->clips = {SpriteAnimationClip::Clip{Sprites("a", 3)}, SpriteAnimationClip::Clip{Sprites("b", 2)}};
        return asset;
    }
    static std::vector<std::shared_ptr<engine::Object>> Sprites(const std::string& prefix, int count) {
        std::vector<std::shared_ptr<engine::Object>> out;
        // Plain named objects are enough, as the tests compare only the names the image reports.
        for (int i = 0; i < count; ++i) out.push_back(std::make_shared<engine::Object>(prefix + std::to_string(i)));
        return out;
    }
    // An object with an image and an image animation at 4 frames per second.
    std::shared_ptr<ImageAnimation> Make(const std::string& name = "anim") {
        // The object is active while its parts are added, so clips and FPS are set after the
        // animation has joined it. Tests of start-up behaviour build an inactive object instead.
        object = engine::GameObject::Create(name);
        image = object->AddComponent<engine::Image>();
        auto animation = object->AddComponent<ImageAnimation>();
        animation->clips = TwoClips();
        animation->frameAnimation.FPS = 4;
        return animation;
    }
    // Steps frames of 0.3 s (one frame each at 4 fps, the rest carrying) and collects the
    // sprite names the image showed after each.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i) {
            // At 4 FPS a frame lasts 0.25 s, so each step leaves 0.05 s over. Five steps would add
            // up to a whole extra frame; keep calls to four steps or fewer, or expect a skipped
            // sprite.
            engine::Engine::Step(0.3);
            names.push_back(image->spriteName());
        }
        return names;
    }

    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<engine::Image> image;
};

TEST_F(SpriteAnimationTest, PlaysTheChosenClipOnTheImage) {
    auto animation = Make();
    animation->Play(1);
    // The length comes from the clip's two sprites and is already set when Play returns, before a
    // frame has run.
    EXPECT_EQ(animation->frameAnimation.nLength, 2);
    EXPECT_EQ(Shown(3), std::vector<std::string>({"b0", "b1", "b1"})) << "plays once by default";
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(SpriteAnimationTest, AutoPlayStartsWhenEnabled) {
    object = engine::GameObject::Create("auto");
    // The object stays inactive until clips, autoPlay and the loop type are set, because auto play
    // begins when it is activated. isPlaying is then true before the first step.
    object->SetActive(false);
    image = object->AddComponent<engine::Image>();
    auto animation = object->AddComponent<ImageAnimation>();
    animation->clips = TwoClips();
    animation->autoPlay = true;
    animation->frameAnimation.FPS = 4;
    animation->frameAnimation.loopType = Corvane::LoopType::Loop;
    EXPECT_FALSE(animation->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(animation->isPlaying());
    // The fourth name is a0 again because the loop wraps after the clip's three sprites.
    EXPECT_EQ(Shown(4), std::vector<std::string>({"a0", "a1", "a2", "a0"}));
}

TEST_F(SpriteAnimationTest, HiddenAtAwakeKeepsTheImageOff) {
    // Running both values shows that the flag, and not activation itself, turns the image off. It
    // has to be set while the object is inactive.
    for (bool hidden : {true, false}) {
        object = engine::GameObject::Create("h");
        object->SetActive(false);
        image = object->AddComponent<engine::Image>();
        auto animation = object->AddComponent<ImageAnimation>();
        animation->isHiddenAtAwake = hidden;
        object->SetActive(true);
        EXPECT_EQ(image->enabled(), !hidden);
    }
}

TEST_F(SpriteAnimationTest, EndModesAndTheCompletionCallback) {
    struct Case {
        EndMode mode;
        bool active;
        bool alive;
        std::string lastShown;
    };
    // The active column is the object's own active flag, which destruction leaves alone, so the
    // Destory row expects true there and false for alive. Only DisplayFirstFrame moves the image
    // from a2 back to a0.
    const Case cases[] = {
        {EndMode::DoNothing, true, true, "a2"},
        {EndMode::Hide, false, true, "a2"},
        {EndMode::Destory, true, false, "a2"},
        {EndMode::DisplayFirstFrame, true, true, "a0"},
    };
    for (const auto& c : cases) {
        auto animation = Make("end" + std::to_string(static_cast<int>(c.mode)));
        int completed = 0;
        animation->endMode = c.mode;
        animation->onComplete = [&] { ++completed; };
        animation->Play(0);
        // Three steps show a0, a1 and a2; the fourth lets the play end, which runs the callback
        // and the end mode. The fixture's shared pointers keep the object and image readable after
        // Destory.
        Shown(4);
        EXPECT_EQ(completed, 1) << static_cast<int>(c.mode);
        EXPECT_EQ(object->activeSelf(), c.active) << static_cast<int>(c.mode);
        EXPECT_EQ(engine::IsAlive(object), c.alive) << static_cast<int>(c.mode);
        EXPECT_EQ(image->spriteName(), c.lastShown) << static_cast<int>(c.mode);
    }
}

TEST_F(SpriteAnimationTest, ClampedPlayOfTheCurrentClip) {
    auto animation = Make();
    // A begin frame above the end frame plays backwards, here 2, 1, 0, and then holds a0. No clip
    // was chosen, so clip 0 is the current one.
    animation->PlayClamp(2, 0);
    EXPECT_EQ(Shown(4), std::vector<std::string>({"a2", "a1", "a0", "a0"}));
    // The last valid index is 2, so an end frame of 3 is one too many: the call logs an error and
    // starts nothing.
    animation->PlayClamp(0, 3);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(CountLogs(engine::LogType::Error, "beginFrame or endFrame Error!!!"), 1);
}

TEST_F(SpriteAnimationTest, AMissingClipIsLoggedAndDoesNotPlay) {
    auto animation = Make();
    animation->Play(5);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(CountLogs(engine::LogType::Error, "no clip 5"), 1);
    // With no clip asset at all, Play must still return without starting.
    animation->clips = nullptr;
    animation->Play(0);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(SpriteAnimationTest, ANewClipAssetHoldsOneEmptySlot) {
    SpriteAnimationClip asset;
    ASSERT_EQ(asset.Length(), 1);
    ASSERT_NE(asset[0], nullptr);
    EXPECT_EQ(asset[0]->sprites.size(), 1u);
    EXPECT_EQ(asset[0]->sprites[0], nullptr);
    // An index past the end or below zero gives a null clip, so callers can test the pointer
    // instead of checking the range first.
    EXPECT_EQ(asset[1], nullptr);
    EXPECT_EQ(asset[-1], nullptr);
}

}  // namespace
