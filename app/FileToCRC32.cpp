#include "app/FileToCRC32.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace GameCore {

namespace {
constexpr uint64_t kMaxFileBytes = 52428800;  // whole-file reads stop at 50 MiB

constexpr std::array<uint32_t, 256> BuildTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
}  // namespace

const std::array<uint32_t, 256> FileToCRC32::Crc32Table = BuildTable();

uint32_t FileToCRC32::Compute(std::string_view bytes) {
    uint32_t value = 0xFFFFFFFFu;
    for (unsigned char b : bytes) value = Crc32Table[(value ^ b) & 0xFF] ^ (value >> 8);
    return value ^ 0xFFFFFFFFu;
}

std::string FileToCRC32::GetCRC32(std::string_view bytes) { return std::to_string(Compute(bytes)); }

std::string FileToCRC32::GetCRC32(std::span<const uint8_t> bytes) {
    return GetCRC32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string FileToCRC32::GetStrCRC32(std::string_view text) { return GetCRC32(text); }

std::string FileToCRC32::GetFileCRC32(const std::string& path) {
    if (path.empty()) return "-";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "-";
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size >= kMaxFileBytes) return "-";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "-";
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "-";
    return GetCRC32(content);
}

}  // namespace GameCore
