// The resource update's check of a data directory (list every file, take its file digest with
// 65,536-byte reads, compare with the server's list) in its three forms, against the same work
// with libxxhash's XXH64 as the digest on one thread (the same listing, the same reads through a
// 65,536-byte buffer, the digest as 16 hexadecimal digits and a lookup in the expected list):
// - BM_UpdateCheck10kFiles: every file read on the calling thread (DataDirectoryPlan::Check);
// - BM_PooledCheck10kFiles: every file read on the digest workers (DataDirectoryScan without
//   the digest record), as the update does when the record is missing;
// - BM_CachedCheck10kFiles: the re-check of the unchanged directory with its digest record,
//   as every later start of the client does.
// The directory holds 10,000 files, 1 GiB in all (4 KiB to about 200 KiB each), written once and
// read from the page cache; the set-up then waits until no file counts as recently changed and
// writes the record. MARLIN_CHECK_FILES and MARLIN_CHECK_MIB shrink it for a quick run,
// MARLIN_CHECK_THREADS sets the workers (default: FileDigestPool::DefaultThreadCount()).
// Reports files/s and bytes/s of each; scripts/run-benchmarks gives the ratios over interleaved
// rounds. Every side checks its results: every file must come out "kept", and the cached check
// must have read no file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/Util.h"
#include "hotupdate/DataDirectoryPlan.h"
#include "hotupdate/DataDirectoryScan.h"
#include "hotupdate/DigestCache.h"
#include "hotupdate/FileDigestPool.h"
#include "hotupdate/ResourceFile.h"

namespace {

namespace fs = std::filesystem;
using ResUpdate::DataDirectoryPlan;
using ResUpdate::DataDirectoryScan;
using ResUpdate::FileDigestPool;
using ResUpdate::ResourceFile;

constexpr size_t kBlock = 65536;

size_t EnvOr(const char* name, size_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<size_t>(std::strtoull(value, nullptr, 10)) : fallback;
}

struct Fixture {
    std::string root;  // ends with "/"
    std::vector<ResourceFile> ourList;                          // file digests as the client takes them
    std::unordered_map<std::string, std::string> peerDigests;  // XXH64 of each file, hex
    uint64_t bytes = 0;
};

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIX64, value);
    return text;
}

FileDigestPool& Pool() {
    static FileDigestPool pool(static_cast<int>(EnvOr("MARLIN_CHECK_THREADS", 0)));
    return pool;
}

// Waits until every file is older than the check's recent-change window, then writes the record.
void WriteRecord(const Fixture& f) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(DataDirectoryScan::RECENT_CHANGE_NS) +
                                std::chrono::milliseconds(100));
    const auto scan = DataDirectoryScan::Run(Pool(), f.root);
    if (!scan.cacheWritten || scan.recorded != f.ourList.size()) {
        std::fprintf(stderr, "update_check_bench: the digest record holds %zu of %zu files: %s\n", scan.recorded,
                     f.ourList.size(), scan.cacheWriteError.c_str());
        std::exit(1);
    }
}

// 10,000 files in 100 folders with sizes spread so that the total is the asked-for size.
const Fixture& Data() {
    static const Fixture fixture = [] {
        Fixture f;
        const size_t files = EnvOr("MARLIN_CHECK_FILES", 10000);
        const uint64_t total = static_cast<uint64_t>(EnvOr("MARLIN_CHECK_MIB", 1024)) << 20;
        f.root = (fs::temp_directory_path() / "marlin_update_check_bench/").string();
        fs::remove_all(f.root);
        std::mt19937_64 rng(7);
        std::vector<uint64_t> sizes(files);
        uint64_t sum = 0;
        for (auto& s : sizes) sum += s = 4096 + rng() % (2 * (total / files) - 8192);
        // Scaled so that the files add up to the total exactly.
        uint64_t scaled = 0;
        for (auto& s : sizes) scaled += s = std::max<uint64_t>(4096, s * total / sum);
        if (scaled < total) sizes.back() += total - scaled;
        std::string buffer;
        for (size_t i = 0; i < files; ++i) {
            const std::string name = "bundles" + std::to_string(i % 100) + "/file" + std::to_string(i) + ".bundle";
            fs::create_directories(fs::path(f.root + name).parent_path());
            buffer.resize(sizes[i]);
            for (size_t k = 0; k + 8 <= buffer.size(); k += 8) {
                const uint64_t word = rng();
                std::memcpy(buffer.data() + k, &word, 8);
            }
            std::ofstream(f.root + name, std::ios::binary).write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            ResourceFile entry;
            entry.id = static_cast<int32_t>(i + 1);
            entry.fileName = name;
            entry.crc = GameLogic::Util::hash64file(f.root + name);
            entry.size = static_cast<int64_t>(buffer.size());
            f.ourList.push_back(entry);
            f.peerDigests[name] = Hex(XXH64(buffer.data(), buffer.size(), 0));
            f.bytes += buffer.size();
        }
        WriteRecord(f);
        return f;
    }();
    return fixture;
}

// Ours: the client's check.
size_t OurCheck(const Fixture& f) {
    const auto result = DataDirectoryPlan::Check(f.root, f.ourList, nullptr, "files.bundle");
    if (result.Differs() || result.kept.size() != f.ourList.size()) {
        std::fprintf(stderr, "update_check_bench: our check found differences\n");
        std::exit(1);
    }
    return result.kept.size();
}

// Ours on the digest workers, with or without the record.
size_t ScanCheck(const Fixture& f, bool withRecord) {
    DataDirectoryScan::Options options;
    options.readCache = withRecord;
    options.writeCache = false;
    auto scan = DataDirectoryScan::Run(Pool(), f.root, options);
    const size_t hashed = scan.hashed;
    const auto result = DataDirectoryPlan::Check(std::move(scan.files), f.ourList, nullptr, "files.bundle");
    if (result.Differs() || result.kept.size() != f.ourList.size() || (withRecord && hashed != 0)) {
        std::fprintf(stderr, "update_check_bench: the %s check found differences (%zu files read)\n",
                     withRecord ? "cached" : "pooled", hashed);
        std::exit(1);
    }
    return result.kept.size();
}

// The peer: the same listing, reads and comparison, with XXH64.
size_t PeerCheck(const Fixture& f) {
    std::vector<char> buffer(kBlock);
    XXH64_state_t* state = XXH64_createState();
    size_t kept = 0;
    for (auto it = fs::recursive_directory_iterator(f.root); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        const std::string path = it->path().string();
        if (it->path().filename() == ResUpdate::DigestCache::FILE_NAME) continue;  // ours does not read it either
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) continue;
        XXH64_reset(state, 0);
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) XXH64_update(state, buffer.data(), static_cast<size_t>(n));
        ::close(fd);
        auto expected = f.peerDigests.find(path.substr(f.root.size()));
        if (expected != f.peerDigests.end() && expected->second == Hex(XXH64_digest(state))) ++kept;
    }
    XXH64_freeState(state);
    if (kept != f.peerDigests.size()) {
        std::fprintf(stderr, "update_check_bench: the peer check found differences\n");
        std::exit(1);
    }
    return kept;
}

void Report(benchmark::State& state, const Fixture& f) {
    const double files = static_cast<double>(state.iterations() * f.ourList.size());
    state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_UpdateCheck10kFiles(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(OurCheck(f));
    Report(state, f);
}

void BM_XXH64Check10kFiles(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(PeerCheck(f));
    Report(state, f);
}

void BM_PooledCheck10kFiles(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(ScanCheck(f, false));
    Report(state, f);
    state.counters["threads"] = Pool().threadCount();
}

void BM_CachedCheck10kFiles(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(ScanCheck(f, true));
    Report(state, f);
    state.counters["threads"] = Pool().threadCount();
}

}  // namespace

BENCHMARK(BM_UpdateCheck10kFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XXH64Check10kFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PooledCheck10kFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CachedCheck10kFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Data().root);
    return 0;
}
