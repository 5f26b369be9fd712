// The two sprite displays frame by frame: a sprite renderer's sprite, and a UI image sized to
// each sprite's native size and pivot; the curve container from content.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/CoreTestFixture.h"
#include "effects/AnimationCurveContainer.h"
#include "effects/EffectsComponentTypes.h"
#include "effects/ImageAnimation.h"
#include "effects/SpriteRendererAnimation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using Corvane::SpriteAnimationClip;

// Checks how sprite animations show their frames on two kinds of target, and how curve data is
// read from and written back to plain content values. Most tests build a GameObject, attach a
// target and an animation component, and then drive frames either through engine time or by
// calling the frame methods directly. The helper gives the sprite tests clips whose sprite names
// carry their index, so a shown frame can be recognised by name alone. The curve test needs no
// object: it goes through the component registry's field accessors.
class SpriteDisplaysTest : public marlin::testing::CoreTest {
protected:
    // Sprites named s0.. of the given rectangle sizes and pivots.
    static std::shared_ptr<SpriteAnimationClip> Clip(const std::vector<std::pair<engine::Rect, engine::Vector2>>& frames) {
        auto texture = std::make_shared<engine::Texture2D>(2, 2);
        auto asset = std::make_shared<SpriteAnimationClip>("clip");
        // The asset comes with a first clip already in place; it is emptied and filled, so a
        // sprite's position in the list matches the number in its name.
        asset->clips[0].sprites.clear();
        for (size_t i = 0; i < frames.size(); ++i) {
            auto sprite = std::make_shared<engine::Sprite>(texture, frames[i].first, frames[i].second);
            sprite->set_name("s" + std::to_string(i));
            asset->clips[0].sprites.push_back(sprite);
        }
        return asset;
    }
};

TEST_F(SpriteDisplaysTest, TheSpriteRendererShowsEachFrameAndStartsHiddenWhenAsked) {
    auto object = engine::GameObject::Create("flame");
    // The object stays inactive while it is put together, so awake runs at the later
    // SetActive(true), when isHiddenAtAwake and the clips are already set.
    object->SetActive(false);
    auto renderer = object->AddComponent<engine::SpriteRenderer>();
    auto animation = object->AddComponent<Corvane::SpriteRendererAnimation>();
    animation->isHiddenAtAwake = true;
    animation->clips = Clip({{{0, 0, 8, 8}, {0.5f, 0.5f}}, {{0, 0, 8, 8}, {0.5f, 0.5f}}, {{0, 0, 8, 8}, {0.5f, 0.5f}}});
    animation->frameAnimation.FPS = 10;
    animation->frameAnimation.loopType = Corvane::LoopType::PingPong;
    object->SetActive(true);
    EXPECT_EQ(animation->spriteRenderer, renderer) << "found on the same object";
    EXPECT_FALSE(renderer->enabled) << "hidden at awake";
    animation->Play();
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        // A frame at 10 FPS lasts 0.1 s. Each step overshoots that by 0.01 s, 0.06 s over six
        // steps, so the surplus never adds up to a skipped frame.
        engine::Engine::Step(0.11);
        shown.push_back(renderer->sprite ? renderer->sprite->name() : "-");
    }
    // Ping-pong turns round without repeating the end frames: 0, 1, 2, then 1, 0, 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"s0", "s1", "s2", "s1", "s0", "s1"}));
}

TEST_F(SpriteDisplaysTest, TheImageTakesEachSpritesNativeSizeAndPivot) {
    auto object = engine::GameObject::Create("hero");
    auto rect = object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Image>();
    auto animation = object->AddComponent<Corvane::ImageAnimation>();
    struct Row {
        // The second row starts at (10, 20), so a size mistakenly taken from the far corner, 50 by
        // 100, would fail.
        engine::Rect rect;
        engine::Vector2 pivot;
    } rows[] = {{{0, 0, 64, 32}, {0.5f, 0}}, {{10, 20, 40, 80}, {0.25f, 0.75f}}, {{0, 0, 1, 1}, {0, 1}}};
    std::vector<std::pair<engine::Rect, engine::Vector2>> frames;
    for (const auto& row : rows) frames.emplace_back(row.rect, row.pivot);
    animation->clips = Clip(frames);
    for (int i = 0; i < 3; ++i) {
        animation->OnFrame(i);
        EXPECT_FLOAT_EQ(rect->rect().width, rows[i].rect.width) << i;
        EXPECT_FLOAT_EQ(rect->rect().height, rows[i].rect.height) << i;
        EXPECT_EQ(rect->pivot(), rows[i].pivot) << i;
    }
    // The last frame left the rectangle at 1 by 1 with pivot (0, 1). Sprite s0 is 64 by 32, so an
    // unchanged width shows that only the sprite was swapped.
    animation->ResetFrame(0);
    EXPECT_EQ(animation->image->spriteName(), "s0");
    EXPECT_FLOAT_EQ(rect->rect().width, 1) << "ResetFrame shows without resizing";
    EXPECT_EQ(rect->pivot(), (engine::Vector2{0, 1}));
}

TEST_F(SpriteDisplaysTest, AnImageWithoutARectangleOrSpriteKeepsWhatItHas) {
    auto object = engine::GameObject::Create("plain");
    auto image = object->AddComponent<engine::Image>();
    auto animation = object->AddComponent<Corvane::ImageAnimation>();
    auto asset = std::make_shared<SpriteAnimationClip>("other");
    // A plain object stands in the sprite list: its name still reaches the image, though it has no
    // size or pivot to apply.
    asset->clips[0].sprites = {std::make_shared<engine::Object>("not a sprite")};
    animation->clips = asset;
    animation->OnFrame(0);
    EXPECT_EQ(image->spriteName(), "not a sprite");
    // The clip holds one entry, so index 3 is out of range and must log exactly one error.
    animation->OnFrame(3);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "no frame 3"), 1) << AllLogs();
}

TEST_F(SpriteDisplaysTest, CurvesComeFromContent) {
    Corvane::RegisterEffectsComponentTypes();
    const auto* type = engine::ComponentRegistry::Find("AnimationCurveContainer");
    ASSERT_NE(type, nullptr);
    const auto* field = type->FindField("AnimDatas");
    ASSERT_NE(field, nullptr);
    using engine::Value;
    using engine::ValueArray;
    const auto key = [](std::initializer_list<double> xs) {
        ValueArray a;
        for (double x : xs) a.push_back(Value(x));
        return Value(std::move(a));
    };
    AnimationCurveContainer container;
    // Nesting is curves, then keys, then numbers. The first curve has keys (0, 0) and (2, 4); the
    // second has a single four-number key with value 1, which therefore also holds at 5.
    const Value two(ValueArray{Value(ValueArray{key({0, 0}), key({2, 4})}), Value(ValueArray{key({0, 1, 0, 0})})});
    ASSERT_TRUE(field->Set(container, two));
    ASSERT_EQ(container.AnimDatas.size(), 2u);
    EXPECT_EQ(container.AnimDatas[0]->length(), 2);
    EXPECT_FLOAT_EQ(container.AnimDatas[1]->Evaluate(5), 1);
    // Refused in turn: a key with one number, a curve whose keys are bare numbers, and a value
    // that is no array.
    const Value bad[] = {Value(ValueArray{Value(ValueArray{key({0})})}), Value(ValueArray{key({0, 1})}), Value(3)};
    for (const auto& value : bad) EXPECT_FALSE(field->Set(container, value));
    EXPECT_EQ(container.AnimDatas.size(), 2u) << "a refused value keeps the curves";
    const Value back = field->get(container);
    ASSERT_EQ(back.AsArray().size(), 2u);
    // Curve 0, key 1, second number: the 4 given above survives the round trip.
    EXPECT_EQ(back.AsArray()[0].AsArray()[1].AsArray()[1].AsDouble(), 4);
}

}  // namespace
