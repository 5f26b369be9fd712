#include "hotupdate/UpdateManager.h"

#include "app/AppConst.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateHandOver.h"

#include "platform/engine/Crc32.h"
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
    // The values never change, so one copy of the shared table serves every later call.
    std::call_once(tableBuilt_, [this] {
        const auto& table = engine::Crc32::Table();
        for (size_t i = 0; i < table.size(); ++i) Crc32Table[i] = table[i];
    });
}

// The text is narrowed to ASCII in stack-sized pieces, each continued through the shared CRC-32.
uint64_t UpdateManager::GetCRC32Str(std::string_view text) {
    GetCRC32Table();
    if (text.empty()) return 0;
    uint32_t value = 0;
    std::array<uint8_t, 512> ascii;
    size_t filled = 0;
    for (size_t i = 0; i < text.size();) {
        ascii[filled++] = NextAsciiByte(text, i);
        if (filled == ascii.size()) {
            value = engine::Crc32::Update(value, ascii.data(), filled);
            filled = 0;
        }
    }
    return engine::Crc32::Update(value, ascii.data(), filled);
}

GameCore::Seam<void()> UpdateManager::startUpAction{"UpdateManager.startUpAction"};

void UpdateManager::StartUp() {
    ResUpdate::UpdateConfigs::StreamPath = AppConst::StreamPath;
    ResUpdate::UpdateConfigs::PersistentDataPath = AppConst::PersistentDataPath;
    // Placeholder for the update screen: no resource update runs yet, only the hand-over.
    engine::Debug::Log("[UpdateManager] StartUp: update screen (stand-in)");
    UpdateHandOver::Begin([] { startUpAction(); });
}

void UpdateManager::CreateUpdatePanel() {
    engine::Debug::Log("[UpdateManager] CreateUpdatePanel (stand-in: no screen yet)");
}

}  // namespace GameLogic
