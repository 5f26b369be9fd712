#include "app/FileToCRC32.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Crc32.h"

namespace GameCore {

namespace {
constexpr uint64_t kMaxFileBytes = 52428800;  // whole-file checksums stop at 50 MiB
}  // namespace

const std::array<uint32_t, 256> FileToCRC32::Crc32Table = engine::Crc32::Table();

uint32_t FileToCRC32::Compute(std::string_view bytes) { return engine::Crc32::Of(bytes); }

std::string FileToCRC32::GetCRC32(std::string_view bytes) { return std::to_string(Compute(bytes)); }

std::string FileToCRC32::GetCRC32(std::span<const uint8_t> bytes) {
    return GetCRC32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string FileToCRC32::GetStrCRC32(std::string_view text) { return GetCRC32(text); }

// Streams the file through the shared CRC-32 in large blocks: only the number is kept, so the
// whole file never needs to sit in memory (the 50 MiB cap stays, as callers rely on it).
std::string FileToCRC32::GetFileCRC32(const std::string& path) {
    if (path.empty()) return "-";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "-";
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size >= kMaxFileBytes) return "-";
    uint32_t crc = 0;
    std::string error;
    if (!engine::Crc32::OfFile(path, 0, &crc, &error)) return "-";
    return std::to_string(crc);
}

}  // namespace GameCore
