/*
 * Drives the update manager step by step and checks what it announces, what it queues and what it
 * leaves in the data directory. The first fixture pauses the download queue, so the tests play the
 * downloader and feed in results through OnDownLoadFileProgress and OnDownLoadFileFinish. Reports
 * go to a recording listener and arrive only when frames are stepped, so frames must run before
 * reports are read. A second fixture, built on the first, serves guild.txt and version.txt from a
 * local HTTP server and follows a run up to the request for the file list.
 */
#include "hotupdate/ResourcesUpdateManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

#include "hotupdate/DigestCache.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/HotupdateFixture.h"
#include "platform/engine/WebRequest.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using hotupdate_testing::HotupdateTest;
namespace fs = std::filesystem;
using ResUpdate::ResourceDownloadManager;
using ResUpdate::ResourceFile;
using ResUpdate::ResourcesUpdateManager;
using ResUpdate::ResourcesUpdateState;
using ResUpdate::ResUpdateProgress;
using State = ResourcesUpdateState;
using GameLogic::AppConst;

// One call of the listener. The parameter is kept by copy, since the listener only receives it by
// reference.
struct Report {
    bool isFinish;
    State state;
    engine::Value param;
};

class ResourcesUpdateManagerTest : public HotupdateTest {
protected:
    void SetUp() override {
        HotupdateTest::SetUp();
        updates = ResourcesUpdateManager::Instance();
        downloads = ResourceDownloadManager::Instance();
        guild = GameLogic::GuildUpdateManager::Instance();
        ASSERT_TRUE(updates && downloads && guild);
        // Queued files stay queued: these tests report their outcomes by hand.
        downloads->isPauseDownload = true;
        // Needed by tests that start at CalculateDownLoadFiles or BeginDownLoad; BeginUpdate is
        // given a listener of its own. A finishing report drops the listener, so a test with
        // several such rounds has to set it again.
        updates->resourcsUpdateAction = Listener();
    }

    // Every listener made here appends to the same vector, so tests clear reports between runs to
    // tell them apart.
    ResourcesUpdateManager::UpdateAction Listener() {
        return [this](bool isFinish, State state, const engine::Value& param) {
            reports.push_back({isFinish, state, param});
        };
    }
    // Tests compare the whole sequence, so an extra, repeated or misplaced report fails them as
    // well as a missing one.
    std::vector<State> States() const {
        std::vector<State> out;
        for (const Report& r : reports) out.push_back(r.state);
        return out;
    }
    // Runs the start action of the last announcement (state 4 or 5).
    void PressStart() {
        // A failed ASSERT leaves only this helper and the calling test goes on, so further
        // failures may follow from the first.
        ASSERT_FALSE(reports.empty());
        // An announcement carries two values: the bytes to download, and a function that queues
        // the files or resumes the queue. The last report must therefore be an announcement when
        // this is called.
        const engine::ValueArray& pair = reports.back().param.AsArray();
        ASSERT_EQ(pair.size(), 2u);
        ASSERT_TRUE(pair[1].IsFunction());
        pair[1].AsFunction()->Call({});
    }
    // The check of the data directory runs on the digest workers; its decisions are taken on
    // the frame that finds it done and reported on the next pass of the main-thread queue.
    void RunCheck() {
        updates->CalculateDownLoadFiles();
        ASSERT_TRUE(FramesUntil([&] { return !updates->IsChecking(); }));
        Frames(1);
    }
    // Like PressStart, this reads the last report, so it needs an announcement to be there
    // already.
    int64_t AnnouncedBytes() const { return reports.back().param.AsArray().at(0).AsInt(); }
    // A negative index means that the name is not in the queue.
    bool Queued(const std::string& name) const { return downloads->FindInDownLoadList(name) >= 0; }
    // Marks an old user, so that all files to fetch go into the set counted by progressGuild.
    // Without it the user is new, and files outside the guild map are deferred.
    void Old() { engine::PlayerPrefs::SetInt("GuildUpdate", 1); }

    std::shared_ptr<ResourcesUpdateManager> updates;
    std::shared_ptr<ResourceDownloadManager> downloads;
    std::shared_ptr<GameLogic::GuildUpdateManager> guild;
    std::vector<Report> reports;
};

TEST_F(ResourcesUpdateManagerTest, DecisionTable) {
    const ResourceFile server{1, "a.bundle", "AAAAAAAAAAAAAAAA", 3};
    const ResourceFile same{0, "a.bundle", "AAAAAAAAAAAAAAAA", 0};
    const ResourceFile other{0, "a.bundle", "BBBBBBBBBBBBBBBB", 0};
    const ResourceFile lower{0, "a.bundle", "aaaaaaaaaaaaaaaa", 0};
    // A null pointer means that the list in question has no entry for the file. fileOnDisk is
    // separate from persistent, so a row can have an entry whose file is gone.
    struct Case {
        const char* label;
        const ResourceFile* stream;
        const ResourceFile* persistent;
        bool fileOnDisk;
        bool download;
        bool localDeleted;
    };
    // Take "local stale, packaged current": the local digest is all B and the server's all A, but
    // the packaged one is A as well. Nothing is downloaded, and the local file is deleted so that
    // it does not stand in front of the good packaged copy. When the packaged copy is stale too,
    // the local file stays until its download replaces it.
    const Case cases[] = {
        {"local current", &other, &same, true, false, false},
        {"local stale, packaged current", &same, &other, true, false, true},
        {"local stale, packaged stale", &other, &other, true, true, false},
        {"local stale, no packaged", nullptr, &other, true, true, false},
        {"no local, packaged current", &same, nullptr, false, false, false},
        {"no local, packaged stale", &other, nullptr, false, true, false},
        {"nothing", nullptr, nullptr, false, true, false},
        {"entry without its file counts as no local copy", &same, &other, false, false, false},
        {"digests compare case-sensitively", nullptr, &lower, true, true, false},
    };
    for (const Case& c : cases) {
        // Several rows leave the file in place, so each row has to start from an empty slot or it
        // would inherit the previous one's file.
        fs::remove(DataDir() + "a.bundle");
        if (c.fileOnDisk) Write(DataDir() + "a.bundle", "old");
        EXPECT_EQ(updates->CheckNeedDownLoad(server, c.stream, c.persistent), c.download) << c.label;
        // The file must remain exactly when it was there and the row expects no deletion; for
        // "local stale, packaged current" that is true && !true, so it must be gone.
        EXPECT_EQ(Exists(DataDir() + "a.bundle"), c.fileOnDisk && !c.localDeleted) << c.label;
    }
}

TEST_F(ResourcesUpdateManagerTest, ACheckKeepsReplacesDeletesAndAnnouncesTheRest) {
    Old();
    // DataFile writes the file and returns its list entry, while Entry only returns the entry. The
    // difference decides which of the listed names exist locally.
    const ResourceFile kept = DataFile("kept.bundle", "kept");
    const ResourceFile stale = DataFile("stale.bundle", "old bytes");
    const ResourceFile packagedCurrent = Entry("packaged.bundle", "packaged");
    Write(DataDir() + "packaged.bundle", "a stale local copy");
    const ResourceFile packagedOnly = Entry("dir/packaged-only.bundle", "p");
    DataFile("unlisted.bundle", "x");
    DataFile("leftover.bundle.tmp", "partial");
    DataFile("files.bundle.tmp", "partial list");
    DataFile("config.txt", "{\"net\": {\"ip\": \"10.0.0.1\"}}");
    DataFile("version.txt", "{\"version\": \"1.0.0\"}");
    DataFile("sub/config.txt", "a resource that happens to share the name");
    // Same name as the file on disk but other bytes, so the digests differ and a download is
    // needed.
    ResourceFile newStale = Entry("stale.bundle", "new bytes");
    ResourceFile missing = Entry("sub/missing.bundle", "missing!");
    WriteServerList({kept, newStale, packagedCurrent, packagedOnly, missing});
    // Only these two can be served from the package; any other listed file has to be current in
    // the data directory or be downloaded.
    WritePackagedList({packagedCurrent, packagedOnly});

    RunCheck();
    ASSERT_EQ(States(), std::vector<State>{State::DownLoadWithWifi}) << AllLogs();
    EXPECT_FALSE(reports.back().isFinish);
    // The sizes are the content lengths, "new bytes" with 9 and "missing!" with 8, so 17 bytes are
    // announced.
    EXPECT_EQ(AnnouncedBytes(), newStale.size + missing.size);
    // For an old user both files count in progressGuild, and progress, which counts the deferred
    // ones, stays at zero.
    EXPECT_EQ(updates->progressGuild->TotalNum, 2);
    EXPECT_EQ(updates->progress->TotalNum, 0);

    EXPECT_TRUE(Exists(DataDir() + "kept.bundle"));
    EXPECT_TRUE(Exists(DataDir() + "stale.bundle")) << "replaced by its download, not deleted";
    EXPECT_FALSE(Exists(DataDir() + "packaged.bundle")) << "the packaged copy is current";
    EXPECT_FALSE(Exists(DataDir() + "unlisted.bundle"));
    EXPECT_FALSE(Exists(DataDir() + "leftover.bundle.tmp"));
    EXPECT_TRUE(Exists(DataDir() + "files.bundle.tmp")) << "the list's own files stay";
    EXPECT_TRUE(Exists(DataDir() + "files.bundle"));
    EXPECT_TRUE(Exists(DataDir() + "config.txt")) << "the scripts' stored configuration stays";
    EXPECT_TRUE(Exists(DataDir() + "version.txt")) << "the local version record stays";
    EXPECT_FALSE(Exists(DataDir() + "sub/config.txt")) << "only the records at the top are spared";
    EXPECT_FALSE(Queued("stale.bundle")) << "nothing is queued before the start action";

    PressStart();
    EXPECT_TRUE(Queued("stale.bundle"));
    EXPECT_TRUE(Queued("sub/missing.bundle"));
    EXPECT_FALSE(Queued("kept.bundle"));
    // This file has no local copy, but the packaged one matches the server's entry, so it is not
    // fetched.
    EXPECT_FALSE(Queued("dir/packaged-only.bundle"));
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "不是是新用户,需要下载的 首包资源数量 ：2"), 1) << AllLogs();
}

TEST_F(ResourcesUpdateManagerTest, ANewUserGetsTheFirstPackageNowAndTheRestLater) {
    // The map has to be set before the check, which uses it to split the files. Old() is not
    // called, so the user counts as new.
    ASSERT_TRUE(guild->SetGuildMap(R"(["first.bundle"])"));
    const ResourceFile first = Entry("first.bundle", "first");
    const ResourceFile later = Entry("later.bundle", "later!");
    WriteServerList({first, later});

    RunCheck();
    ASSERT_EQ(States(), std::vector<State>{State::DownLoadWithWifi});
    // Only the 5 bytes of "first" are announced; the 6 of "later!" are held in
    // progress->TotalSize.
    EXPECT_EQ(AnnouncedBytes(), first.size);
    EXPECT_EQ(updates->progressGuild->TotalNum, 1);
    EXPECT_EQ(updates->progress->TotalNum, 1);
    EXPECT_EQ(updates->progress->TotalSize, later.size);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "是新用户,需要下载的 首包资源数量 ：1"), 1);
    PressStart();
    EXPECT_TRUE(Queued("first.bundle"));
    EXPECT_FALSE(Queued("later.bundle"));

    // This is the only file of the set, so its report settles the run; the outcome is heard one
    // frame later.
    updates->OnDownLoadFileFinish("first.bundle", true);
    Frames(1);
    ASSERT_EQ(reports.back().state, State::Success);

    // The background run swaps the deferred files in without fetching the server documents.
    reports.clear();
    AppConst::isUpdate = true;  // a fetch would now fail: nothing listens at an empty resUrl
    updates->BeginUpdate("1.0.0", Listener());
    Frames(1);
    // The missing GetGameConfigs state shows that the run began with the deferred files and not
    // with a new check.
    ASSERT_EQ(States(), std::vector<State>{State::DownLoadWithWifi});
    EXPECT_EQ(AnnouncedBytes(), later.size);
    EXPECT_EQ(updates->progress->TotalNum, 0) << "nothing stays deferred behind the swapped-in set";
    PressStart();
    EXPECT_TRUE(Queued("later.bundle"));
    updates->OnDownLoadFileFinish("later.bundle", true);
    Frames(1);
    EXPECT_EQ(reports.back().state, State::Success);
}

TEST_F(ResourcesUpdateManagerTest, AFailedFirstPackageIsCheckedAgainNotSwappedForTheRest) {
    ASSERT_TRUE(guild->SetGuildMap(R"(["first.bundle"])"));
    WriteServerList({Entry("first.bundle", "first"), Entry("later.bundle", "later")});
    RunCheck();
    PressStart();
    // The second argument reports a failed download. It is the only file of the set, so the whole
    // first package fails.
    updates->OnDownLoadFileFinish("first.bundle", false);
    Frames(1);
    ASSERT_EQ(reports.back().state, State::UpdateResourcesFailed);
    EXPECT_TRUE(reports.back().isFinish);

    reports.clear();
    // The failure was a finishing report and dropped the old listener, so the retry has to bring a
    // new one.
    updates->BeginUpdate("1.0.0", Listener());  // the screen's retry
    Frames(1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().state, State::GetGameConfigs) << "a whole new check, not the deferred files";
    // The deferred set of the failed run is discarded. If it were kept and swapped in, the run
    // could succeed without the first package.
    EXPECT_EQ(updates->progress->TotalNum, 0);
}

TEST_F(ResourcesUpdateManagerTest, AListWithOneBadNameTouchesNothing) {
    Old();
    // The name with an embedded zero needs its length given: 3 for "nul", 1 for the zero and 7 for
    // ".bundle" make 11. Built from the plain literal, the string would end at "nul" and be an
    // ordinary name.
    const std::vector<std::string> badNames = {"../escape.bundle", "/abs.bundle", "a\\b.bundle",
                                               std::string("nul\0.bundle", 11), "a/../b.bundle", "a//b.bundle"};
    for (const std::string& bad : badNames) {
        reports.clear();
        // The previous round ended in a finishing report, which cleared the listener.
        updates->resourcsUpdateAction = Listener();
        DataFile("unlisted.bundle", "stays");
        DataFile("stale.bundle", "stale");
        // The bad name stands between two good entries, one of them stale on disk. All names have
        // to be checked before the first entry is acted on, or the stale file would already be in
        // the download set.
        WriteServerList({Entry("stale.bundle", "new"), Entry(bad, "evil"), Entry("new.bundle", "n")});
        RunCheck();
        ASSERT_EQ(States(), std::vector<State>{State::UpdateResourcesFailed}) << bad;
        EXPECT_TRUE(reports.back().isFinish);
        EXPECT_TRUE(Exists(DataDir() + "unlisted.bundle")) << bad;
        EXPECT_EQ(Read(DataDir() + "stale.bundle"), "stale") << bad;
        EXPECT_FALSE(downloads->isHaveDown()) << bad;
        EXPECT_FALSE(Exists(DataDir() + "../escape.bundle"));
        // With the listener gone, the next round depends on setting it again at the top of the
        // loop.
        EXPECT_FALSE(updates->resourcsUpdateAction) << "the run ended";
    }
    // One error for each round, so six in all, and none logged twice for the same list.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "the update stops and no file is touched"),
              static_cast<int>(badNames.size()));
}

TEST_F(ResourcesUpdateManagerTest, AnUnreadableListFailsLikeAFailedListDownload) {
    Old();
    DataFile("unlisted.bundle", "stays");
    // The null entry stands for a list that is not there at all, as opposed to an empty one.
    for (const char* content : std::initializer_list<const char*>{"", "not a zip at all", nullptr}) {
        reports.clear();
        // The file of the previous round has to go, or the null case would read that instead of
        // finding nothing.
        fs::remove(DataDir() + "files.bundle");
        if (content) Write(DataDir() + "files.bundle", content);
        RunCheck();
        ASSERT_EQ(States(), std::vector<State>{State::DownLoadVersionFilesFailed});
        // Unlike a list with a bad name, this does not finish the run. The listener stays in
        // place, which is why the loop never sets it again.
        EXPECT_FALSE(reports.back().isFinish);
        EXPECT_TRUE(Exists(DataDir() + "unlisted.bundle"));
    }
    EXPECT_EQ(CountLogs(engine::LogType::Error, "the downloaded file list cannot be read"), 3);
}

TEST_F(ResourcesUpdateManagerTest, TheAnnouncementFollowsTheNetwork) {
    Old();
    struct Case {
        engine::NetworkReachability reachability;
        bool allow;
        State expected;
    };
    // Only a carrier connection without permission asks for consent first. The same connection
    // with the flag set, and even no connection at all, are announced like Wi-Fi.
    const Case cases[] = {
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, false, State::DownLoadFromNoWifi},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, State::DownLoadWithWifi},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, false, State::DownLoadWithWifi},
        {engine::NetworkReachability::NotReachable, false, State::DownLoadWithWifi},
    };
    for (const Case& c : cases) {
        reports.clear();
        engine::Application::set_internetReachability(c.reachability);
        // The set is filled by hand, so BeginDownLoad can be tried without a check of the data
        // directory.
        updates->downLoadFilesGuild = {{"a.bundle", Entry("a.bundle", "a")}};
        // 1572864 bytes are 1.5 * 1048576, while the single entry holds one byte. The announced
        // figure therefore comes from TotalSize and not from adding up the files again.
        updates->progressGuild->TotalSize = 1572864;
        updates->BeginDownLoad(c.allow);
        Frames(1);
        ASSERT_EQ(States(), std::vector<State>{c.expected});
        EXPECT_EQ(AnnouncedBytes(), 1572864);
    }
}

TEST_F(ResourcesUpdateManagerTest, TheCheckRunsOnTheWorkersAndItsRecordSurvivesTheCleanUp) {
    Old();
    const ResourceFile kept = DataFile("kept.bundle", "kept");
    DataFile("unlisted.bundle", "x");
    WriteServerList({kept});
    updates->CalculateDownLoadFiles();
    // Nothing is decided on the calling frame: the digests are taken on the workers.
    EXPECT_TRUE(updates->IsChecking());
    // While the check runs there is a progress value to read, even before any report has been
    // made.
    ASSERT_TRUE(updates->CheckProgress().has_value());
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(FramesUntil([&] { return !updates->IsChecking(); }));
    Frames(1);
    EXPECT_EQ(States(), std::vector<State>{State::Success});
    EXPECT_FALSE(Exists(DataDir() + "unlisted.bundle"));
    // The digest record lies in the data directory without being on the server's list, so the
    // clean-up has to spare it by name.
    EXPECT_TRUE(Exists(DataDir() + std::string(ResUpdate::DigestCache::FILE_NAME)));

    // A second run finds the record and removes nothing else.
    reports.clear();
    // The first Success was a finishing report, so the second run needs the listener set again.
    updates->resourcsUpdateAction = Listener();
    RunCheck();
    EXPECT_EQ(States(), std::vector<State>{State::Success});
    EXPECT_TRUE(Exists(DataDir() + "kept.bundle"));
    EXPECT_TRUE(Exists(DataDir() + std::string(ResUpdate::DigestCache::FILE_NAME)));
}

TEST_F(ResourcesUpdateManagerTest, NothingToDownloadIsASuccessWithTheVersion) {
    Old();
    const ResourceFile kept = DataFile("kept.bundle", "kept");
    WriteServerList({kept});
    // Both values are set by hand because no version document is fetched here; the test shows that
    // they are passed on in the result.
    updates->localVersion = "1.0.9";
    updates->sdkLodingUrl = "http://sdk/";
    RunCheck();
    ASSERT_EQ(States(), std::vector<State>{State::Success});
    // The Success parameter is a reference to a VersionPar object, so it has to be taken out by
    // type; a wrong type would fail the check below.
    auto result = reports.back().param.AsRef().As<ResUpdate::VersionPar>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->version, "1.0.9");
    EXPECT_EQ(result->sdkLodingUrl, "http://sdk/");
}

TEST_F(ResourcesUpdateManagerTest, ProgressSumsTheFilesAndTheLastReportDecides) {
    Old();
    WriteServerList({Entry("a.bundle", "aaaa"), Entry("b.bundle", "bbbbbb"), Entry("c.bundle", "c")});
    RunCheck();
    PressStart();
    reports.clear();
    ResUpdate::DownLoadProgress p;
    // Size is the file's running total and not an increment. The second report for "a.bundle"
    // replaces its 3 with 4 instead of adding to it.
    p.Size = 3;
    updates->OnDownLoadFileProgress("a.bundle", p);
    p.Size = 5;
    updates->OnDownLoadFileProgress("b.bundle", p);
    p.Size = 4;
    updates->OnDownLoadFileProgress("a.bundle", p);
    Frames(1);
    // Each progress call gives a report of its own; they are not merged, even within one frame.
    ASSERT_EQ(reports.size(), 3u);
    auto progress = reports.back().param.AsRef().As<ResUpdateProgress>();
    ASSERT_TRUE(progress);
    // The latest figures count: 4 for "a" and 5 for "b" make 9, where adding every report would
    // give 12. The total is 4 + 6 + 1 = 11, including "c", which has not reported yet.
    EXPECT_EQ(progress->Size, 9);
    EXPECT_EQ(progress->TotalSize, 11);
    EXPECT_FLOAT_EQ(progress->Progress(), 9.0f / 11.0f);

    reports.clear();
    updates->OnDownLoadFileFinish("a.bundle", true);
    // A failure in the middle does not end the run at once; the other files may still finish and
    // are kept for the next attempt.
    updates->OnDownLoadFileFinish("b.bundle", false);
    Frames(1);
    EXPECT_TRUE(reports.empty()) << "no outcome before every file has reported";
    updates->OnDownLoadFileFinish("c.bundle", true);
    Frames(1);
    // One failure among the three is enough, although the last file succeeded. The outcome is
    // settled on the last report, and the log line names the file that made it.
    ASSERT_EQ(States(), std::vector<State>{State::UpdateResourcesFailed});
    EXPECT_EQ(CountLogs(engine::LogType::Error, "load fail===============c.bundle"), 1);
    EXPECT_EQ(updates->progressGuild->SuccessNum, 2);
    EXPECT_EQ(updates->progressGuild->FailedNum, 1);
}

TEST_F(ResourcesUpdateManagerTest, AFinishingReportDropsTheListenerButNotOneRegisteredMeanwhile) {
    int calls = 0;
    int secondCalls = 0;
    // The listener replaces itself while it is being called. The manager therefore has to tell a
    // new listener from the one it has just called and drop only the latter.
    updates->resourcsUpdateAction = [&](bool, State, const engine::Value&) {
        ++calls;
        // A listener that starts a new run at once (the background download does).
        updates->resourcsUpdateAction = [&](bool, State, const engine::Value&) { ++secondCalls; };
    };
    updates->SetResourcesUpdateState(true, State::GetGameConfigsFailed);
    Frames(1);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(updates->resourcsUpdateAction) << "the new run's listener stays";
    // Both reports are waiting before the frame runs. Success is delivered first and drops the
    // listener, so the report behind it finds nobody and secondCalls stays at 1.
    updates->SetResourcesUpdateState(true, State::Success);
    updates->SetResourcesUpdateState(false, State::GetGameConfigs);
    Frames(1);
    EXPECT_EQ(secondCalls, 1) << "nothing is heard after a finishing state";
    EXPECT_FALSE(updates->resourcsUpdateAction);
}

TEST_F(ResourcesUpdateManagerTest, ReportsArriveOnALaterMainThreadPassInOrder) {
    updates->SetResourcesUpdateState(false, State::GetGameConfigs);
    updates->SetResourcesUpdateState(false, State::DownLoadVersionFiles);
    // SetResourcesUpdateState only puts the report in the main-thread queue; the listener is never
    // called from inside it.
    EXPECT_TRUE(reports.empty());
    Frames(1);
    EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles}));
}

TEST_F(ResourcesUpdateManagerTest, AnOldUserCompleteDownloadAnnouncesTheRunningQueue) {
    // Undoes the pause from SetUp, because this test is about a queue that is already running.
    downloads->isPauseDownload = false;
    // With this flag BeginUpdate looks at the existing download queue instead of fetching the
    // documents and checking files.
    guild->set_oldUserUpdate(true);
    updates->BeginUpdate("1", Listener());
    Frames(1);
    ASSERT_EQ(States(), std::vector<State>{State::Success}) << "an empty queue is a success at once";
    reports.clear();
    downloads->StartDownload("q.bundle", "http://x/", "", nullptr, nullptr);
    // The Success above cleared the first listener, so this call brings a new one. The queue now
    // holds a file, which gives an announcement instead of an outcome.
    updates->BeginUpdate("1", Listener());
    Frames(1);
    ASSERT_EQ(States(), std::vector<State>{State::DownLoadWithWifi});
    // The running queue is held until the user agrees, and the start action releases it again.
    EXPECT_TRUE(downloads->isPauseDownload);
    PressStart();
    EXPECT_FALSE(downloads->isPauseDownload);
}

// ---- The server documents, from a real local server ----------------------------------------

class ServerDocumentsTest : public ResourcesUpdateManagerTest {
protected:
    // What the server answers. The defaults form a good pair, so a test changes only the part it
    // is about.
    struct Documents {
        int guildStatus = 200;
        std::string guild = R"(["first.bundle"])";
        int versionStatus = 200;
        std::string version = R"({"packageVersion":"1.0","version":"1.0.3","sdkLodingUrl":"http://sdk/"})";
    };

    void SetUp() override {
        ResourcesUpdateManagerTest::SetUp();
        server = std::make_unique<testing_http::LocalHttpServer>();
        auto serve = [this](bool isGuild) {
            // The inner lambda outlives the call that makes it, so isGuild is captured by value.
            // The documents are read at each request, so a test can change them between runs
            // without registering the handlers again.
            return [this, isGuild](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's threads while the test body runs on its own, so the
                // answers and the path record are shared under the lock.
                std::lock_guard lock(mutex);
                paths.push_back(req.path);
                res.status = isGuild ? documents.guildStatus : documents.versionStatus;
                res.set_content(isGuild ? documents.guild : documents.version, "text/plain");
            };
        };
        server->server().Get("/1.0/Android/guild.txt", serve(true));
        server->server().Get("/1.0/Android/version.txt", serve(false));
        server->server().Get("/alt/Android/version.txt", serve(false));
        ASSERT_TRUE(server->Start());
        // With updates off, a run succeeds without asking the server for anything, and the
        // documents would never be requested.
        AppConst::isUpdate = true;
        WritePackagedRecord(R"({"version":"1.0.0","packageVersion":"1.0","resUrl":")" + server->Url("/") + "\"}");
    }
    void TearDown() override {
        // The handlers use mutex, documents and paths. Members are destroyed in reverse order of
        // declaration, so without this reset the server would be the last of the four to go and
        // could outlive what its handlers touch.
        server.reset();
        ResourcesUpdateManagerTest::TearDown();
    }

    // Starts a run and steps frames until it reports a finishing state or lists the file list.
    void RunUntilSettled() {
        updates->BeginUpdate(GameLogic::VersionManager::Instance()->GetLocalVersion(), Listener());
        // DownLoadVersionFiles has to end the wait too: the queue is paused, so the file list is
        // never fetched and no finishing state would follow.
        ASSERT_TRUE(FramesUntil([this] {
            return !reports.empty() && (reports.back().isFinish || reports.back().state == State::DownLoadVersionFiles);
        })) << AllLogs();
    }

    std::unique_ptr<testing_http::LocalHttpServer> server;
    std::mutex mutex;  // guards documents, paths
    Documents documents;
    std::vector<std::string> paths;
};

TEST_F(ServerDocumentsTest, WithoutUpdatesTheRunSucceedsAtOnceWithThePackagedVersion) {
    AppConst::isUpdate = false;
    RunUntilSettled();
    EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::Success}));
    EXPECT_EQ(reports.back().param.AsRef().As<ResUpdate::VersionPar>()->version, "1.0.0");
    std::lock_guard lock(mutex);
    // Not one document was requested, so the version in the result can only come from the packaged
    // record.
    EXPECT_TRUE(paths.empty());
}

TEST_F(ServerDocumentsTest, GoodDocumentsLeadToTheFileListDownload) {
    RunUntilSettled();
    EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles}));
    // The address is built from the record's resUrl, the package version 1.0 and the platform
    // folder Android.
    EXPECT_EQ(updates->downLoadURL, server->Url("/1.0/Android/"));
    EXPECT_EQ(updates->localVersion, "1.0.3");
    EXPECT_EQ(updates->sdkLodingUrl, "http://sdk/");
    EXPECT_TRUE(guild->IsGuildBundle("first.bundle"));
    // The run stops here with the list in the paused queue, which is as far as these tests follow
    // it.
    EXPECT_TRUE(Queued("files.bundle"));
    EXPECT_EQ(CountLogs(engine::LogType::Log, "Version Compare result:3"), 1) << AllLogs();
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "Download_Resouces_guildUrl:" + server->Url("/1.0/Android/guild.txt")),
              1);
}

TEST_F(ServerDocumentsTest, BothDocumentRequestsGetTheCertificateCheck) {
    std::vector<std::string> checked;
    ResourcesUpdateManager::certificateCheck.Install([&](engine::WebRequest& request) {
        checked.push_back(request.url());
    });
    RunUntilSettled();
    // The hook is static and its lambda refers to checked, a local of this test, so it is removed
    // before the comparison and the return.
    ResourcesUpdateManager::certificateCheck.Reset();
    // The order is fixed as well: guild.txt is requested first and version.txt after it.
    EXPECT_EQ(checked, (std::vector<std::string>{server->Url("/1.0/Android/guild.txt"),
                                                 server->Url("/1.0/Android/version.txt")}));
}

TEST_F(ServerDocumentsTest, ADifferentDownloadFolderFromTheRecordIsUsed) {
    // The folder "alt" takes the place of "1.0" in the address, so downloads come from
    // /alt/Android/ although the documents were read from /1.0/Android/.
    documents.version = R"({"packageVersion":"1.0","version":"1.0.3","downLoadURL":"alt"})";
    RunUntilSettled();
    EXPECT_EQ(updates->downLoadURL, server->Url("/alt/Android/"));
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "新的下载地址 downLoadURL:"), 1);
}

TEST_F(ServerDocumentsTest, FaultyDocumentsEndTheRunWithAFailure) {
    struct Case {
        const char* label;
        int guildStatus;
        std::string guild;
        int versionStatus;
        std::string version;
    };
    const std::string goodVersion = R"({"packageVersion":"1.0","version":"1.0.3"})";
    // The rows with a 404 or 500 status carry well-formed bodies, so the status alone has to cause
    // the failure. Each row spoils one document and keeps the other good, which ties the failure
    // to that document.
    const Case cases[] = {
        {"guild 404", 404, R"(["first.bundle"])", 200, goodVersion},
        {"guild 500", 500, R"(["first.bundle"])", 200, goodVersion},
        {"guild without a bundle name", 200, R"(["first"])", 200, goodVersion},
        {"guild not an array", 200, R"({"first.bundle":true})", 200, goodVersion},
        {"guild with a non-string", 200, R"(["first.bundle", 3])", 200, goodVersion},
        {"guild not JSON", 200, "first.bundle, second.bundle", 200, goodVersion},
        {"guild naming a path out", 200, R"(["../../first.bundle"])", 200, goodVersion},
        {"version 404 with a JSON body", 200, R"(["first.bundle"])", 404, goodVersion},
        {"version not an object", 200, R"(["first.bundle"])", 200, R"(["1.0"])"},
        {"version empty", 200, R"(["first.bundle"])", 200, ""},
    };
    for (const Case& c : cases) {
        reports.clear();
        {
            // The inner block releases the lock before the run starts. If it were held, the
            // handlers would wait for it and the requests could not be answered.
            std::lock_guard lock(mutex);
            documents = {c.guildStatus, c.guild, c.versionStatus, c.version};
        }
        RunUntilSettled();
        EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::GetGameConfigsFailed})) << c.label;
        // A faulty document has to stop the run before the file list is queued, so nothing is
        // downloaded on its word.
        EXPECT_FALSE(Queued("files.bundle")) << c.label;
    }
}

TEST_F(ServerDocumentsTest, AnUnreachableServerFails) {
    // Replaces the record written by SetUp with one whose resUrl points to a port where nothing
    // listens, so the connection itself fails and no HTTP status is received.
    WritePackagedRecord(R"({"version":"1.0.0","packageVersion":"1.0","resUrl":"http://127.0.0.1:)" +
                        std::to_string(testing_http::ClosedPort()) + "/\"}");
    RunUntilSettled();
    EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::GetGameConfigsFailed}));
}

TEST_F(ServerDocumentsTest, AnOlderPackageOpensTheWebPageOnly) {
    struct Case {
        std::string upApkUrl;
        bool opened;
    };
    // Only the https address is opened. A file: address or an empty one still ends in the same
    // state, but no page is shown.
    const Case cases[] = {{"https://example.org/app", true}, {"file:///etc/passwd", false}, {"", false}};
    for (const Case& c : cases) {
        reports.clear();
        // The list of opened addresses grows over the whole loop, so each case is measured against
        // the count before it.
        const size_t openedBefore = engine::Application::openedURLs().size();
        // The server's package version 2.0 is above the packaged 1.0, and a resource update cannot
        // make up for that, so the run ends by asking for a new package.
        documents.version = R"({"packageVersion":"2.0","version":"2.0.0","upAPKurl":")" + c.upApkUrl + "\"}";
        RunUntilSettled();
        EXPECT_EQ(States(), (std::vector<State>{State::GetGameConfigs, State::OldPackageNeedChange})) << c.upApkUrl;
        EXPECT_EQ(engine::Application::openedURLs().size(), openedBefore + (c.opened ? 1 : 0)) << c.upApkUrl;
        // When nothing was opened, the last address is still that of an earlier case, so it is
        // compared only for a case that opens one.
        if (c.opened) {
            EXPECT_EQ(engine::Application::lastOpenedURL(), c.upApkUrl);
        }
    }
}

}  // namespace
