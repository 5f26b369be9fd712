#include "platform/engine/AssetBundleCrc.h"

#include <array>
#include <fstream>
#include <vector>

namespace engine {

namespace {

const std::array<uint32_t, 256>& Table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t AssetBundleCrc::Update(uint32_t crc, const void* data, size_t size) {
    const auto& table = Table();
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

bool AssetBundleCrc::OfFile(const std::string& path, uint64_t offset, uint32_t* crc, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(offset))) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<char> buffer(1 << 20);
    uint32_t value = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        value = Update(value, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        *error = "cannot read " + path;
        return false;
    }
    *crc = value;
    return true;
}

}  // namespace engine
