/*
 * Checks where LuaLoader finds script bytes: resource assets when luaBundleMode is on, opened
 * script bundles when beZip is on, and loose files below the search paths otherwise. The fixture
 * stands in for the resources manager: `assets` holds the texts by name, `asked` records requested
 * names and `unloaded` released ones. Creating a loader already reads "InitLuas", so that one
 * request and release show up in these records before a test reads any script.
 */
#include <gtest/gtest.h>

#include "app/Util.h"
#include "scripting/LuaLoader.h"
#include "scripting/tests/ScriptingFixture.h"
#include "tools/publish/BundleWriter.h"

using GameLogic::AppConst;
using GameLogic::LuaLoader;

TEST_F(ScriptingTest, InitLuasListSkipsEmptyPiecesAndLinesWithAt) {
    // Line ends and "|" both separate names. The blank line yields nothing and the line with "@"
    // is dropped whole, which leaves four names in their written order.
    assets["InitLuas"] = "Main\r\nLogic/Game\n\n@Editor/Only\nLogic/Net|ui/login/panel\r\n";
    auto loader = LuaLoader::Create();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->list, (std::vector<std::string>{"Main", "Logic/Game", "Logic/Net", "ui/login/panel"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"InitLuas"})) << "read once, released at once";
}

TEST_F(ScriptingTest, InitLuasIsReleasedEvenWhenItIsNotATextAsset) {
    assets.erase("InitLuas");  // the loader gives no text asset for the name, its handle taken or not
    // Constructed directly because Create may answer null for a missing list, while here the
    // release is checked on a loader that exists.
    GameLogic::LuaLoader loader;
    EXPECT_TRUE(loader.list.empty());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"InitLuas"}));
}

TEST_F(ScriptingTest, BundleModeAsksTheResourcesManagerForThePercentName) {
    // The asset name drops a ".lua" ending, turns "/" into "%" and appends "%64": "Logic/Game.lua"
    // becomes "Logic%Game%64".
    struct Case {
        const char* requested;
        const char* asset;
    } cases[] = {
        {"Logic/Game.lua", "Logic%Game%64"},
        {"Main.lua", "Main%64"},
        {"ui/login/panel", "ui%login%panel%64"},
    };
    static_assert(sizeof(void*) == 8, "these names are the 64-bit ones");
    AppConst::luaBundleMode = true;
    assets["Logic%Game%64"] = "-- game";
    auto loader = LuaLoader::Create();
    ASSERT_TRUE(loader);
    for (const auto& c : cases) {
        // Drops the "InitLuas" request made by Create, and later the previous round's, so each
        // comparison sees exactly one name.
        asked.clear();
        auto bytes = loader->ReadFile(c.requested);
        ASSERT_EQ(asked, (std::vector<std::string>{c.asset})) << c.requested;
        // Only "Logic%Game%64" is stored; the other names are asked for correctly but give no
        // bytes.
        EXPECT_EQ(bytes.has_value(), std::string(c.asset) == "Logic%Game%64");
    }
    EXPECT_EQ(*loader->ReadFile("Logic/Game"), "-- game") << "bytes exactly as stored";
}

TEST_F(ScriptingTest, ScriptBundleNamesFollowTheModulePath) {
    // The folders select the bundle, lower-cased and joined with "_" after "lua"; the last part is
    // the entry and keeps its case, so "UI/Login/Panel" gives "lua_ui_login" and
    // "Panel.lua.bytes". Without folders, or with just a leading slash, the bundle is plain "lua".
    struct Case {
        const char* module;
        const char* bundle;
        const char* entry;
    } cases[] = {
        {"ui/login/panel", "lua_ui_login", "panel.lua.bytes"},
        {"main", "lua", "main.lua.bytes"},
        {"UI/Login/Panel", "lua_ui_login", "Panel.lua.bytes"},
        {"/top", "lua", "top.lua.bytes"},
    };
    for (const auto& c : cases) {
        auto [bundle, entry] = LuaLoader::ScriptBundleEntryOf(c.module);
        EXPECT_EQ(bundle, c.bundle) << c.module;
        EXPECT_EQ(entry, c.entry) << c.module;
    }
}

TEST_F(ScriptingTest, ScriptBundlesAreAddedFromTheDataDirectoryAndRead) {
    marlin_publish::BundleWriter writer;
    // The entry must carry the name the loader derives from "ui/login/panel", or the read below
    // finds nothing.
    writer.Add("panel.lua.bytes", "return 'panel'");
    std::string error;
    std::filesystem::path file = std::filesystem::path(GameLogic::Util::DataPath()) / "lua" / ("lua_ui_login" + AppConst::ExtName);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(writer.WriteTo(file, nullptr, &error)) << error;

    auto loader = LuaLoader::Create();
    ASSERT_TRUE(loader);
    // Switched on after Create, so the list itself still came through the resources manager; that
    // is the single request counted at the end.
    loader->beZip = true;
    EXPECT_FALSE(loader->AddBundle("lua/missing" + AppConst::ExtName));
    EXPECT_FALSE(loader->AddBundle("../outside" + AppConst::ExtName));
    ASSERT_TRUE(loader->AddBundle("Lua/Lua_UI_Login" + AppConst::ExtName)) << "the file name is lower-cased";
    // "Lua/Lua_UI_Login" is lower-cased, then loses "lua/" and the extension; reads look the
    // bundle up under this short key.
    ASSERT_EQ(loader->zipMap.count("lua_ui_login"), 1u);
    EXPECT_EQ(loader->ReadFile("ui/login/panel.lua").value_or(""), "return 'panel'");
    // This bundle is open but has no such entry, unlike the next case, where the bundle itself is
    // absent; both give no bytes.
    EXPECT_FALSE(loader->ReadFile("ui/login/other").has_value());
    EXPECT_FALSE(loader->ReadFile("ui/shop/panel").has_value()) << "no such bundle";
    EXPECT_TRUE(asked.size() == 1) << "script bundles never go through the resources manager";
}

TEST_F(ScriptingTest, FolderModeReadsLooseFilesInsideTheSearchPaths) {
    Script("Logic/Game", "-- loose");
    auto loader = LuaLoader::Create();
    ASSERT_TRUE(loader);
    loader->AddSearchPath(AppConst::GameResRealPath + "/~Lua");
    EXPECT_EQ(loader->ReadFile("Logic/Game.lua").value_or(""), "-- loose");
    EXPECT_EQ(loader->ReadFile("Logic/Game").value_or(""), "-- loose");
    EXPECT_FALSE(loader->ReadFile("Logic/None").has_value());
    // The file exists on disk, so getting nothing for its absolute path shows that the name was
    // refused rather than not found.
    WriteFile("res/secret.lua", "-- outside");
    EXPECT_FALSE(loader->ReadFile("../secret").has_value());
    EXPECT_FALSE(loader->ReadFile((root_ / "res/secret.lua").string()).has_value());
}

TEST_F(ScriptingTest, MissingModuleIsReportedAsNotFoundByTheBridge) {
    Script("Main", "function Main() end");
    auto manager = StartLua();
    std::vector<std::string> errors;
    // Set after start-up, so the list holds only errors from the failing require: one, and it must
    // name the module.
    manager->SetErrorCallback([&](const std::string& m, const std::string&) { errors.push_back(m); });
    EXPECT_FALSE(manager->luaState->DoString("require 'Logic/Nowhere'"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Logic/Nowhere"), std::string::npos);
}

// Scripts read the script asset of a module path as bytes, nil when there is none.
TEST_F(ScriptingTest, ScriptsReadTheScriptAssetOfAModulePath) {
    static_assert(sizeof(void*) == 8, "these names are the 64-bit ones");
    Script("Main", "function Main() end");
    // Bundle mode is not switched on here; LoadFromAssetBundle is called directly and builds the
    // percent name itself.
    assets["Logic%Game%64"] = "-- game";
    StartLua();
    EXPECT_EQ(Eval("LuaManager.Instance.luaLoader:LoadFromAssetBundle('Logic/Game')").AsString(), "-- game");
    // Compared with nil inside Lua, so that Eval brings back a plain boolean.
    EXPECT_TRUE(Eval("LuaManager.Instance.luaLoader:LoadFromAssetBundle('Logic/Missing') == nil").AsBool());
}
