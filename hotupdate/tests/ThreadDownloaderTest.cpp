/*
 * Runs downloads against a local HTTP server and compares the end state, the attempt count, the
 * requests the server saw and the files on disk. A typical test serves a file, may leave a partial
 * file at target + ".tmp", sets faults, calls Init and then ResetTryCountAndStart, and polls
 * IsDownlodEnd() because the transfer runs in the background. Results are read after that poll
 * succeeds, and callbacks are delivered when the test asks for them with UpdateCallBack() or
 * FinishCallback(). The rate bucket, the progress figures and the Content-Range parser are checked
 * directly, without a server.
 */
#include "hotupdate/ThreadDownloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>

#include "hotupdate/ContentRange.h"
#include "hotupdate/DownloadRateBucket.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/tests/DownloadFixture.h"
#include "platform/http/tests/LocalHttpServer.h"

namespace {

using namespace download_testing;
using ResUpdate::DownloadState;
using ResUpdate::DownLoadType;
using ResUpdate::ThreadDownloader;
using marlin_serve::ServeFaults;

// 307,200 bytes, or four full 65,536-byte blocks and a shorter fifth. The table below spells this
// number out in "range=bytes=307200-", so both must change together.
constexpr size_t FILE_SIZE = 300 * 1024;  // several read buffers
// Serves both as the point where faults cut the body and as the length of a prepared partial file,
// so either way a resume asks for "range=bytes=100000-". It lies inside the second block, not on a
// boundary.
constexpr int64_t CUT = 100000;

// What lies at target + ".tmp" before the start: nothing, the first CUT bytes of the served file,
// CUT bytes of other content, or 312,200 bytes, which is more than the whole file.
enum class Partial { None, Prefix, WrongPrefix, Longer };

// One row of the fault table: the setup, then the result the test must see.
struct FaultCase {
    const char* name;
    bool verified;  // resume mode with size and digest, else a plain download
    // May be empty; the test checks before calling, since calling an empty std::function throws.
    std::function<void(ServeFaults&)> faults;
    Partial partial;
    bool success;
    const char* error;  // errorMsg at the end
    // The first attempt plus the retries, so 4 means that all MAX_RETRY retries were used. It is
    // compared with the downloader's own count and with the server's.
    int attempts;
    const char* rangeOfLastRequest;  // "" when not checked
};

// Cuts a single response after CUT bytes. With times at 1 the retry is served in full, which is
// why both rows using it expect exactly 2 attempts.
void Drop(ServeFaults& f) {
    f.dropAfterBytes = CUT;
    f.times = 1;
}

// Failures fall into two groups. Transport errors and a wrong announced size (307,210 or 307,190
// against the expected 307,200) use up every retry, while a digest mismatch ends the download
// after one attempt. A wrong partial file shows both sides of resuming: if the server honours the
// range, the new bytes are appended and the digest fails; if it ignores the range, the whole body
// replaces the partial file and the download succeeds.
const FaultCase kCases[] = {
    {"Plain", false, nullptr, Partial::None, true, "", 1, ""},
    {"Verified", true, nullptr, Partial::None, true, "", 1, ""},
    {"DropMidBodyThenResume", true, Drop, Partial::None, true, "", 2, "range=bytes=100000-"},
    {"PlainDropRetriesIntoPartialFile", false, Drop, Partial::None, true, "", 2, "range=bytes=100000-"},
    {"NotFoundEveryAttempt", true, [](ServeFaults& f) { f.statuses.push_back({"pack/a.bundle", 404, -1}); },
     Partial::None, false, "response callback exception: ProtocolError", 4, ""},
    {"ServerErrorThenSuccess", true, [](ServeFaults& f) { f.statuses.push_back({"pack/a.bundle", 500, 1}); },
     Partial::None, true, "", 2, ""},
    {"StallMidBodyBeyondTimeout", true,
     [](ServeFaults& f) {
         // The 100,000 bytes that arrive before the pause stay in the partial file, so the retry
         // asks for the rest instead of starting over.
         f.stallAfterBytes = CUT;
         // Has to outlast the downloader's timeout. With a shorter pause the first attempt would
         // finish and the row would see 1 attempt instead of 2.
         f.stallFor = std::chrono::milliseconds(3000);
         f.times = 1;
     },
     Partial::None, true, "", 2, "range=bytes=100000-"},
    {"HeadDelayedBeyondTimeout", true,
     [](ServeFaults& f) {
         // The pause comes before the response, so the first attempt stores nothing and the retry
         // has no offset to resume from.
         f.delay = std::chrono::milliseconds(3000);
         f.times = 1;
     },
     Partial::None, true, "", 2, ""},
    {"RangeIgnoredStartsOver", true, [](ServeFaults& f) { f.ignoreRanges = true; }, Partial::Prefix, true, "", 1,
     "range=bytes=100000-"},
    {"RangeIgnoredNeverAppendsStalePartial", true, [](ServeFaults& f) { f.ignoreRanges = true; },
     Partial::WrongPrefix, true, "", 1, ""},
    {"ContentLengthLong", true, [](ServeFaults& f) { f.contentLengthDelta = 10; }, Partial::None, false,
     "size verify failed", 4, ""},
    {"ContentLengthShort", true, [](ServeFaults& f) { f.contentLengthDelta = -10; }, Partial::None, false,
     "size verify failed", 4, ""},
    // The cut-short first attempt leaves the whole real body in the partial file; the retry asks
    // past its end (416: the partial file is dropped), the next one is cut short again, and so on.
    {"PlainContentLengthLong", false, [](ServeFaults& f) { f.contentLengthDelta = 10; }, Partial::None, false,
     "response callback exception: ProtocolError", 4, "range=bytes=307200-"},
    {"CorruptBodyIsNotRetried", true, [](ServeFaults& f) { f.corruptBody = true; }, Partial::None, false,
     "crc verify failed", 1, ""},
    {"PartialLongerThanFileStartsOver", true, nullptr, Partial::Longer, true, "", 1, ""},
    {"PartialResumed", true, nullptr, Partial::Prefix, true, "", 1, "range=bytes=100000-"},
    {"StalePartialCaughtByDigest", true, nullptr, Partial::WrongPrefix, false, "crc verify failed", 1, ""},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct. It must stay in the namespace of FaultCase.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ThreadDownloaderFaultTest : public DownloadFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ThreadDownloaderFaultTest, EndsInTheExpectedStateWithTheRightFilesOnDisk) {
    const FaultCase& c = GetParam();
    const std::string name = "pack/a.bundle";
    const std::string bytes = Serve(name, FILE_SIZE);
    const std::string target = DataPath(name);
    const std::string old = Content(1000, 9);
    // Every row starts with an existing target, so a success has to replace a file and not merely
    // create one.
    WriteFile(target, old);  // the previous version, which a failure must leave alone
    if (c.partial == Partial::Prefix) WriteFile(target + ".tmp", bytes.substr(0, CUT));
    // Must differ from the served bytes: the digest row relies on the mixture of this prefix and
    // the real remainder being wrong although its length is right.
    if (c.partial == Partial::WrongPrefix) WriteFile(target + ".tmp", Content(CUT, 5));
    if (c.partial == Partial::Longer) WriteFile(target + ".tmp", Content(FILE_SIZE + 5000, 6));
    ServeFaults faults;
    if (c.faults) c.faults(faults);
    // Set before the start, so that the very first request already meets the faults.
    SetFaults(faults);

    auto d = NewDownloader();
    if (c.verified) {
        // This overload gives the downloader a size and a digest to check; the plain one below has
        // neither, so there a wrong length shows up as a protocol error and not as "size verify
        // failed".
        d->Init(name, Url(), target, static_cast<int64_t>(bytes.size()), FileDigest(ServedFile(name)), nullptr,
                nullptr);
    } else {
        d->Init(name, Url(), target, nullptr, nullptr);
    }
    d->ResetTryCountAndStart(ThreadDownloader::MAX_RETRY);
    // An assertion, because the checks below would read a download that is still running.
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); })) << c.name;

    // Finished is also the state after a failure; isSuccess() tells the two apart.
    EXPECT_EQ(d->downLoadState(), DownloadState::Finished);
    EXPECT_EQ(d->isSuccess(), c.success);
    EXPECT_EQ(d->errorMsg(), c.error);
    EXPECT_EQ(d->attemptsStarted(), c.attempts);
    // Equal counts on both sides show that each attempt reached the server and sent one request.
    EXPECT_EQ(RequestCount(name), c.attempts);
    if (c.success) {
        // Comparing inside EXPECT_TRUE keeps 300 KB of binary data out of a failure message.
        EXPECT_TRUE(ReadFile(target) == bytes) << "target holds the new file";
        EXPECT_FALSE(fs::exists(target + ".tmp"));
    } else {
        EXPECT_TRUE(ReadFile(target) == old) << "a failed download leaves the old file";
    }
    // Content that failed its digest must not stay behind, or a later download would resume on top
    // of the bad bytes.
    if (std::string(c.error) == "crc verify failed") {
        EXPECT_FALSE(fs::exists(target + ".tmp"));
    }
    // An empty string has its terminator as first character, so such rows skip the check. The
    // others look at the last request, which belongs to the final attempt.
    if (*c.rangeOfLastRequest) {
        auto lines = Requests();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.rangeOfLastRequest), std::string::npos) << lines.back();
    }
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, ThreadDownloaderFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ThreadDownloaderTest : public DownloadFixture {};

// Covers the base delay without jitter. Retries 1 to 3 have their own values; 0, 4 and -1 lie
// outside that range and get 5,000 ms.
TEST(ThreadDownloaderRules, RetryDelayGrowsAndFallsBackToFiveSeconds) {
    const std::pair<int, uint32_t> cases[] = {{0, 5000}, {1, 100}, {2, 1000}, {3, 2000}, {4, 5000}, {-1, 5000}};
    for (auto [attempt, ms] : cases) EXPECT_EQ(ThreadDownloader::GetRetryDelay(attempt), ms) << attempt;
}

TEST_F(ThreadDownloaderTest, EachRetryWaitsItsBasePlusJitterBelowTheBase) {
    // Created before the start, because the retry lines are written while the download runs.
    LogLines log;
    AlwaysNotFound("gone.bin");
    auto d = NewDownloader();
    d->Init("gone.bin", Url(), DataPath("gone.bin"), nullptr, nullptr);
    // Three retries make four requests but only three waits, hence the three log lines expected
    // below.
    d->ResetTryCountAndStart(3);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_EQ(d->retryLeft(), 0);
    EXPECT_EQ(d->currentRetryAttempt(), 3);
    const auto lines = log.Matching("[ThreadDownloader] gone.bin 失败");
    ASSERT_EQ(lines.size(), 3u);
    // The groups are the retry's number, the total wait, the base, the jitter and the retries
    // left. A second retry with 250 ms of jitter would read 2, 1250, 1000, 250 and 1.
    const std::regex pattern(R"(第 (\d) 次重试，(\d+)ms 后重试（基础(\d+)ms\+抖动(\d+)ms），剩余 (\d) 次)");
    const int bases[] = {100, 1000, 2000};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(lines[static_cast<size_t>(i)], m, pattern)) << lines[static_cast<size_t>(i)];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
        EXPECT_EQ(std::stoi(m[3]), bases[i]);
        const int jitter = std::stoi(m[4]);
        EXPECT_GE(jitter, 0);
        EXPECT_LT(jitter, bases[i]);
        EXPECT_EQ(std::stoi(m[2]), bases[i] + jitter);
        // The retry being announced is already taken off: of three, the first line reports 2 left
        // and the last one 0.
        EXPECT_EQ(std::stoi(m[5]), 2 - i);
    }
}

// The digest is chained over 65,536-byte blocks as the body arrives; partial files that end on,
// before or after a block boundary, and files of whole blocks, give the file's digest.
TEST_F(ThreadDownloaderTest, DigestOfResumedFilesMatchesTheFileDigest) {
    const size_t block = ThreadDownloader::DEFAULT_BUFFER_SIZE;
    // With blocks of 65,536 bytes the partial files of the 262,144-byte file end at 131,072,
    // 131,071 and 131,073. The other pairs leave a 7-byte tail to fetch, stay within one block,
    // are empty altogether, or lack a single byte.
    struct Case {
        size_t size, partial;
    } cases[] = {{4 * block, 0},         {4 * block, 2 * block},     {4 * block, 2 * block - 1},
                 {4 * block, 2 * block + 1}, {4 * block + 7, 4 * block}, {10, 3},
                 {0, 0},                 {block, block - 1}};
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "d" + std::to_string(i++) + ".bin";
        // The increment in the line above has already happened, so d0.bin is served with 1 as its
        // last argument, d1.bin with 2, and so on.
        const std::string bytes = Serve(name, c.size, static_cast<unsigned>(i));
        // With partial at 0 this writes an empty partial file, which must behave like a fresh
        // start.
        WriteFile(DataPath(name) + ".tmp", bytes.substr(0, c.partial));
        auto d = NewDownloader();
        d->Init(name, Url(), DataPath(name), static_cast<int64_t>(c.size), FileDigest(ServedFile(name)), nullptr,
                nullptr);
        // No retries, so a first attempt that goes wrong cannot be hidden by a later one that
        // works.
        d->ResetTryCountAndStart(0);
        ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
        EXPECT_TRUE(d->isSuccess()) << c.size << "/" << c.partial << ": " << d->errorMsg();
        EXPECT_TRUE(ReadFile(DataPath(name)) == bytes) << c.size << "/" << c.partial;
    }
}

// The file digest skips a 4- to 7-byte tail, so only the SHA-256 sees a change there: the
// download is discarded with its partial file, fresh or resumed, and the old target stays.
TEST_F(ThreadDownloaderTest, ASha256MismatchDiscardsTheDownloadBeforeTheMove) {
    // 196,613 bytes: three whole blocks and a 5-byte tail, which falls in the range the file
    // digest skips.
    const size_t size = 3 * ThreadDownloader::DEFAULT_BUFFER_SIZE + 5;
    const std::string bytes = Serve("s.bin", size);
    std::string tampered = bytes;
    // XOR with a non-zero mask is certain to change the byte, whatever its value.
    tampered.back() = static_cast<char>(tampered.back() ^ 0x55);
    // Checks the premise of the test. If the digests differed, the "other bytes" rows would no
    // longer show that SHA-256 is what catches the change.
    ASSERT_EQ(XXHash64::Compute(bytes, 0), XXHash64::Compute(tampered, 0))
        << "the tail change must keep the file digest";
    struct Case {
        const char* name;
        std::string sha256;
        // 70,000 bytes reach 4,464 bytes into the second block, so a resumed hash has to cover a
        // whole block and a piece of the next from disk before the new bytes.
        size_t partial;  // bytes of a partial file left by an earlier attempt
        bool success;
    } cases[] = {{"the published bytes", ResUpdate::Sha256::Of(bytes), 0, true},
                 {"the published bytes, resumed", ResUpdate::Sha256::Of(bytes), 70000, true},
                 {"other bytes of the same file digest", ResUpdate::Sha256::Of(tampered), 0, false},
                 {"other bytes of the same file digest, resumed", ResUpdate::Sha256::Of(tampered), 70000, false}};
    for (const Case& c : cases) {
        // All rows share one target. That works because each run ends without a partial file, so a
        // row with partial at 0 really starts fresh.
        const std::string target = DataPath("s.bin");
        WriteFile(target, "the previous copy");
        if (c.partial > 0) WriteFile(target + ".tmp", bytes.substr(0, c.partial));
        auto d = NewDownloader();
        d->Init("s.bin", Url(), target, static_cast<int64_t>(size), FileDigest(ServedFile("s.bin")), nullptr, nullptr);
        // Given after Init and before the start, separately from the size and digest.
        d->SetExpectedSha256(c.sha256);
        d->ResetTryCountAndStart(3);
        ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); })) << c.name;
        EXPECT_EQ(d->isSuccess(), c.success) << c.name << ": " << d->errorMsg();
        EXPECT_EQ(ReadFile(target) == bytes, c.success) << c.name;
        EXPECT_FALSE(fs::exists(target + ".tmp")) << c.name;
        if (!c.success) {
            EXPECT_EQ(d->errorMsg(), "sha256 verify failed");
            EXPECT_EQ(ReadFile(target), "the previous copy");
            EXPECT_EQ(d->attemptsStarted(), 1) << "a mismatch is not retried";
        }
    }
}

TEST_F(ThreadDownloaderTest, WrongExpectedSizeFailsBeforeWritingAnything) {
    const std::string bytes = Serve("a.bin", FILE_SIZE);
    const std::string target = DataPath("a.bin");
    WriteFile(target + ".tmp", bytes.substr(0, CUT));
    auto d = NewDownloader();
    // Expects 307,201 bytes while the server announces 307,200. The mismatch is known from the
    // response headers, before any body byte has to be stored.
    d->Init("a.bin", Url(), target, static_cast<int64_t>(FILE_SIZE + 1), "", nullptr, nullptr);
    d->ResetTryCountAndStart(0);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_FALSE(d->isSuccess());
    EXPECT_EQ(d->errorMsg(), "size verify failed");
    // The partial file survives here, unlike after a digest mismatch: the size check says nothing
    // against the bytes already on disk.
    EXPECT_TRUE(ReadFile(target + ".tmp") == bytes.substr(0, CUT));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ThreadDownloaderTest, ResumedProgressCountsTheBytesAlreadyOnDisk) {
    const std::string bytes = Serve("a.bin", FILE_SIZE);
    const std::string target = DataPath("a.bin");
    WriteFile(target + ".tmp", bytes.substr(0, CUT));
    // The callback writes here by reference, so the vector is declared before the downloader and
    // outlives the local handle to it.
    std::vector<ResUpdate::DownLoadProgress> seen;
    auto d = NewDownloader();
    d->Init("a.bin", Url(), target, static_cast<int64_t>(FILE_SIZE), "",
            [&](const std::string& name, const ResUpdate::DownLoadProgress& p) {
                EXPECT_EQ(name, "a.bin");
                seen.push_back(p);
            },
            nullptr);
    d->ResetTryCountAndStart(3);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    // Delivers one report with the latest figures. The download has ended by now, so the single
    // entry shows the final state.
    d->UpdateCallBack();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Size, static_cast<int64_t>(FILE_SIZE));
    // Size counts the whole file, TotalSize only what this response carried: 307,200 against
    // 207,200. The ratio of about 1.48 is capped, so Progress() gives 1.
    EXPECT_EQ(seen[0].TotalSize, static_cast<int64_t>(FILE_SIZE) - CUT);
    EXPECT_FLOAT_EQ(seen[0].Progress(), 1.0f);
    EXPECT_EQ(d->localByteSize(), static_cast<int64_t>(FILE_SIZE));
}

TEST_F(ThreadDownloaderTest, AbortEndsTheAttemptWithoutRetryAndTheObjectIsReusable) {
    const std::string bytes = Serve("slow.bin", FILE_SIZE);
    ServeFaults faults;
    // At 20,000 bytes per second the file takes about 15 seconds, which leaves ample time to abort
    // in mid-transfer.
    faults.throttleBytesPerSecond = 20000;
    SetFaults(faults);
    bool finished = false;
    auto d = NewDownloader();
    // Becomes true only if the callback runs and reports a failure, so one flag checks both.
    d->Init("slow.bin", Url(), DataPath("slow.bin"), nullptr, [&](const std::string&, bool ok) { finished = !ok; });
    d->ResetTryCountAndStart(3);
    // Waits for body bytes, so that the abort hits a running transfer and not one that is still
    // connecting.
    ASSERT_TRUE(Eventually([&] { return d->bytesSize() > 0; }));
    d->Abort();
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_FALSE(d->isSuccess());
    EXPECT_EQ(d->attemptsStarted(), 1);
    EXPECT_FALSE(fs::exists(DataPath("slow.bin")));
    d->FinishCallback();
    EXPECT_TRUE(finished);

    // Reset() must clear the name, the error and the state, or the second download on this object
    // would start with the first one's results.
    d->Reset();
    EXPECT_EQ(d->downLoadState(), DownloadState::None);
    EXPECT_EQ(d->fileName(), "");
    EXPECT_EQ(d->errorMsg(), "");
    // Removes the throttle, so the second download runs at full speed.
    SetFaults({});
    const std::string other = Serve("b.bin", 5000, 3);
    d->Init("b.bin", Url(), DataPath("b.bin"), nullptr, nullptr);
    EXPECT_EQ(d->downLoadType(), DownLoadType::NewFile);
    d->ResetTryCountAndStart(3);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_TRUE(d->isSuccess());
    EXPECT_TRUE(ReadFile(DataPath("b.bin")) == other);
}

// A file system without room: the partial file is a link to /dev/full, whose every write fails
// with ENOSPC, so the real write path meets the real error. A small file fails at its last
// write, a large one mid-body.
struct NoRoomCase {
    const char* name;
    size_t size;
};
// 10,240 bytes fit into one 65,536-byte buffer, while 307,200 bytes need five, so the two sizes
// reach the failing write at different points.
const NoRoomCase kNoRoomCases[] = {{"LastWrite", 10 * 1024}, {"MidBody", FILE_SIZE}};

class ThreadDownloaderNoRoomTest : public DownloadFixture, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(ThreadDownloaderNoRoomTest, EndsAtOnceWithThePartialFileRemoved) {
    const std::string name = "pack/full.bundle";
    const std::string bytes = Serve(name, GetParam().size);
    const std::string target = DataPath(name);
    const std::string old = Content(1000, 9);
    WriteFile(target, old);
    // Comes after the target is written, because create_symlink makes no directories and needs the
    // one the target lies in.
    fs::create_symlink("/dev/full", target + ".tmp");
    auto d = NewDownloader();
    d->Init(name, Url(), target, static_cast<int64_t>(bytes.size()), FileDigest(ServedFile(name)), nullptr, nullptr);
    d->ResetTryCountAndStart(ThreadDownloader::MAX_RETRY);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_FALSE(d->isSuccess());
    EXPECT_TRUE(d->isDiskFull());
    EXPECT_EQ(d->errorMsg(), "disk full");
    EXPECT_EQ(d->attemptsStarted(), 1) << "another attempt cannot find room either";
    // symlink_status looks at the link itself and does not follow it to /dev/full.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".tmp"))) << "the partial file is removed";
    EXPECT_TRUE(ReadFile(target) == old) << "the previous file stays";

    // The flag belongs to that download only.
    d->Reset();
    EXPECT_FALSE(d->isDiskFull());
    // The link went away with the first failure, so the same object now writes an ordinary partial
    // file and can succeed.
    d->Init(name, Url(), target, static_cast<int64_t>(bytes.size()), FileDigest(ServedFile(name)), nullptr, nullptr);
    d->ResetTryCountAndStart(ThreadDownloader::MAX_RETRY);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_TRUE(d->isSuccess()) << d->errorMsg();
    EXPECT_FALSE(d->isDiskFull());
    EXPECT_TRUE(ReadFile(target) == bytes);
}

INSTANTIATE_TEST_SUITE_P(NoRoom, ThreadDownloaderNoRoomTest, ::testing::ValuesIn(kNoRoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThreadDownloaderTest, ACappedDownloadTakesAtLeastItsSizeOverTheCap) {
    constexpr int64_t CAP = 128 * 1024;  // bytes per second
    ThreadDownloader::SetWaitTime(std::chrono::seconds(5));  // each hold-back is an eighth of a second
    const std::string bytes = Serve("capped.bin", 192 * 1024);
    // Shared ownership: the test keeps its own handle to read burstBytes() and to compare, while
    // the downloader holds one until Reset().
    auto bucket = std::make_shared<ResUpdate::DownloadRateBucket>(CAP);
    auto d = NewDownloader();
    d->Init("capped.bin", Url(), DataPath("capped.bin"), static_cast<int64_t>(bytes.size()),
            FileDigest(ServedFile("capped.bin")), nullptr, nullptr);
    d->SetRateBucket(bucket);
    const auto start = std::chrono::steady_clock::now();
    d->ResetTryCountAndStart(0);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    // With a burst of an eighth of a second, 16,384 bytes, the bound is (196,608 - 16,384) /
    // 131,072 = 1.375 seconds. There is no upper bound, since a busy machine may take longer.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(d->isSuccess()) << d->errorMsg();
    EXPECT_TRUE(ReadFile(DataPath("capped.bin")) == bytes);
    // A lower bound only: no more than the burst plus the rate times the time gets through.
    EXPECT_GE(seconds, static_cast<double>(static_cast<int64_t>(bytes.size()) - bucket->burstBytes()) / CAP);
    EXPECT_EQ(d->rateBucket(), bucket) << "kept for the download's retries";
    d->Reset();
    EXPECT_EQ(d->rateBucket(), nullptr);
}

// Reserve() returns how long the caller should wait; zero or less means go ahead. An eighth of a
// second at 1,000 bytes per second would be 125 bytes, so the minimum of 1,024 applies.
TEST(DownloadRateBucketTest, ABurstPassesAndTheRestWaitsForItsCredit) {
    ResUpdate::DownloadRateBucket bucket(1000);
    EXPECT_EQ(bucket.burstBytes(), 1024) << "at least 1,024 bytes";
    EXPECT_LE(bucket.Reserve(1024).count(), 0) << "the burst goes at once";
    // 500 bytes at 1,000 per second cost 500 ms, less the time since the burst was taken. The
    // loose lower limit of 250 ms tolerates a slow machine, and the extra nanosecond allows for
    // rounding.
    const auto wait = bucket.Reserve(500);
    EXPECT_GT(wait, std::chrono::milliseconds(250));
    EXPECT_LE(wait, std::chrono::milliseconds(500) + std::chrono::nanoseconds(1));
    // Queues behind the previous reservation, so it waits for both: about 1,000 ms in all.
    const auto next = bucket.Reserve(500);
    EXPECT_GT(next, wait + std::chrono::milliseconds(250)) << "credit adds up across callers";
    EXPECT_EQ(ResUpdate::DownloadRateBucket(800000).burstBytes(), 100000) << "an eighth of a second";
}

TEST_F(ThreadDownloaderTest, ResetDuringTheRetryDelayStopsWithoutAnotherAttempt) {
    ThreadDownloader::SetRetryDelayScale(10.0);  // a 1-2 s back-off, cut short by the reset
    AlwaysNotFound("gone.bin");
    auto d = NewDownloader();
    d->Init("gone.bin", Url(), DataPath("gone.bin"), nullptr, nullptr);
    d->ResetTryCountAndStart(3);
    // The counter reaches 1 before the retry's request is sent, so this catches the downloader
    // inside its back-off.
    ASSERT_TRUE(Eventually([&] { return d->currentRetryAttempt() == 1; }));
    d->Reset();
    // Read without polling: Reset() must leave the object idle by the time it returns.
    EXPECT_EQ(d->downLoadState(), DownloadState::None);
    EXPECT_EQ(RequestCount("gone.bin"), 1);
}

TEST_F(ThreadDownloaderTest, MissingBufferFailsEveryAttempt) {
    Serve("a.bin", 100);
    auto d = std::make_shared<ThreadDownloader>();  // Init() not called: no read buffer
    // This overload describes the download but creates no buffer, so the attempt fails before any
    // target file appears.
    d->Init("a.bin", Url(), DataPath("a.bin"), nullptr, nullptr);
    d->ResetTryCountAndStart(0);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_EQ(d->errorMsg(), "buffer not initialized");
    EXPECT_FALSE(fs::exists(DataPath("a.bin")));
}

TEST_F(ThreadDownloaderTest, NamesWithReservedCharactersAreRequestedAsThemselves) {
    // Unescaped, "#" would begin a fragment, "?" a query and "%" an escape sequence, and a space
    // is not allowed in a request line. The third name holds one non-ASCII character as three
    // UTF-8 bytes. On disk the names stay as written.
    for (const std::string name : {"dir/a b#1.bin", "dir/c?d=1.bin", "dir/\xE4\xB8\xAD.bin", "dir/100%.bin"}) {
        const std::string bytes = Serve(name, 2000, static_cast<unsigned>(name.size()));
        auto d = NewDownloader();
        d->Init(name, Url(), DataPath(name), static_cast<int64_t>(bytes.size()), FileDigest(ServedFile(name)), nullptr,
                nullptr);
        d->ResetTryCountAndStart(0);
        ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
        EXPECT_TRUE(d->isSuccess()) << name << ": " << d->errorMsg();
        EXPECT_TRUE(ReadFile(DataPath(name)) == bytes) << name;
    }
}

TEST_F(ThreadDownloaderTest, FormBodyIsPostedUrlEncoded) {
    const std::string bytes = Serve("answer.bin", 3000);
    auto d = NewDownloader();
    // The last argument is the form body; giving one turns the request into a POST.
    d->Init("answer.bin", Url(), DataPath("answer.bin"), nullptr, nullptr, "a=1&b=two");
    d->ResetTryCountAndStart(3);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_TRUE(d->isSuccess()) << d->errorMsg();
    EXPECT_TRUE(ReadFile(DataPath("answer.bin")) == bytes);
    const auto lines = Requests();
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 tests whether the line starts with the method.
    EXPECT_EQ(lines[0].rfind("POST ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("body=application/x-www-form-urlencoded;charset=UTF-8:a=1&b=two"), std::string::npos)
        << lines[0];
}

// HTTPS downloads get the platform's standard certificate check: a self-signed server is refused.
TEST_F(ThreadDownloaderTest, HttpsServerWithAnUntrustedCertificateIsRefused) {
    auto keys = testing_http::MakeSelfSigned();
    testing_http::LocalHttpServer tls(*keys);
    // Atomic because the handler runs on a server thread while the test reads the counter on its
    // own.
    std::atomic<int> served{0};
    tls.server().Get("/a.bin", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "application/octet-stream");
    });
    ASSERT_TRUE(tls.Start());
    ASSERT_TRUE(std::regex_match(tls.Url("/", "https"), ThreadDownloader::httpsReg()));
    auto d = NewDownloader();
    d->Init("a.bin", tls.Url("/", "https"), DataPath("a.bin"), nullptr, nullptr);
    d->ResetTryCountAndStart(1);
    ASSERT_TRUE(Eventually([&] { return d->IsDownlodEnd(); }));
    EXPECT_FALSE(d->isSuccess());
    EXPECT_EQ(d->errorMsg(), "response callback exception: ConnectionError");
    // The refusal counts as a connection error and is retried like one: the first attempt plus one
    // retry.
    EXPECT_EQ(d->attemptsStarted(), 2);
    // The handshake fails before a request is sent, so the handler must not have run.
    EXPECT_EQ(served, 0);
    EXPECT_FALSE(fs::exists(DataPath("a.bin")));
}

// A total of 0 counts as complete, which avoids a division by zero. Other ratios are kept between
// 0 and 1, as 15 of 10 and -5 of 10 show.
TEST(DownLoadProgressTest, DerivedFigures) {
    struct Case {
        int64_t size, total;
        float progress;
    } cases[] = {{0, 0, 1.0f}, {5, 0, 1.0f}, {0, 10, 0.0f}, {5, 10, 0.5f}, {15, 10, 1.0f}, {-5, 10, 0.0f}};
    for (const auto& c : cases) {
        ResUpdate::DownLoadProgress p;
        p.UpdateProgress(c.size, c.total, 2.5f);
        EXPECT_FLOAT_EQ(p.Progress(), c.progress) << c.size << "/" << c.total;
    }
    ResUpdate::DownLoadProgress p;
    p.UpdateProgress(3 * 1024 * 1024, 6 * 1024 * 1024, 7.0f);
    EXPECT_FLOAT_EQ(p.SizeKB(), 3072.0f);
    EXPECT_FLOAT_EQ(p.SizeMB(), 3.0f);
    EXPECT_FLOAT_EQ(p.TotalSizeKB(), 6144.0f);
    EXPECT_FLOAT_EQ(p.TotalSizeMB(), 6.0f);
    p.Reset();
    EXPECT_EQ(p.Size, 0);
    EXPECT_EQ(p.TotalSize, 0);
    // Reset() clears the byte counts but keeps the last speed.
    EXPECT_FLOAT_EQ(p.LoadSpeed, 7.0f);
}

// Positions are inclusive and start at 0, so the last one must be below the total: 9 is the end of
// 10 bytes and 10 is too far. An unknown total, a reversed range, another unit, a trailing space
// and a total too large for int64_t are refused as well.
TEST(ContentRangeTest, AcceptsOnlyAWholeKnownRange) {
    struct Case {
        const char* text;
        bool ok;
        int64_t first, last, total;
    } cases[] = {
        {"bytes 0-9/10", true, 0, 9, 10},     {"bytes 5-9/10", true, 5, 9, 10},  {"bytes 5-9/*", false, 0, 0, 0},
        {"bytes */10", false, 0, 0, 0},       {"bytes 9-5/10", false, 0, 0, 0},  {"bytes 0-10/10", false, 0, 0, 0},
        {"bytes 0-9/10 ", false, 0, 0, 0},    {"items 0-9/10", false, 0, 0, 0},  {"bytes -1-9/10", false, 0, 0, 0},
        {"bytes 0-9/99999999999999999999", false, 0, 0, 0}, {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = ResUpdate::ContentRange::Parse(c.text);
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        // A refused text gives an empty optional, which has no fields to compare.
        if (!r) continue;
        EXPECT_EQ(r->first, c.first);
        EXPECT_EQ(r->last, c.last);
        EXPECT_EQ(r->total, c.total);
    }
}

}  // namespace
