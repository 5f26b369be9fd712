// The file digest (XXHash64 variant, 65,536-byte blocks) against libxxhash's XXH64 over the same
// 256 MiB, once in memory and once read from a file in the page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/XXHash64.h"

namespace {

// Hashes the same pseudo-random bytes four ways and reports throughput. Data() builds the buffer
// once, on first use, and CachedFile() writes that buffer to a temporary file once, so both are
// ready before a timed loop starts. The memory benchmarks read the buffer directly, and the file
// benchmarks read the file back in kBlock pieces. main deletes the file only after the benchmarks
// have run.
constexpr size_t kTotal = 256u << 20;
constexpr size_t kBlock = 65536;

// The generator has a fixed seed, so each run hashes the same bytes. kTotal is a multiple of 8, so
// the last 8-byte copy ends exactly at the end of the buffer.
const std::vector<uint8_t>& Data() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(kTotal);
        std::mt19937_64 rng(42);
        for (size_t i = 0; i < kTotal; i += 8) {
            uint64_t word = rng();
            std::memcpy(bytes.data() + i, &word, 8);
        }
        return bytes;
    }();
    return data;
}

const std::string& CachedFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "marlin_digest_bench.bin").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // next one reads a complete file.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(Data().data()), kTotal);
        XXHash64::ComputeFile(p, kBlock);  // warms the page cache
        return p;
    }();
    return path;
}

void Variant_Memory(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        uint64_t seed = 0;
        // Each block's result is the seed for the next, so the blocks must be taken in order.
        // 268,435,456 / 65,536 gives exactly 4,096 calls, with no short block at the end.
        for (size_t off = 0; off < data.size(); off += kBlock) seed = XXHash64::ComputeBlock(data, off, kBlock, seed);
        benchmark::DoNotOptimize(seed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void XXH64_Memory(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) benchmark::DoNotOptimize(XXH64(data.data(), data.size(), 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void Variant_File(benchmark::State& state) {
    const std::string& path = CachedFile();
    for (auto _ : state) benchmark::DoNotOptimize(XXHash64::ComputeFile(path, kBlock));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

// The peer reads the same file through the same 65,536-byte buffer into XXH64's streaming state.
void XXH64_File(benchmark::State& state) {
    const std::string& path = CachedFile();
    std::vector<char> buffer(kBlock);
    XXH64_state_t* xs = XXH64_createState();
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        // One state serves all iterations; without this reset a digest would carry on from the
        // previous pass over the file.
        XXH64_reset(xs, 0);
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) XXH64_update(xs, buffer.data(), static_cast<size_t>(n));
        ::close(fd);
        benchmark::DoNotOptimize(XXH64_digest(xs));
    }
    XXH64_freeState(xs);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

}  // namespace

BENCHMARK(Variant_Memory)->Unit(benchmark::kMillisecond);
BENCHMARK(XXH64_Memory)->Unit(benchmark::kMillisecond);
BENCHMARK(Variant_File)->Unit(benchmark::kMillisecond);
BENCHMARK(XXH64_File)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(CachedFile().c_str());
    return 0;
}
