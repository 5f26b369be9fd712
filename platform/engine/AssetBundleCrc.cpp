/*
 * Forwards both calls unchanged to Crc32, so the checksum, the offset handling and the error text
 * are decided there.
 */
#include "platform/engine/AssetBundleCrc.h"

#include "platform/engine/Crc32.h"

namespace engine {

uint32_t AssetBundleCrc::Update(uint32_t crc, const void* data, size_t size) { return Crc32::Update(crc, data, size); }

bool AssetBundleCrc::OfFile(const std::string& path, uint64_t offset, uint32_t* crc, std::string* error) {
    return Crc32::OfFile(path, offset, crc, error);
}

}  // namespace engine
