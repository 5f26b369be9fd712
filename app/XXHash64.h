#pragma once
// The program's 64-bit file digest: xxHash64's round functions in a serial chain, with its own
// Prime5 (…B5). It identifies every downloadable file, so it must stay bit-exact; it is not the
// published xxHash64. Stateless; any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class XXHash64 {
public:
    static constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
    static constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr uint64_t Prime3 = 0x165667B19E3779F9ULL;
    static constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr uint64_t Prime5 = 0x27D4EB2F165667B5ULL;

    // Digest of a whole byte array.
    static uint64_t Compute(std::span<const uint8_t> bytes, uint64_t seed);
    static uint64_t Compute(std::string_view bytes, uint64_t seed);
    // The chained step used for files: no Prime5, the block's length mixed in.
    // An offset/length outside the array gives 0 and touches nothing.
    static uint64_t ComputeBlock(std::span<const uint8_t> bytes, size_t offset, size_t length, uint64_t seed);
    // 0 when the file does not exist; otherwise the seed chained over every read of up to
    // `bufferSize` bytes. Throws std::system_error when opening or reading an existing file fails
    // (the file is closed first).
    static uint64_t ComputeFile(const std::string& path, size_t bufferSize);
    static constexpr uint64_t Rotl(uint64_t x, int r) {
        unsigned s = static_cast<unsigned>(r) & 63u;
        return s == 0 ? x : (x << s) | (x >> (64u - s));
    }
    // 16 upper-case hexadecimal digits, zero-padded.
    static std::string ToHex(uint64_t hash);
};
