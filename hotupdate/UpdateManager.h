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
#include "app/LuaArgs.h"
#include "hotupdate/ResourcesUpdateManager.h"
#include "platform/engine/Value.h"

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

    static void Describe(auto& d) {
        using M = UpdateManager;
        d.Class("GameLogic.UpdateManager", "The update screen's owner: its bundle, the resource update run, the signed request");
        d.StaticReadOnly("Instance", "the one update manager", [] { return Shared(M::Instance()); });
        d.Method("GetCRC32Table", "fills the CRC-32 table (done once)", [](M& m) { m.GetCRC32Table(); });
        // A number: the 32-bit value does not fit the binder's integer.
        d.Method("GetCRC32Str", "CRC-32 of a text's ASCII bytes; 0 for an empty text",
                 [](M& m, std::string_view text) { return static_cast<double>(m.GetCRC32Str(text)); });
        d.Method("StartUp", "copies the package and data roots into the update settings, then opens the screen",
                 [](M& m) { m.StartUp(); });
        d.Method("CreateUpdatePanel", "loads the screen bundle and opens the update screen (bundle mode only)",
                 [](M& m) { m.CreateUpdatePanel(); });
        d.Method("UnLoadUpdateAsset", "unloads the screen bundle and everything loaded from it",
                 [](M& m) { m.UnLoadUpdateAsset(); });
        d.Method("PostServerInfo", "the signed body of the screen's configuration request",
                 [](M& m) { return m.PostServerInfo(); });
        d.Method("UpdateResources", "runs the resource update; the listener gets (finished, state number, parameter)",
                 [](M& m, engine::CallablePtr listener) {
                     if (!listener) return;
                     m.UpdateResources(
                         [listener](bool isFinish, ResUpdate::ResourcesUpdateState state, const engine::Value& param) {
                             if (listener->IsValid())
                                 listener->Call({engine::Value(isFinish), engine::Value(static_cast<int>(state)), param});
                         });
                 });
    }

private:
    std::once_flag tableBuilt_;
};

}  // namespace GameLogic
