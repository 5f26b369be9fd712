/*
 * Drives GuildUpdateManager through its part in an update: parsing the first-package list, moving
 * wanted bundles forward in the download queue, releasing waiters, recording bundles and running
 * the background update to its end. The queue is paused, so the tests play the downloader and the
 * update manager themselves by calling OnSingleFileFinished and OnResourcesUpdateStateChanged. A
 * GuildUpdate preference of 1 marks an old user, for whom ChangeDown and the second phase end do
 * nothing.
 */
#include "hotupdate/GuildUpdateManager.h"

#include <gtest/gtest.h>

#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/HotupdateFixture.h"

namespace {

using GameLogic::GuildUpdateManager;
using hotupdate_testing::HotupdateTest;
namespace fs = std::filesystem;
using ResUpdate::ResourceDownloadManager;
using ResUpdate::ResourcesUpdateState;
using State = ResourcesUpdateState;

class GuildUpdateManagerTest : public HotupdateTest {
protected:
    void SetUp() override {
        HotupdateTest::SetUp();
        guild = GuildUpdateManager::Instance();
        downloads = ResourceDownloadManager::Instance();
        ASSERT_TRUE(guild && downloads);
        // A paused queue starts nothing, so queued names stay where a test puts them and nothing
        // is requested from the made-up address.
        downloads->isPauseDownload = true;
        // Each script call is kept as its name and first argument, or -1 without arguments. The
        // lambda holds this, so TearDown has to remove it before the fixture goes away.
        GameLogic::Util::scriptCaller.Install([this](const std::string& function, const engine::ValueArray& args) {
            scriptCalls.emplace_back(function, args.empty() ? -1 : static_cast<int32_t>(args[0].AsInt()));
        });
    }
    void TearDown() override {
        GameLogic::Util::scriptCaller.Reset();
        HotupdateTest::TearDown();
    }
    void Queue(const std::string& name) { downloads->StartDownload(name, "http://x/", "", nullptr, nullptr); }

    std::shared_ptr<GuildUpdateManager> guild;
    std::shared_ptr<ResourceDownloadManager> downloads;
    std::vector<std::pair<std::string, int32_t>> scriptCalls;
};

TEST_F(GuildUpdateManagerTest, FirstPackageListsParseStrictly) {
    struct Case {
        const char* json;
        bool ok;
        size_t count;
    };
    // The repeated a.bundle counts once, so three entries give 2. A single bad entry refuses the
    // whole list, and a name that climbs out with .. or starts with a slash is a bad entry. In the
    // raw string, \b reaches the parser as the JSON escape for a backspace.
    const Case cases[] = {
        {R"(["a.bundle","b.bundle","a.bundle"])", true, 2}, {"[]", true, 0},
        {"", false, 0},  {R"({"a.bundle":1})", false, 0},   {R"(["a.bundle",1])", false, 0},
        {"[", false, 0}, {R"("a.bundle")", false, 0},       {R"([["a.bundle"]])", false, 0},
        {R"(["../a.bundle"])", false, 0}, {R"(["/a.bundle"])", false, 0}, {R"(["a\b.bundle"])", false, 0},
    };
    for (const Case& c : cases) {
        auto names = guild->GetBundleToJson(c.json);
        ASSERT_EQ(names.has_value(), c.ok) << c.json;
        if (names) {
            EXPECT_EQ(names->size(), c.count) << c.json;
        }
    }
    ASSERT_TRUE(guild->SetGuildMap(R"(["a.bundle"])"));
    // The bad entry comes after a good one, which shows that b.bundle is not added before the
    // whole list has been accepted.
    EXPECT_FALSE(guild->SetGuildMap(R"(["b.bundle",{}])"));
    EXPECT_TRUE(guild->IsGuildBundle("a.bundle")) << "a refused list keeps the previous set";
    EXPECT_FALSE(guild->IsGuildBundle("b.bundle"));
    EXPECT_FALSE(guild->IsGuildBundle(""));
}

TEST_F(GuildUpdateManagerTest, ChangeDownCollectsNonFirstPackageBundlesOnce) {
    ASSERT_TRUE(guild->SetGuildMap(R"(["first.bundle"])"));
    // ChangeDown returns early on an empty queue, so something has to be waiting, though it need
    // not be a bundle that is asked for.
    Queue("x.bundle");
    ClearLogs();
    // Only hero.bundle is left of this list: the second hero is a duplicate, first belongs to the
    // first package, and the empty name, NoSuchAsset and the bare string add nothing.
    guild->ChangeDown(R"([["hero","first","hero",""],["NoSuchAsset"],"ignored"])");
    EXPECT_EQ(CountLogs("[MoveThredad] 待处理文件数量：1"), 1) << AllLogs();
    EXPECT_EQ(CountLogs("  [0] hero.bundle"), 1);
    EXPECT_EQ(CountLogs("first.bundle"), 0) << "first-package bundles are left out";

    ClearLogs();
    guild->ChangeDown("{\"not\":\"an array\"}");
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Passed argument is not a valid Lua table or is null."), 1);
}

TEST_F(GuildUpdateManagerTest, ChangeDownDoesNothingWhenTheDownloadIsOver) {
    ClearLogs();
    guild->ChangeDown(R"([["hero"]])");  // empty queue
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    Queue("x.bundle");
    guild->ChangeDown(R"([["hero"]])");  // old user
    // The old-user check comes before the parsing, so even text that is not JSON logs no error.
    guild->ChangeDown("not json");
    EXPECT_EQ(AllLogs().find("MoveThredad"), std::string::npos) << AllLogs();
    EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0) << "logs nothing at all";
}

TEST_F(GuildUpdateManagerTest, WaitersRunInOrderOnceTheirBundleArrives) {
    Queue("hero.bundle");
    std::vector<int> calls;
    guild->DownloadABAsync("hero.bundle", [&] { calls.push_back(1); });
    guild->DownloadABAsync("hero.bundle", [&] { calls.push_back(2); });
    // An empty name registers no waiter, so 99 appears in none of the lists checked below.
    guild->DownloadABAsync("", [&] { calls.push_back(99); });
    EXPECT_EQ(CountLogs("  [0] hero.bundle"), 1) << "the first wait moves it forward, the second only waits";

    // A failure leaves both waiters registered, and they still run when a later attempt succeeds.
    guild->OnSingleFileFinished("hero.bundle", false);
    EXPECT_TRUE(calls.empty()) << "a failed download completes no waiter";
    guild->OnSingleFileFinished("other.bundle", true);
    EXPECT_TRUE(calls.empty());
    guild->OnSingleFileFinished("hero.bundle", true);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "hero.bundle 已经下载成功了"), 1);

    // The third callback is dropped: it runs neither at once nor on the second success.
    guild->DownloadABAsync("hero.bundle", [&] { calls.push_back(3); });
    guild->OnSingleFileFinished("hero.bundle", true);
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "a bundle already downloaded in this run is not waited for";
}

TEST_F(GuildUpdateManagerTest, RecordingRewritesTheWholeListOnEveryNewBundle) {
    GameLogic::AppConst::isRecordGuild = true;
    const std::string path = DataDir() + "guild.txt";
    guild->AddBundle("a.bundle");
    EXPECT_EQ(Read(path), R"(["a.bundle"])");
    // Of these three calls only the first brings a new name; the repeated one and the empty one
    // leave the list as it is. The file holds a complete JSON array after each write, so it can be
    // read back at any point.
    guild->AddBundle("b.bundle");
    guild->AddBundle("a.bundle");
    guild->AddBundle("");
    EXPECT_EQ(Read(path), R"(["a.bundle","b.bundle"])");
    EXPECT_EQ(guild->GetBundleToJson(Read(path))->size(), 2u) << "the first-package list format";
    GameLogic::AppConst::isRecordGuild = false;
    guild->AddBundle("c.bundle");
    EXPECT_EQ(Read(path), R"(["a.bundle","b.bundle"])") << "outside recording mode nothing is written";
    // The set in memory still grows outside recording mode: a, b and c make 3, while the file
    // stays at two names.
    EXPECT_EQ(guild->LoadedBundles().size(), 3u);
}

TEST_F(GuildUpdateManagerTest, PhaseEndsTellTheScriptsOrStartTheBackgroundRun) {
    // The end of phase 1 goes to the scripts with the phase number as argument. Phase 2 makes no
    // script call, and what it does depends on the old-user mark.
    guild->UpdateEnd(1);
    ASSERT_EQ(scriptCalls.size(), 1u);
    EXPECT_EQ(scriptCalls[0], (std::pair<std::string, int32_t>{"__G__UPDATEEND__", 1}));

    auto updates = ResUpdate::ResourcesUpdateManager::Instance();
    guild->UpdateEnd(2);  // a new user: the background run starts
    EXPECT_EQ(scriptCalls.size(), 1u);
    EXPECT_TRUE(updates->resourcsUpdateAction);

    // Reset clears the action, so a set action after the next call could only come from a new run.
    updates->Reset();
    engine::PlayerPrefs::SetInt("GuildUpdate", 1);
    guild->UpdateEnd(2);  // an old user: nothing
    EXPECT_FALSE(updates->resourcsUpdateAction);
}

TEST_F(GuildUpdateManagerTest, TheBackgroundRunRetriesFailuresAndEndsAsAnOldUser) {
    // This gives the local version 1.0.0, which the success at the end of the test replaces with
    // 1.0.4.
    WritePackagedRecord(R"({"version":"1.0.0","packageVersion":"1.0"})");
    auto updates = ResUpdate::ResourcesUpdateManager::Instance();
    guild->BeginUpdatePlatform();
    for (State failure : {State::GetGameConfigsFailed, State::DownLoadVersionFilesFailed, State::UpdateResourcesFailed}) {
        updates->Reset();
        guild->OnResourcesUpdateStateChanged(true, failure, {});
        EXPECT_TRUE(updates->resourcsUpdateAction) << "a new run at once";
    }
    bool started = false;
    engine::Value start = engine::MakeCallable([&](const engine::ValueArray&) {
        started = true;
        return engine::Value();
    });
    // The start action is the second element of the report. The manager has to call it itself,
    // since the run would otherwise wait for a confirmation.
    guild->OnResourcesUpdateStateChanged(false, State::DownLoadFromNoWifi, engine::ValueArray{int64_t{10}, start});
    EXPECT_TRUE(started) << "no confirmation is asked";

    auto result = std::make_shared<ResUpdate::VersionPar>(ResUpdate::VersionPar{"1.0.4", std::nullopt});
    guild->OnResourcesUpdateStateChanged(true, State::Success, engine::Value::FromObject(result));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuildUpdate"), 1);
    EXPECT_TRUE(guild->IsOldUser());
    // One script call over the whole test, the three failures included.
    EXPECT_EQ(scriptCalls.size(), 1u);
    EXPECT_EQ(GameLogic::Version(Read(GameLogic::VersionManager::VersionsFilePath())).GetInfo("version"), "1.0.4");
}

// A run that stopped for lack of room would stop again at once: it waits for the next start.
TEST_F(GuildUpdateManagerTest, TheBackgroundRunDoesNotRetryALackOfRoom) {
    WritePackagedRecord(R"({"version":"1.0.0","packageVersion":"1.0"})");
    auto updates = ResUpdate::ResourcesUpdateManager::Instance();
    guild->BeginUpdatePlatform();
    ASSERT_TRUE(updates->resourcsUpdateAction);
    // Without this Reset the action of the first run would still be set and would hide whether a
    // new one began.
    updates->Reset();
    guild->OnResourcesUpdateStateChanged(true, State::NotEnoughDiskSpace,
                                         engine::ValueArray{int64_t{10 << 20}, int64_t{1 << 20}});
    EXPECT_FALSE(updates->resourcsUpdateAction) << "no new run";
    // The old-user mark stays unset, which keeps the background run open for a later start.
    EXPECT_NE(engine::PlayerPrefs::GetInt("GuildUpdate"), 1);
}

TEST_F(GuildUpdateManagerTest, QueriesAnswerFromTheQueue) {
    EXPECT_TRUE(guild->IsDownloadFinish());
    Queue("q.bundle");
    EXPECT_FALSE(guild->IsDownloadFinish());
    EXPECT_TRUE(guild->IsHaveDownload("q.bundle"));
    EXPECT_FALSE(guild->IsHaveDownload("r.bundle"));
    EXPECT_EQ(guild->getABFullPath("q.bundle"), DataDir() + "q.bundle");
    // An empty name gives an empty path, not the data directory itself.
    EXPECT_EQ(guild->getABFullPath(""), "");
    // No frame has run, so q.bundle has not been downloaded. IsDownloadFinish turns true below
    // because the user now counts as old.
    guild->BeginAllUpdate();
    EXPECT_TRUE(guild->oldUserUpdate());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuildUpdate"), 1);
    EXPECT_TRUE(guild->IsDownloadFinish()) << "an old user";
}

}  // namespace
