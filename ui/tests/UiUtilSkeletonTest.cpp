// Util's skeleton helpers: the tint through the renderer's property block, its tween, the grey
// material exchange of a skeleton's UI graphic.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/SkeletalGraphic.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "ui/UiAssets.h"
#include "ui/UiUtil.h"

namespace {

using engine::Color;
using engine::GameObject;
using GameLogic::UiUtil;

// Drives UiUtil's skeleton helpers and reads the outcome from the renderer's property block, the
// returned tween or the graphic's material. The tint is written per renderer, a tween rewrites it
// on each engine step, and the grey switch swaps materials that it recognises by name. Tween
// checks therefore depend on the number of steps taken, and grey checks on the loader installed
// first. The engine is reset on both sides of a test and the loader is removed, so no tween or
// material source carries over.
class UiUtilSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override {
        UiAssets::SetLoader(nullptr);
        engine::Engine::Reset();
    }
    // Returns the component alone; a test that needs the object goes back through gameObject().
    static std::shared_ptr<engine::SkeletonAnimation> Skeleton(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::SkeletonAnimation>();
    }
};

TEST_F(UiUtilSkeletonTest, TheTintLivesInEachRenderersOwnPropertyBlock) {
    auto hero = Skeleton("hero");
    auto boss = Skeleton("boss");
    auto renderer = hero->meshRenderer();
    // The block starts with a foreign property and no _Color. The first read must therefore fall
    // back to white, and the tint must later be added without dropping the 0.5.
    renderer->propertyBlock = std::make_shared<engine::Material>("", "block");
    renderer->propertyBlock->SetFloat("_FillPhase", 0.5f);  // an override someone else wrote
    EXPECT_EQ(UiUtil::GetColor_Spine(hero.get()), Color::white());  // nothing written yet

    UiUtil::SetColor_Spine(hero.get(), {1, 0, 0, 0.5f});
    // A second skeleton is tinted before the first is read: with one block shared by both
    // renderers, the hero would now read blue instead of half-transparent red.
    UiUtil::SetColor_Spine(boss.get(), {0, 0, 1, 1});
    EXPECT_EQ(UiUtil::GetColor_Spine(hero.get()), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(UiUtil::GetColor_Spine(boss.get()), (Color{0, 0, 1, 1}));
    EXPECT_EQ(hero->meshRenderer()->propertyBlock->GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(hero->meshRenderer()->propertyBlock->GetFloat("_FillPhase"), 0.5f);  // kept
    EXPECT_NE(hero->meshRenderer()->propertyBlock, UiUtil::SetColor_Spine_props);  // a copy, not the shared block

    // Without its renderer the boss has nowhere to keep a tint, so reading gives white rather than
    // the blue set earlier. A null skeleton behaves the same way.
    engine::Object::DestroyImmediate(boss->meshRenderer());
    UiUtil::SetColor_Spine(boss.get(), Color::red());  // no renderer: nothing
    EXPECT_EQ(UiUtil::GetColor_Spine(boss.get()), Color::white());
    UiUtil::SetColor_Spine(nullptr, Color::red());
    EXPECT_EQ(UiUtil::GetColor_Spine(nullptr), Color::white());
}

TEST_F(UiUtilSkeletonTest, DoColorStopsEarlierTweensAndRunsFromTheStartOrTheCurrentTint) {
    auto hero = Skeleton("hero");
    auto first = UiUtil::DoColor_Spine(hero.get(), Color::black(), Color::white(), 1);
    auto tw = UiUtil::DoColor_Spine(hero.get(), {0, 0, 0, 0}, {1, 1, 1, 1}, 2);
    ASSERT_NE(tw, nullptr);
    EXPECT_FALSE(first->isActive());  // killed by the second
    EXPECT_EQ(UiUtil::GetColor_Spine(hero.get()), (Color{0, 0, 0, 0}));  // the start is set at once
    // Ten steps of 0.1 s are 1 s of a 2 s tween, so every channel has gone from 0 to 0.5. The
    // tolerance absorbs the rounding of the summed steps.
    engine::Engine::StepFrames(10, 0.1);
    const Color half = UiUtil::GetColor_Spine(hero.get());
    EXPECT_NEAR(half.r, 0.5f, 1e-4);
    EXPECT_NEAR(half.a, 0.5f, 1e-4);

    // This form takes no start colour and begins at the current tint, about 0.5 in every channel.
    // Half of its 1 s later, green is midway between 0.5 and 0, which is 0.25.
    auto fromHere = UiUtil::DoColor_Spine(hero.get(), {0.5f, 0, 0, 1}, 1);
    EXPECT_FALSE(tw->isActive());
    engine::Engine::StepFrames(5, 0.1);
    EXPECT_NEAR(UiUtil::GetColor_Spine(hero.get()).g, 0.25f, 1e-4);  // from the 0.5 it had
    // Five steps are already done, so this makes 1.1 s. The extra step matters because ten
    // additions of 0.1 can end just below 1 and leave the tween unfinished.
    engine::Engine::StepFrames(6, 0.1);
    EXPECT_TRUE(fromHere->isComplete());
    EXPECT_EQ(UiUtil::GetColor_Spine(hero.get()), (Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(UiUtil::DoColor_Spine(nullptr, Color::red(), 1), nullptr);

    auto doomed = UiUtil::DoColor_Spine(hero.get(), Color::black(), 1);
    // The test still holds the component through hero, so its memory stays valid. The tween has to
    // notice the destroyed state; a check for a null pointer would not stop it.
    engine::Object::DestroyImmediate(hero->gameObject()->SharedFromThis());
    engine::Engine::StepFrames(3, 0.1);  // the tween of a destroyed skeleton stops instead of writing
    EXPECT_FALSE(doomed->isActive());
}

TEST_F(UiUtilSkeletonTest, SpineGrayExchangesOnlyTheSkeletonAndGrayMaterials) {
    // Makes a new material on every request, so the steps below compare names; two greys are not
    // the same object.
    UiAssets::SetLoader([](const std::string& name) -> std::shared_ptr<engine::Object> {
        if (name == "UI-DefaultGray" || name == "SkeletonGraphicDefault")
            return std::make_shared<engine::Material>("UI/Default", name);
        return nullptr;
    });
    // A plain image serves here because the exchange goes by the material's name, not by the
    // graphic's class.
    auto graphic = GameObject::Create("skeleton ui")->AddComponent<engine::Image>();
    graphic->material = std::make_shared<engine::Material>("UI/Skeleton", "SkeletonGraphicDefault");
    struct Step {
        bool isGray;
        const char* before;
        const char* after;
    };
    // The rows run on one graphic and each begins where the last ended, so their order matters;
    // the ASSERT in the loop stops the test if the chain breaks. The second and fourth rows repeat
    // a switch already made and must change nothing.
    const Step steps[] = {
        {true, "SkeletonGraphicDefault", "UI-DefaultGray"},
        {true, "UI-DefaultGray", "UI-DefaultGray"},
        {false, "UI-DefaultGray", "SkeletonGraphicDefault"},
        {false, "SkeletonGraphicDefault", "SkeletonGraphicDefault"},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(graphic->material->name(), s.before);
        UiUtil::SetSpineGray(graphic.get(), s.isGray);
        EXPECT_EQ(graphic->material->name(), s.after) << s.before << " gray=" << s.isGray;
    }
    // A material with any other name must stay the very same object, hence the pointer comparison.
    auto other = std::make_shared<engine::Material>("Custom", "Glow");
    graphic->material = other;
    UiUtil::SetSpineGray(graphic.get(), true);
    EXPECT_EQ(graphic->material, other);
    graphic->material = nullptr;  // the default UI material is not a skeleton's
    UiUtil::SetSpineGray(graphic.get(), true);
    EXPECT_EQ(graphic->material, nullptr);
    UiUtil::SetSpineGray(nullptr, true);

    // When the grey material cannot be loaded, the old one has to stay. Assigning the failed
    // result would leave null, which means the default UI material and would lose the skeleton's
    // own.
    UiAssets::SetLoader([](const std::string&) { return nullptr; });  // the gray asset missing
    graphic->material = std::make_shared<engine::Material>("UI/Skeleton", "SkeletonGraphicDefault");
    UiUtil::SetSpineGray(graphic.get(), true);
    EXPECT_EQ(graphic->material->name(), "SkeletonGraphicDefault");
}

// A skeleton on a canvas starts with its own material: greying the panel passes it by, its own
// grey switch takes it to the grey material and back.
TEST_F(UiUtilSkeletonTest, ASkeletonGraphicGreysOnlyThroughItsOwnSwitch) {
    UiAssets::SetLoader([](const std::string& name) -> std::shared_ptr<engine::Object> {
        return std::make_shared<engine::Material>("UI/Default", name);
    });
    auto panel = GameObject::Create("panel");
    auto icon = panel->AddComponent<engine::Image>();
    auto figure = GameObject::Create("figure");
    figure->transform()->SetParent(panel->transform(), false);
    auto skeleton = figure->AddComponent<engine::SkeletalGraphic>();
    ASSERT_NE(skeleton->material, nullptr);
    EXPECT_EQ(skeleton->material->name(), "SkeletonGraphicDefault");
    UiUtil::SetGray(panel.get(), true);
    EXPECT_EQ(icon->material->name(), "UI-DefaultGray");
    // A pointer comparison: the skeleton must still use the shared default object, so even
    // swapping in a fresh material of the same name would fail here.
    EXPECT_EQ(skeleton->material, engine::SkeletalGraphic::defaultMaterial());
    UiUtil::SetSpineGray(skeleton.get(), true);
    EXPECT_EQ(skeleton->material->name(), "UI-DefaultGray");
    // Only the name is checked after switching back, since this loader creates a new material for
    // each request.
    UiUtil::SetSpineGray(skeleton.get(), false);
    EXPECT_EQ(skeleton->material->name(), "SkeletonGraphicDefault");
}

}  // namespace
