/*
 * Checks GameObjectPool on its own and then through ObjectPoolManager, which finds pools by name
 * or by type. Copies of a prefab move between a waiting set under a root transform and the caller,
 * and the tests follow them by count, active flag and parent. The engine and the singletons are
 * shared by the whole process, so the fixtures reset both around each test. Where pooled objects
 * are destroyed, an engine step runs before the survivors are examined.
 */
#include "app/GameObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BehaviourSingleton.h"
#include "app/ObjectPoolManager.h"
#include "app/tests/ObjectPoolLogCapture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using GameLogic::GameObjectPool;
using GameLogic::ObjectPoolManager;
using GameObjectPtr = std::shared_ptr<engine::GameObject>;

class GameObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come before the prefab and root are created, so the two objects belong to
        // the engine state that the test runs in.
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        prefab = engine::GameObject::Create("Bullet");
        root = engine::GameObject::Create("root");
    }
    void TearDown() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }
    GameObjectPtr prefab;
    GameObjectPtr root;
};

TEST_F(GameObjectPoolTest, InitialCopiesWaitInactiveUnderTheRootAndAFixedPoolRunsOut) {
    ObjectPoolLogCapture log;
    // The last argument forbids growth, so with two copies the third request below returns null
    // and logs one error.
    GameObjectPool pool("bullets", prefab, 2, root->transform(), false);
    EXPECT_EQ(pool.AvailableCount(), 2);
    EXPECT_EQ(root->transform()->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(root->transform()->GetChild(i)->gameObject()->activeSelf());

    // The argument chooses whether the copy is switched on: true hands it out active, false leaves
    // it inactive for the caller to activate.
    auto first = pool.NextAvailableObject(true);
    auto second = pool.NextAvailableObject(false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(pool.NextAvailableObject(true), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "No object available & cannot grow pool: bullets"), 1);
}

TEST_F(GameObjectPoolTest, GrowingPoolMakesACopyWhenEmptyAndReturnsComeBackLastInFirstOut) {
    // With no initial copies, both requests have to create one.
    GameObjectPool pool("bullets", prefab, 0, root->transform(), true);
    auto a = pool.NextAvailableObject(true);
    auto b = pool.NextAvailableObject(true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    pool.ReturnObjectToPool("bullets", a);
    // Returning a and then b puts b on top, so b comes out first; a queue would hand out a.
    pool.ReturnObjectToPool("bullets", b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), root->transform());
    EXPECT_EQ(pool.NextAvailableObject(true), b);
    EXPECT_EQ(pool.NextAvailableObject(true), a);
}

TEST_F(GameObjectPoolTest, ReturnToTheWrongPoolIsLoggedAndIgnored) {
    ObjectPoolLogCapture log;
    GameObjectPool pool("bullets", prefab, 0, root->transform(), true);
    auto stray = engine::GameObject::Create("stray");
    pool.ReturnObjectToPool("arrows", stray);
    // The message names the pool that was called, bullets, and not the name arrows that was passed
    // in. The stray object stays active and is not counted as available.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Trying to add object to incorrect pool bullets "), 1);
    EXPECT_EQ(pool.AvailableCount(), 0);
    EXPECT_TRUE(stray->activeSelf());
}

TEST_F(GameObjectPoolTest, ClearDestroysSparesButNotObjectsHandedOut) {
    // Of the three copies one stays with the caller, one is taken and given back, and one is not
    // handed out at all. Clearing therefore removes two, and 3 - 2 leaves the single child counted
    // at the end.
    GameObjectPool pool("bullets", prefab, 3, root->transform(), false);
    auto out = pool.NextAvailableObject(true);
    auto spare = pool.NextAvailableObject(true);
    pool.ReturnObjectToPool("bullets", spare);
    pool.ClearGameObjectPool();
    // The pool drops its spares from the count at once, whereas the objects themselves are checked
    // after a frame has run.
    EXPECT_EQ(pool.AvailableCount(), 0);
    engine::Engine::Step(0.02);
    EXPECT_TRUE(engine::IsAlive(out));
    EXPECT_FALSE(engine::IsAlive(spare));
    EXPECT_EQ(root->transform()->childCount(), 1);  // handed-out objects are not moved out
}

class ObjectPoolManagerTest : public GameObjectPoolTest {
protected:
    void SetUp() override {
        GameObjectPoolTest::SetUp();
        // Has to follow the base SetUp, which resets the singletons; a manager fetched earlier
        // would belong to the state being thrown away.
        manager = ObjectPoolManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // Releases the fixture's own reference first, so that it does not keep the manager alive
        // through the reset.
        manager.reset();
        GameObjectPoolTest::TearDown();
    }
    std::shared_ptr<ObjectPoolManager> manager;
};

TEST_F(ObjectPoolManagerTest, PoolRootIsAChildObjectPoolMadeOnceWithUnitScale) {
    engine::Transform* poolRoot = manager->PoolRootObject();
    ASSERT_NE(poolRoot, nullptr);
    EXPECT_EQ(poolRoot->gameObject()->name(), "ObjectPool");
    EXPECT_EQ(poolRoot->parent(), manager->transform());
    EXPECT_EQ(poolRoot->localScale(), engine::Vector3::one());
    EXPECT_EQ(poolRoot->localPosition(), engine::Vector3::zero());
    // Getting the same address again shows that the second call found the existing root and did
    // not make another.
    EXPECT_EQ(manager->PoolRootObject(), poolRoot);
}

TEST_F(ObjectPoolManagerTest, NamedPoolsHandOutAndTakeBackObjects) {
    auto pool = manager->CreatePool("bullets", 1, prefab, false);
    EXPECT_EQ(manager->GetPool("bullets"), pool);
    // The pool's one initial copy is already parented under the manager's shared root, not under a
    // root of its own.
    EXPECT_EQ(manager->PoolRootObject()->childCount(), 1);
    auto go = manager->Get("bullets", true);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    manager->Release("bullets", go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), manager->PoolRootObject());
    // The pool is fixed at one copy, so the object just released is the only one it can hand out.
    EXPECT_EQ(manager->Get("bullets", false), go);
}

TEST_F(ObjectPoolManagerTest, UnknownNamesAndEmptyPoolsAreLoggedAndChangeNothing) {
    ObjectPoolLogCapture log;
    manager->CreatePool("bullets", 0, prefab, false);
    auto stray = engine::GameObject::Create("stray");

    EXPECT_EQ(manager->Get("missing", true), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid pool name specified: missing"), 1);

    // One failed request produces two errors: the pool's own message, also seen when a pool is
    // used directly, and a second one with the hint about fixedSize.
    EXPECT_EQ(manager->Get("bullets", true), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "No object available & cannot grow pool: bullets"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "No object available in pool. Consider setting fixedSize to false.: bullets"),
              1);

    // Releasing to an unknown name is a warning, while getting from one is an error. The object
    // keeps its active state and has no parent, and no pool is created under that name.
    manager->Release("never-created", stray);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "No pool available with name: never-created"), 1);
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(stray->transform()->parent(), nullptr);
    EXPECT_EQ(manager->GetPool("never-created"), nullptr);
}

TEST_F(ObjectPoolManagerTest, ReplacedPoolKeepsItsObjectsAndDestroyAllKeepsPoolsRegistered) {
    auto oldPool = manager->CreatePool("bullets", 2, prefab, false);
    auto newPool = manager->CreatePool("bullets", 1, prefab, true);
    EXPECT_NE(oldPool, newPool);
    EXPECT_EQ(manager->GetPool("bullets"), newPool);
    // Both pools share one root, so the replaced pool's 2 copies and the new pool's 1 give 3.
    EXPECT_EQ(manager->PoolRootObject()->childCount(), 3);

    manager->DestoryAllGameObjectPool();
    EXPECT_EQ(manager->GetPool("bullets"), newPool);
    EXPECT_EQ(newPool->AvailableCount(), 0);
    EXPECT_EQ(oldPool->AvailableCount(), 2);  // no longer registered: untouched
    engine::Engine::Step(0.02);
    // Only the registered pool lost its copy: 3 - 1 leaves the two that belong to the replaced
    // pool.
    EXPECT_EQ(manager->PoolRootObject()->childCount(), 2);
    EXPECT_NE(manager->Get("bullets", true), nullptr);  // still grows
}

TEST_F(ObjectPoolManagerTest, GenericPoolsAreKeptByTypeUntilDestroyAll) {
    // The type is local to this test, so no other code can have asked for a pool of it.
    struct Payload {
        int n = 0;
    };
    auto pool = manager->GetObjectPool<Payload>();
    EXPECT_EQ(manager->GetObjectPool<Payload>(), pool);
    EXPECT_EQ(manager->ObjectPoolCount(), 1u);
    manager->DestoryAllObjectPool();
    EXPECT_EQ(manager->ObjectPoolCount(), 0u);
    // The registry was emptied, so the same type now gets a newly made pool.
    EXPECT_NE(manager->GetObjectPool<Payload>(), pool);
}

}  // namespace
