/*
 * Checks that a directory scan on a thread pool, with or without a stored digest record, leads to
 * the same update decisions as the plain check, and that the pool runs or drops its tasks as
 * expected. The fixture writes a small data directory and the lists that go with it; a scan
 * produces a listing, and the listing goes through the same plan check that also produces the
 * reference result. The record file in the directory carries digests from one scan to the next, so
 * tests first build it, then let the file clock advance, and only then change files. Skipping that
 * wait could give a change the recorded stamps.
 */
#include "hotupdate/DataDirectoryScan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <functional>

#include "app/Util.h"
#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/DigestCache.h"
#include "hotupdate/FileDigestPool.h"
#include "hotupdate/tests/HotupdateFixture.h"
#include "platform/engine/Crc32.h"

namespace {

using hotupdate_testing::HotupdateTest;
using ResUpdate::DataDirectoryPlan;
using ResUpdate::DataDirectoryScan;
using ResUpdate::DigestCache;
using ResUpdate::FileDigestPool;
using ResUpdate::ResourceFile;
namespace fs = std::filesystem;

constexpr const char* kListName = "files.bundle";
// A start time far after every file of a test: nothing counts as recently changed.
constexpr int64_t kSettled = int64_t{4'000'000'000} * 1'000'000'000;

// Failure is reported with EXPECT because ASSERT needs a void function; the caller then gets a
// zeroed struct. The struct keyword stays, since the function stat hides the type of the same
// name.
struct stat Stat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Sets access and modification time alike. The change time cannot be set this way: the kernel
// moves it to the present, so a file with its old modification time put back still differs there.
void SetModificationTime(const std::string& path, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Eight upper-case digits, zero-padded, plus the terminator: 0xAB gives 000000AB. Tests use it to
// close an altered record with a matching checksum, so that only the intended fault is left in it.
std::string Crc32Hex(const std::string& bytes) {
    char hex[9];
    std::snprintf(hex, sizeof(hex), "%08" PRIX32, engine::Crc32::Of(bytes));
    return hex;
}

class DataDirectoryScanTest : public HotupdateTest {
protected:
    void SetUp() override {
        HotupdateTest::SetUp();
        root = DataDir();
        // Paths are built as root + name throughout, so the slash must be there.
        if (!root.ends_with('/')) root += '/';
    }

    // Five listed files in two folders, a packaged list naming one of them, and the server's list.
    void WriteDirectory() {
        // The entries returned for the written files become the server's list, so the untouched
        // directory agrees with it. Index 3 below is dir/d.bundle, the one file the package can
        // supply.
        serverList = {DataFile("a.bundle", "alpha-001"), DataFile("b.bundle", "bravo-22"),
                      DataFile("dir/c.bundle", "charlie-333"), DataFile("dir/d.bundle", "delta-4444"),
                      DataFile("dir/sub/e.bundle", "echo-55555")};
        packaged = {serverList[3]};
        // A sixth file that neither list names, which is why scans of this directory count 6 files
        // and not 5.
        DataFile("config.txt", "{}");
    }

    // The yardstick: the check lists and digests the directory itself, without pool or record.
    // Decide passes the same lists, so a difference between the two can come only from the
    // listing.
    DataDirectoryPlan::Result Reference() const {
        return DataDirectoryPlan::Check(root, serverList, &packaged, kListName);
    }
    DataDirectoryScan::Result Scan(int threads, DataDirectoryScan::Options options) {
        FileDigestPool pool(threads);
        return DataDirectoryScan::Run(pool, root, options);
    }
    DataDirectoryPlan::Result Decide(std::vector<ResourceFile> listing) const {
        return DataDirectoryPlan::Check(std::move(listing), serverList, &packaged, kListName);
    }
    // A check that records every digest (none counts as recently changed).
    DataDirectoryScan::Result BuildRecord(int threads = 2) {
        DataDirectoryScan::Options options;
        // 4e18 ns still fits a signed 64-bit value, whose limit is about 9.2e18. With the default
        // start, files written moments ago would count as fresh and stay out of the record.
        options.startNs = kSettled;
        return Scan(threads, options);
    }

    // Waits until the file-time clock has moved past every stamp written so far, so that a
    // change made next cannot carry the same times as the recorded state.
    void PassTimestampTick() {
        // Uses the change time, since a test may have set the modification time to something old.
        int64_t newest = 0;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const struct stat info = Stat(e.path().string());
            newest = std::max(newest, int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec);
        }
        // Lies beside the data directory, not in it, so it never becomes a listed file.
        const std::string probe = root + "../tick-probe";
        // File times advance in coarse ticks, so several writes may share one stamp. With newest
        // at 5.004 s, probes stamped 5.004 go on and the first at 5.008 ends the loop. The bound
        // keeps a clock that stands still from hanging the test.
        for (int i = 0; i < 1'000'000; ++i) {
            Write(probe, std::to_string(i));
            const struct stat info = Stat(probe);
            if (int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec > newest) break;
        }
        fs::remove(probe);
    }

    std::string root;
    std::vector<ResourceFile> serverList;
    std::vector<ResourceFile> packaged;
};

// Compares the whole outcome, byte total included. The label names the case and thread count, as
// callers run this in loops.
void ExpectSameDecisions(const DataDirectoryPlan::Result& got, const DataDirectoryPlan::Result& want,
                         const std::string& label) {
    EXPECT_EQ(got.kept, want.kept) << label;
    EXPECT_EQ(got.fromPackage, want.fromPackage) << label;
    EXPECT_EQ(got.replaced, want.replaced) << label;
    EXPECT_EQ(got.downloaded, want.downloaded) << label;
    EXPECT_EQ(got.deleted, want.deleted) << label;
    EXPECT_EQ(got.downloadBytes, want.downloadBytes) << label;
}

// Each state of the directory after a record was made: the check with the record, without it,
// on one thread and on many, decides exactly as the plain single-threaded check.
TEST_F(DataDirectoryScanTest, DecisionsMatchThePlainCheckWithAndWithoutTheRecordOnAnyThreadCount) {
    struct Case {
        const char* label;
        std::function<void(const std::string& root)> change;
        bool decisionsMove;  // the change alters what the update does
    };
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, false},
        {"a file rewritten with the same size",
         [](const std::string& root) { Write(root + "b.bundle", "BRAVO-22"); }, true},
        {"rewritten in place with its time set back",
         [](const std::string& root) {
             // Writing in place keeps the inode, both texts are 11 bytes long and the modification
             // time is restored, so the change time alone gives the rewrite away.
             const std::string path = root + "dir/c.bundle";
             const struct stat before = Stat(path);
             Write(path, "CHARLIE-333");
             SetModificationTime(path, before.st_mtim);
         },
         true},
        {"replaced by another file with its time set back",
         [](const std::string& root) {
             // The new file exists beside the old one before the rename, so its inode must differ,
             // while size and modification time match the record.
             const std::string path = root + "a.bundle";
             const struct stat before = Stat(path);
             Write(path + ".new", "ALPHA-001");
             SetModificationTime(path + ".new", before.st_mtim);
             fs::rename(path + ".new", path);
         },
         true},
        {"deletions",
         [](const std::string& root) {
             // One file that the packaged list names and one that it does not, so both ways of
             // getting a missing file back are compared.
             fs::remove(root + "dir/sub/e.bundle");
             fs::remove(root + "dir/d.bundle");
         },
         true},
        {"extra files",
         [](const std::string& root) {
             Write(root + "extra.bundle", "x");
             Write(root + "dir/extra.bundle.tmp", "partial");
         },
         true},
    };
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            // Each combination starts from a new directory, which also removes the record left by
            // the previous one.
            fs::remove_all(root);
            fs::create_directories(root);
            WriteDirectory();
            const auto before = Reference();
            const auto recorded = BuildRecord();
            ASSERT_TRUE(recorded.cacheWritten) << recorded.cacheWriteError;
            // Must stand between record and change. Otherwise a same-size rewrite with its time
            // set back could carry the recorded change time too, and the old digest would be taken
            // for it.
            PassTimestampTick();
            c.change(root);
            const std::string label = std::string(c.label) + ", threads " + std::to_string(threads);
            const auto want = Reference();
            // Guards the test itself: if a change moved no decision, a scan that returned stale
            // digests would pass unnoticed.
            EXPECT_EQ(want.kept != before.kept || want.deleted != before.deleted || want.replaced != before.replaced,
                      c.decisionsMove)
                << label << ": the case does not show what it claims";
            // Runs first and writes nothing, so the scan after it still meets the record made
            // before the change rather than an updated one.
            DataDirectoryScan::Options without;
            without.readCache = false;
            without.writeCache = false;
            ExpectSameDecisions(Decide(Scan(threads, without).files), want, label + ", no record");
            const auto cached = Scan(threads, DataDirectoryScan::Options{});
            ExpectSameDecisions(Decide(cached.files), want, label + ", with the record");
            // Vector equality includes the order, so the thread count must not show in the listing
            // either.
            EXPECT_EQ(cached.files, DataDirectoryPlan::ListDataDirectory(root)) << label;
        }
    }
}

TEST_F(DataDirectoryScanTest, UnchangedFilesAreNotReadAgainAndTheRecordIsNotRewritten) {
    WriteDirectory();
    const auto first = BuildRecord();
    EXPECT_EQ(first.hashed, 6u);
    EXPECT_EQ(first.cacheNote, "missing");
    EXPECT_EQ(CountLogs("no digest record at"), 1);
    DataDirectoryScan::Options options;
    options.startNs = kSettled;
    const auto second = Scan(3, options);
    // The record alone supplies the six digests, and since it would come out the same, it is not
    // written again. The thread count differs from the first scan on purpose-neutral grounds: the
    // listings must still be equal.
    EXPECT_EQ(second.hashed, 0u);
    EXPECT_EQ(second.fromCache, 6u);
    EXPECT_FALSE(second.cacheWritten);
    EXPECT_EQ(second.files, first.files);
}

TEST_F(DataDirectoryScanTest, FilesChangedJustBeforeTheCheckAreReadButNotRecorded) {
    WriteDirectory();
    const auto first = Scan(2, DataDirectoryScan::Options{});  // starts now: every file is fresh
    EXPECT_EQ(first.hashed, 6u);
    EXPECT_EQ(first.recorded, 0u);
    const auto second = Scan(2, DataDirectoryScan::Options{});
    // The first scan recorded no file, so the second has no digest to reuse and reads the six
    // again.
    EXPECT_EQ(second.hashed, 6u) << "a fresh file's stamp may not survive its next change";

    PassTimestampTick();
    // The modification time goes back to 1,000,000 s after the epoch while the change time becomes
    // now. Judged by modification time, the file would look long settled.
    SetModificationTime(root + "a.bundle", {1'000'000, 0});
    const struct stat changed = Stat(root + "a.bundle");
    DataDirectoryScan::Options settledExceptOne;
    // The check starts at the very change of a.bundle; every other file is older.
    settledExceptOne.startNs = int64_t{changed.st_ctim.tv_sec} * 1'000'000'000 + changed.st_ctim.tv_nsec;
    // Without a margin only the start itself decides. The change time of a.bundle equals it and
    // counts as recent; the tick passed above makes the other five strictly older.
    settledExceptOne.recentChangeNs = 0;
    const auto third = Scan(2, settledExceptOne);
    EXPECT_EQ(third.recorded, 5u) << "its change time is not older than the check";
}

TEST_F(DataDirectoryScanTest, EntriesOfRemovedFilesLeaveTheRecord) {
    WriteDirectory();
    BuildRecord();
    fs::remove(root + "b.bundle");
    const auto after = BuildRecord();
    EXPECT_TRUE(after.cacheWritten);
    std::string why;
    // Loads the record from disk instead of relying on the scan's own figures; an empty reason
    // means it was accepted. Six files less b.bundle leave 5 entries.
    const DigestCache record = DigestCache::Load(root, &why);
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_EQ(record.size(), 5u);
}

// A record whose stamps match the files but whose digests are wrong: trusted even in part, it
// would keep stale files. Each fault must make the check read every file.
TEST_F(DataDirectoryScanTest, AFaultyRecordIsSetAsideWholeWithOneLine) {
    // The function turns a valid record into a faulty one; logged is a fragment expected both in
    // the scan's note and in its single warning.
    struct Case {
        const char* label;
        std::function<std::string(const std::string& valid, const std::string& root)> record;
        const char* logged;
    };
    // Drops the closing checksum line. Searching from the end finds that line even if the same
    // text occurs earlier.
    const auto body = [](const std::string& valid) { return valid.substr(0, valid.rfind("crc32\t")); };
    const Case cases[] = {
        {"cut short", [](const std::string& valid, const std::string&) { return valid.substr(0, valid.size() / 2); },
         "cut short"},
        {"closing line missing",
         [body](const std::string& valid, const std::string&) { return body(valid); }, "cut short"},
        {"an entry changed",
         [](const std::string& valid, const std::string&) {
             std::string text = valid;
             // The search starts behind the 8 characters of the entries label, finds the next tab
             // and flips the lowest bit of the character after it, so a 7 becomes a 6. The old
             // checksum stays and no longer fits.
             text[text.find('\t', text.find("entries\t") + 8) + 1] ^= 1;
             return text;
         },
         "checksum mismatch"},
        {"another directory",
         [](const std::string& valid, const std::string& root) {
             // The checksum is computed anew over the altered text, so the directory is the only
             // thing wrong and a checksum test alone would not catch it.
             std::string text = valid.substr(0, valid.rfind("crc32\t"));
             text.replace(text.find(root), root.size(), "/elsewhere/");
             return text + "crc32\t" + Crc32Hex(text) + "\n";
         },
         "another directory"},
        {"another format version",
         [](const std::string& valid, const std::string&) {
             // The first line gets version 2 and the checksum is renewed, which leaves the version
             // as the only fault.
             std::string text = valid.substr(0, valid.rfind("crc32\t"));
             text.replace(0, text.find('\n'), std::string(DigestCache::MAGIC) + "2");
             return text + "crc32\t" + Crc32Hex(text) + "\n";
         },
         "format version '2'"},
        {"not a record", [](const std::string&, const std::string&) { return std::string("garbage\n"); },
         "not a digest record"},
    };
    WriteDirectory();
    // Once is enough, as the loop below rewrites the record and no content file.
    const auto want = Reference();
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            const std::string label = std::string(c.label) + ", threads " + std::to_string(threads);
            // Every stamp right, every digest wrong.
            std::vector<DigestCache::Entry> poisoned;
            for (const auto& e : fs::recursive_directory_iterator(root)) {
                // Skips folders and the record that the previous round's scan rebuilt.
                if (!e.is_regular_file() || e.path().filename() == DigestCache::FILE_NAME) continue;
                const struct stat info = Stat(e.path().string());
                poisoned.push_back({fs::relative(e.path(), root).string(),
                                    {info.st_size, int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                                     int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec,
                                     static_cast<uint64_t>(info.st_ino)},
                                    "0123456789ABCDEF"});
            }
            const std::string valid = DigestCache::Serialize(root, 1, poisoned);
            {
                Write(root + std::string(DigestCache::FILE_NAME), valid);
                std::string why;
                // Proves that the poisoned record is accepted in full before it is damaged.
                // Without this, a record rejected for some other reason would make the cases below
                // pass.
                ASSERT_EQ(DigestCache::Load(root, &why).size(), poisoned.size()) << why;
            }
            Write(root + std::string(DigestCache::FILE_NAME), c.record(valid, root));
            // The warning count below must cover this scan alone.
            ClearLogs();
            DataDirectoryScan::Options options;
            options.startNs = kSettled;
            const auto scan = Scan(threads, options);
            // One reused entry would bring in a wrong digest, so not even the intact part of a
            // damaged record may be used.
            EXPECT_EQ(scan.fromCache, 0u) << label;
            EXPECT_NE(scan.cacheNote.find(c.logged), std::string::npos) << label << ": " << scan.cacheNote;
            EXPECT_EQ(CountLogs(engine::LogType::Warning, c.logged), 1) << label;
            ExpectSameDecisions(Decide(scan.files), want, label);
            EXPECT_TRUE(scan.cacheWritten) << label << ": the record is rebuilt";
        }
    }
}

TEST_F(DataDirectoryScanTest, TheRecordRoundTripsAndTheCleanUpSparesIt) {
    // Awkward values for a text format that uses tabs: a name with a space and a tab, a negative
    // time, zero stamps and a name outside ASCII.
    const std::vector<DigestCache::Entry> entries = {{"a b/c\td.bundle", {7, -3, 9, 42}, "00000000000000AB"},
                                                     {"ü.bundle", {0, 0, 0, 0}, "FFFFFFFFFFFFFFFF"}};
    std::string error;
    ASSERT_TRUE(DigestCache::Save(root, 5, entries, &error)) << error;
    std::string why;
    const DigestCache loaded = DigestCache::Load(root, &why);
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_TRUE(loaded.HoldsExactly(entries));
    ASSERT_NE(loaded.DigestIf("a b/c\td.bundle", {7, -3, 9, 42}), nullptr);
    EXPECT_EQ(loaded.DigestIf("a b/c\td.bundle", {7, -3, 9, 43}), nullptr) << "another inode";
    // A line break in a name makes Save fail instead of writing the entry.
    EXPECT_FALSE(DigestCache::Save(root, 5, {{"line\nbreak", {}, "00000000000000AB"}}, &error));

    EXPECT_TRUE(DataDirectoryPlan::IsOwnRecord(std::string(DigestCache::FILE_NAME)));
    // With an empty server list and no packaged list nothing in the directory is wanted, yet the
    // record is not deleted. The front() in the message below is evaluated only on failure, when
    // the list has an element.
    const auto result = DataDirectoryPlan::Check(root, {}, nullptr, kListName);
    EXPECT_TRUE(result.deleted.empty()) << result.deleted.front();
    EXPECT_TRUE(DataDirectoryPlan::ListDataDirectory(root).empty()) << "the record is no content";
}

TEST_F(DataDirectoryScanTest, TheListingTakesFilesAndLinksToFilesButEntersNoLinkedDirectory) {
    DataFile("a.bundle", "a");
    DataFile("dir/b.bundle", "b");
    // Only the file directly in the root is the record; the same name in a subfolder is ordinary
    // content and must be listed.
    DataFile("dir/" + std::string(DigestCache::FILE_NAME), "content that shares the record's name");
    DataFile(std::string(DigestCache::FILE_NAME), "the record");
    // A backslash is a legal file name character here, and the listing reports it as a slash.
    DataFile("back\\slash.bundle", "c");
    fs::create_symlink(root + "a.bundle", root + "link.bundle");
    // If this link were entered, linked-dir/b.bundle would turn up in the names.
    fs::create_symlink(root + "dir", root + "linked-dir");
    fs::create_symlink(root + "missing", root + "dangling.bundle");
    std::vector<std::string> names;
    for (const auto& listed : DataDirectoryPlan::ListFiles(root)) names.push_back(listed.name);
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> want = {"a.bundle", "back/slash.bundle", "dir/b.bundle",
                                           "dir/" + std::string(DigestCache::FILE_NAME), "link.bundle"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(Scan(2, DataDirectoryScan::Options{}).files, DataDirectoryPlan::ListDataDirectory(root));
}

TEST_F(DataDirectoryScanTest, ProgressCountsEveryFileAndACancelledCheckRecordsNothing) {
    for (int i = 0; i < 40; ++i) DataFile("f" + std::to_string(i) + ".bundle", std::string(100 + i, 'x'));
    FileDigestPool pool(3);
    auto scan = DataDirectoryScan::Start(pool, root, DataDirectoryScan::Options{});
    scan->Wait();
    const auto p = scan->progress();
    EXPECT_TRUE(p.listed);
    EXPECT_EQ(p.filesDone, 40u);
    EXPECT_EQ(p.filesTotal, 40u);
    // Sizes run from 100 to 139 bytes: 4000 + 780 = 4780.
    EXPECT_EQ(p.bytesHashed, 40 * 100 + 39 * 40 / 2);

    // Removes what the first scan may have left, so a record found at the end could only come from
    // the cancelled one.
    fs::remove(root + std::string(DigestCache::FILE_NAME));
    FileDigestPool single(1);
    std::atomic<bool> release{false};
    single.Post([&] {
        while (!release.load()) std::this_thread::yield();
    });
    // Cancelled before its first step can run on the busy worker.
    auto cancelled = DataDirectoryScan::Start(single, root, DataDirectoryScan::Options{.startNs = kSettled});
    // Cancel has to come before the release; the other way round the worker could start the scan
    // first.
    cancelled->Cancel();
    release = true;
    cancelled->Wait();
    EXPECT_TRUE(cancelled->finished());
    // The scan started at kSettled, so freshness of the files cannot be the reason that nothing
    // was recorded.
    EXPECT_FALSE(fs::exists(root + std::string(DigestCache::FILE_NAME)));
}

TEST_F(DataDirectoryScanTest, AnUnreadableFileMatchesNoDigest) {
    WriteDirectory();
    // A file that opens but fails its first read, whoever runs the test: the process's own
    // memory file read from address 0.
    fs::remove(root + "b.bundle");
    fs::create_symlink("/proc/self/mem", root + "b.bundle");
    const auto scan = Scan(2, DataDirectoryScan::Options{.startNs = kSettled});
    const auto decisions = Decide(scan.files);
    // The file stays in the listing with a digest that fits nothing, so it is replaced rather than
    // kept or taken for missing.
    EXPECT_EQ(decisions.replaced, std::vector<std::string>{"b.bundle"});
    EXPECT_EQ(CountLogs(engine::LogType::Error, "cannot read"), 1);
    EXPECT_EQ(scan.recorded, 5u) << "an unread file is not recorded";
}

TEST(FileDigestPoolTest, EveryPostedTaskRunsOnceAcrossThreadsAndTasksMayPost) {
    EXPECT_GE(FileDigestPool::DefaultThreadCount(), 1);
    EXPECT_LE(FileDigestPool::DefaultThreadCount(), FileDigestPool::MAX_DEFAULT_THREADS);
    std::atomic<int> runs{0};
    // Slots 0 to 99 count the first-level tasks, 100 to 199 the ones they post.
    std::vector<std::atomic<int>> perTask(200);
    {
        FileDigestPool pool(4);
        EXPECT_EQ(pool.threadCount(), 4);
        std::atomic<int> posted{0};
        for (int i = 0; i < 100; ++i) {
            pool.Post([&, i] {
                perTask[static_cast<size_t>(i)].fetch_add(1);
                runs.fetch_add(1);
                pool.Post([&, i] {
                    perTask[static_cast<size_t>(100 + i)].fetch_add(1);
                    runs.fetch_add(1);
                });
                // Counted only after the inner Post, so 100 here means that the 200 counting tasks
                // have been posted.
                posted.fetch_add(1);
            });
        }
        // An exception leaving a thread would end the program, so the pool has to contain it and
        // go on with the remaining tasks.
        pool.Post([] { throw std::runtime_error("a failing task"); });
        // Every first-level task has posted its second before the pool is asked to stop.
        for (int spins = 0; posted.load() < 100 && spins < 10'000'000; ++spins) std::this_thread::yield();
        ASSERT_EQ(posted.load(), 100);
        std::atomic<bool> drained{false};
        // A marker posted behind the others. The test counts on tasks starting in posting order:
        // when it runs, the earlier ones have at least started, and leaving the scope waits for
        // those still running.
        pool.Post([&] { drained = true; });
        for (int spins = 0; !drained.load() && spins < 10'000'000; ++spins) std::this_thread::yield();
        ASSERT_TRUE(drained.load());
    }
    EXPECT_EQ(runs.load(), 200);
    // The total alone could hide one task run twice and another dropped.
    for (auto& count : perTask) EXPECT_EQ(count.load(), 1);
}

TEST(FileDigestPoolTest, StoppingDropsTasksNotStarted) {
    // The running task ends only when the queued one is destroyed unrun: a pool that ran its
    // queue before stopping would never get there.
    std::atomic<bool> release{false};
    std::atomic<bool> queuedRan{false};
    std::atomic<bool> running{false};
    // A single worker, so the second task stays queued while the first one spins. The pointer lets
    // the test destroy the pool midway.
    auto pool = std::make_unique<FileDigestPool>(1);
    pool->Post([&] {
        running = true;
        while (!release.load()) std::this_thread::yield();
    });
    // The deleter runs when the last copy of the guard goes, which turns the destruction of the
    // queued task into the release signal.
    std::shared_ptr<int> guard(new int(0), [&](int* p) {
        delete p;
        release = true;
    });
    pool->Post([&queuedRan, guard] { queuedRan = true; });
    // Gives up the test's own copy, leaving the queued task as the last owner.
    guard.reset();
    // Without this wait the pool could be stopped before the first task began, and nothing would
    // be running during the stop.
    for (int spins = 0; !running.load() && spins < 10'000'000; ++spins) std::this_thread::yield();
    ASSERT_TRUE(running.load());
    // Returns only if the queue is dropped while the worker still spins: the guard dies, release
    // becomes true, the first task ends and the worker can finish.
    pool.reset();
    EXPECT_TRUE(release.load());
    EXPECT_FALSE(queuedRan.load());
}

}  // namespace
