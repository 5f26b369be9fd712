/*
 * Tests three kinds of singleton. The plain one must be built once under concurrent access and
 * must retry after a constructor throws. The two behaviour-based ones live on persistent engine
 * objects: BehaviourSingleton creates or adopts an instance and stays null once its object is
 * destroyed, while SingletonMono makes later copies destroy themselves and allows a new instance
 * after destruction. The plain singletons keep their state for the whole process, so Counted and
 * FailsOnce each serve a single test.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/Singleton.h"
#include "app/SingletonMono.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

// The counter is atomic so that, if several threads did construct at once, each construction would
// still be counted.
struct Counted : GameCore::Singleton<Counted> {
    Counted() { ++constructed; }
    static inline std::atomic<int> constructed{0};
};

struct FailsOnce : GameCore::Singleton<FailsOnce> {
    FailsOnce() {
        // The counter rises before the throw, so the failed attempt counts and the second one
        // succeeds.
        if (attempts++ == 0) throw std::runtime_error("first construction fails");
    }
    static inline int attempts = 0;
};

}  // namespace

namespace GameLogic {
// Lives in a named namespace, outside the anonymous one, because its qualified type name is
// compared with "GameLogic.SampleManager"; an anonymous namespace would become part of that name.
struct SampleManager : GameCore::BehaviourSingleton<SampleManager> {};
}  // namespace GameLogic

namespace {

// Counts initialisations, so the tests can tell a reused instance from one initialised again. The
// using-declaration lets them read duplicateToDestroy from outside the class.
struct SelfRegistering : GameCore::SingletonMono<SelfRegistering> {
    int inits = 0;
    using SingletonMono::duplicateToDestroy;

protected:
    void OnSingletonInit() override { ++inits; }
};

using marlin::testing::CoreTest;

TEST(SingletonTest, ConcurrentFirstAccessCreatesOneInstance) {
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own slot, so no lock is needed and no
    // reallocation can move the slots.
    std::vector<Counted*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = Counted::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen.front());
}

TEST(SingletonTest, ThrowingConstructorLeavesItUnsetAndRetries) {
    EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
    EXPECT_NE(FailsOnce::Instance(), nullptr);
    EXPECT_EQ(FailsOnce::attempts, 2);
}

TEST(SingletonTest, DottedTypeNameKeepsNamespaces) {
    EXPECT_EQ(GameCore::DottedTypeName(typeid(GameLogic::SampleManager).name()), "GameLogic.SampleManager");
}

class BehaviourSingletonTest : public CoreTest {};

TEST_F(BehaviourSingletonTest, CreatesPersistentObjectNamedAfterType) {
    auto instance = GameLogic::SampleManager::Instance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->gameObject()->name(), "GameLogic.SampleManager");
    EXPECT_TRUE(instance->gameObject()->isPersistent());
    EXPECT_EQ(GameLogic::SampleManager::Instance(), instance);
}

TEST_F(BehaviourSingletonTest, TakesOneAlreadyInTheScene) {
    auto object = engine::GameObject::Create("Placed");
    auto placed = object->AddComponent<GameLogic::SampleManager>();
    // Existing() only reports an instance that is already known; adding the component does not
    // make it known. The Instance() call that follows finds the placed one, adopts it and makes
    // its object persistent.
    EXPECT_EQ(GameLogic::SampleManager::Existing(), nullptr);
    EXPECT_EQ(GameLogic::SampleManager::Instance(), placed);
    EXPECT_TRUE(object->isPersistent());
}

TEST_F(BehaviourSingletonTest, NullForeverAfterItsObjectIsDestroyed) {
    auto instance = GameLogic::SampleManager::Instance();
    // instance still holds a reference, so the C++ object outlives the engine object. Both
    // accessors must return null all the same.
    engine::Object::DestroyImmediate(instance->gameObject()->SharedFromThis());
    EXPECT_TRUE(GameLogic::SampleManager::applicationIsQuitting());
    EXPECT_EQ(GameLogic::SampleManager::Instance(), nullptr);
    EXPECT_EQ(GameLogic::SampleManager::Existing(), nullptr);
}

TEST_F(BehaviourSingletonTest, SurvivesSceneLoads) {
    auto instance = GameLogic::SampleManager::Instance();
    engine::SceneManager::LoadScene("Other");
    EXPECT_TRUE(engine::IsAlive(instance));
    EXPECT_EQ(GameLogic::SampleManager::Instance(), instance);
}

class SingletonMonoTest : public CoreTest {};

TEST_F(SingletonMonoTest, InstanceCreatesAndInitialisesOnce) {
    auto instance = SelfRegistering::instance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->inits, 1);
    EXPECT_TRUE(instance->gameObject()->isPersistent());
    EXPECT_EQ(SelfRegistering::instance(), instance);
}

TEST_F(SingletonMonoTest, SecondCopyDestroysItselfAndKeepsTheFirst) {
    auto first = engine::GameObject::Create("First")->AddComponent<SelfRegistering>();
    auto secondObject = engine::GameObject::Create("Second");
    auto second = secondObject->AddComponent<SelfRegistering>();
    // The copy is marked during AddComponent, before any frame has run; its object is still there
    // until the step below.
    EXPECT_TRUE(second->duplicateToDestroy());
    engine::Engine::Step(0.02);  // the destruction queue runs at the end of the frame
    EXPECT_FALSE(engine::IsAlive(secondObject));
    EXPECT_TRUE(engine::IsAlive(first));
    EXPECT_EQ(SelfRegistering::instance(), first);
    // The second copy must not run the first one's initialisation again.
    EXPECT_EQ(first->inits, 1);
}

TEST_F(SingletonMonoTest, DestroyingTheInstanceClearsIt) {
    auto first = SelfRegistering::instance();
    engine::Object::DestroyImmediate(first->gameObject()->SharedFromThis());
    // Unlike BehaviourSingleton, this kind creates a fresh instance after the old one is
    // destroyed. first is still held, so the new object cannot reuse its address and the
    // comparison is reliable.
    auto next = SelfRegistering::instance();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first);
}

}  // namespace
