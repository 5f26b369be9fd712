/*
 * Checks the resource facade and the global preloader over bundles written to test folders. The
 * fixture points the path settings at those folders; a test then publishes content, starts the
 * system through LoadGlobalRes or Initialize, and runs frames until the asynchronous loads answer.
 * Outcomes are read from handle counts, open bundles and captured logs. The settings are static,
 * so content and paths have to be in place before the first load, and TearDown puts the old values
 * back.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "resources/GlobalResLoader.h"
#include "resources/ResourcesManager.h"
#include "resources/RuntimeResLoader.h"
#include "resources/tests/ResourcesFixture.h"
#include "tools/publish/Publisher.h"

namespace {

using GameLogic::AppConst;
using GameLogic::GlobalResLoader;

class ResourcesManagerTest : public restest::ResourcesTest {
protected:
    // Saves the static settings before overwriting them, so TearDown can restore what was set
    // before the test. Both paths get a closing slash, as in PublishSample.
    void SetUp() override {
        ResourcesTest::SetUp();
        savedMode_ = AppConst::bundleMode;
        savedData_ = AppConst::PersistentDataPath;
        savedStream_ = AppConst::StreamPath;
        AppConst::bundleMode = true;
        AppConst::PersistentDataPath = data().string() + "/";
        AppConst::StreamPath = package().string() + "/";
    }
    // The base is torn down while the test paths are still in force; after that the saved values
    // return.
    void TearDown() override {
        ResourcesTest::TearDown();
        AppConst::bundleMode = savedMode_;
        AppConst::PersistentDataPath = savedData_;
        AppConst::StreamPath = savedStream_;
    }
    // The sample game, published as the package build does; its bundles land in the
    // package's platform folder, published here into a package of its own.
    void PublishSample() {
        // The publisher's output is captured, so a failed publish shows its error text in the
        // assertion message. A failed ASSERT_TRUE leaves just this helper, not the calling test.
        std::ostringstream out, err;
        marlin_publish::PublishOptions options;
        options.contentDir = std::filesystem::path(MARLIN_SOURCE_DIR) / "samples";
        options.outDir = root_ / "sample-package";
        options.out = &out;
        options.err = &err;
        ASSERT_TRUE(marlin_publish::Publish(options).ok) << err.str();
        // Two settings hold the package path, so both move to the sample's platform folder. The
        // tests call this before the facade is initialized.
        AppConst::StreamPath = (options.outDir / "Android").string() + "/";
        ResMgr::ResConfig::StreamPath = AppConst::StreamPath;
    }
    static GameLogic::ResourcesManager& Facade() { return *GameLogic::ResourcesManager::Instance(); }
    // Returns -1 when the name has no entry, so a released asset can be told from an entry whose
    // count is 0.
    static int RefCount(const std::string& name) {
        auto& map = Runtime()->ResMap();
        auto it = map.find(name);
        return it == map.end() ? -1 : it->second->RefCount;
    }
    // Runs at most 100 frames, so a preload that hangs fails the caller's assertion instead of
    // blocking. Samples are taken after each frame; the value before the first frame has to be
    // recorded by the caller.
    void PreloadUntilDone(GlobalResLoader& preload, std::vector<float>* progress = nullptr) {
        for (int i = 0; i < 100 && !preload.IsLoadFinish(); ++i) {
            Frames(1);
            if (progress) progress->push_back(preload.Progress());
        }
    }
    // Content whose "InitResConfig" lists `names`, in a bundle of its own.
    void PublishWithPreloadList(std::vector<restest::BundleSpec> bundles, const std::string& configJson) {
        bundles.push_back({"initresconfig", {}, {{"InitResConfig.asset", configJson}}});
        PublishContent(bundles, package());
    }

    bool savedMode_ = false;
    std::string savedData_, savedStream_;
};

// Follows one run from preload through direct loads to a full unload and a reload. LoadGlobalRes
// is expected to initialize the facade itself, so Initialize is not called here; the log line
// shows it happened. Two assets are loaded, yet the action runs once for the whole list.
TEST_F(ResourcesManagerTest, PublishedSampleLoadsEndToEnd) {
    PublishSample();
    GlobalResLoader preload;
    int actions = 0;
    preload.LoadGlobalRes([&] { ++actions; });
    EXPECT_EQ(CountLogs(engine::LogType::Log, "================>ResourcesManager.Initialize,isReleaseVer:True"), 1u);
    EXPECT_EQ(preload.TotalCount(), 2);
    PreloadUntilDone(preload);
    ASSERT_TRUE(preload.IsLoadFinish());
    EXPECT_FLOAT_EQ(preload.Progress(), 1.0f);
    EXPECT_EQ(actions, 1);
    ASSERT_EQ(preload.List().size(), 2u);
    for (const auto& asset : preload.List()) EXPECT_TRUE(asset);
    EXPECT_EQ(RefCount("InitResConfig"), -1);  // read and given back at once

    EXPECT_EQ(Facade().GetPath("LoginPanel"), "ui/login.bundle");
    EXPECT_TRUE(Facade().HaveAsset("LoginPanel"));
    EXPECT_FALSE(Facade().HaveAsset("NoSuchThing"));
    auto panel = Facade().LoadAsset<engine::Prefab>("LoginPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->root().name, "LoginPanel");
    auto tips = Facade().LoadAsset("LoginTips");
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::TextAsset>(tips));
    // ui/login brought its dependency chain.
    auto& bundles = Manager()->BundleMap();
    for (const char* name : {"ui/login.bundle", "ui/common.bundle", "shared/base.bundle"})
        EXPECT_EQ(bundles.count(name), 1u) << name;

    // Restart: everything released and closed; the table stays, so loading continues.
    Facade().UnLoadAll();
    EXPECT_TRUE(Manager()->BundleMap().empty());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(Runtime()->ResMap().empty());
    // A count of 1 is this load's handle alone: nothing is carried over from before UnLoadAll.
    auto again = Facade().LoadAsset<engine::Prefab>("UI-DefaultGray");
    ASSERT_TRUE(again);
    EXPECT_EQ(RefCount("UI-DefaultGray"), 1);
}

// GameFontConfig gets one handle from the preload and one from the direct load, 2 in all; the
// preloader's UnLoadAll takes back its own and leaves 1. UI-DefaultGray has no other holder, so
// its entry goes and RefCount reads -1.
TEST_F(ResourcesManagerTest, PreloaderGivesBackExactlyItsOwnHandles) {
    PublishSample();
    GlobalResLoader preload;
    preload.LoadGlobalRes(nullptr);
    PreloadUntilDone(preload);
    Facade().LoadAsset("GameFontConfig");
    EXPECT_EQ(RefCount("GameFontConfig"), 2);
    preload.UnLoadAll();
    EXPECT_TRUE(preload.List().empty());
    EXPECT_EQ(RefCount("GameFontConfig"), 1);
    EXPECT_EQ(RefCount("UI-DefaultGray"), -1);
}

// A has no dependency, B a chain of one, C of two and D of three, so sampling once per frame sees
// each step. Two finishing in the same frame would skip a value, for example from 0.25 straight to
// 0.75. Quarters are exact in binary floating point, which lets the sets be compared without a
// tolerance.
TEST_F(ResourcesManagerTest, ProgressRisesByOneQuarterPerFinishedPreload) {
    // Dependency chains of different depths finish on different frames.
    PublishWithPreloadList({{"a", {}, {{"A.txt", "a"}}},
                            {"x1", {}, {{"X1.txt", ""}}},
                            {"b", {"x1"}, {{"B.txt", "b"}}},
                            {"y2", {}, {{"Y2.txt", ""}}},
                            {"x2", {"y2"}, {{"X2.txt", ""}}},
                            {"c", {"x2"}, {{"C.txt", "c"}}},
                            {"z3", {}, {{"Z3.txt", ""}}},
                            {"y3", {"z3"}, {{"Y3.txt", ""}}},
                            {"x3", {"y3"}, {{"X3.txt", ""}}},
                            {"d", {"x3"}, {{"D.txt", "d"}}}},
                           R"({"Configs":["A","B","C","D"]})");
    GlobalResLoader preload;
    int actions = 0;
    preload.LoadGlobalRes([&] { ++actions; });
    // The value before the first frame supplies the 0 in the expected set.
    std::vector<float> seen{preload.Progress()};
    PreloadUntilDone(preload, &seen);
    std::set<float> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct, (std::set<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(actions, 1);
}

// The list holds results in the order they were answered, not in the configured order: Unknown is
// listed second but sits at index 0 as null. That null counts towards finishing, and UnLoadAll has
// to cope with it while releasing A.
TEST_F(ResourcesManagerTest, PreloadOfAFailingNameStillFinishes) {
    PublishWithPreloadList({{"a", {}, {{"A.txt", "a"}}}}, R"({"Configs":["A","Unknown"]})");
    GlobalResLoader preload;
    preload.LoadGlobalRes(nullptr);
    PreloadUntilDone(preload);
    EXPECT_TRUE(preload.IsLoadFinish());
    ASSERT_EQ(preload.List().size(), 2u);
    EXPECT_EQ(preload.List()[0], nullptr);  // the unknown name answered at once
    EXPECT_TRUE(preload.List()[1]);
    preload.UnLoadAll();
    EXPECT_EQ(RefCount("A"), -1);
}

// With nothing to wait for, the preload is finished and at full progress when LoadGlobalRes
// returns, and the action is not run. A caller therefore has to test IsLoadFinish and not rely on
// the callback alone. A list holding a number is treated like an empty one.
TEST_F(ResourcesManagerTest, EmptyOrMissingPreloadListFinishesAtOnceWithoutCallingBack) {
    const std::pair<const char*, std::string> cases[] = {{"empty list", R"({"Configs":[]})"},
                                                         {"not a string list", R"({"Configs":[1]})"},
                                                         {"no list asset", ""}};
    for (const auto& [what, json] : cases) {
        SCOPED_TRACE(what);
        ResetWorld();
        if (json.empty())
            PublishContent({{"a", {}, {{"A.txt", "a"}}}}, package());
        else
            PublishWithPreloadList({{"a", {}, {{"A.txt", "a"}}}}, json);
        GlobalResLoader preload;
        int actions = 0;
        preload.LoadGlobalRes([&] { ++actions; });
        EXPECT_TRUE(preload.IsLoadFinish());
        EXPECT_FLOAT_EQ(preload.Progress(), 1.0f);
        // Gives a late callback five frames to show itself before the count is checked.
        Frames(5);
        EXPECT_EQ(actions, 0);
        EXPECT_EQ(RefCount("InitResConfig"), -1);
    }
}

// The closed receiver is skipped and the throwing one is logged, but each of the three requests
// for A still takes a handle, which makes the final count 3. Missing is asked for last and
// answered first, because an unknown name has no load to wait for.
TEST_F(ResourcesManagerTest, ScriptCallbackGetsNameAndAssetWhileStillValid) {
    PublishContent({{"a", {}, {{"A.txt", "a"}}}}, package());
    Facade().Initialize(true);
    struct Recorder : engine::Callable {
        engine::Value Call(const engine::ValueArray& args) override {
            // Records before throwing, so a failing call is still counted.
            calls.push_back(args);
            if (fail) throw std::runtime_error("script error");
            return {};
        }
        bool IsValid() const override { return valid; }
        std::vector<engine::ValueArray> calls;
        bool valid = true;
        bool fail = false;
    };
    auto live = std::make_shared<Recorder>();
    auto closed = std::make_shared<Recorder>();
    closed->valid = false;
    auto failing = std::make_shared<Recorder>();
    failing->fail = true;
    Facade().LoadAssetAsync("A", engine::CallablePtr(live));
    Facade().LoadAssetAsync("A", engine::CallablePtr(closed));
    Facade().LoadAssetAsync("A", engine::CallablePtr(failing));
    Facade().LoadAssetAsync("Missing", engine::CallablePtr(live));
    for (int i = 0; i < 30 && live->calls.size() < 2; ++i) Frames(1);
    ASSERT_EQ(live->calls.size(), 2u);
    EXPECT_EQ(live->calls[0][0], engine::Value("Missing"));  // unknown: answered at once, with null
    EXPECT_TRUE(live->calls[0][1].IsNull());
    EXPECT_EQ(live->calls[1][0], engine::Value("A"));
    auto asset = live->calls[1][1].AsRef().As<engine::Object>();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "A");
    EXPECT_TRUE(closed->calls.empty());
    EXPECT_EQ(failing->calls.size(), 1u);
    EXPECT_GE(CountLogs(engine::LogType::Error, "script error"), 1u);
    EXPECT_EQ(RefCount("A"), 3);
}

// After Initialize(false) the published names are absent and loads return null. The callback is
// not run, unlike an unknown name in bundle mode, which is answered with null.
TEST_F(ResourcesManagerTest, WithoutBundleModeNothingLoads) {
    PublishSample();
    Facade().Initialize(false);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "isReleaseVer:False"), 1u);
    EXPECT_FALSE(Facade().LoadAsset("LoginTips"));
    EXPECT_EQ(Facade().GetPath("LoginTips"), "");
    EXPECT_FALSE(Facade().HaveAsset("LoginTips"));
    bool called = false;
    Facade().LoadAssetAsync("LoginTips", [&](const std::string&, GameLogic::ResourcesManager::AssetPtr) { called = true; });
    Facade().UnLoadAll();
    EXPECT_FALSE(called);
}

// Publishing alone does not make B known; resetAssertInfo has to follow once the new files are
// written. The package still holds the old table, so finding B also shows that the data
// directory's table takes precedence.
TEST_F(ResourcesManagerTest, ResetAssertInfoRereadsTheTable) {
    PublishContent({{"a", {}, {{"A.txt", "a"}}}}, package());
    Facade().Initialize(true);
    EXPECT_FALSE(Facade().HaveAsset("B"));
    // A hot update brought a new table and bundle into the data directory.
    PublishContent({{"a", {}, {{"A.txt", "a"}}}, {"b", {}, {{"B.txt", "b"}}}}, data());
    Facade().resetAssertInfo();
    EXPECT_TRUE(Facade().HaveAsset("B"));
    EXPECT_TRUE(Facade().LoadAsset("B"));
}

}  // namespace
