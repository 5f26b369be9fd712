/*
 * Checks how a pool moves copies of a template object between its use list and its spare list. The
 * fixture gives each test a reset engine and an inactive template carrying a marker component, and
 * each test builds its own pool on it. Objects enter the use list through GetOne and go to the
 * spares through CollectOne or CollectAll. The cases cover reuse order, hooks, component lookup,
 * repeated and null collects, a missing template and disposal.
 */
#include "app/SimplePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/BaseLogger.h"
#include "app/tests/ObjectPoolLogCapture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using GameCore::SimplePool;
using GameObjectPtr = std::shared_ptr<engine::GameObject>;

class PooledMarker : public engine::Behaviour {
public:
    static void Describe(auto& d) { d.Class("PooledMarker", "marks pooled copies", engine::BaseClass<engine::Behaviour>); }
};

class SimplePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::BaseLogger::level = GameCore::LogLevel::All;
        engine::ComponentRegistry::Register<PooledMarker>();
        prefab = engine::GameObject::Create("Item");
        prefab->AddComponent<PooledMarker>();
        // With the template inactive, an active copy shows that GetOne applied its flag.
        prefab->SetActive(false);
    }
    void TearDown() override {
        // The same string as in Describe, so a rename has to change both.
        engine::ComponentRegistry::Unregister("PooledMarker");
        engine::Engine::Reset();
    }
    GameObjectPtr prefab;
};

TEST_F(SimplePoolTest, SparesAreReusedInTheOrderTheyWereCollected) {
    SimplePool pool(prefab);
    auto a = pool.GetOne(true);
    auto b = pool.GetOne(true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, prefab);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.UseList(), (std::vector<GameObjectPtr>{a, b}));

    pool.CollectOne(a, true);  // deactivated whatever isActive says
    pool.CollectOne(b, true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool.UseList().empty());
    EXPECT_EQ(pool.UnUseList(), (std::vector<GameObjectPtr>{a, b}));

    // First in, first out: a was collected before b, so it comes back first, and the false flag
    // leaves it inactive.
    EXPECT_EQ(pool.GetOne(false), a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetOne(true), b);
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(SimplePoolTest, HooksRunOnGetAndCollectAndCollectAllEmptiesTheUseList) {
    SimplePool pool(prefab);
    std::vector<GameObjectPtr> got;
    std::vector<GameObjectPtr> collected;
    pool.OnGetOne = [&](const GameObjectPtr& go) { got.push_back(go); };
    pool.OnCollectOne = [&](const GameObjectPtr& go) {
        EXPECT_FALSE(go->activeSelf());  // the hook sees the object already put away
        collected.push_back(go);
    };
    auto a = pool.GetOne(true);
    auto b = pool.GetOne(true);
    pool.CollectAll(true);
    EXPECT_EQ(got, (std::vector<GameObjectPtr>{a, b}));
    EXPECT_EQ(collected, (std::vector<GameObjectPtr>{a, b}));
    EXPECT_TRUE(pool.UseList().empty());
}

TEST_F(SimplePoolTest, GetOneOfTReturnsTheComponentOfTheCopy) {
    SimplePool pool(prefab);
    auto marker = pool.GetOne<PooledMarker>(true);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject(), pool.UseList().front().get());
    auto transform = pool.GetOne<engine::Transform>(true);
    ASSERT_NE(transform, nullptr);
    // New copies are appended to the use list, so the second request is found at the back.
    EXPECT_EQ(transform->gameObject(), pool.UseList().back().get());
}

TEST_F(SimplePoolTest, CollectingASpareAgainIsIgnoredSoItIsNeverHandedOutTwice) {
    ObjectPoolLogCapture log;
    SimplePool pool(prefab);
    auto a = pool.GetOne(true);
    pool.CollectOne(a);
    pool.CollectOne(a);
    pool.CollectOne(nullptr);
    EXPECT_EQ(pool.UnUseList().size(), 1u);
    // With one spare, the first call returns a and the second must make a new copy; a duplicate
    // entry would give a twice.
    EXPECT_NE(pool.GetOne(true), pool.GetOne(true));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SimplePoolTest, NullTemplateIsLoggedAndThePoolStillTakesObjects) {
    ObjectPoolLogCapture log;
    SimplePool pool(nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Prefab is null!"), 1);
    EXPECT_EQ(pool.GetOne(true), nullptr);
    EXPECT_TRUE(pool.UseList().empty());
    auto adopted = engine::GameObject::Create("adopted");
    // This object never came from the pool, yet it becomes a spare, which GetOne can return
    // without a template.
    pool.CollectOne(adopted);
    EXPECT_EQ(pool.GetOne(true), adopted);
}

TEST_F(SimplePoolTest, DisposeDestroysBothListsAndForgetsTheTemplate) {
    SimplePool pool(prefab);
    auto used = pool.GetOne(true);
    auto spare = pool.GetOne(true);
    pool.CollectOne(spare);
    // Collecting already deactivated the spare, so it is switched on again to give HideAllUnUse
    // something to hide.
    spare->SetActive(true);
    pool.HideAllUnUse();
    EXPECT_FALSE(spare->activeSelf());

    pool.Dispose();
    EXPECT_TRUE(pool.UseList().empty());
    EXPECT_TRUE(pool.UnUseList().empty());
    // One frame runs before the liveness checks, so destruction deferred within the frame counts
    // too. The local pointers still hold both objects, so IsAlive reports the engine's state, not
    // ownership.
    engine::Engine::Step(0.02);
    EXPECT_FALSE(engine::IsAlive(used));
    EXPECT_FALSE(engine::IsAlive(spare));
    EXPECT_TRUE(engine::IsAlive(prefab));  // the template itself is not the pool's to destroy
    // The template is still alive here, so the null shows that the pool dropped its reference and
    // has no spare left.
    EXPECT_EQ(pool.GetOne(true), nullptr);
}

}  // namespace
