#include "hotupdate/UpdateManager.h"

#include "hotupdate/UpdateHandOver.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

namespace {

// The ASCII byte of the UTF-8 character at text[i], or "?" for any other character; i moves
// past the whole character.
uint8_t NextAsciiByte(std::string_view text, size_t& i) {
    unsigned char b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    for (size_t k = 0; k < extra && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
    return '?';
}

}  // namespace

void UpdateManager::GetCRC32Table() {
    // The values never change, so one build serves every later call (and every thread).
    std::call_once(tableBuilt_, [this] {
        for (uint64_t i = 0; i < 256; ++i) {
            uint64_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320ull : c >> 1;
            Crc32Table[i] = c;
        }
    });
}

uint64_t UpdateManager::GetCRC32Str(std::string_view text) {
    GetCRC32Table();
    if (text.empty()) return 0;
    uint64_t value = 0xFFFFFFFFull;
    for (size_t i = 0; i < text.size();) {
        uint8_t byte = NextAsciiByte(text, i);
        value = Crc32Table[(value ^ byte) & 0xFF] ^ (value >> 8);
    }
    return value ^ 0xFFFFFFFFull;
}

GameCore::Seam<void()> UpdateManager::startUpAction{"UpdateManager.startUpAction"};

void UpdateManager::StartUp() {
    // Placeholder for the update screen: no resource update runs yet, only the hand-over.
    engine::Debug::Log("[UpdateManager] StartUp: update screen (stand-in)");
    UpdateHandOver::Begin([] { startUpAction(); });
}

}  // namespace GameLogic
