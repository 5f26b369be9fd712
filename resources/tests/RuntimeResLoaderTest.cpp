/*
 * Exercises the runtime loader against three small published bundles, with ui/common depending on
 * shared/base. Two sets of counts run through the tests: the handles on the loader's entry for an
 * asset, and the per-resource counts on the bundle that holds it. Requests are made synchronously
 * or by callback, frames drive the pending ones to an end, and releases lower the counts. Closing
 * bundles is a separate step on the manager, so entries and open bundles are checked apart.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "resources/RuntimeResLoader.h"
#include "resources/tests/ResourcesFixture.h"

namespace {

using ResMgr::RuntimeResLoader;
using AssetPtr = RuntimeResLoader::AssetPtr;

class RuntimeResLoaderTest : public restest::ResourcesTest {
protected:
    // The order matters: the table is published, Ghost is added, the table is written again over
    // the first copy, and then the loader's Init reads it. With Init before the second write,
    // Ghost would be an unknown name, which fails in a different way from an asset missing from
    // its bundle.
    void SetUp() override {
        ResourcesTest::SetUp();
        auto table = PublishContent(
            {{"shared/base", {}, {{"Font.txt", "font"}}},
             {"ui/common", {"shared/base"}, {{"Gray.txt", "gray"}, {"Strings.txt", "strings"}, {"Panel.prefab", R"({"name":"Panel"})"}}},
             {"config/game", {}, {{"Rules.asset", R"({"speed":2})"}}}},
            package());
        // A name the table knows whose asset is not in its bundle.
        table->resInfoList.emplace_back("Ghost", ".txt", 0, 1);
        table->OnAfterDeserialize();
        restest::WriteBundle(package() / ResMgr::ResourcePathConfig::ConfigBundleFileName(),
                             {{"ResourcePathConfig.asset", table->ToJson()}});
        loader_ = std::make_unique<RuntimeResLoader>();
        loader_->Init();
    }
    // The loader goes first, before the base fixture is torn down. The unloader hook is static and
    // may hold a lambda over a finished test's local variables, so it is cleared for the next
    // test.
    void TearDown() override {
        loader_.reset();
        ResMgr::ResData::assetUnloader.Install(nullptr);
        ResourcesTest::TearDown();
    }
    // The bundle map is keyed with the file suffix, so ui/common is looked up as ui/common.bundle.
    // A bundle that is not in the map gives null.
    ResMgr::AssetBundleLoader::LoaderPtr Bundle(const std::string& name) {
        auto& map = Manager()->BundleMap();
        auto it = map.find(name + ".bundle");
        return it == map.end() ? nullptr : it->second;
    }
    int RefCount(const std::string& name) {
        auto it = loader_->ResMap().find(name);
        return it == loader_->ResMap().end() ? -1 : it->second->RefCount;
    }
    // `out` is written when the load completes, perhaps frames later, so the vector has to outlive
    // the request. Without it the request still takes a handle, but the answer is dropped.
    void Async(const std::string& name, std::vector<std::pair<std::string, AssetPtr>>* out = nullptr) {
        loader_->LoadAssetAsyncOfType(name, {}, [out](const std::string& n, AssetPtr a) {
            if (out) out->emplace_back(n, std::move(a));
        });
    }

    std::unique_ptr<RuntimeResLoader> loader_;
};

// One step of a scripted case. Frames runs ten frames and ignores the name; the other steps act on
// Gray unless told otherwise.
enum class Do { Sync, Async, Unload, Frames };
struct Action {
    Do what;
    const char* name = "Gray";
};
// The counts expected after the actions and ten further frames. Those for a single resource are
// Gray's, so a handle on Strings shows up in bundleTotal alone.
struct CountCase {
    const char* what;
    std::vector<Action> actions;
    int refCount;         // -1: no entry
    int bundleResCount;   // "Gray" in ui/common's per-resource counts
    int bundleTotal;      // ui/common's total (its own dependents included: none)
};

// A request that joins a pending entry adds a handle but no bundle count: two callback loads
// followed by frames give 2 handles and 1 on the bundle. Once the entry is finished a new request
// counts on both, so load, frames, load gives 2 and 2. Releasing the joined entry twice still
// brings the bundle to 0. In the two-name case Gray stays at 1 and Strings goes 1, 0, 1, which
// makes the total 2.
TEST_F(RuntimeResLoaderTest, HandleCountsAreMirroredIntoTheBundle) {
    const CountCase cases[] = {
        {"three synchronous loads", {{Do::Sync}, {Do::Sync}, {Do::Sync}}, 3, 3, 3},
        {"three loads, three unloads, a fourth finds nothing",
         {{Do::Sync}, {Do::Sync}, {Do::Sync}, {Do::Unload}, {Do::Unload}, {Do::Unload}, {Do::Unload}}, -1, 0, 0},
        {"two callback loads join one pending entry", {{Do::Async}, {Do::Async}, {Do::Frames}}, 2, 1, 1},
        {"a callback load joining a finished entry counts on the bundle", {{Do::Async}, {Do::Frames}, {Do::Async}}, 2, 2, 2},
        {"synchronous then callback", {{Do::Sync}, {Do::Async}}, 2, 2, 2},
        {"joined pending entry released twice", {{Do::Async}, {Do::Async}, {Do::Frames}, {Do::Unload}, {Do::Unload}}, -1, 0, 0},
        {"released before the bundle opened", {{Do::Async}, {Do::Unload}, {Do::Frames}}, -1, 0, 0},
        {"two names of one bundle", {{Do::Sync}, {Do::Sync, "Strings"}, {Do::Unload, "Strings"}, {Do::Sync, "Strings"}}, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader is emptied before the manager, so its handles are given back while the
        // bundles are still open and each case starts from zero.
        loader_->UnLoadAll();
        Manager()->UnLoadAll();
        for (const auto& a : c.actions) {
            switch (a.what) {
                case Do::Sync: loader_->LoadAssetOfType(a.name, {}); break;
                case Do::Async: Async(a.name); break;
                case Do::Unload: loader_->UnLoadAsset(a.name); break;
                case Do::Frames: Frames(10); break;
            }
        }
        // Lets a callback load that is still pending after the last action finish before the
        // counts are read.
        Frames(10);
        EXPECT_EQ(RefCount("Gray"), c.refCount);
        auto common = Bundle("ui/common");
        // The bundle is expected to be open even at count 0, since releasing the last handle does
        // not close it.
        ASSERT_TRUE(common);
        EXPECT_EQ(common->RefResDataCount("Gray"), c.bundleResCount);
        EXPECT_EQ(common->TotalResRefCount(), c.bundleTotal);
    }
}

// The synchronous call in the middle does not wait for the pending load; it returns null, yet
// takes the third handle. Both callbacks then receive the same asset pointer. A request on the
// finished entry is answered before the call returns, so no frame is run before the last check.
TEST_F(RuntimeResLoaderTest, RequestsJoiningAPendingLoadAreCalledBackInOrderWithOneAsset) {
    std::vector<std::pair<std::string, AssetPtr>> calls;
    Async("Gray", &calls);
    Async("Gray", &calls);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(loader_->LoadAssetOfType("Gray", {}));  // still loading: null at once, but a handle
    for (int i = 0; i < 30 && calls.size() < 2; ++i) Frames(1);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_TRUE(calls[0].second);
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_EQ(calls[0].first, "Gray");
    EXPECT_EQ(RefCount("Gray"), 3);
    // Finished now: a new request is answered inside the call.
    Async("Gray", &calls);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RuntimeResLoaderTest, TypeMismatchGivesNullButStillCountsAHandle) {
    // Starts non-null, so a null afterwards proves that the callback delivered it.
    std::shared_ptr<engine::DataAsset> got = std::make_shared<engine::DataAsset>("x", "{}", nlohmann::ordered_json::object());
    bool called = false;
    loader_->LoadAssetAsync<engine::DataAsset>("Gray", [&](const std::string&, std::shared_ptr<engine::DataAsset> a) {
        called = true;
        got = a;
    });
    for (int i = 0; i < 30 && !called; ++i) Frames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
    EXPECT_FALSE(loader_->LoadAsset<engine::DataAsset>("Rules") == nullptr);
    // Rules is a DataAsset, so this request gives null, but it takes a handle like the one before
    // it and the count is 2. A caller that receives null for a wrong type still has a handle to
    // give back.
    EXPECT_FALSE(loader_->LoadAsset<engine::TextAsset>("Rules"));
    EXPECT_EQ(RefCount("Rules"), 2);
}

// The first request opens the bundle, does not find Ghost in it, and records the name as failed
// without keeping an entry. Later requests are answered with null from that record until it is
// cleared.
TEST_F(RuntimeResLoaderTest, FailedNamesFailFastUntilTheFailedMapIsCleared) {
    std::vector<std::pair<std::string, AssetPtr>> calls;
    Async("Ghost", &calls);
    for (int i = 0; i < 30 && calls.empty(); ++i) Frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].second);
    EXPECT_EQ(loader_->ResFailedMap().count("Ghost"), 1u);
    EXPECT_EQ(RefCount("Ghost"), -1);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "异步加载资源失败:Ghost"), 1u);

    // Emptying the bundle map makes the shortcut visible: the map would fill again if a request
    // reached the bundle manager.
    Manager()->UnLoadAll();
    Async("Ghost", &calls);
    EXPECT_EQ(calls.size(), 2u);  // at once
    EXPECT_FALSE(loader_->LoadAssetOfType("Ghost", {}));
    EXPECT_TRUE(Manager()->BundleMap().empty());  // the bundle manager was not asked

    loader_->ClearFailedMap();
    Async("Ghost", &calls);
    // Still 2, because the retry is pending again and has not been answered yet.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(Bundle("ui/common"));  // asked again
}

// An unknown name is answered with null inside the call, even by the asynchronous form, so
// `called` is checked without running a frame. Neither request leaves an entry behind. The two
// error messages are each expected exactly once over the whole sequence of calls.
TEST_F(RuntimeResLoaderTest, UnknownNamesAreAbsentEverywhere) {
    EXPECT_FALSE(loader_->LoadAssetOfType("Nope", {}));
    bool called = false;
    loader_->LoadAssetAsyncOfType("Nope", {}, [&](const std::string&, AssetPtr a) {
        called = true;
        EXPECT_FALSE(a);
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(loader_->HaveAsset("Nope"));
    EXPECT_TRUE(loader_->HaveAsset("Gray"));
    EXPECT_EQ(loader_->GetPath("Gray"), "ui/common.bundle");
    EXPECT_EQ(loader_->GetPath("Nope"), "");
    EXPECT_EQ(CountLogs(engine::LogType::Error, "没有找到包含资源Nope的AssetBundle！"), 1u);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "没有找到资源包Nope的AssetBundle！path:"), 1u);
    EXPECT_TRUE(loader_->ResMap().empty());
}

// Gray is released while its load is pending, and Rules then loads into the reused record. When
// the abandoned load completes, it must not run the old callback, replace the asset or change the
// count of what is now the entry for Rules.
TEST_F(RuntimeResLoaderTest, LateCompletionNeverTouchesARecycledEntry) {
    std::vector<std::pair<std::string, AssetPtr>> calls;
    Async("Gray", &calls);
    loader_->UnLoadAsset("Gray");
    // The pool hands the same record to the next request (a bundle not being opened).
    auto rules = loader_->LoadAssetOfType("Rules", {});
    ASSERT_TRUE(rules);
    Frames(20);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(loader_->ResMap().count("Rules"), 1u);
    const auto& entry = *loader_->ResMap().at("Rules");
    EXPECT_EQ(entry.Name, "Rules");
    EXPECT_EQ(entry.Asset, rules);
    EXPECT_EQ(entry.RefCount, 1);
    EXPECT_EQ(RefCount("Gray"), -1);
    EXPECT_EQ(Bundle("ui/common")->RefResDataCount("Gray"), 0);
}

// The loop waits until Ghost's failure is recorded, so there is something in the failed map to
// clear. Rules is requested with no frame after it, so it is still loading when the cleanup runs.
// Entries with a handle are kept, loaded or not, while the failed map is emptied and Ghost may be
// tried again.
TEST_F(RuntimeResLoaderTest, UnLoadUnUseAssetKeepsHeldAndLoadingEntries) {
    loader_->LoadAssetOfType("Font", {});
    Async("Gray");
    Async("Ghost");
    for (int i = 0; i < 30 && loader_->ResFailedMap().empty(); ++i) Frames(1);
    Async("Rules");  // still loading
    loader_->UnLoadUnUseAsset();
    EXPECT_EQ(RefCount("Font"), 1);
    EXPECT_EQ(RefCount("Gray"), 1);
    EXPECT_EQ(RefCount("Rules"), 1);
    EXPECT_TRUE(loader_->ResFailedMap().empty());
}

// UnLoadAll drops an entry whatever its count, here two handles on Gray, and brings the bundle's
// count to 0. The bundle itself stays open until the manager's sweep.
TEST_F(RuntimeResLoaderTest, UnLoadAllFreesTheBundlesForTheSweep) {
    loader_->LoadAssetOfType("Gray", {});
    loader_->LoadAssetOfType("Gray", {});
    Async("Rules");  // pending; its completion is ignored
    loader_->UnLoadAll();
    EXPECT_TRUE(loader_->ResMap().empty());
    EXPECT_EQ(Bundle("ui/common")->TotalResRefCount(), 0);
    // The load of Rules was pending, so its bundle may finish opening after UnLoadAll; sweeping
    // after each of ten frames closes that one too.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        Manager()->UnLoadUnUseAssetBundles();
    }
    EXPECT_TRUE(Manager()->BundleMap().empty());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

// The hook records what is unloaded singly: the text asset Gray reaches it, while the prefab Panel
// is released without it.
TEST_F(RuntimeResLoaderTest, OnlyUnsharedAssetKindsAreUnloadedOneByOne) {
    std::vector<std::string> unloaded;
    ResMgr::ResData::assetUnloader.Install([&](const AssetPtr& a) { unloaded.push_back(a->name()); });
    loader_->LoadAssetOfType("Gray", {});
    loader_->LoadAssetOfType("Panel", {});
    loader_->UnLoadAsset("Gray");
    loader_->UnLoadAsset("Panel");
    EXPECT_EQ(unloaded, std::vector<std::string>{"Gray"});

    // Reports whatever type name it is given and is otherwise a plain object, so the cases below
    // show that the decision rests on the name alone.
    struct Named : engine::Object {
        explicit Named(const char* t) : type(t) {}
        const char* TypeName() const override { return type; }
        const char* type;
    };
    const std::pair<const char*, bool> kinds[] = {{"Texture2D", true}, {"RenderTexture", true}, {"Sprite", true},
                                                  {"Material", true},  {"TextAsset", false},   {"AudioClip", false}};
    for (const auto& [type, skip] : kinds) EXPECT_EQ(ResMgr::ResData::ShouldSkipUnloadAsset(std::make_shared<Named>(type)), skip) << type;
    EXPECT_FALSE(ResMgr::ResData::ShouldSkipUnloadAsset(nullptr));
}

// The copy is written after Init but before the bundle is first used, so the folder must be chosen
// when the bundle is opened, not when the table is read.
TEST_F(RuntimeResLoaderTest, DataDirectoryCopyWinsOverThePackage) {
    restest::WriteBundle(data() / "ui/common.bundle", {{"Gray.txt", "downloaded gray"}});
    auto gray = std::dynamic_pointer_cast<engine::TextAsset>(loader_->LoadAssetOfType("Gray", {}));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->text(), "downloaded gray");
}

TEST_F(RuntimeResLoaderTest, MissingOrCorruptTableLeavesEveryNameAbsent) {
    const std::pair<const char*, std::string> cases[] = {{"missing", ""}, {"corrupt", "not a bundle at all"}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove(package() / ResMgr::ResourcePathConfig::ConfigBundleFileName());
        if (!bytes.empty()) restest::WriteFile(package() / ResMgr::ResourcePathConfig::ConfigBundleFileName(), bytes);
        // Errors add up over both cases, so the check is for one more than before.
        const size_t before = CountLogs(engine::LogType::Error, "ResLoader:");
        // A new loader is needed because loader_ already read the good table in SetUp.
        RuntimeResLoader fresh;
        fresh.Init();
        EXPECT_EQ(CountLogs(engine::LogType::Error, "ResLoader:"), before + 1);
        EXPECT_FALSE(fresh.HaveAsset("Gray"));
        EXPECT_FALSE(fresh.LoadAssetOfType("Gray", {}));
    }
}

// Cleanup is called directly and not through a system warning, so WarningCount stays 0. Trouble on
// the script side does not reach the caller: an exception from the script is caught and logged as
// an error, and a missing script caller gives a warning.
TEST_F(RuntimeResLoaderTest, MemoryCleanupReleasesUnheldEntriesAndTellsTheScripts) {
    std::vector<std::pair<std::string, engine::ValueArray>> scriptCalls;
    GameLogic::Util::scriptCaller.Install([&](const std::string& f, const engine::ValueArray& args) {
        scriptCalls.emplace_back(f, args);
    });
    loader_->LoadAssetOfType("Gray", {});
    loader_->ExecuteMemoryCleanup();
    ASSERT_EQ(scriptCalls.size(), 2u);
    EXPECT_EQ(scriptCalls[0].first, "OnIOSMemoryWarning");
    EXPECT_EQ(scriptCalls[0].second, engine::ValueArray{engine::Value(0)});
    EXPECT_EQ(scriptCalls[1].first, "OnCSharpMemoryCleaned");
    EXPECT_EQ(scriptCalls[1].second, engine::ValueArray{engine::Value(0)});  // Gray is still held
    EXPECT_EQ(RefCount("Gray"), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "[RuntimeResLoader] Executing memory cleanup on main thread"), 1u);
    EXPECT_FALSE(loader_->MemoryWarningRegistered());
    EXPECT_EQ(loader_->WarningCount(), 0);

    GameLogic::Util::scriptCaller.Install([](const std::string&, const engine::ValueArray&) {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(loader_->ForceUnloadUnusedAssets(), 0);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "[RuntimeResLoader] Call lua function 'OnCSharpMemoryCleaned' failed: boom"), 1u);

    // The script caller is static, so this also leaves nothing installed for the next test.
    GameLogic::Util::scriptCaller.Install(nullptr);
    loader_->ForceUnloadUnusedAssets();
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "[RuntimeResLoader] LuaMgr not ready, skip calling: OnCSharpMemoryCleaned"), 1u);
}

}  // namespace
