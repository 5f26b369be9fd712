#pragma once
// The process's one CRC-32 (IEEE 802.3 / zlib / ZIP, reflected polynomial 0xEDB88320), on
// zlib's word-at-a-time implementation. Bundles, the CRC-32 text forms and the update screen's
// request signature all go through it. Pure functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Crc32 {
public:
    // Continues `crc` (0 to start) over `size` bytes.
    static uint32_t Update(uint32_t crc, const void* data, size_t size);
    static uint32_t Of(std::string_view bytes) { return Update(0, bytes.data(), bytes.size()); }

    // CRC of a file from `offset` to its end, read in large blocks straight into one buffer.
    // False with a message (and *crc untouched) when the file cannot be opened or read.
    static bool OfFile(const std::string& path, uint64_t offset, uint32_t* crc, std::string* error);

    // The standard 256-entry table (entry i is the CRC register after shifting byte i through).
    static const std::array<uint32_t, 256>& Table();
};

}  // namespace engine
