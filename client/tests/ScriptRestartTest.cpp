// The Lua start sequence through App: StartUp runs Main.lua and Main, Logic/Game and
// Logic/SocketManager and Game.Initialize; ReStart closes the state at the end of the frame
// and the update screen's hand-over starts a fresh one.
#include <gtest/gtest.h>

#include "app/AppConst.h"
#include "client/App.h"
#include "app/tests/CoreTestFixture.h"
#include "diagnostics/BuglySdkManager.h"
#include "hotupdate/UpdateManager.h"
#include "hotupdate/tests/UpdateScreenContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "scripting/LuaManager.h"

namespace {

// The test scripts print one line for each start step, so counting log lines shows which steps ran
// and how often.
class ScriptRestartTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::PlayerPrefs::SetFilePath((root_ / "prefs.json").string());
        // Takes the place of GameStart, which writes the same key and value when the SDK is ready;
        // the fixture creates no GameStart object.
        engine::PlayerPrefs::SetInt("gameStart", 2);
        // The restart shows the update screen again, which hands over to StartUp.
        GameLogic::AppConst::bundleMode = true;
        ASSERT_TRUE(marlin::testing::WriteUpdateScreenBundle(root_ / "Data/StreamingAssets/Android"));
        GameLogic::AppConst::GameResRealPath = (root_ / "res").string();
        // Each call of the error handler prints a line with the prefix "trackback: ", which the
        // test counts to see that script errors are routed.
        WriteFile("res/~Lua/Main.lua", "print('ran Main.lua') function Main() print('ran Main()') end\n"
                                       "function __G__TRACKBACK__(m) print('trackback: ' .. m) end");
        WriteFile("res/~Lua/Logic/Game.lua", "print('ran Logic/Game') Game = {}\n"
                                             "function Game.Initialize() print('ran Game.Initialize') end\n"
                                             "function Game.Fail() error('scripted failure') end");
        WriteFile("res/~Lua/Logic/SocketManager.lua", "print('ran Logic/SocketManager') SocketManager = {}");
        GameLogic::UpdateManager::startUpAction.Install([] {
            if (auto app = App::Instance()) app->StartUp();
        });
    }
    void TearDown() override {
        // Empties the slot, so that the action does not start scripts in a later test.
        GameLogic::UpdateManager::startUpAction.Install(nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(ScriptRestartTest, StartUpRunsTheScriptsAndRestartRunsThemAgainInANewState) {
    auto app = App::Instance();
    app->StartUp();
    auto lua = GameLogic::LuaManager::Existing();
    ASSERT_TRUE(lua && lua->CanUseLua()) << AllLogs();
    for (const char* line : {"ran Main.lua", "ran Main()", "ran Logic/Game", "ran Logic/SocketManager", "ran Game.Initialize"})
        EXPECT_EQ(CountLogs(engine::LogType::Log, line), 1) << line << "\n" << AllLogs();
    lua->CallFunction("Game.Fail", {});
    EXPECT_EQ(CountLogs(engine::LogType::Log, "trackback: "), 1) << "errors routed after StartUp";

    // A function reference and the generation number are taken from the first state, to show below
    // that the restart replaced the state and did not reuse it.
    auto oldInitialize = lua->luaState->GetFunction("Game.Initialize");
    const uint64_t oldGeneration = lua->luaState->generation();
    app->ReStart();
    EXPECT_TRUE(lua->CanUseLua()) << "the state closes at the end of the frame";
    // The count is 1 from the first start and 2 once the new state has run Game.Initialize, so the
    // loop stops there; at most 50 steps of 0.02 s, one second of engine time.
    for (int i = 0; i < 50 && CountLogs(engine::LogType::Log, "ran Game.Initialize") < 2; ++i) engine::Engine::Step(0.02);

    // lua is still the manager fetched before the restart: only the state inside it changes.
    ASSERT_TRUE(lua->CanUseLua()) << AllLogs();
    EXPECT_NE(lua->luaState->generation(), oldGeneration);
    EXPECT_FALSE(oldInitialize->IsValid());
    // Calling a function of the closed state yields null and does not fail.
    EXPECT_TRUE(oldInitialize->Call({}).IsNull());
    for (const char* line : {"ran Main()", "ran Logic/Game", "ran Logic/SocketManager", "ran Game.Initialize"})
        EXPECT_EQ(CountLogs(engine::LogType::Log, line), 2) << line << "\n" << AllLogs();
    lua->CallFunction("Game.Fail", {});
    EXPECT_EQ(CountLogs(engine::LogType::Log, "trackback: "), 2) << "registered again in the new state";
}

}  // namespace
