/*
 * Runs the bundle loader against small bundle files written into the test's package and data
 * directories. The cases cover reference counts, opening at once or over frames, reading assets,
 * releasing in the middle of work, and retrying after a background download. Work spread over
 * frames advances when a test calls Frames, and downloads finish when it calls Complete on the
 * fake, so each test decides what happens before and after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TextAsset.h"
#include "resources/AssetBundleLoader.h"
#include "resources/tests/ResourcesFixture.h"

namespace {

using ResMgr::ABLoaderState;
using ResMgr::AssetBundleLoader;
using LoaderPtr = AssetBundleLoader::LoaderPtr;

// Each loader is a component on its own new game object and is given its path by Init before use.
// The short NewLoader form points at the package directory and does not create the file, which is
// how tests get a missing bundle.
class AssetBundleLoaderTest : public restest::ResourcesTest {
protected:
    LoaderPtr NewLoader(const std::string& path, const std::filesystem::path& file) {
        auto go = engine::GameObject::Create(path);
        auto loader = go->AddComponent<AssetBundleLoader>();
        loader->Init(path, file.string());
        return loader;
    }
    LoaderPtr NewLoader(const std::string& path) { return NewLoader(path, package() / path); }
    // Coroutines run on this separate behaviour, so a test can stop a routine without touching the
    // loader it works on.
    std::shared_ptr<engine::Behaviour> Host() {
        return engine::GameObject::Create("host")->AddComponent<engine::Behaviour>();
    }
    void WriteText(const std::filesystem::path& file, const std::string& entry, const std::string& text) {
        restest::WriteBundle(file, {{entry, text}});
    }
};

enum class Op { AddRes, RemoveRes, AddDependent, RemoveDependent };
struct Step {
    Op op;
    int arg;  // resource name index ("r0", "r1") or dependent index
};
// A sequence of steps and the state expected after the last one. The total covers resource counts
// and dependents together, while r0Count and dependents show the two parts.
struct CountCase {
    const char* what;
    std::vector<Step> steps;
    int total;
    int r0Count;  // 0 means absent from the map
    size_t dependents;
    bool isFree;
};

// In "mixed", two dependents and r0 bring the total to 3, and removing both dependents leaves the
// 1 that belongs to r0. In "two adds, three removes" the total goes 1, 2, 1, 0 and the extra
// removal leaves it at 0. Adding the same dependent twice counts twice, so one removal leaves a
// total of 1 and one listed dependent.
TEST_F(AssetBundleLoaderTest, ReferenceCountsFollowEverySequence) {
    const CountCase cases[] = {
        {"fresh", {}, 0, 0, 0, true},
        {"one resource", {{Op::AddRes, 0}}, 1, 1, 0, false},
        {"two adds, three removes", {{Op::AddRes, 0}, {Op::AddRes, 0}, {Op::RemoveRes, 0}, {Op::RemoveRes, 0}, {Op::RemoveRes, 0}}, 0, 0, 0, true},
        {"removing an unknown name leaves the total", {{Op::AddRes, 1}, {Op::RemoveRes, 0}}, 1, 0, 0, false},
        {"dependent only, no resource counts", {{Op::AddDependent, 0}}, 1, 0, 1, false},
        {"same dependent twice", {{Op::AddDependent, 0}, {Op::AddDependent, 0}, {Op::RemoveDependent, 0}}, 1, 0, 1, false},
        // The total alone decides freedom, so the stray removal frees it although r0 is still counted.
        {"removing an unlisted dependent still lowers the total", {{Op::AddRes, 0}, {Op::RemoveDependent, 1}}, 0, 1, 0, true},
        {"total clamps at zero", {{Op::RemoveDependent, 0}, {Op::RemoveDependent, 1}}, 0, 0, 0, true},
        {"mixed", {{Op::AddDependent, 0}, {Op::AddDependent, 1}, {Op::AddRes, 0}, {Op::RemoveDependent, 0}, {Op::RemoveDependent, 1}}, 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto loader = NewLoader("a.bundle");
        // Loaders are made anew for each case, so no count carries over from the case before.
        LoaderPtr dependents[] = {NewLoader("d0.bundle"), NewLoader("d1.bundle")};
        for (const auto& s : c.steps) {
            // The same number picks a resource name or an array slot, so for dependent steps it
            // has to be 0 or 1.
            const std::string res = "r" + std::to_string(s.arg);
            switch (s.op) {
                case Op::AddRes: loader->AddRefResData(res); break;
                case Op::RemoveRes: loader->RemoveRefResData(res); break;
                case Op::AddDependent: loader->AddRefBundle(dependents[s.arg]); break;
                case Op::RemoveDependent: loader->RemoveRefBundle(dependents[s.arg]); break;
            }
        }
        EXPECT_EQ(loader->TotalResRefCount(), c.total);
        EXPECT_EQ(loader->RefResDataCount("r0"), c.r0Count);
        // The map is checked besides the count, because a name whose count reaches 0 must be gone
        // and not remain with a zero.
        EXPECT_EQ(loader->RefResDatas().count("r0"), c.r0Count > 0 ? 1u : 0u);
        EXPECT_EQ(loader->RefBundles().size(), c.dependents);
        EXPECT_EQ(loader->IsFree(), c.isFree);
    }
}

TEST_F(AssetBundleLoaderTest, SynchronousOpenCallsListenersOnceInOrder) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto loader = NewLoader("a.bundle");
    std::vector<int> calls;
    loader->AddListener([&](const LoaderPtr& l) {
        calls.push_back(1);
        EXPECT_EQ(l, loader);
    });
    // A null listener is accepted and skipped; the two real ones around it still run in order.
    loader->AddListener(nullptr);
    loader->AddListener([&](const LoaderPtr&) { calls.push_back(2); });
    // Adding listeners does not start the open.
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Wait);
    ASSERT_TRUE(loader->LoadAssetBundle());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Success);
    EXPECT_TRUE(loader->IsLoadFinish());
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f);
    // A late listener is never called by the loader.
    loader->AddListener([&](const LoaderPtr&) { calls.push_back(3); });
    // Frames pass here to show that the late listener is not merely postponed.
    Frames(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The entry was written as "Hello.txt" but is asked for without its extension. Asking for the
    // same name as another type gives null.
    auto text = loader->LoadAsset<engine::TextAsset>("Hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hi");
    EXPECT_FALSE(loader->LoadAsset<engine::DataAsset>("Hello"));
    ASSERT_TRUE(loader->LoadAllAsset());
    EXPECT_EQ(loader->LoadAllAsset()->size(), 1u);
}

TEST_F(AssetBundleLoaderTest, FailedSynchronousOpenIsLoggedAndReportsFailed) {
    auto loader = NewLoader("missing.bundle");
    int called = 0;
    loader->AddListener([&](const LoaderPtr&) { ++called; });
    EXPECT_FALSE(loader->LoadAssetBundle());
    // Listeners hear about a failure too, so they have to look at the state to tell how the open
    // ended.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Failed);
    EXPECT_TRUE(loader->IsLoadFinish());
    EXPECT_EQ(CountLogs(engine::LogType::Error, "同步加载失败:AssetBundle:missing.bundle"), 1u);
    // Reads on a failed loader give null, and the callback form also answers with null, so a
    // caller waiting for it is not left hanging.
    EXPECT_FALSE(loader->LoadAsset<engine::Object>("x"));
    EXPECT_FALSE(loader->LoadAllAsset());
    bool asyncCalled = false;
    loader->LoadAssetAsynOfType("x", {}, [&](AssetBundleLoader::AssetPtr a) {
        asyncCalled = true;
        EXPECT_FALSE(a);
    });
    EXPECT_TRUE(asyncCalled);  // at once, inside the call
}

TEST_F(AssetBundleLoaderTest, StepByStepOpenGoesThroughLoading) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto loader = NewLoader("a.bundle");
    bool finished = false;
    loader->AddListener([&](const LoaderPtr&) { finished = true; });
    auto host = Host();
    host->StartCoroutine(loader->LoadAssetBundleAsyn());
    // Starting the routine runs it up to its first wait, so the state is already Loading before
    // any frame has passed.
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Loading);
    EXPECT_FALSE(loader->IsLoadFinish());
    // The limit of 10 frames makes an open that does not finish fail the next check instead of
    // looping forever.
    for (int i = 0; i < 10 && !finished; ++i) Frames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Success);
    ASSERT_TRUE(loader->Bundle());
}

TEST_F(AssetBundleLoaderTest, StepByStepOpenOfMissingFileFails) {
    auto loader = NewLoader("missing.bundle");
    auto host = Host();
    host->StartCoroutine(loader->LoadAssetBundleAsyn());
    Frames(5);
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Failed);
    // The step-by-step open logs its own message, different from the one of the synchronous open.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "异步加载AB失败!,AssetBundle:missing.bundle"), 1u);
}

TEST_F(AssetBundleLoaderTest, AssetReadOverFramesCallsBackOnceWithTheTypedAsset) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto loader = NewLoader("a.bundle");
    ASSERT_TRUE(loader->LoadAssetBundle());
    std::vector<std::shared_ptr<engine::TextAsset>> got;
    std::vector<std::shared_ptr<engine::DataAsset>> mismatched;
    loader->LoadAssetAsyn<engine::TextAsset>("Hello", [&](std::shared_ptr<engine::TextAsset> a) { got.push_back(a); });
    // Two reads of one name are pending together, and each must get its own answer.
    loader->LoadAssetAsyn<engine::DataAsset>("Hello", [&](std::shared_ptr<engine::DataAsset> a) { mismatched.push_back(a); });
    // On an open bundle the callback waits for a frame, unlike on a failed loader, where it runs
    // inside the call.
    EXPECT_TRUE(got.empty());
    Frames(3);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->text(), "hi");
    // A type mismatch still calls back, once and with null.
    ASSERT_EQ(mismatched.size(), 1u);
    EXPECT_FALSE(mismatched[0]);
}

TEST_F(AssetBundleLoaderTest, ReleaseWhileAnAssetReadIsPendingDropsTheCallback) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto loader = NewLoader("a.bundle");
    ASSERT_TRUE(loader->LoadAssetBundle());
    int calls = 0;
    loader->LoadAssetAsynOfType("Hello", {}, [&](AssetBundleLoader::AssetPtr) { ++calls; });
    loader->UnLoad(true);
    Frames(3);
    // After an unload the pending callback is dropped, not called with null, so a requester cannot
    // wait for it to do its own clean-up.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Release);
}

TEST_F(AssetBundleLoaderTest, UnLoadOfAnUnopenedLoaderReleasesItsDependencies) {
    auto loader = NewLoader("a.bundle");
    auto dependency = NewLoader("b.bundle");
    // The link has two sides and each is set by its own call: the dependency counts the loader as
    // a dependent, and the loader lists the dependency. UnLoad has to undo both, which takes the
    // dependency's total from 1 back to 0.
    dependency->AddRefBundle(loader);
    loader->AddDependence(dependency);
    loader->AddRefResData("x");
    loader->SetIsGlobal(true);
    int calls = 0;
    loader->AddListener([&](const LoaderPtr&) { ++calls; });
    loader->UnLoad(true);
    EXPECT_EQ(dependency->TotalResRefCount(), 0);
    EXPECT_TRUE(dependency->IsFree());
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Release);
    EXPECT_EQ(loader->TotalResRefCount(), 0);
    EXPECT_TRUE(loader->Dependences().empty());
    EXPECT_TRUE(loader->RefResDatas().empty());
    EXPECT_FALSE(loader->IsGlobal());
    EXPECT_EQ(loader->ListenerCount(), 0u);
    // Listeners are discarded without being told about the release.
    EXPECT_EQ(calls, 0);
}

TEST_F(AssetBundleLoaderTest, UnLoadClosesTheFileSoItCanBeOpenedAgain) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto first = NewLoader("a.bundle");
    ASSERT_TRUE(first->LoadAssetBundle());
    auto text = first->LoadAsset<engine::TextAsset>("Hello");
    first->UnLoad(true);
    EXPECT_FALSE(engine::IsAlive(text));  // forced: what was read goes with the bundle
    auto second = NewLoader("a.bundle");
    // A second loader opening the same file shows that the first one did not keep it open.
    EXPECT_TRUE(second->LoadAssetBundle());
}

TEST_F(AssetBundleLoaderTest, ReleaseDuringStepByStepOpenClosesWhatItOpened) {
    WriteText(package() / "a.bundle", "Hello.txt", "hi");
    auto loader = NewLoader("a.bundle");
    auto host = Host();
    host->StartCoroutine(loader->LoadAssetBundleAsyn());
    // The routine is still running on the host when its loader is released, so its remaining steps
    // meet a loader that has moved on.
    loader->Release();
    // Reused for another path before the old open completes.
    WriteText(package() / "b.bundle", "Other.txt", "b");
    loader->Init("b.bundle", (package() / "b.bundle").string());
    Frames(5);
    // The old open was for a.bundle. When it ends it must not mark the loader as Success for
    // b.bundle, which nobody has opened yet, so the state stays at Wait.
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Wait);
    EXPECT_FALSE(loader->Bundle());
    // What the old routine opened has to be closed by that routine, since the loader no longer
    // refers to it.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    // A routine stopped mid-open leaves nothing open either.
    auto again = NewLoader("a.bundle");
    auto host2 = Host();
    host2->StartCoroutine(again->LoadAssetBundleAsyn());
    // Stopping the routine means its later steps do not run, so closing cannot depend on the
    // routine reaching its end.
    host2->StopAllCoroutines();
    Frames(5);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(NewLoader("a.bundle")->LoadAssetBundle());
}

// A synchronous open cannot wait for a download, so it fails first and the loader recovers when
// the download completes.
TEST_F(AssetBundleLoaderTest, SynchronousFailureRetriesAfterTheBackgroundDownload) {
    auto downloads = InstallFakeDownloads();
    downloads->pending["a.bundle"] = true;
    auto loader = NewLoader("a.bundle");  // falls back to the package, where it is missing
    EXPECT_FALSE(loader->LoadAssetBundle());
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Failed);
    // The failed open also asks the download side to move this bundle, which the fake records.
    EXPECT_EQ(downloads->moved, std::vector<std::string>{"a.bundle"});
    // The file is written before Complete because the retry happens inside that call; no frame
    // runs before the checks.
    WriteText(data() / "a.bundle", "Hello.txt", "downloaded");
    downloads->Complete("a.bundle");
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Success);
    // The retry switches the path from the package directory to the data directory.
    EXPECT_EQ(loader->FullPath(), (data() / "a.bundle").string());
    EXPECT_EQ(loader->LoadAsset<engine::TextAsset>("Hello")->text(), "downloaded");
}

TEST_F(AssetBundleLoaderTest, RetryForAReleasedLoaderDoesNothing) {
    auto downloads = InstallFakeDownloads();
    downloads->pending["a.bundle"] = true;
    auto loader = NewLoader("a.bundle");
    EXPECT_FALSE(loader->LoadAssetBundle());
    loader->UnLoad(true);
    // A valid file is put in place, so a retry would succeed if it ran. Staying in Release with no
    // open bundle shows that the release cancelled it.
    WriteText(data() / "a.bundle", "Hello.txt", "downloaded");
    downloads->Complete("a.bundle");
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Release);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleLoaderTest, StepByStepOpenWaitsForAPendingDownloadThenUsesTheDataCopy) {
    auto downloads = InstallFakeDownloads();
    downloads->pending["a.bundle"] = true;
    // Both copies are valid but hold different text, so the text read at the end tells which one
    // was opened.
    WriteText(package() / "a.bundle", "Hello.txt", "packaged");
    auto loader = NewLoader("a.bundle");
    auto host = Host();
    host->StartCoroutine(loader->LoadAssetBundleAsyn());
    Frames(10);
    // After ten frames the loader is still waiting, although the packaged copy could have been
    // opened at once.
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Loading);
    EXPECT_EQ(downloads->moved, std::vector<std::string>{"a.bundle"});
    WriteText(data() / "a.bundle", "Hello.txt", "downloaded");
    downloads->Complete("a.bundle");
    // The waiting routine resumes on a frame, so the open ends some frames after Complete and not
    // inside it.
    Frames(5);
    EXPECT_EQ(loader->AbLoaderState(), ABLoaderState::Success);
    EXPECT_EQ(loader->LoadAsset<engine::TextAsset>("Hello")->text(), "downloaded");
}

}  // namespace
