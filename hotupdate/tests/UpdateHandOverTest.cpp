/*
 * Steps the engine frame by frame after UpdateManager::StartUp() and counts how often the
 * installed start-up action runs. The hand-over needs the "gameStart" preference to be 2 and then
 * a short delay, and happens once per StartUp(). Engine, singletons and app constants are
 * process-wide, so they are reset around the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppConst.h"
#include "app/BehaviourSingleton.h"
#include "hotupdate/UpdateManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/ScratchFolder.h"

namespace GameLogic {
namespace {

namespace fs = std::filesystem;

class UpdateHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        engine::Application::set_persistentDataPath((dir / "data").string());
        engine::Application::set_streamingAssetsPath((dir / "package").string());
        AppConst::ResetToStartValues();
        // Captures the fixture, so TearDown has to remove it before the fixture is destroyed.
        UpdateManager::startUpAction.Install([this] { ++startUps; });
    }
    void TearDown() override {
        UpdateManager::startUpAction.Install(nullptr);
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
    }
    // Twenty frames make one second: 2 frames are 0.1 s, short of the 0.2 s delay, and 10 are 0.5
    // s.
    void Frames(int n) { engine::Engine::StepFrames(n, 0.05); }

    marlin::testing::ScratchFolder scratch_;
    // Bound to the folder above, which must therefore be declared first.
    const fs::path& dir = scratch_.path();
    int startUps = 0;
};

TEST_F(UpdateHandOverTest, WaitsForTheSdkThenHandsOverOnceAfterTheDelay) {
    UpdateManager::Instance()->StartUp();
    Frames(10);
    EXPECT_EQ(startUps, 0) << "gameStart is not 2 yet";

    engine::PlayerPrefs::SetInt("gameStart", 2);
    Frames(2);
    EXPECT_EQ(startUps, 0) << "the hand-over waits 0.2 s after the preload";
    Frames(10);
    EXPECT_EQ(startUps, 1);
    Frames(10);
    EXPECT_EQ(startUps, 1) << "exactly once";
    EXPECT_EQ(engine::GameObject::Find("UpdateHandOver"), nullptr) << "its object is gone";
}

TEST_F(UpdateHandOverTest, ASecondRunAfterARestartFindsTheSdkReady) {
    engine::PlayerPrefs::SetInt("gameStart", 2);
    UpdateManager::Instance()->StartUp();
    Frames(10);
    EXPECT_EQ(startUps, 1);
    UpdateManager::Instance()->StartUp();  // what a restart does
    Frames(10);
    EXPECT_EQ(startUps, 2);
}

}  // namespace
}  // namespace GameLogic
