#pragma once
// The update screen's owner (plain singleton): loads the screen's bundle with its language
// table and template object, starts the resource update for it, unloads the bundle when the
// screen is done, and builds the signed body of the screen's configuration request. Also the
// numeric CRC-32 variant that signs the screen's requests. Main thread only, except
// GetCRC32Table/GetCRC32Str, which any thread may call (the table is filled once and only read
// afterwards).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/Seam.h"
#include "app/Singleton.h"
#include "hotupdate/ResourcesUpdateManager.h"

namespace engine {
class AssetBundle;
}

namespace GameLogic {

class UpdateManager : public GameCore::Singleton<UpdateManager> {
public:
    // The screen's bundle below the data or package directory, without the bundle extension.
    static constexpr const char* UPDATE_PANEL_BUNDLE = "lz4/updatepanel";
    static constexpr const char* LANGUAGE_ASSET = "Language";
    static constexpr const char* UPDATE_PANEL_ASSET = "UpdatePanel";

    // The reflected 0xEDB88320 table, copied from the shared CRC-32 on first use.
    std::array<uint64_t, 256> Crc32Table{};
    // The loaded screen bundle, kept until UnLoadUpdateAsset.
    std::shared_ptr<engine::AssetBundle> bundle;

    void GetCRC32Table();
    // CRC-32 of the text's ASCII bytes (other characters count as "?"); 0 for an empty text.
    uint64_t GetCRC32Str(std::string_view text);

    // Copies the package and data roots into the update configuration, then CreateUpdatePanel.
    void StartUp();
    // With bundle mode on: loads the screen bundle (data directory first, then the package),
    // its language table, and instantiates its template object. A missing bundle or template
    // is logged as an error and no screen appears (start-up does not continue).
    void CreateUpdatePanel();
    // One resource update run with the local version, reporting to `listener`.
    void UpdateResources(ResUpdate::ResourcesUpdateManager::UpdateAction listener);
    // Unloads the screen bundle and everything loaded from it.
    void UnLoadUpdateAsset();
    // The signed JSON body {"time": seconds, "sign": text} of the screen's configuration request.
    std::string PostServerInfo();

    // Seam: the application start the screen hands over to; the composition root installs it,
    // since the application object sits above this layer.
    static GameCore::Seam<void()> startUpAction;
    // Seam: the SDK's analytics events (the SDK sits above this layer).
    static GameCore::Seam<void(const std::string&)> customEvent;
    // Seam: what UpdateResources starts, the resource update unless something else is
    // installed (the screen's tests put themselves in its place to play the update's part).
    static GameCore::Seam<void(std::optional<std::string> localVersion, ResUpdate::ResourcesUpdateManager::UpdateAction listener)>
        resourceUpdateStarter;

    // The screen's component types, so its template object can name them.
    static void RegisterScreenComponents();

private:
    std::once_flag tableBuilt_;
};

}  // namespace GameLogic
