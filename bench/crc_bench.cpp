// The CRC-32 text forms against zlib's crc32_z doing the same work: 32 MiB in memory, and a
// 32 MiB file from the page cache (the peer reads the whole file with read(2), then checksums
// it). Each benchmark compares its value with zlib's and stops on a mismatch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/FileToCRC32.h"

namespace {

constexpr size_t kTotal = 32u << 20;  // below the 50 MiB cap of the file form

const std::string& Data() {
    static const std::string data = [] {
        std::string bytes(kTotal, '\0');
        std::mt19937_64 rng(7);
        for (size_t i = 0; i < kTotal; i += 8) {
            uint64_t word = rng();
            std::memcpy(bytes.data() + i, &word, 8);
        }
        return bytes;
    }();
    return data;
}

uint32_t ZlibCrc(const std::string& bytes) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

const std::string& Expected() {
    static const std::string text = std::to_string(ZlibCrc(Data()));
    return text;
}

const std::string& CachedFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "marlin_crc_bench.bin").string();
        std::ofstream(p, std::ios::binary).write(Data().data(), static_cast<std::streamsize>(Data().size()));
        GameCore::FileToCRC32::GetFileCRC32(p);  // warms the page cache
        return p;
    }();
    return path;
}

void BM_GetCRC32Memory(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        if (GameCore::FileToCRC32::GetCRC32(data) != Expected()) {
            state.SkipWithError("wrong CRC");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void BM_ZlibCrc32Memory(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        if (std::to_string(ZlibCrc(data)) != Expected()) {
            state.SkipWithError("wrong CRC");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void BM_GetFileCRC32(benchmark::State& state) {
    const std::string& path = CachedFile();
    for (auto _ : state) {
        if (GameCore::FileToCRC32::GetFileCRC32(path) != Expected()) {
            state.SkipWithError("wrong CRC");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

// Peer: the whole file read into one buffer with read(2), then zlib over it.
void BM_ReadAndZlibCrc32File(benchmark::State& state) {
    const std::string& path = CachedFile();
    std::string buffer(kTotal, '\0');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t got = 0;
        while (fd >= 0 && got < kTotal) {
            ssize_t n = ::read(fd, buffer.data() + got, kTotal - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (fd >= 0) ::close(fd);
        if (got != kTotal || std::to_string(ZlibCrc(buffer)) != Expected()) {
            state.SkipWithError("short read or wrong CRC");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

BENCHMARK(BM_GetCRC32Memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32Memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetFileCRC32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndZlibCrc32File)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
