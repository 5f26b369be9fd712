/*
 * Runs the bundle manager against real bundle files in scratch folders, both synchronously and
 * over simulated frames. SetUp writes a small dependency graph into the package folder and keeps
 * the matching table, which the tests hand to the load calls. The tests then advance the engine
 * with Frames and read the result from the manager's maps, its unload list and the state of the
 * loaders. Tests about the periodic sweep call Init first, while others queue idle bundles by
 * hand. Loaders kept in local variables stay readable after the manager has dropped them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "resources/AssetBundleManager.h"
#include "resources/tests/ResourcesFixture.h"

namespace {

using ResMgr::ABLoaderState;
using ResMgr::AssetBundleManager;
using LoaderPtr = ResMgr::AssetBundleLoader::LoaderPtr;

// ui/login -> ui/common -> shared/base, plus ui/shop -> ui/common and a lone bundle.
class AssetBundleManagerTest : public restest::ResourcesTest {
protected:
    void SetUp() override {
        // The base creates the folders and resets the singletons, so it has to run before any
        // content is written.
        ResourcesTest::SetUp();
        table_ = WriteContent({{"shared/base", {}, {{"Font.txt", "font"}}},
                               {"ui/common", {"shared/base"}, {{"Gray.txt", "gray"}}},
                               {"ui/login", {"ui/common"}, {{"Login.txt", "login"}}},
                               {"ui/shop", {"ui/common"}, {{"Shop.txt", "shop"}}},
                               {"lone", {}, {{"Lone.txt", "lone"}}}},
                              package());
    }
    LoaderPtr Load(const std::string& name) { return Manager()->LoadAssetBundle(name + ".bundle", table_); }
    // Does no case folding, unlike the load calls, so the name has to be given in lower case.
    bool Registered(const std::string& name) { return Manager()->BundleMap().count(name + ".bundle") > 0; }

    std::shared_ptr<ResMgr::ResourcePathConfig> table_;
};

TEST_F(AssetBundleManagerTest, OneLoaderPerLowerCaseName) {
    // The mixed-case request comes first, so the path and object name checked below can't simply
    // be the spelling of the first caller.
    auto mixed = Manager()->LoadAssetBundle("UI/Login.Bundle", table_);
    auto lower = Load("ui/login");
    EXPECT_EQ(mixed, lower);
    EXPECT_EQ(mixed->Path(), "ui/login.bundle");
    EXPECT_EQ(mixed->gameObject()->name(), "ui/login.bundle");
    EXPECT_EQ(mixed->AbLoaderState(), ABLoaderState::Success);
}

TEST_F(AssetBundleManagerTest, DependenciesLoadFirstAndCountTheirDependents) {
    auto login = Load("ui/login");
    auto shop = Load("ui/shop");
    auto common = Manager()->BundleMap().at("ui/common.bundle");
    auto base = Manager()->BundleMap().at("shared/base.bundle");
    // Only direct dependencies are listed: shared/base is reached through ui/common and doesn't
    // appear here.
    EXPECT_EQ(login->Dependences(), std::vector<LoaderPtr>{common});
    EXPECT_EQ(common->RefBundles(), (std::vector<LoaderPtr>{login, shop}));
    // No asset is referenced yet, so the count of 2 comes from the two dependent bundles alone.
    EXPECT_EQ(common->TotalResRefCount(), 2);
    EXPECT_EQ(base->RefBundles(), std::vector<LoaderPtr>{common});
    EXPECT_EQ(base->AbLoaderState(), ABLoaderState::Success);

    // Each unload gives back one reference on ui/common, which becomes free only after both. It
    // stays registered though, and so still holds shared/base.
    Manager()->UnLoadAssetBundle("ui/login.bundle", true);
    EXPECT_FALSE(common->IsFree());
    Manager()->UnLoadAssetBundle("ui/shop.bundle", true);
    EXPECT_TRUE(common->IsFree());
    EXPECT_FALSE(base->IsFree());
}

// A new request sets the life to 5 and each sweep, one per second, takes 1 off, so the fifth sweep
// ends it. Requested at 0.0, that sweep comes 5 seconds later; requested at 0.98, the first sweep
// follows almost at once and the fifth after about 4.02 seconds.
TEST_F(AssetBundleManagerTest, IdleBundleIsUnloadedFourToFiveSecondsAfterItsLastRequest) {
    struct Case {
        double requestAt;  // seconds after Init
    };
    for (Case c : {Case{0.0}, Case{0.5}, Case{0.98}}) {
        SCOPED_TRACE(c.requestAt);
        // Gives each case a new manager and closes the bundle of the case before, so the sweeps
        // are timed from the Init below. The files and table_ survive the reset.
        ResetWorld();
        Manager()->Init();
        // Waiting is measured from here; the 1e-9 below keeps rounding in the frame times from
        // costing an extra frame.
        const double start = engine::Time::time();
        while (engine::Time::time() - start < c.requestAt - 1e-9) Frames(1);
        const double requested = engine::Time::time();
        Load("lone");
        double unloadedAt = -1;
        // 400 frames of 0.02 are 8 seconds, well past the limit. A bundle that never goes away
        // leaves unloadedAt at -1 and fails the assertion instead of looping forever.
        for (int i = 0; i < 400 && unloadedAt < 0; ++i) {
            Frames(1);
            if (!Registered("lone")) unloadedAt = engine::Time::time();
        }
        ASSERT_GT(unloadedAt, 0);
        EXPECT_GE(unloadedAt - requested, 4.0 - 1e-6);
        EXPECT_LE(unloadedAt - requested, 5.0 + 1e-6);
    }
}

TEST_F(AssetBundleManagerTest, AtMostOneBundleIsClosedPerFrame) {
    Load("lone");
    Load("ui/login");  // brings ui/common and shared/base, which are held by their dependents
    // This call only queues the free bundles; closing them is left to the frames that follow.
    Manager()->UnLoadUnUseAssetBundles();
    EXPECT_EQ(Manager()->UnLoadList().size(), 2u);  // lone and ui/login are free
    Frames(1);
    // Four bundles were registered, so one closed per frame gives 3 and then 2.
    EXPECT_EQ(Manager()->BundleMap().size(), 3u);
    Frames(1);
    EXPECT_EQ(Manager()->BundleMap().size(), 2u);
    // Unloading ui/login freed ui/common; marking again queues it (once), then its dependency.
    Manager()->UnLoadUnUseAssetBundles();
    Manager()->UnLoadUnUseAssetBundles();
    // One entry, because the second call doesn't queue ui/common again and shared/base is held
    // until ui/common has closed.
    EXPECT_EQ(Manager()->UnLoadList().size(), 1u);
    Frames(1);
    EXPECT_EQ(Manager()->BundleMap().size(), 1u);
    Manager()->UnLoadUnUseAssetBundles();
    Frames(1);
    EXPECT_TRUE(Manager()->BundleMap().empty());
}

// The first request at 0 seconds would expire at 5. The second, at 3 seconds, starts again from 5,
// so the bundle is still there at 6 and gone by 8.
TEST_F(AssetBundleManagerTest, RequestDuringTheCountdownRestoresTheFullLife) {
    Manager()->Init();
    auto lone = Load("lone");
    Frames(150, 0.02);  // three sweeps
    EXPECT_EQ(lone->LifeTime(), 2);
    Load("lone");
    EXPECT_EQ(lone->LifeTime(), AssetBundleManager::LIFE);
    Frames(150, 0.02);  // the old countdown would have ended here
    EXPECT_TRUE(Registered("lone"));
    Frames(100, 0.02);
    EXPECT_FALSE(Registered("lone"));
}

TEST_F(AssetBundleManagerTest, QueuedBundleThatGainedAReferenceIsKept) {
    auto lone = Load("lone");
    Manager()->UnLoadUnUseAssetBundles();
    // The reference arrives after queuing but before the next frame, so freedom has to be tested
    // again when the entry is taken off the list. The entry is then dropped, not kept for later.
    lone->AddRefResData("Lone");
    Frames(2);
    EXPECT_TRUE(Registered("lone"));
    EXPECT_TRUE(Manager()->UnLoadList().empty());
}

TEST_F(AssetBundleManagerTest, GlobalAndBusyBundlesAreNeverSwept) {
    Manager()->Init();
    auto lone = Load("lone");
    lone->SetIsGlobal(true);
    auto login = Load("ui/login");
    login->AddRefResData("Login");
    // 500 frames are 10 seconds, twice the life of an idle bundle. shared/base has no asset
    // reference of its own and survives through ui/common, which ui/login holds.
    Frames(500, 0.02);
    EXPECT_TRUE(Registered("lone"));
    EXPECT_TRUE(Registered("ui/login"));
    EXPECT_TRUE(Registered("shared/base"));
}

TEST_F(AssetBundleManagerTest, OverFramesListenerRunsOnceWhenLoadingEnds) {
    std::vector<std::string> calls;
    auto login = Manager()->LoadAssetBundleAsyn(
        "ui/login.bundle", [&](const LoaderPtr& l) { calls.push_back("first:" + l->Path()); }, table_);
    EXPECT_EQ(login->AbLoaderState(), ABLoaderState::Wait);  // dependencies first
    // Joins the load in progress: the same loader comes back and the second listener is added
    // behind the first, which fixes the order checked below.
    auto again = Manager()->LoadAssetBundleAsyn("UI/LOGIN.bundle", [&](const LoaderPtr&) { calls.push_back("joined"); }, table_);
    EXPECT_EQ(again, login);
    for (int i = 0; i < 30 && !login->IsLoadFinish(); ++i) Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ui/login.bundle", "joined"}));
    EXPECT_EQ(Manager()->BundleMap().at("shared/base.bundle")->AbLoaderState(), ABLoaderState::Success);
    // Two requests were made for ui/login, yet it is entered only once as a dependent.
    EXPECT_EQ(Manager()->BundleMap().at("ui/common.bundle")->RefBundles(), std::vector<LoaderPtr>{login});
    // Finished: the listener runs inside the request.
    Manager()->LoadAssetBundleAsyn("ui/login.bundle", [&](const LoaderPtr&) { calls.push_back("late"); }, table_);
    EXPECT_EQ(calls.back(), "late");
    // More frames must not run a listener a second time.
    Frames(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AssetBundleManagerTest, FailedDependencyStillLetsTheDependentOpen) {
    // The table still names shared/base, so the dependency is requested and fails only when its
    // file is opened. Failed counts as finished, which lets ui/common stop waiting.
    std::filesystem::remove(package() / "shared/base.bundle");
    bool done = false;
    auto common = Manager()->LoadAssetBundleAsyn("ui/common.bundle", [&](const LoaderPtr&) { done = true; }, table_);
    for (int i = 0; i < 30 && !done; ++i) Frames(1);
    EXPECT_EQ(common->AbLoaderState(), ABLoaderState::Success);
    EXPECT_EQ(Manager()->BundleMap().at("shared/base.bundle")->AbLoaderState(), ABLoaderState::Failed);
    // A failed bundle is returned as it is, without a retry.
    EXPECT_EQ(Load("shared/base")->AbLoaderState(), ABLoaderState::Failed);
}

TEST_F(AssetBundleManagerTest, UnLoadAllDuringALoadOverFramesStopsItAndClosesEverything) {
    auto login = Manager()->LoadAssetBundleAsyn("ui/login.bundle", nullptr, table_);
    // One frame is too short for a chain of three, so UnLoadAll meets loaders that are still at
    // work.
    Frames(1);
    EXPECT_FALSE(login->IsLoadFinish());
    Manager()->UnLoadAll();
    EXPECT_TRUE(Manager()->BundleMap().empty());
    EXPECT_EQ(login->AbLoaderState(), ABLoaderState::Release);
    // Gives any step left over from the stopped load a chance to run; it must not bring the loader
    // out of Release.
    Frames(10);
    EXPECT_EQ(login->AbLoaderState(), ABLoaderState::Release);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    // Files are free to open again, and loader objects come back from the pool.
    const size_t spares = Manager()->LoaderPool().UnUseList().size();
    EXPECT_GE(spares, 3u);
    EXPECT_EQ(Load("ui/login")->AbLoaderState(), ABLoaderState::Success);
    // The new load takes three loaders from the pool: ui/login, ui/common and shared/base.
    EXPECT_EQ(Manager()->LoaderPool().UnUseList().size(), spares - 3);
}

// Each bundle depends on the other, so if both waited for their dependency to finish, neither
// would ever open.
TEST_F(AssetBundleManagerTest, DependencyCycleStillOpensOverFrames) {
    auto table = WriteContent({{"a", {"b"}, {{"A.txt", "a"}}}, {"b", {"a"}, {{"B.txt", "b"}}}}, package());
    auto a = Manager()->LoadAssetBundleAsyn("a.bundle", nullptr, table);
    // The dependency is registered as soon as the request returns, before any frame has run.
    auto b = Manager()->BundleMap().at("b.bundle");
    for (int i = 0; i < 30 && !(a->IsLoadFinish() && b->IsLoadFinish()); ++i) Frames(1);
    EXPECT_EQ(a->AbLoaderState(), ABLoaderState::Success);
    EXPECT_EQ(b->AbLoaderState(), ABLoaderState::Success);
    // Synchronously the cycle ends at the loader already registered.
    Manager()->UnLoadAll();
    // Starts from the other end: b asks for a, and a asks for b, which is found in the map.
    EXPECT_EQ(Manager()->LoadAssetBundle("b.bundle", table)->AbLoaderState(), ABLoaderState::Success);
}

TEST_F(AssetBundleManagerTest, NamesWithoutAPathGoToTheFailedMapUntilCleared) {
    int listened = 0;
    auto bad = Manager()->LoadAssetBundleAsyn("../outside.bundle", [&](const LoaderPtr&) { ++listened; }, table_);
    // There is nothing to wait for, so the listener has already run when the request returns.
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(bad->AbLoaderState(), ABLoaderState::Failed);
    EXPECT_EQ(Manager()->FailedMap().count("../outside.bundle"), 1u);
    // The failed loader itself is handed out again, and here too the case of the name doesn't
    // matter.
    EXPECT_EQ(Manager()->LoadAssetBundle("../OUTSIDE.bundle", table_), bad);
    Manager()->LoadAssetBundleAsyn("../outside.bundle", [&](const LoaderPtr&) { ++listened; }, table_);
    EXPECT_EQ(listened, 2);
    Manager()->UnLoadAll();
    EXPECT_EQ(Manager()->FailedMap().size(), 1u);  // survives UnLoadAll
    Manager()->ClearFailedMap();
    EXPECT_TRUE(Manager()->FailedMap().empty());
    EXPECT_EQ(bad->AbLoaderState(), ABLoaderState::Release);
}

TEST_F(AssetBundleManagerTest, EveryLoadedBundleIsReportedToTheBackgroundDownloader) {
    // Has to come after SetUp, whose reset removes any installed downloader, and before the load
    // that is to be reported.
    auto downloads = InstallFakeDownloads();
    Load("ui/login");
    // Names are reported from the requested bundle down to its dependencies, the reverse of the
    // order in which they open.
    EXPECT_EQ(downloads->added, (std::vector<std::string>{"ui/login.bundle", "ui/common.bundle", "shared/base.bundle"}));
}

}  // namespace

namespace {

// p0 -> p1 -> ... -> p(n-1): valid content, however long.
std::vector<restest::BundleSpec> Chain(const std::string& prefix, int n) {
    std::vector<restest::BundleSpec> chain;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> deps;
        // The last link gets no dependency, which ends the chain.
        if (i + 1 < n) deps.push_back(prefix + std::to_string(i + 1));
        chain.push_back({prefix + std::to_string(i), deps, {{prefix + std::to_string(i) + ".txt", "x"}}});
    }
    return chain;
}

}  // namespace

// Ten thousand bundles in one chain load synchronously without recursion.
TEST_F(AssetBundleManagerTest, LongDependencyChainLoadsWithoutRecursion) {
    const int n = 10000;
    auto table = WriteContent(Chain("s", n), package());
    auto head = Manager()->LoadAssetBundle("s0.bundle", table);
    ASSERT_EQ(head->AbLoaderState(), ABLoaderState::Success);
    // Samples 11 links, s0 to s9970, in place of all 10000.
    for (int i = 0; i < n; i += 997)
        EXPECT_EQ(Manager()->BundleMap().at("s" + std::to_string(i) + ".bundle")->AbLoaderState(), ABLoaderState::Success) << i;
    auto last = Manager()->BundleMap().at("s" + std::to_string(n - 1) + ".bundle");
    EXPECT_EQ(last->RefBundles().size(), 1u);
}

// Over frames the chain opens from its end, each link once its dependency has finished; the
// wait costs nothing per frame for the links still waiting (a walk of the chain per waiting
// link per frame made this quadratic).
TEST_F(AssetBundleManagerTest, LongDependencyChainLoadsOverFramesInProportionToItsLength) {
    const int n = 2000;
    auto table = WriteContent(Chain("a", n), package());
    int calls = 0;
    auto head = Manager()->LoadAssetBundleAsyn("a0.bundle", [&](const LoaderPtr&) { ++calls; }, table);
    int frames = 0;
    // Allows four frames per link, 8000 in all. A load that stalls ends the loop and fails the
    // state check.
    for (; frames < 4 * n && !head->IsLoadFinish(); ++frames) Frames(1);
    EXPECT_EQ(head->AbLoaderState(), ABLoaderState::Success);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < n; i += 97)
        EXPECT_EQ(Manager()->BundleMap().at("a" + std::to_string(i) + ".bundle")->AbLoaderState(), ABLoaderState::Success) << i;
}
