#pragma once
// CRC-32 (IEEE 802.3 / zlib, reflected 0xEDB88320) written as unsigned decimal text; signs the
// game-configuration requests. Delegates to the engine's one CRC-32 (zlib); any thread.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace GameCore {

class FileToCRC32 {
public:
    // The standard table, copied once from the shared implementation; read-only afterwards.
    static const std::array<uint32_t, 256> Crc32Table;

    // CRC-32 of the bytes in decimal, no leading zeros ("0" for no bytes).
    static std::string GetCRC32(std::span<const uint8_t> bytes);
    static std::string GetCRC32(std::string_view bytes);
    // GetCRC32 of the text's UTF-8 bytes.
    static std::string GetStrCRC32(std::string_view text);
    // "-" for an empty path, a missing or unreadable file, or one of 50 MiB or more;
    // otherwise GetCRC32 of the whole file.
    static std::string GetFileCRC32(const std::string& path);

    // The raw CRC-32 value the text forms are written from.
    static uint32_t Compute(std::string_view bytes);

    static void Describe(auto& d) {
        using F = FileToCRC32;
        d.Class("GameCore.FileToCRC32", "CRC-32 of bytes, texts and files in decimal");
        d.StaticFunction("GetCRC32", "CRC-32 of bytes", [](const engine::Bytes& b) {
            return FileToCRC32::GetCRC32(std::string_view(b.data));
        });
        d.StaticFunction("GetStrCRC32", "CRC-32 of a text", &F::GetStrCRC32);
        d.StaticFunction("GetFileCRC32", "CRC-32 of a file, - when missing, unreadable or too large",
                         &F::GetFileCRC32);
    }
};

}  // namespace GameCore
