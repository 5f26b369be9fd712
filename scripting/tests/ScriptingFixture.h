#pragma once
// Shared fixture of the scripting tests: a fresh engine and scratch folder (CoreTest), scripts
// as loose files under AppConst.GameResRealPath + "/~Lua", assets served from memory with
// every asked-for and released name recorded, and the core's by-name script call wired to the
// manager as the composition root wires it.

#include <map>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/Util.h"
#include "app/tests/CoreTestFixture.h"
#include "platform/engine/TextAsset.h"
#include "scripting/LuaManager.h"
#include "scripting/ScriptAssets.h"

class ScriptingTest : public marlin::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameLogic::AppConst::GameResRealPath = (root_ / "res").string();
        GameLogic::ScriptAssets::Override(
            [this](const std::string& name) -> std::shared_ptr<engine::TextAsset> {
                asked.push_back(name);
                auto it = assets.find(name);
                return it == assets.end() ? nullptr : std::make_shared<engine::TextAsset>(name, it->second);
            },
            [this](const std::string& name) { unloaded.push_back(name); });
        assets["InitLuas"] = "Main\r\nLogic/Game\n";
        GameLogic::Util::scriptCaller.Install([](const std::string& name, const engine::ValueArray& args) {
            if (auto manager = GameLogic::LuaManager::Existing()) manager->CallFunction(name, args);
        });
    }

    void TearDown() override {
        if (auto manager = GameLogic::LuaManager::Existing()) manager->Close();
        GameLogic::ScriptAssets::Override(nullptr, nullptr);
        GameLogic::Util::scriptCaller.Reset();
        CoreTest::TearDown();
    }

    // A loose script file, by module path ("Logic/Game" -> ~Lua/Logic/Game.lua).
    void Script(const std::string& module, const std::string& code) { WriteFile("res/~Lua/" + module + ".lua", code); }

    // InitLua + InitStart on the manager singleton.
    std::shared_ptr<GameLogic::LuaManager> StartLua() {
        auto manager = GameLogic::LuaManager::Instance();
        manager->InitLua();
        manager->InitStart();
        return manager;
    }

    // Evaluates an expression in the running state.
    engine::Value Eval(const std::string& expression) {
        engine::ValueArray results;
        auto manager = GameLogic::LuaManager::Existing();
        if (!manager || !manager->luaState) return {};
        manager->luaState->DoString("return " + expression, "=eval", &results);
        return results.empty() ? engine::Value() : results.front();
    }

    std::map<std::string, std::string> assets;
    std::vector<std::string> asked;
    std::vector<std::string> unloaded;
};
