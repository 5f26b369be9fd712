// The skeletal animation's renderer and its place in prefabs; sprite atlases read from their
// bundle entries, and the faults that refuse them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/AssetFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/SpriteAtlas.h"

namespace engine {
namespace {

// Resets the engine on both sides of each test, so a test neither starts with objects left by
// earlier ones nor leaves its own behind.
class SkeletonAndAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(SkeletonAndAtlasTest, ASkeletonDrawsThroughTheMeshRendererOfItsObject) {
    auto bare = GameObject::Create("hero");
    auto animation = bare->AddComponent<SkeletonAnimation>();
    ASSERT_NE(animation->meshRenderer(), nullptr);  // attached when missing
    auto withRenderer = GameObject::Create("boss");
    // The renderer has to be added before the skeleton here: adding a SkeletonAnimation adopts a
    // MeshRenderer that is already on the object and attaches a new one only when there is none.
    auto own = withRenderer->AddComponent<MeshRenderer>();
    EXPECT_EQ(withRenderer->AddComponent<SkeletonAnimation>()->meshRenderer(), own);
    EXPECT_EQ(withRenderer->GetComponents<MeshRenderer>().size(), 1u);
    Object::DestroyImmediate(own);
    // A destroyed renderer is not replaced. The skeleton then reports null, so code that uses
    // meshRenderer() must be ready for it.
    EXPECT_EQ(withRenderer->GetComponent<SkeletonAnimation>()->meshRenderer(), nullptr);
}

TEST_F(SkeletonAndAtlasTest, PrefabsCarrySkeletonsByName) {
    std::string error;
    auto prefab = Prefab::Parse("Hero", R"({"name": "Hero", "components": [{"type": "SkeletonAnimation"}]})", &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto hero = prefab->Instantiate();
    ASSERT_NE(hero, nullptr);
    auto animation = hero->GetComponent<SkeletonAnimation>();
    ASSERT_NE(animation, nullptr);
    // The prefab text lists only the skeleton, so this renderer was attached while the prefab was
    // being instantiated.
    EXPECT_NE(animation->meshRenderer(), nullptr);
    // The value marks this renderer: finding 7 on the copy shows that the copied skeleton is tied
    // to a renderer cloned with its state, not to a freshly attached one.
    animation->meshRenderer()->sortingOrder = 7;
    auto copy = GameObject::Instantiate(hero);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponents<SkeletonAnimation>().size(), 1u);
    ASSERT_EQ(copy->GetComponents<MeshRenderer>().size(), 1u);  // copied, not attached twice
    EXPECT_EQ(copy->GetComponent<SkeletonAnimation>()->meshRenderer()->sortingOrder, 7);
}

TEST_F(SkeletonAndAtlasTest, AnAtlasEntryGivesItsNamedSprites) {
    std::string error;
    auto asset = AssetFactory::Create("ui/Common.spriteatlas", R"({"size": [256, 128], "sprites": [
        {"name": "btn_ok_zh", "rect": [0, 0, 64, 32]},
        {"name": "btn_ok_en", "rect": [64, 0, 64, 32], "pivot": [0, 1]},
        {"name": "frame", "rect": [128, 0, 128, 128]}]})", &error);
    // The factory returns a general asset. Casting a null pointer gives null as well, so the one
    // assertion below catches both a failed read and an asset of another type.
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(asset);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->name(), "Common");
    EXPECT_EQ(atlas->spriteCount(), 3);
    auto en = atlas->GetSprite("btn_ok_en");
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->name(), "btn_ok_en");
    EXPECT_EQ(en->rect(), (Rect{64, 0, 64, 32}));
    EXPECT_EQ(en->pivot().x, 0);
    EXPECT_EQ(en->pivot().y, 1);
    EXPECT_EQ(atlas->GetSprite("btn_ok_zh")->pivot().x, 0.5f);  // the centre unless given
    EXPECT_EQ(atlas->GetSprite("btn_ok_jp"), nullptr);
    // The entry lists btn_ok_zh first, but sorting by name puts btn_ok_en ahead of it.
    EXPECT_EQ(atlas->GetSprites().front()->name(), "btn_ok_en");  // name order
}

TEST_F(SkeletonAndAtlasTest, MalformedAtlasesAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Each case pairs a faulty text with the place its error must name. The rectangle [60, 0, 8,
    // 8] starts inside the 64 wide atlas but ends at 68, so it is refused. A repeated name is
    // reported at its second use, which is sprites[1].
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"sprites": []})", "size"},
        {R"({"size": [0, 10]})", "size"},
        {R"({"size": [20000, 10]})", "size"},
        {R"({"size": [64.5, 10]})", "size"},
        {R"({"size": [64, 64], "sprites": {}})", "sprites: an array"},
        {R"({"size": [64, 64], "sprites": [{"rect": [0, 0, 8, 8]}]})", "sprites[0].name"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [0, 0, 8]}]})", "sprites[0].rect"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [60, 0, 8, 8]}]})", "sprites[0].rect: the rectangle"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [0, 0, 0, 8]}]})", "sprites[0].rect: the rectangle"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [-1, 0, 8, 8]}]})", "sprites[0].rect: the rectangle"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [0, 0, 8, 8], "pivot": [1]}]})", "sprites[0].pivot"},
        {R"({"size": [64, 64], "sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [8, 0, 8, 8]}]})",
         "sprites[1]: sprite a is named twice"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // checks of this one.
        std::string error;
        EXPECT_EQ(SpriteAtlas::Parse("Broken", c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find("cannot read sprite atlas Broken: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
    // The text is both too deep and never closed. Expecting the nesting message shows that the
    // depth limit stops the reader before it gets to the missing brackets, which also bounds any
    // recursion.
    std::string deep(200, '[');
    std::string error;
    EXPECT_EQ(SpriteAtlas::Parse("Deep", deep, &error), nullptr);
    EXPECT_NE(error.find("nests too deeply"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
