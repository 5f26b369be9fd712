/*
 * Drives GameManager through real engine steps and checks its update list, its survival of a scene
 * load and its replaceable destroy handler. The fixture's callbacks append their number to one
 * shared list, so a single step shows both how often and in what order they ran. The last test
 * asks for a scene load from within an update callback to compare when the load callback runs and
 * when the scene is built.
 */
#include <vector>

#include "app/GameManager.h"
#include "app/SceneController.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

using GameLogic::GameManager;

class GameManagerTest : public marlin::testing::CoreTest {
protected:
    // The callable keeps a raw pointer to the fixture, so it may run only while the current test
    // is alive.
    engine::CallablePtr Recorder(int id) {
        return engine::MakeCallable([this, id](const engine::ValueArray&) {
            calls.push_back(id);
            return engine::Value();
        });
    }
    std::vector<int> calls;
};

TEST_F(GameManagerTest, SameCallbackTwiceRunsTwiceAndOneRemovalLeavesOne) {
    auto manager = GameManager::Instance();
    auto a = Recorder(1);
    auto b = Recorder(2);
    manager->AddUpdateEvent(a);
    manager->AddUpdateEvent(b);
    manager->AddUpdateEvent(a);
    manager->AddUpdateEvent(nullptr);
    engine::Engine::Step(0.02);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    calls.clear();
    manager->RemoveUpdateEvent(a);  // the most recent occurrence goes
    manager->RemoveUpdateEvent(nullptr);
    engine::Engine::Step(0.02);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    manager->RemoveUpdateEvent(a);
    manager->RemoveUpdateEvent(a);  // not in the list any more: nothing
    engine::Engine::Step(0.02);
    // The list was not cleared after the step before, so this is the earlier 1, 2 plus a single
    // new 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(GameManagerTest, UidAndPersistence) {
    auto manager = GameManager::Instance();
    EXPECT_EQ(manager->GetUid(), "");
    manager->SetUid("u-7");
    EXPECT_EQ(manager->GetUid(), "u-7");
    EXPECT_EQ(manager->gameObject()->name(), "GameLogic.GameManager");
    engine::SceneManager::LoadScene("Next");
    EXPECT_EQ(GameManager::Instance(), manager);
}

TEST_F(GameManagerTest, DestroyRunsTheInstalledTearDownOnce) {
    int tearDowns = 0;
    GameManager::destroyHandler.Install([&] { ++tearDowns; });
    auto manager = GameManager::Instance();
    engine::Object::DestroyImmediate(manager->gameObject()->SharedFromThis());
    // The handler refers to a local counter and must be gone before the test returns.
    GameManager::destroyHandler.Install(nullptr);
    EXPECT_EQ(tearDowns, 1);
    // After destruction Instance gives null instead of building a replacement.
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, SceneControllerCallsBackBeforeTheNewSceneIsBuilt) {
    bool built = false;
    // Starts as true, the opposite of the expected value, so a callback that does not run fails
    // the test.
    bool builtWhenCalled = true;
    engine::SceneManager::RegisterScene("Battle", [&] { built = true; });
    // Inside a frame the load waits for the frame's end; the callback does not.
    auto callback = engine::MakeCallable([&](const engine::ValueArray&) {
        builtWhenCalled = built;
        return engine::Value();
    });
    bool loaded = false;
    GameManager::Instance()->AddUpdateEvent(engine::MakeCallable([&](const engine::ValueArray&) {
        if (!loaded) GameLogic::SceneController::Instance()->LoadScene("Battle", callback);
        loaded = true;
        return engine::Value();
    }));
    engine::Engine::Step(0.02);
    EXPECT_FALSE(builtWhenCalled);
    EXPECT_TRUE(built);
}

}  // namespace
