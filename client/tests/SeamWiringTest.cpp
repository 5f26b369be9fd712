// The composition root fills every seam the lower layers leave open: building the start scene
// leaves none empty, and the wired seams reach the scripts (by-name calls from the resources'
// memory clean-up, the crash reporter's error route).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AppConst.h"
#include "app/SeamBase.h"
#include "app/Util.h"
#include "app/tests/CoreTestFixture.h"
#include "client/App.h"
#include "client/StartScene.h"
#include "diagnostics/BuglySdkManager.h"
#include "hotupdate/UpdateManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "resources/RuntimeResLoader.h"
#include "scripting/BindingRegistry.h"
#include "scripting/LuaManager.h"

namespace {

class SeamWiringTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::PlayerPrefs::SetFilePath((root_ / "prefs.json").string());
        GameLogic::AppConst::GameResRealPath = (root_ / "res").string();
        WriteFile("res/~Lua/Logic/Game.lua", "Game = {}\nfunction Game.Initialize() end");
        WriteFile("res/~Lua/Logic/SocketManager.lua", "SocketManager = {}");
    }

    // Starts the scripts through App, with `main` as Main.lua.
    std::shared_ptr<GameLogic::LuaManager> StartScripts(const std::string& main) {
        WriteFile("res/~Lua/Main.lua", main);
        App::Instance()->StartUp();
        auto lua = GameLogic::LuaManager::Existing();
        EXPECT_TRUE(lua && lua->CanUseLua()) << AllLogs();
        return lua;
    }

    engine::Value Eval(const std::string& expression) {
        engine::ValueArray results;
        auto lua = GameLogic::LuaManager::Existing();
        if (!lua || !lua->luaState) return {};
        lua->luaState->DoString("return " + expression, "=eval", &results);
        return results.empty() ? engine::Value() : results.front();
    }
};

TEST_F(SeamWiringTest, BuildingTheStartSceneLeavesNoSeamEmpty) {
    GameLogic::BuildStartScene();
    std::set<std::string> names;
    for (const GameCore::SeamBase* seam : GameCore::SeamBase::All()) {
        names.insert(seam->name());
        EXPECT_TRUE(seam->IsFilled()) << seam->name() << " is still empty after the start scene";
    }
    // Every seam the layers below declare is seen (a seam that never registered would pass the
    // loop above unnoticed).
    for (const char* expected : {"Util.scriptCaller", "Util.scriptCollector", "GameManager.destroyHandler",
                                 "GameSettings.channelTypeSource", "GameSettings.debugConsoleStarter",
                                 "UpdateManager.startUpAction", "BuglySdkManager.errorHandlerSetter",
                                 "ResData.assetUnloader"})
        EXPECT_EQ(names.count(expected), 1u) << expected;
    for (const char* registrar : {"resources", "hotupdate", "client"})
        EXPECT_TRUE(GameLogic::BindingRegistry::HasRegistrar(registrar)) << registrar;
}

TEST_F(SeamWiringTest, WithoutTheRootTheSeamsAreEmpty) {
    // The check above can fail: before the root runs, the script seams are empty.
    GameLogic::Util::scriptCaller.Reset();
    GameLogic::UpdateManager::startUpAction.Reset();
    EXPECT_FALSE(GameLogic::Util::scriptCaller.IsFilled());
    EXPECT_FALSE(GameLogic::UpdateManager::startUpAction.IsFilled());
    App::InstallSeams();
    EXPECT_TRUE(GameLogic::Util::scriptCaller.IsFilled());
    EXPECT_TRUE(GameLogic::UpdateManager::startUpAction.IsFilled());
}

TEST_F(SeamWiringTest, MemoryCleanUpReachesTheScripts) {
    StartScripts(R"(
notices = {}
function OnIOSMemoryWarning(count) table.insert(notices, "warning " .. count) end
function OnCSharpMemoryCleaned(released) table.insert(notices, "cleaned " .. released) end
function Main() end)");
    ResMgr::RuntimeResLoader loader;
    loader.ExecuteMemoryCleanup();
    EXPECT_EQ(Eval("table.concat(notices, ', ')").AsString(), "warning 0, cleaned 0") << AllLogs();
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "LuaMgr not ready"), 0);
}

TEST_F(SeamWiringTest, RegisteredErrorsReachTheScriptsTracebackAndAFailingHandlerIsNotReentered) {
    auto lua = StartScripts(R"(
traces = {}
handlerRuns = 0
function __G__TRACKBACK__(msg, stack) table.insert(traces, msg .. "#" .. tostring(#stack > 0)) end
function Game_Fail() error("bad thing") end
function Main() end)");
    ASSERT_TRUE(lua);
    // StartUp registers the route (App::InitLuaMgr); start from an unrouted state to see it.
    lua->SetErrorCallback(nullptr);
    lua->CallFunction("Game_Fail", {});
    EXPECT_EQ(Eval("#traces").AsInt(), 0) << "not routed before registerErroFun";
    GameLogic::BuglySdkManager::Instance()->registerErroFun();
    lua->CallFunction("Game_Fail", {});
    EXPECT_EQ(Eval("#traces").AsInt(), 1);
    EXPECT_NE(Eval("traces[1]").AsString().find("bad thing"), std::string::npos);
    EXPECT_NE(Eval("traces[1]").AsString().find("#true"), std::string::npos);

    lua->luaState->DoString("function __G__TRACKBACK__() handlerRuns = handlerRuns + 1 error('again') end");
    lua->CallFunction("Game_Fail", {});
    EXPECT_EQ(Eval("handlerRuns").AsInt(), 1) << "the failing handler ran once, not again for its own error";
    engine::Engine::Step(0.02);
    EXPECT_TRUE(lua->CanUseLua());
}

}  // namespace
