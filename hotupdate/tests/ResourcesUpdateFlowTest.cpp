// The whole resource update against a real local server: content published twice (the package
// keeps the first version, the server gets the second), then runs of the update through the real
// download manager, checked by the states reported and the files left in the data directory.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/Util.h"
#include "hotupdate/FreeSpaceCheck.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/PublishedServerFixture.h"
#include "platform/engine/Application.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "tools/publish/Publisher.h"

namespace {

using GameLogic::AppConst;
using hotupdate_testing::PublishedServerTest;
using ResUpdate::ResourcesUpdateManager;
using State = ResUpdate::ResourcesUpdateState;
namespace fs = std::filesystem;

// Every test starts with version one published. A test that wants the server ahead of the package
// calls PublishSecondVersion itself, after any further content changes it needs.
class ResourcesUpdateFlowTest : public PublishedServerTest {
protected:
    void SetUp() override {
        PublishedServerTest::SetUp();
        PublishVersionOne();
    }
    void TearDown() override {
        // The hook is static and outlives the test object, so a free-space figure installed by one
        // test would otherwise decide the next one.
        ResUpdate::FreeSpaceCheck::availableBytes.Reset();
        PublishedServerTest::TearDown();
    }

    // Version 2 on the server only: "two" changed, "three" gone, "four" new.
    void PublishSecondVersion() {
        Content("b.txt", "beta, second version");
        Content("d.txt", "delta");
        // "one" is still listed but its a.txt is not rewritten here, so its bundle changes only if
        // the test changed a.txt beforehand.
        Manifest(R"({"firstPackage":["one"],"bundles":[
            {"name":"one","assets":[{"file":"a.txt"}]},
            {"name":"two","assets":[{"file":"b.txt"}]},
            {"name":"four","assets":[{"file":"d.txt"}]}]})");
        // The package output goes to a folder of its own, which leaves the package of the first
        // version as the installed one.
        Publish(root_ / "package-v2");
    }
};

TEST_F(ResourcesUpdateFlowTest, AnOldUserGetsTheSecondVersionAndASecondRunDownloadsNothing) {
    // The stored value 1 marks an old user, for whom all needed files are fetched in one run and
    // none are deferred.
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    PublishSecondVersion();
    Write(DataDir() + "three.bundle", "a copy from an earlier run");

    const auto states = Run();
    EXPECT_EQ(states, (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles, State::DownLoadWithWifi,
                                          State::Success}));
    EXPECT_TRUE(SameAsServer("two.bundle"));
    EXPECT_TRUE(SameAsServer("four.bundle"));
    EXPECT_TRUE(SameAsServer("files.bundle"));
    EXPECT_TRUE(SameAsServer("lzma/resconfigs.bundle")) << "the path table names the new bundles";
    EXPECT_FALSE(Exists(DataDir() + "one.bundle")) << "the packaged copy is current";
    EXPECT_FALSE(Exists(DataDir() + "three.bundle")) << "no longer listed";
    EXPECT_EQ(updates->localVersion, "1.0.1");
    // The three are "two", "four" and lzma/resconfigs.bundle. The list itself is not in this
    // figure: the second run passes through DownLoadVersionFiles again and the count stays at 3.
    EXPECT_EQ(BundleRequests(), 3u);

    const auto again = Run();
    // DownLoadWithWifi is the announcement of files to fetch, so it is missing when the check
    // finds every file current.
    EXPECT_EQ(again, (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles, State::Success}));
    EXPECT_EQ(BundleRequests(), 3u) << "nothing downloaded the second time";
}

TEST_F(ResourcesUpdateFlowTest, ANewUserGetsTheFirstPackageThenTheRestInTheBackground) {
    std::vector<std::pair<std::string, int64_t>> scriptCalls;
    GameLogic::Util::scriptCaller.Install([&](const std::string& name, const engine::ValueArray& args) {
        // The -1 stands for a call without arguments, so such a call cannot be mistaken for the
        // expected 1.
        scriptCalls.emplace_back(name, args.empty() ? -1 : args[0].AsInt());
    });
    Content("a.txt", "alpha, second version");  // the first-package bundle changes too
    // Publishing has to follow the change to a.txt, or "one" would equal the packaged copy and
    // there would be no first package to download.
    PublishSecondVersion();

    Run();
    EXPECT_TRUE(SameAsServer("one.bundle")) << "the first package comes first";
    EXPECT_FALSE(Exists(DataDir() + "two.bundle"));
    EXPECT_FALSE(Exists(DataDir() + "four.bundle"));
    // The two deferred files are "two" and "four"; they are counted in progress but not fetched by
    // this run.
    EXPECT_EQ(updates->progress->TotalNum, 2) << "deferred";

    guild->UpdateEnd(2);  // what the update screen's finish step does for a new user
    // The rest arrives over later frames. The flag turning to 1 is the sign that the background
    // run has ended, so the files are compared only after it.
    ASSERT_TRUE(FramesUntil([&] { return engine::PlayerPrefs::GetInt("GuildUpdate") == 1; })) << AllLogs();
    EXPECT_TRUE(SameAsServer("two.bundle"));
    EXPECT_TRUE(SameAsServer("four.bundle"));
    ASSERT_EQ(scriptCalls.size(), 1u);
    EXPECT_EQ(scriptCalls[0], (std::pair<std::string, int64_t>{"__G__UPDATEEND__", 1}));
    EXPECT_EQ(GameLogic::Version(Read(GameLogic::VersionManager::VersionsFilePath())).GetInfo("version"), "1.0.1");
    // The installed lambda refers to scriptCalls, a local of this test, so it must be gone before
    // the test returns.
    GameLogic::Util::scriptCaller.Reset();
}

TEST_F(ResourcesUpdateFlowTest, AServerFileThatDoesNotMatchItsListIsNeverAccepted) {
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    PublishSecondVersion();
    // Overwriting after publishing leaves the list describing the original bytes, so the download
    // itself works and only the comparison with the list can reject it.
    Write((ServerFolder() / "four.bundle").string(), "tampered bytes of another length");
    const auto states = Run();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), State::UpdateResourcesFailed);
    EXPECT_TRUE(SameAsServer("two.bundle")) << "the good file stays for the next run";
    EXPECT_FALSE(Exists(DataDir() + "four.bundle"));
    EXPECT_FALSE(Exists(DataDir() + "four.bundle.tmp"));
}

TEST_F(ResourcesUpdateFlowTest, ACorruptListOnTheServerFailsWithoutTouchingTheDataDirectory) {
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    // A list that could be read would cause this unlisted file to be deleted, so its survival
    // shows that the clean-up never started.
    Write(DataDir() + "keep-me.bundle", "unlisted but untouched");
    Write((ServerFolder() / "files.bundle").string(), "not a file list");
    std::vector<State> states;
    updates->BeginUpdate("1.0.0", [&](bool, State state, const engine::Value&) { states.push_back(state); });
    // The wait is on the state and not on isFinish, because a list that cannot be read is reported
    // with isFinish false.
    ASSERT_TRUE(FramesUntil([&] { return !states.empty() && states.back() == State::DownLoadVersionFilesFailed; }))
        << AllLogs();
    EXPECT_TRUE(Exists(DataDir() + "keep-me.bundle"));
}

}  // namespace

namespace {

TEST_F(ResourcesUpdateFlowTest, TooLittleRoomStopsBeforeAnyDownloadAndJustEnoughGoesAhead) {
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    PublishSecondVersion();
    ResUpdate::FreeSpaceCheck::availableBytes.Install([](const std::string&) { return std::optional<int64_t>(0); });
    const auto states = Run();
    EXPECT_EQ(states, (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles, State::NotEnoughDiskSpace}));
    EXPECT_EQ(BundleRequests(), 0u) << "nothing is fetched that cannot fit";
    // The parameter of this state is a pair: the bytes needed, then the bytes available.
    const auto& figures = lastParam.AsArray();
    ASSERT_EQ(figures.size(), 2u);
    const int64_t needed = figures[0].AsInt();
    EXPECT_GT(needed, ResUpdate::FreeSpaceCheck::MARGIN_BYTES);
    EXPECT_EQ(figures[1].AsInt(), 0);

    // The needed figure from the first run gives the exact boundary: one byte less is refused and
    // the figure itself is enough. It stays valid between the runs because a refused run downloads
    // nothing that would lower the need.
    ResUpdate::FreeSpaceCheck::availableBytes.Install(
        [needed](const std::string&) { return std::optional<int64_t>(needed - 1); });
    EXPECT_EQ(Run().back(), State::NotEnoughDiskSpace);
    ResUpdate::FreeSpaceCheck::availableBytes.Install([needed](const std::string&) { return std::optional<int64_t>(needed); });
    EXPECT_EQ(Run().back(), State::Success);
    EXPECT_TRUE(SameAsServer("four.bundle"));
}

// The partial file of "four" is a link to /dev/full: its writes fail with ENOSPC.
TEST_F(ResourcesUpdateFlowTest, AWriteWithoutRoomEndsTheRunAsLackOfRoomAndARetryMendsIt) {
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    PublishSecondVersion();
    fs::create_symlink("/dev/full", DataDir() + "four.bundle.tmp");
    const auto states = Run();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), State::NotEnoughDiskSpace) << AllLogs();
    // symlink_status looks at the link and not at its target, so this asks about the entry in the
    // data directory, whatever /dev/full is.
    EXPECT_FALSE(fs::exists(fs::symlink_status(DataDir() + "four.bundle.tmp"))) << "the partial file is removed";
    EXPECT_FALSE(Exists(DataDir() + "four.bundle"));
    EXPECT_TRUE(SameAsServer("two.bundle")) << "the files that fitted stay";
    const auto& figures = lastParam.AsArray();
    ASSERT_EQ(figures.size(), 2u);
    // The need reported after a failed write is at least one block on top of the margin; the exact
    // figure is not fixed here.
    EXPECT_GE(figures[0].AsInt(), ResUpdate::FreeSpaceCheck::MARGIN_BYTES + ResUpdate::FreeSpaceCheck::BLOCK_BYTES);
    // With the link gone, the retry writes to an ordinary partial file and can finish.
    EXPECT_EQ(Run().back(), State::Success);
    EXPECT_TRUE(SameAsServer("four.bundle"));
}

}  // namespace
