/*
 * Runs ResourceDownloadManager against a local HTTP server and checks the way of a file from
 * StartDownload to its finish callback. The queue advances in engine frames, at most three entries
 * at a time, so the tests step frames by hand until it is empty. Callbacks collect in events,
 * while the manager keeps its own record of outcomes. Engine, singletons and network state are
 * shared, so they are reset before and after each test. Server faults slow or spoil transfers to
 * hold a state long enough to look at.
 */
#include "hotupdate/ResourceDownloadManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/BehaviourSingleton.h"
#include "hotupdate/GuildUpdateManager.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/tests/DownloadFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace {

using namespace download_testing;
using engine::NetworkReachability;
using ResUpdate::DownLoadProgress;
using ResUpdate::ResourceDownloadManager;
using marlin_serve::ServeFaults;

// One callback as it arrived. The order in the list matters, since a test checks which event comes
// right before a finish. Progress events leave ok false, so it has a meaning for finish events
// only.
struct Event {
    std::string kind;  // "progress" or "finish"
    std::string file;
    bool ok = false;
    bool onMainThread = false;
};

class ResourceDownloadManagerTest : public DownloadFixture {
protected:
    void SetUp() override {
        DownloadFixture::SetUp();
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        // Wi-Fi has to be set before the first frame. On carrier data that frame would fail the
        // waiting entries, as a later test shows.
        engine::Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ResUpdate::UpdateConfigs::PersistentDataPath = (dir / "data").string() + "/";
        mainThread = std::this_thread::get_id();
        manager = ResourceDownloadManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The fixture drops its own reference first, so that it does not keep the old manager
        // alive past the reset of the singletons.
        manager.reset();
        engine::Engine::Reset();
        GameCore::ResetBehaviourSingletons();
        engine::Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        DownloadFixture::TearDown();
    }

    void Frame() { engine::Engine::Step(0.02); }
    // Runs frames until the queue is empty; false after ~20 s.
    bool RunUntilIdle() {
        // Each poll steps one frame, so the waiting itself drives the downloads. An empty queue
        // says nothing about success, and the tests ask for the outcome separately.
        return Eventually([&] {
            Frame();
            return !manager->isHaveDown();
        });
    }
    // Queues a file without size or digest, so its content is not verified. Both callbacks note
    // the thread they run on.
    void Enqueue(const std::string& file) {
        manager->StartDownload(
            file, Url(), "",
            [this](const std::string& f, const DownLoadProgress&) {
                events.push_back({"progress", f, false, std::this_thread::get_id() == mainThread});
            },
            [this](const std::string& f, bool ok) {
                events.push_back({"finish", f, ok, std::this_thread::get_id() == mainThread});
            });
    }
    std::vector<Event> Finishes() const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.kind == "finish") out.push_back(e);
        return out;
    }

    std::thread::id mainThread;
    std::shared_ptr<ResourceDownloadManager> manager;
    std::vector<Event> events;
};

TEST_F(ResourceDownloadManagerTest, DownloadsOnLaterFramesWithCallbacksOnTheMainThread) {
    const std::string a = Serve("a.bin", 70000, 1);
    const std::string b = Serve("dir/b.bin", 1000, 2);
    Enqueue("a.bin");
    Enqueue("dir/b.bin");
    EXPECT_EQ(manager->curDownloadingCount(), 0) << "nothing starts before the next frame";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(ReadFile(DataPath("a.bin")) == a);
    EXPECT_TRUE(ReadFile(DataPath("dir/b.bin")) == b);
    EXPECT_TRUE(manager->IsFinishDownload("a.bin"));
    EXPECT_TRUE(manager->IsDownloadSuccess("dir/b.bin"));
    ASSERT_EQ(Finishes().size(), 2u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(events[i].onMainThread);
        if (events[i].kind == "finish") {
            // A finish at index 0 would have no event before it, and i - 1 would wrap around.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(events[i - 1].kind, "progress") << "a last progress update just before the finish";
            EXPECT_EQ(events[i - 1].file, events[i].file);
            EXPECT_TRUE(events[i].ok);
        }
    }
    EXPECT_EQ(manager->pool().countActive(), 0) << "every downloader went back to the pool";
}

TEST_F(ResourceDownloadManagerTest, AtMostThreeRunAndTheFourthStartsAfterOneEnds) {
    for (int i = 0; i < 4; ++i) Serve("f" + std::to_string(i), 40000, static_cast<unsigned>(i));
    ServeFaults slow;
    slow.stallAfterBytes = 1000;
    // Each transfer stalls for 300 ms after 1000 of its 40000 bytes, which keeps the first three
    // running while the counts are read.
    slow.stallFor = std::chrono::milliseconds(300);
    SetFaults(slow);
    for (int i = 0; i < 4; ++i) Enqueue("f" + std::to_string(i));
    Frame();
    EXPECT_EQ(manager->curDownloadingCount(), 3);
    EXPECT_EQ(RequestCount("f3"), 0);
    int maxRunning = 0;
    bool fourthStartedWhileThreeRan = false;
    ASSERT_TRUE(Eventually([&] {
        // The count is taken before the frame to find the one frame that brings the first finish.
        // If three still run after that frame, the free place was filled within it, but the fourth
        // entry has to wait for a later one.
        const size_t finishedBefore = Finishes().size();
        Frame();
        maxRunning = std::max(maxRunning, manager->curDownloadingCount());
        if (finishedBefore == 0 && !Finishes().empty() && manager->curDownloadingCount() == 3)
            fourthStartedWhileThreeRan = true;  // it would only start on the frame after
        return !manager->isHaveDown();
    }));
    EXPECT_EQ(maxRunning, 3);
    EXPECT_FALSE(fourthStartedWhileThreeRan);
    EXPECT_EQ(Finishes().size(), 4u);
}

// Three transfers together stay within the background cap: each gets a third of it.
TEST_F(ResourceDownloadManagerTest, BackgroundDownloadsShareOneCap) {
    // A third of the cap is 196608 / 3 = 65536 bytes per second, so one file of 98304 bytes takes
    // about 1.5 seconds.
    constexpr int64_t CAP = 192 * 1024;  // bytes per second, for the three together
    constexpr size_t FILE = 96 * 1024;
    for (int i = 0; i < 3; ++i) Serve("bg" + std::to_string(i), FILE, static_cast<unsigned>(i + 1));
    for (int i = 0; i < 3; ++i) {
        Enqueue("bg" + std::to_string(i));
        // The cap has to be set while the entry still waits. Once a frame has started the
        // transfer, it has no effect, as the next test shows.
        manager->CapAsBackground("bg" + std::to_string(i), CAP);
    }
    ResUpdate::ThreadDownloader::SetWaitTime(std::chrono::seconds(5));  // hold-backs are short, not stalls
    // All three files are 294912 bytes. Less the burst of 24576 and divided by 196608, that gives
    // at least 1.375 seconds. There is no upper limit, since a busy machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntilIdle());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager->IsDownloadSuccess("bg" + std::to_string(i)));
    // A lower bound only: all bytes over the shared cap, less the one burst (an eighth of a second).
    EXPECT_GE(seconds, (3.0 * FILE - CAP / 8.0) / CAP);
}

TEST_F(ResourceDownloadManagerTest, ARunningDownloadIsNotCappedAfterItStarted) {
    Serve("a.bin", 500);
    Enqueue("a.bin");
    Frame();
    ASSERT_EQ(manager->curDownloadingCount(), 1);
    // A cap of 3 shared by three transfers is one byte per second. 500 bytes would then need over
    // eight minutes, far beyond the 20 seconds of RunUntilIdle, so finishing at all proves that
    // the cap was ignored.
    manager->CapAsBackground("a.bin", 3);  // one byte a second would take minutes
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(manager->IsDownloadSuccess("a.bin"));
}

TEST_F(ResourceDownloadManagerTest, ADownloadWithoutRoomIsRecordedAsSuchUntilQueuedAgain) {
    const std::string bytes = Serve("full.bin", 2000);
    // On Linux, writing to /dev/full fails with "no space left on device". The link stands where
    // the downloader writes its partial file, so it meets a full disk without filling a real one.
    fs::create_symlink("/dev/full", DataPath("full.bin") + ".tmp");
    const std::string crc = FileDigest(ServedFile("full.bin"));
    manager->StartDownload("full.bin", Url(), "", static_cast<int64_t>(bytes.size()), crc, nullptr, nullptr);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(manager->IsDownloadSuccess("full.bin"));
    EXPECT_TRUE(manager->IsDiskFull("full.bin"));
    // The test does not remove the link, yet this attempt succeeds, so the downloader has to clear
    // the .tmp path itself after or before a failed write.
    manager->StartDownload("full.bin", Url(), "", static_cast<int64_t>(bytes.size()), crc, nullptr, nullptr);
    EXPECT_FALSE(manager->IsDiskFull("full.bin")) << "the old outcome is forgotten";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(manager->IsDownloadSuccess("full.bin"));
    EXPECT_FALSE(manager->IsDiskFull("full.bin"));
}

TEST_F(ResourceDownloadManagerTest, TheSameFileIsQueuedOnceAndAFinishedOneIsDownloadedAnew) {
    Serve("a.bin", 500);
    Enqueue("a.bin");
    // The file name is the key: a second request for a waiting file adds no entry.
    Enqueue("a.bin");
    EXPECT_EQ(manager->QueuedFileNames(), std::vector<std::string>{"a.bin"});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(manager->IsFinishDownload("a.bin"));
    Enqueue("a.bin");
    EXPECT_FALSE(manager->IsFinishDownload("a.bin")) << "the old record is forgotten";
    EXPECT_EQ(manager->FindInDownLoadList("a.bin"), 0);
    ASSERT_TRUE(RunUntilIdle());
    // Three calls to Enqueue made two downloads. The duplicate caused no request and no finish of
    // its own, while the call after the end fetched the file again.
    EXPECT_EQ(RequestCount("a.bin"), 2);
    EXPECT_EQ(Finishes().size(), 2u);
}

TEST_F(ResourceDownloadManagerTest, FailedDownloadIsRecordedAsFalse) {
    AlwaysNotFound("missing.bin");
    Enqueue("missing.bin");
    ASSERT_TRUE(RunUntilIdle());
    // Finished means that an outcome is on record, good or bad. IsDownloadSuccess tells the two
    // apart.
    EXPECT_TRUE(manager->IsFinishDownload("missing.bin"));
    EXPECT_FALSE(manager->IsDownloadSuccess("missing.bin"));
    ASSERT_EQ(Finishes().size(), 1u);
    EXPECT_FALSE(Finishes()[0].ok);
    // The first request and three retries make four.
    EXPECT_EQ(RequestCount("missing.bin"), 4);
    EXPECT_FALSE(fs::exists(DataPath("missing.bin")));
}

TEST_F(ResourceDownloadManagerTest, NamesOutsideTheDataDirectoryAreRefused) {
    Serve("a.bin", 10);
    // A step to the parent, an absolute path, a path that climbs out halfway and an empty name.
    const char* names[] = {"../escape.bin", "/etc/passwd", "a/../../escape.bin", ""};
    // Refused names do not enter the queue, but each is recorded as failed and still gets its
    // finish callback, so a caller that waits for one is not left hanging.
    for (const char* name : names) Enqueue(name);
    EXPECT_FALSE(manager->isHaveDown());
    Frame();
    ASSERT_EQ(Finishes().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(Finishes()[i].file, names[i]);
        EXPECT_FALSE(Finishes()[i].ok);
        EXPECT_TRUE(manager->IsFinishDownload(names[i]));
        EXPECT_FALSE(manager->IsDownloadSuccess(names[i]));
    }
    EXPECT_EQ(static_cast<int>(Requests().size()), 0);
    EXPECT_FALSE(fs::exists(dir / "escape.bin"));
}

TEST_F(ResourceDownloadManagerTest, MoveTargetTasksAfterThirdReordersOnlyTheWaitingPart) {
    // The first three places stay fixed, and the named entries behind them move to the front of
    // the waiting part. With e and f named, the waiting d, e, f becomes e, f, d.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    } cases[] = {
        {{"e", "f"}, {"a", "b", "c", "e", "f", "d"}},
        {{"f"}, {"a", "b", "c", "f", "d", "e"}},
        {{"a", "x"}, {"a", "b", "c", "d", "e", "f"}},  // running entries never move; unknown names do nothing
        {{}, {"a", "b", "c", "d", "e", "f"}},
        {{"d", "f", "e"}, {"a", "b", "c", "d", "e", "f"}},  // existing relative order is kept
    };
    for (const auto& c : cases) {
        manager->Reset();
        // No frame is stepped in this test, so nothing runs: a, b and c are held by their position
        // alone, not by an active transfer.
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) Enqueue(name);
        LogLines log;
        manager->MoveTargetTasksAfterThird(c.names);
        EXPECT_EQ(manager->QueuedFileNames(), c.expected);
        // The log shows the queue up to the last place that can have changed: three fixed entries
        // plus one for each name, at most all six. One name gives 1 + 3 = 4 lines, three names
        // give 6, and an empty request logs nothing.
        const size_t logged = c.names.empty() ? 0 : std::min<size_t>(c.names.size() + 3, 6);
        EXPECT_EQ(log.Matching("Queue[").size(), logged);
        if (logged) {
            EXPECT_EQ(log.Matching("Queue[3] = " + c.expected[3]).size(), 1u);
        }
    }
}

TEST_F(ResourceDownloadManagerTest, LeavingWiFiFailsTheWaitingEntriesAndLetsTheRunningOnesFinish) {
    for (int i = 0; i < 5; ++i) Serve("f" + std::to_string(i), 20000, static_cast<unsigned>(i));
    ServeFaults slow;
    slow.stallAfterBytes = 1000;
    slow.stallFor = std::chrono::milliseconds(300);
    SetFaults(slow);
    for (int i = 0; i < 5; ++i) Enqueue("f" + std::to_string(i));
    Frame();
    ASSERT_EQ(manager->curDownloadingCount(), 3);
    engine::Application::set_internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // This frame sees the change of network. f3 and f4 are still waiting and fail at once, while
    // the three stalled transfers go on.
    Frame();
    EXPECT_FALSE(manager->IsNetworkReachable());
    auto finishes = Finishes();
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[0].file, "f3");
    EXPECT_EQ(finishes[1].file, "f4");
    EXPECT_FALSE(finishes[0].ok);
    EXPECT_FALSE(manager->IsFinishDownload("f3")) << "cleared files are not recorded";
    ASSERT_TRUE(RunUntilIdle());
    finishes = Finishes();
    ASSERT_EQ(finishes.size(), 5u);
    // The first two finishes are the failures of f3 and f4, so the transfers that were running
    // begin at index 2.
    for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(finishes[i].ok) << finishes[i].file;
    EXPECT_EQ(RequestCount("f3"), 0);
}

TEST_F(ResourceDownloadManagerTest, CarrierDataCountsWhenAllowed) {
    Serve("a.bin", 10);
    // This has to be set before the first frame, which would otherwise clear the queue as in the
    // next test.
    manager->allowDowloadFromWWAN = true;
    engine::Application::set_internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"}) Enqueue(name);
    Frame();
    EXPECT_TRUE(manager->IsNetworkReachable());
    EXPECT_EQ(manager->curNetworkStatus(), 1);
    EXPECT_EQ(manager->QueuedFileNames().size(), 4u) << "nothing cleared";
}

TEST_F(ResourceDownloadManagerTest, FirstObservationOnCarrierDataClearsTheWaitingEntriesAtOnce) {
    engine::Application::set_internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    for (const char* name : {"a", "b", "c", "d"}) Enqueue(name);
    Frame();
    // The status starts at 0, so the first frame sees a change: nothing was running yet.
    EXPECT_EQ(Finishes().size(), 4u);
    EXPECT_FALSE(manager->isHaveDown());
}

TEST_F(ResourceDownloadManagerTest, PausedQueueIsNeitherAdvancedNorPolled) {
    Serve("a.bin", 10);
    Enqueue("a.bin");
    manager->isPauseDownload = true;
    // A single frame would start the entry if the queue were not paused.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(manager->curDownloadingCount(), 0);
    EXPECT_EQ(static_cast<int>(Requests().size()), 0);
    // The entry kept its place during the pause and needs no new StartDownload.
    manager->isPauseDownload = false;
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(manager->IsDownloadSuccess("a.bin"));
}

TEST_F(ResourceDownloadManagerTest, ResetAbandonsEverythingAndClearsTheCompleteDownloadFlag) {
    auto guild = GameLogic::GuildUpdateManager::Instance();
    // Reset clears this flag only when it has something to abandon. The same flag is checked again
    // further down, after a Reset with a filled queue, and is then false.
    guild->set_oldUserUpdate(true);
    manager->Reset();
    EXPECT_TRUE(guild->oldUserUpdate()) << "an empty queue changes nothing";

    Serve("done.bin", 10);
    Enqueue("done.bin");
    // This leaves a finished record behind, so that the Reset below has one to forget.
    ASSERT_TRUE(RunUntilIdle());
    Serve("slow.bin", 200000);
    ServeFaults slow;
    // 200000 bytes at 20000 per second need about ten seconds, so the Reset falls in the middle of
    // the transfer.
    slow.throttleBytesPerSecond = 20000;
    SetFaults(slow);
    for (const char* name : {"slow.bin", "b", "c", "d"}) Enqueue(name);
    // Waiting for the request to reach the server makes sure that Reset abandons a real transfer
    // and not an entry that has yet to start.
    ASSERT_TRUE(Eventually([&] {
        Frame();
        return RequestCount("slow.bin") > 0;
    }));
    // b and c are not served and may already have failed by now, so the test compares with a count
    // instead of a fixed number.
    const size_t finishesBefore = Finishes().size();
    manager->Reset();
    EXPECT_FALSE(manager->isHaveDown());
    EXPECT_EQ(manager->curDownloadingCount(), 0);
    EXPECT_FALSE(manager->IsFinishDownload("done.bin"));
    EXPECT_FALSE(manager->isPauseDownload);
    EXPECT_FALSE(guild->oldUserUpdate());
    EXPECT_EQ(manager->pool().countActive(), 0);
    // These frames give a late report from an abandoned transfer the chance to show up.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Finishes().size(), finishesBefore) << "abandoned downloads report nothing";
    EXPECT_FALSE(fs::exists(DataPath("slow.bin")));
}

TEST_F(ResourceDownloadManagerTest, VerifiedDownloadChecksSizeAndDigest) {
    const std::string bytes = Serve("v.bin", 90000);
    const std::string digest = FileDigest(ServedFile("v.bin"));
    // Passing size and digest turns the verification on; Enqueue leaves both out.
    manager->StartDownload("v.bin", Url(), "", static_cast<int64_t>(bytes.size()), digest, nullptr,
                           [this](const std::string& f, bool ok) { events.push_back({"finish", f, ok, true}); });
    // The fault is set after the file was queued but before any frame, so it is in place when the
    // request goes out.
    ServeFaults corrupt;
    corrupt.corruptBody = true;
    SetFaults(corrupt);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(manager->IsDownloadSuccess("v.bin"));
    // A missing file is asked for four times, but here the transfer itself went through and only
    // its content is wrong, so one request ends it.
    EXPECT_EQ(RequestCount("v.bin"), 1) << "a digest mismatch is not retried";
    SetFaults({});
    // The same size and digest pass once the server sends the right bytes, so the failed attempt
    // leaves nothing behind that spoils this one.
    manager->StartDownload("v.bin", Url(), "", static_cast<int64_t>(bytes.size()), digest, nullptr, nullptr);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(manager->IsDownloadSuccess("v.bin"));
    EXPECT_TRUE(ReadFile(DataPath("v.bin")) == bytes);
}

TEST_F(ResourceDownloadManagerTest, TotalsCountFinishedFilesTheirReceivedBytesAndFailuresAcrossReset) {
    Serve("a.bin", 70000, 1);
    Serve("dir/b.bin", 1000, 2);
    const size_t block = ResUpdate::ThreadDownloader::DEFAULT_BUFFER_SIZE;
    const std::string resumed = Serve("r.bin", 4 * block, 3);
    // The first two of four blocks are already on disk and equal the served bytes, so the digest
    // of the whole file still matches after the resume.
    WriteFile(DataPath("r.bin") + ".tmp", resumed.substr(0, 2 * block));
    AlwaysNotFound("missing.bin");
    Enqueue("a.bin");
    Enqueue("dir/b.bin");
    Enqueue("missing.bin");
    Enqueue("../escape.bin");
    manager->StartDownload("r.bin", Url(), "", static_cast<int64_t>(resumed.size()), FileDigest(ServedFile("r.bin")),
                           nullptr, nullptr);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(manager->IsDownloadSuccess("r.bin"));
    // a.bin, dir/b.bin and r.bin make three files. Their bytes are those received in this run:
    // 71000 for the first two and two blocks for the resumed one.
    const auto totals = manager->totals();
    EXPECT_EQ(totals.files, 3);
    EXPECT_EQ(totals.bytes, static_cast<int64_t>(70000 + 1000 + 2 * block)) << "the resumed half is not fetched again";
    EXPECT_EQ(totals.failed, 2) << "the missing file and the refused name";
    manager->Reset();
    // The totals survive Reset, unlike the outcomes of single files, which it forgets.
    EXPECT_EQ(manager->totals().files, 3);
}

}  // namespace
