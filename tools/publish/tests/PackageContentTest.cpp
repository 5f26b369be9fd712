// What the publisher checks of a game folder's contents (prefabs, data assets, settings,
// scripts) and the package it writes from them (settings, loose or bundled scripts, InitLuas).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TextAsset.h"
#include "tests/support/ScratchFolder.h"
#include "tools/publish/Publisher.h"

namespace {

namespace fs = std::filesystem;
using marlin_publish::PublishOptions;

// luaBundleMode is false here to agree with the "loose" mode that Manifest() gives by default; the
// publisher refuses a package whose script mode and settings differ.
constexpr const char* SETTINGS_LOOSE = R"({"bundleMode": true, "luaBundleMode": false, "logLevel": "Info"})";

// A component type with a method a widget's listener may call, as the client's behaviours have.
struct Receiver : engine::Behaviour {
    // The body is empty because publishing checks that the method exists and no test here clicks
    // the button.
    void Hear() {}
    // Prefabs refer to the type and its method by the names given here, so the typo case "Haer"
    // gets its suggestion from "Hear".
    static void Describe(auto& d) {
        d.Class("Receiver", "a test receiver", engine::BaseClass<engine::Behaviour>);
        d.Method("Hear", "takes a click", &Receiver::Hear);
    }
};

// Fixture with a small valid game in one scratch subfolder and its package in another. A test
// changes the game through Write(), publishes it with Run(), then looks at the exit code, the
// captured messages and the package files.
class GameFolder : public ::testing::Test {
protected:
    // The component registry outlives a single test, so the type is registered once for the suite
    // and taken out again by its described name.
    static void SetUpTestSuite() {
        engine::ComponentRegistry::Register<Receiver>();
    }
    static void TearDownTestSuite() { engine::ComponentRegistry::Unregister("Receiver"); }
    // Both folders are cleared first because the fault test also calls this by hand between its
    // cases; each case then starts from the same publishable game and no package.
    void SetUp() override {
        fs::remove_all(content());
        fs::remove_all(out());
        Write("ui/P.prefab", R"({"name": "P", "children": [{"name": "Go", "components": [{"type": "Image"}]}]})");
        Write("data/D.asset", R"({"rows": [1, 2]})");
        Write("settings/gameSetting.txt", SETTINGS_LOOSE);
        Write("settings/deploy.json", "{}");
        Write("scripts/Main.lua", "function Main() end");
        // Main, Logic/Game and Logic/SocketManager are the scripts the client starts with, so the
        // baseline holds the three of them.
        Write("scripts/Logic/Game.lua", "Game = {}");
        Write("scripts/Logic/SocketManager.lua", "SocketManager = {}");
    }
    fs::path content() const { return root_ / "game"; }
    fs::path out() const { return root_ / "package"; }
    // Replaces the whole file and creates its folders. Binary mode keeps the bytes exactly as
    // given, which the line and column numbers expected in the messages depend on.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((content() / rel).parent_path());
        std::ofstream(content() / rel, std::ios::binary) << text;
    }
    // A manifest with the two assets, the settings and the scripts in `mode`, plus `extra` keys.
    static std::string Manifest(const std::string& mode = "loose", const std::string& extra = "") {
        // `extra` is pasted between two keys, so a non-empty value must end with its own comma.
        // The asset order matters as well: the expected messages name the prefab as assets[0] and
        // the data asset as assets[1].
        return R"({"settings": "settings", "scripts": {"folder": "scripts", "mode": ")" + mode + R"("},)" + extra +
               R"("bundles": [{"name": "ui/main", "assets": [{"file": "ui/P.prefab"}, {"file": "data/D.asset"}]}]})";
    }
    // Publishes with the default server options: no server folder, no resource URL and not strict.
    int Run(const std::string& manifest) { return Run(manifest, PublishOptions{content(), out(), {}, &out_, &err_}); }
    // Gives the publisher's exit code, 0 for a written package and 1 for a refused one. Both
    // streams are emptied first, so err_ holds the messages of the latest publish alone even when
    // a test publishes several times.
    int Run(const std::string& manifest, const PublishOptions& options) {
        Write("publish.json", manifest);
        out_.str("");
        err_.str("");
        return marlin_publish::RunPublish(options);
    }
    // Reads one text back from the packaged script bundle. A missing bundle and a missing asset
    // come back as different marker texts, so a failed comparison shows which of the two it was.
    std::string ScriptAsset(const std::string& name) {
        auto bundle = engine::AssetBundle::LoadFromFile((out() / "Android/lua/scripts.bundle").string(), 0, 128);
        if (!bundle) return "<no bundle>";
        auto asset = bundle->LoadAsset<engine::TextAsset>(name);
        // The text is copied out before Unload(true), which destroys the loaded assets together
        // with the bundle.
        std::string text = asset ? asset->text() : "<no asset " + name + ">";
        bundle->Unload(true);
        return text;
    }

    // Must stay declared before root_: members are initialised in declaration order, and root_
    // refers to the path held by this object.
    marlin::testing::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.path();
    // The publish options point at these two streams, so they are members that outlive each Run().
    std::ostringstream out_;
    std::ostringstream err_;
};

// One way to spoil the baseline game, with the message it must produce.
struct ContentFault {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // written before publishing
    std::string manifest;
    // A part of the expected error text, searched for anywhere in the output, so the case needs no
    // full path or complete message.
    const char* mentions;
    // Handed to the publisher as its resource URL; left empty in the cases that are about
    // something else.
    std::string resUrl = {};
    bool strict = false;
};

// A panel whose button calls a receiver on the root, and a title text.
std::string PanelPrefab(const std::string& rootComponents, const std::string& listener, const std::string& titleFields) {
    // Each argument is pasted between brackets or braces that are already there, so an empty
    // string gives an empty list or object: PanelPrefab("", TO_ROOT, "") is a valid prefab whose
    // root has no Receiver.
    return R"({"name": "P", "components": [)" + rootComponents + R"(], "children": [
  {"name": "Title", "components": [{"type": "Text", "fields": {)" + titleFields + R"(}}]},
  {"name": "Go", "components": [{"type": "Button", "events": {"onClick": [)" + listener + R"(]}}]}]})";
}
constexpr const char* RECEIVER = R"({"type": "Receiver"})";
// The empty target is the path of the prefab's root, where PanelPrefab puts its rootComponents.
constexpr const char* TO_ROOT = R"({"target": "", "component": "Receiver", "method": "Hear"})";

TEST_F(GameFolder, ContentFaultsAreErrorsWithTheirFileAndPlaceAndNothingIsWritten) {
    // Each case departs from the baseline in one respect, so the message can be traced to that
    // fault. Places are line:column counted from 1: in the first case the second line is two
    // spaces, "bundles" in quotes, a colon, a space and "[", which puts the stray comma at column
    // 15, hence 2:15.
    const std::vector<ContentFault> cases = {
        {"manifest not JSON", {}, "{\n  \"bundles\": [,]}", "publish.json:2:15: not valid JSON"},
        {"manifest key typo", {}, R"({"bundels": []})", "unknown key \"bundels\". Did you mean 'bundles'?"},
        {"prefab not JSON", {{"ui/P.prefab", "{\"name\": \"P\",\n  \"children\": [}"}}, Manifest(),
         "publish.json: bundles[0].assets[0]: ui/P.prefab:2:16: not valid JSON"},
        {"unknown component type",
         {{"ui/P.prefab", R"({"name": "P", "children": [{"name": "Go", "components": [{"type": "Buton"}]}]})"}},
         Manifest(), "bundles[0].assets[0]: ui/P.prefab: P/Go: unknown component type 'Buton'. Did you mean 'Button'?"},
        {"unknown field", {{"ui/P.prefab", R"({"name": "P", "components": [{"type": "Image", "fields": {"colour": [1, 0, 0]}}]})"}},
         Manifest(), "ui/P.prefab: P: unknown field 'colour' of component type 'Image'. Did you mean 'color'?"},
        {"unknown object key", {{"ui/P.prefab", R"({"name": "P", "chlidren": []})"}}, Manifest(),
         "ui/P.prefab: P: unknown key \"chlidren\""},
        {"field of the wrong type", {{"ui/P.prefab", PanelPrefab(RECEIVER, TO_ROOT, R"("fontSize": "big")")}}, Manifest(),
         "ui/P.prefab: P/Title: Text.fontSize: \"big\" refused: a whole number expected"},
        {"field out of range", {{"ui/P.prefab", PanelPrefab(RECEIVER, TO_ROOT, R"("alignment": 12)")}}, Manifest(),
         "ui/P.prefab: P/Title: Text.alignment: 12 refused: one of UpperLeft (0)"},
        {"listener target missing",
         {{"ui/P.prefab", PanelPrefab(RECEIVER, R"({"target": "Nowhere", "component": "Receiver", "method": "Hear"})", "")}},
         Manifest(), "ui/P.prefab: P/Go: Button.onClick: listener target 'Nowhere' is not an object of the prefab"},
        {"listener target without the component", {{"ui/P.prefab", PanelPrefab("", TO_ROOT, "")}}, Manifest(),
         "ui/P.prefab: P/Go: Button.onClick: the listener's target '' holds no Receiver in the prefab (one a script "
         "adds at run time does not count"},
        {"listener method typo",
         {{"ui/P.prefab", PanelPrefab(RECEIVER, R"({"target": "", "component": "Receiver", "method": "Haer"})", "")}},
         Manifest(), "P/Go: Button.onClick: unknown method 'Haer' of component type 'Receiver'. Did you mean 'Hear'?"},
        {"data asset not JSON", {{"data/D.asset", "{\n  \"rows\": [1, 2,\n}"}}, Manifest(),
         "bundles[0].assets[1]: data/D.asset:3:1: not valid JSON"},
        {"script does not compile", {{"scripts/Logic/Game.lua", "Game = {}\nfunction Game.Open(\nend"}}, Manifest(),
         "scripts/Logic/Game.lua:3: "},
        {"settings without gameSetting.txt", {}, R"({"settings": "data", "bundles": []})", "has no gameSetting.txt"},
        {"settings not JSON", {{"settings/gameSetting.txt", "{bundleMode: true}"}}, Manifest(),
         "settings/gameSetting.txt:1:2: not valid JSON"},
        {"settings not an object", {{"settings/gameSetting.txt", "[true]"}}, Manifest(), "must be one JSON object"},
        {"deploy.json not JSON", {{"settings/deploy.json", "{\"appKey\" 1}"}}, Manifest(),
         "settings/deploy.json:1:11: not valid JSON"},
        {"settings URL not absolute", {{"settings/deploy.json", R"({"gameVersionUrl": "example.com/v"})"}}, Manifest(),
         "settings/deploy.json: \"gameVersionUrl\": \"example.com/v\" is not an absolute http:// or https:// URL"},
        {"resource URL without the final slash", {}, Manifest(),
         "--res-url: \"http://127.0.0.1:8080\" lacks the final \"/\": the client appends names to it and would ask for "
         "\"http://127.0.0.1:80801.0/Android/guild.txt\"",
         "http://127.0.0.1:8080"},
        {"updates without a resource URL",
         {{"settings/gameSetting.txt", R"({"luaBundleMode": false, "isUpdate": true})"}}, Manifest(),
         "settings/gameSetting.txt: \"isUpdate\" is true but no resource URL is given (--res-url)"},
        {"unnamed content file, strict", {{"ui/Forgotten.prefab", "{}"}}, Manifest(),
         "ui/Forgotten.prefab: no entry of publish.json names this file", "", true},
        {"scripts without Main.lua", {{"scripts/Main.lua", ""}}, Manifest(), ""},  // placeholder, replaced below
        {"bundle mode against the settings", {}, Manifest("bundle"),
         "scripts.mode: \"bundle\" but settings/gameSetting.txt has luaBundleMode false"},
        {"loose mode against the settings", {{"settings/gameSetting.txt", R"({"luaBundleMode": true})"}}, Manifest(),
         "scripts.mode: \"loose\" but settings/gameSetting.txt has luaBundleMode true"},
        {"unknown script mode", {}, Manifest("zipped"), "must be \"loose\""},
        {"script bundle taken", {}, R"({"scripts": {"folder": "scripts", "bundle": "ui/main"}, "bundles": [{"name": "ui/main", "assets": []}]})",
         "\"ui/main\" is already a bundle of the manifest"},
        {"scripts folder outside", {}, R"({"scripts": {"folder": "../elsewhere"}, "bundles": []})", "inside the content folder"},
        {"scripts key typo", {}, R"({"scripts": {"folder": "scripts", "mdoe": "loose"}, "bundles": []})",
         "unknown key \"mdoe\". Did you mean 'mode'?"},
    };
    for (const ContentFault& c : cases) {
        // Without this reset the files of earlier cases would stay, and a case could fail for a
        // fault that is not its own.
        SetUp();
        for (const auto& [file, text] : c.files) Write(file, text);
        std::string mentions = c.mentions;
        // The table can write files but not remove them, and an empty Main.lua still exists, so
        // this case deletes the file here and sets its message here.
        if (std::string(c.what) == "scripts without Main.lua") {
            fs::remove(content() / "scripts/Main.lua");
            mentions = "has no Main.lua (the client runs Main.lua, then Logic/Game and Logic/SocketManager)";
        }
        PublishOptions options{content(), out(), {}, &out_, &err_};
        options.server.resUrl = c.resUrl;
        options.strict = c.strict;
        EXPECT_EQ(Run(c.manifest, options), 1) << c.what << ":\n" << err_.str();
        EXPECT_NE(err_.str().find("error: "), std::string::npos) << c.what;
        EXPECT_NE(err_.str().find(mentions), std::string::npos) << c.what << ":\n" << err_.str();
        EXPECT_NE(err_.str().find("nothing written"), std::string::npos) << c.what;
        // SetUp() removed the package folder, so its absence shows that the checks ran before the
        // first write and that a refused publish leaves no partial package.
        EXPECT_FALSE(fs::exists(out())) << c.what;
    }
}

TEST_F(GameFolder, TheSameContentPublishesOnceTheFaultsAreMended) {
    // The counterparts of the faulty values above: a whole number for fontSize, an alignment
    // within its range, and a listener whose target holds the Receiver.
    Write("ui/P.prefab", PanelPrefab(RECEIVER, TO_ROOT, R"("fontSize": 24, "alignment": 4)"));
    Write("settings/gameSetting.txt", R"({"luaBundleMode": false, "isUpdate": true})");
    PublishOptions options{content(), out(), {}, &out_, &err_};
    // With the final slash and a URL given, "isUpdate": true is accepted; the table holds the
    // refusals for both.
    options.server.resUrl = "http://127.0.0.1:8080/";
    EXPECT_EQ(Run(Manifest(), options), 0) << err_.str();
    // Without --strict a file no entry names is only warned about.
    Write("ui/Forgotten.prefab", "{}");
    // Publishes over the package just written, which must work too. The same forgotten file is an
    // error in the strict case of the table.
    EXPECT_EQ(Run(Manifest(), options), 0) << err_.str();
    EXPECT_NE(err_.str().find("warning: ui/Forgotten.prefab: no entry of publish.json names this file"), std::string::npos)
        << err_.str();
}

TEST_F(GameFolder, LoosePackageHoldsTheSettingsTheScriptsAndAGeneratedInitLuas) {
    ASSERT_EQ(Run(Manifest()), 0) << err_.str();
    EXPECT_TRUE(fs::is_regular_file(out() / "Android/ui/main.bundle"));
    EXPECT_TRUE(fs::is_regular_file(out() / "Android/lzma/resconfigs.bundle"));
    EXPECT_TRUE(fs::is_regular_file(out() / "Android/Resources/gameSetting.txt"));
    EXPECT_TRUE(fs::is_regular_file(out() / "Android/Resources/deploy.json"));
    // Loose scripts are separate files beside the platform folder, not inside it.
    EXPECT_TRUE(fs::is_regular_file(out() / "ManagedResources/~Lua/Logic/Game.lua"));
    // No InitLuas.txt in the folder: every module, in name order.
    EXPECT_EQ(ScriptAsset("InitLuas"), "Logic/Game\nLogic/SocketManager\nMain\n");
    // The marker is "<no asset", not "<no bundle>": the bundle opened and just lacks this script.
    EXPECT_EQ(ScriptAsset("Logic%Game%64"), "<no asset Logic%Game%64>");  // loose: not in the bundle

    // A script deleted from the folder is gone from the package after the next publish.
    Write("scripts/Extra.lua", "");
    ASSERT_EQ(Run(Manifest()), 0) << err_.str();
    // Confirms that the script was packaged at all; otherwise its absence after the next publish
    // would prove nothing.
    ASSERT_TRUE(fs::exists(out() / "ManagedResources/~Lua/Extra.lua"));
    fs::remove(content() / "scripts/Extra.lua");
    ASSERT_EQ(Run(Manifest()), 0) << err_.str();
    EXPECT_FALSE(fs::exists(out() / "ManagedResources/~Lua/Extra.lua"));
}

TEST_F(GameFolder, BundleModePutsEveryScriptInTheScriptBundleUnderItsModuleName) {
    // The setting is the string "True", not a JSON boolean; it must still count as true, or the
    // publish would be refused for disagreeing with "bundle" mode.
    Write("settings/gameSetting.txt", R"({"luaBundleMode": "True"})");
    // Main comes first, unlike in the generated name order, and one line names no script, so a
    // regenerated list could not pass for this one.
    Write("scripts/InitLuas.txt", "Main\nLogic/Game\n@skipped\n");
    ASSERT_EQ(Run(Manifest("bundle")), 0) << err_.str();
    EXPECT_EQ(ScriptAsset("Main%64"), "function Main() end");
    // The asset name is the module path with "/" turned into "%" and "%64" at the end, so
    // Logic/Game becomes Logic%Game%64.
    EXPECT_EQ(ScriptAsset("Logic%Game%64"), "Game = {}");
    EXPECT_EQ(ScriptAsset("InitLuas"), "Main\nLogic/Game\n@skipped\n");  // the folder's own list
    // SetUp() cleared the package, so this shows that a bundle publish creates no loose script
    // folder.
    EXPECT_FALSE(fs::exists(out() / "ManagedResources"));
}

TEST_F(GameFolder, SettingsTheClientWouldMisreadAreWarnedAbout) {
    // Four slips in one file: a misspelled key, a log level that is no level name, a boolean where
    // a number belongs, and isUpdate left out.
    Write("settings/gameSetting.txt", R"({"luaBundleMode": false, "bundelMode": true, "logLevel": "verbose", "originLan": true})");
    // The exit code is 0 because these are warnings; the package is still written.
    ASSERT_EQ(Run(Manifest()), 0) << err_.str();
    for (const char* warning : {"key \"bundelMode\" is not a setting the client reads",
                                "\"logLevel\" should be a log level name", "\"originLan\" should be a number",
                                "key \"isUpdate\" is missing"})
        EXPECT_NE(err_.str().find(warning), std::string::npos) << warning << ":\n" << err_.str();
}

}  // namespace
