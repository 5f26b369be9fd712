// Downloads over loopback from nginx (started by scripts/bench-download, which passes its URL
// and served folder in MARLIN_BENCH_DOWNLOAD_URL and MARLIN_BENCH_DOWNLOAD_ROOT): one large file
// by the threaded downloader against the curl command line, and many small files by the
// download manager against curl run once per file. Each comparison runs interleaved rounds and
// reports the median ratio of the peer's time to ours with its range (above 1: we are faster).
// Every round checks the written files' sizes (and the downloader its own digest where asked).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/BehaviourSingleton.h"
#include "app/XXHash64.h"
#include "hotupdate/ResourceDownloadManager.h"
#include "hotupdate/ThreadDownloader.h"
#include "hotupdate/UpdateConfigs.h"
#include "platform/engine/Engine.h"

// Times downloads of the same served files by our code and by curl, and reports how the times
// compare. GetSetup() reads the environment once, and the benchmarks are skipped if it is
// unusable. Each contender empties its own output folder, runs against the clock, checks the
// results once the clock has stopped, then returns the seconds taken and puts any failure in an
// error string. CompareRounds() calls the two contenders in turn and turns their times into
// counters.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both round counts are odd, so the sorted results have a true middle element for the median.
constexpr int ROUNDS = 5;
constexpr int SMALL_ROUNDS = 3;

struct Setup {
    std::string url;   // ends with "/"
    fs::path root;     // what nginx serves
    fs::path scratch;  // where the files are written
    bool ok = false;
};

// Built on first call and shared afterwards. If either variable is unset, ok stays false and the
// paths stay empty, so callers check ok before touching the files.
const Setup& GetSetup() {
    static Setup setup = [] {
        Setup s;
        const char* url = std::getenv("MARLIN_BENCH_DOWNLOAD_URL");
        const char* root = std::getenv("MARLIN_BENCH_DOWNLOAD_ROOT");
        if (!url || !root) return s;
        s.url = url;
        // File names are appended straight to the URL, so it has to end with a slash.
        if (s.url.back() != '/') s.url += '/';
        s.root = root;
        // The output goes beside the served folder, not into it: a root of /data/www gives
        // /data/written.
        s.scratch = fs::path(root).parent_path() / "written";
        s.ok = fs::exists(s.root / "large.bin") && fs::is_directory(s.root / "small");
        return s;
    }();
    return setup;
}

// Each name keeps its "small/" prefix, so the same string works as the URL suffix, the path under
// the served root and the path under an output folder. Directory order is unspecified; sorting
// gives both contenders the same sequence in every round.
std::vector<std::string> SmallFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(GetSetup().root / "small")) names.push_back("small/" + e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs curl from the PATH with this process's environment and blocks until it exits. The argv
// entries point into the strings of args, which outlive the child's start. Only a normal exit with
// status 0 counts as success; a failed spawn or death by a signal returns false.
bool RunCurl(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("curl"));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Compares lengths, not contents. A missing written file sets ec and gives false, while a missing
// served file throws, because that call has no error code.
bool SameSize(const fs::path& written, const fs::path& served) {
    std::error_code ec;
    return fs::file_size(written, ec) == fs::file_size(served) && !ec;
}

// Emptying the folder first means a file left by an earlier round cannot pass the size check for a
// download that wrote nothing.
void FreshDir(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// The large file by one downloader; verified adds the size and digest checks.
double DownloaderLarge(bool verified, std::string* error) {
    const Setup& s = GetSetup();
    const fs::path out = s.scratch / "ours";
    FreshDir(out);
    // Computed on the first call only and before the clock starts, so hashing the served file is
    // never part of a measured time.
    static const std::string digest =
        XXHash64::ToHex(XXHash64::ComputeFile((s.root / "large.bin").string(), ResUpdate::ThreadDownloader::DEFAULT_BUFFER_SIZE));
    auto d = std::make_shared<ResUpdate::ThreadDownloader>();
    d->Init();
    const auto t0 = Clock::now();
    if (verified) {
        d->Init("large.bin", s.url, (out / "large.bin").string(), static_cast<int64_t>(fs::file_size(s.root / "large.bin")),
                digest, nullptr, nullptr);
    } else {
        d->Init("large.bin", s.url, (out / "large.bin").string(), nullptr, nullptr);
    }
    d->ResetTryCountAndStart(ResUpdate::ThreadDownloader::MAX_RETRY);
    while (!d->IsDownlodEnd()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The loop above looks for the end between sleeps of 200 microseconds, so the measured time
    // can exceed the real one by about one sleep.
    const auto t1 = Clock::now();
    // The size on disk is compared in both modes, so the unverified run is also checked, outside
    // the timing.
    if (!d->isSuccess() || !SameSize(out / "large.bin", s.root / "large.bin")) *error = "downloader: " + d->errorMsg();
    return Seconds(t0, t1);
}

double CurlLarge(std::string* error) {
    const Setup& s = GetSetup();
    const fs::path out = s.scratch / "curl";
    FreshDir(out);
    const auto t0 = Clock::now();
    // The -f option makes curl exit with an error on an HTTP failure instead of saving the error
    // page. The time includes starting the process.
    const bool ok = RunCurl({"-s", "-f", "-o", (out / "large.bin").string(), s.url + "large.bin"});
    const auto t1 = Clock::now();
    if (!ok || !SameSize(out / "large.bin", s.root / "large.bin")) *error = "curl failed on large.bin";
    return Seconds(t0, t1);
}

// Every small file through the download manager, frames run back to back on this thread.
double ManagerSmall(std::string* error) {
    const Setup& s = GetSetup();
    const fs::path out = s.scratch / "ours";
    FreshDir(out);
    const auto names = SmallFiles();
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    // StartDownload gets only a relative name, so the target folder is set here, before any
    // download starts. The size checks below look for the files under the same folder.
    ResUpdate::UpdateConfigs::PersistentDataPath = out.string() + "/";
    auto manager = ResUpdate::ResourceDownloadManager::Instance();
    int failed = 0;
    const auto t0 = Clock::now();
    // Everything is submitted first; then frames with a zero time step run until the manager has
    // nothing left. The callbacks hold a reference to the local failed, so this function must not
    // return before they are done.
    for (const auto& name : names)
        manager->StartDownload(name, s.url, "", nullptr, [&failed](const std::string&, bool ok) { failed += ok ? 0 : 1; });
    while (manager->isHaveDown()) engine::Engine::Step(0.0);
    const auto t1 = Clock::now();
    // Drops this function's own reference before the singletons are reset.
    manager.reset();
    engine::Engine::Reset();
    GameCore::ResetBehaviourSingletons();
    if (failed) *error = "manager: " + std::to_string(failed) + " downloads failed";
    for (const auto& name : names)
        if (!SameSize(out / name, s.root / name)) *error = "manager wrote a wrong " + name;
    return Seconds(t0, t1);
}

double CurlSmall(std::string* error) {
    const Setup& s = GetSetup();
    const fs::path out = s.scratch / "curl";
    FreshDir(out);
    // curl does not create missing folders for -o, and every name starts with "small/".
    fs::create_directories(out / "small");
    const auto names = SmallFiles();
    const auto t0 = Clock::now();
    // One process per file, each finished before the next starts, so every file pays for process
    // start-up and a new connection.
    for (const auto& name : names) {
        if (!RunCurl({"-s", "-f", "-o", (out / name).string(), s.url + name})) {
            *error = "curl failed on " + name;
            break;
        }
    }
    const auto t1 = Clock::now();
    for (const auto& name : names)
        if (!SameSize(out / name, s.root / name)) *error = "curl wrote a wrong " + name;
    return Seconds(t0, t1);
}

// Interleaved rounds of ours and the peer; counters carry the median ratio (peer time / our
// time) with its range and both throughputs.
void CompareRounds(benchmark::State& state, int rounds, double bytes, const std::function<double(std::string*)>& ours,
                   const std::function<double(std::string*)>& peer) {
    if (!GetSetup().ok) {
        state.SkipWithError("run through scripts/bench-download (needs nginx and the served files)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ratios;
        std::vector<double> oursTimes;
        std::vector<double> peerTimes;
        for (int r = 0; r < rounds; ++r) {
            std::string error;
            const double tOurs = ours(&error);
            const double tPeer = peer(&error);
            // Both contenders share one error string, so a failure of either ends the benchmark
            // before this round's times are recorded.
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            oursTimes.push_back(tOurs);
            peerTimes.push_back(tPeer);
            // The ratio pairs times from the same round: 3.0 s for the peer against 2.0 s for ours
            // gives 1.5.
            ratios.push_back(tPeer / tOurs);
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(oursTimes.begin(), oursTimes.end());
        std::sort(peerTimes.begin(), peerTimes.end());
        // With 5 sorted rounds this is index 2, with 3 it is index 1. The median of the ratios
        // need not equal the ratio of the two median times.
        state.counters["ratio_median"] = ratios[ratios.size() / 2];
        state.counters["ratio_min"] = ratios.front();
        state.counters["ratio_max"] = ratios.back();
        // Throughput uses the median time and units of 1,000,000 bytes: 100,000,000 bytes in 0.5 s
        // gives 200.
        state.counters["ours_MBps"] = bytes / oursTimes[oursTimes.size() / 2] / 1e6;
        state.counters["curl_MBps"] = bytes / peerTimes[peerTimes.size() / 2] / 1e6;
    }
}

// This is evaluated as an argument, before CompareRounds() can skip the benchmark, so it must
// return 0 for an unusable setup rather than let file_size throw. SmallBytes() does the same.
double LargeBytes() { return GetSetup().ok ? static_cast<double>(fs::file_size(GetSetup().root / "large.bin")) : 0; }

double SmallBytes() {
    double total = 0;
    if (!GetSetup().ok) return 0;
    for (const auto& name : SmallFiles()) total += static_cast<double>(fs::file_size(GetSetup().root / name));
    return total;
}

void BM_LargeFile_DownloaderVsCurl(benchmark::State& state) {
    CompareRounds(state, ROUNDS, LargeBytes(), [](std::string* e) { return DownloaderLarge(false, e); }, CurlLarge);
}

void BM_LargeFile_VerifiedDownloaderVsCurl(benchmark::State& state) {
    CompareRounds(state, ROUNDS, LargeBytes(), [](std::string* e) { return DownloaderLarge(true, e); }, CurlLarge);
}

void BM_SmallFiles_ManagerVsCurlPerFile(benchmark::State& state) {
    CompareRounds(state, SMALL_ROUNDS, SmallBytes(), ManagerSmall, CurlSmall);
}

// CompareRounds() repeats the work itself, so one iteration is enough, and another would overwrite
// the counters. Real time is used because the downloading happens in other threads or processes,
// which this thread's CPU time would miss.
BENCHMARK(BM_LargeFile_DownloaderVsCurl)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeFile_VerifiedDownloaderVsCurl)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallFiles_ManagerVsCurlPerFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
