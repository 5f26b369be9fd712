#pragma once
// The bundle loader's name for the CRC-32 (engine/Crc32) that checks a bundle's archive bytes against the
// checksum its caller expects. Any thread (pure functions).

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class AssetBundleCrc {
public:
    // Continues `crc` (0 to start) over `size` bytes.
    static uint32_t Update(uint32_t crc, const void* data, size_t size);
    // CRC of a file from `offset` to its end; false with a message when it cannot be read.
    static bool OfFile(const std::string& path, uint64_t offset, uint32_t* crc, std::string* error);
};

}  // namespace engine
