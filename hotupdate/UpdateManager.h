#pragma once
// The update screen's owner (plain singleton) and the numeric CRC-32 variant that signs the
// screen's requests. Main thread only, except GetCRC32Table/GetCRC32Str, which any thread may
// call (the table is filled once and only read afterwards).

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "app/Seam.h"
#include "app/Singleton.h"

namespace GameLogic {

class UpdateManager : public GameCore::Singleton<UpdateManager> {
public:
    // The reflected 0xEDB88320 table, copied from the shared CRC-32 on first use.
    std::array<uint64_t, 256> Crc32Table{};

    void GetCRC32Table();
    // CRC-32 of the text's ASCII bytes (other characters count as "?"); 0 for an empty text.
    uint64_t GetCRC32Str(std::string_view text);

    // Shows the update screen, which hands over to the application start when it is done.
    // Until the screen exists, start-up waits for the SDK, preloads the global resources and
    // hands over (UpdateHandOver).
    void StartUp();
    // Shows the update screen again (the complete download asked for during play).
    // Placeholder until the screen exists (replaced by the screen work): only logs the call.
    void CreateUpdatePanel();
    // Seam: the application start the screen hands over to; the composition root installs it,
    // since the application object sits above this layer.
    static GameCore::Seam<void()> startUpAction;

private:
    std::once_flag tableBuilt_;
};

}  // namespace GameLogic
