#include "hotupdate/UpdateManager.h"

#include <filesystem>
#include <string>
#include <utility>

#include "app/AppConst.h"
#include "app/XDebug.h"
#include "hotupdate/RequestSigner.h"
#include "hotupdate/SLanguageMoreLanguageMgr.h"
#include "hotupdate/SliderCtrl.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateMsgBox.h"
#include "hotupdate/UpdatePanel.h"
#include "hotupdate/VersionManager.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Crc32.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace GameLogic {

namespace {

// The ASCII byte of the UTF-8 character at text[i], or "?" for any other character; i moves
// past the whole character.
uint8_t NextAsciiByte(std::string_view text, size_t& i) {
    // The lead byte tells how many continuation bytes follow: 0xC3 one, 0xE4 two, 0xF0 three. The
    // three bytes E4 B8 8D therefore give a single "?". A stray continuation byte has no followers
    // and gives its own "?".
    unsigned char b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // Stops at the end of the text or at the first byte that is no continuation, so a cut-off
    // character cannot swallow the ASCII byte after it.
    for (size_t k = 0; k < extra && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
    return '?';
}

// The screen bundle's path: the data directory's copy when there is one, else the package's.
std::string UpdatePanelBundlePath() {
    const std::string relative = std::string(UpdateManager::UPDATE_PANEL_BUNDLE) + AppConst::ExtName;
    const std::string downloaded = AppConst::PersistentDataPath + relative;
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so such a
    // failure falls back to the package's copy.
    if (std::filesystem::is_regular_file(downloaded, ec)) return downloaded;
    return AppConst::StreamPath + relative;
}

void LogMissing(const std::string& what) {
    XDebug::Log::error(engine::ValueArray{engine::Value(what + " 不存在，请检查")});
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
        // A full piece is folded into the running value and the buffer starts again. For 1000
        // ASCII characters, 512 bytes go through here and the remaining 488 through the final
        // call.
        if (filled == ascii.size()) {
            value = engine::Crc32::Update(value, ascii.data(), filled);
            filled = 0;
        }
    }
    return engine::Crc32::Update(value, ascii.data(), filled);
}

GameCore::Seam<void()> UpdateManager::startUpAction{"UpdateManager.startUpAction"};
GameCore::Seam<void(const std::string&)> UpdateManager::customEvent{"UpdateManager.customEvent"};
GameCore::Seam<void(std::optional<std::string>, ResUpdate::ResourcesUpdateManager::UpdateAction)>
    UpdateManager::resourceUpdateStarter{"UpdateManager.resourceUpdateStarter",
                                         [](std::optional<std::string> localVersion,
                                            ResUpdate::ResourcesUpdateManager::UpdateAction listener) {
                                             if (auto update = ResUpdate::ResourcesUpdateManager::Instance())
                                                 update->BeginUpdate(std::move(localVersion), std::move(listener));
                                         }};

void UpdateManager::RegisterScreenComponents() {
    engine::ComponentRegistry::Register<SliderCtrl>();
    engine::ComponentRegistry::Register<UpdateMsgBox>();
    engine::ComponentRegistry::Register<UpdatePanel>();
}

// The roots are copied before the screen is created, because the update that the screen starts
// works with them.
void UpdateManager::StartUp() {
    engine::Debug::Log("[UpdateManager] StartUp");
    ResUpdate::UpdateConfigs::StreamPath = AppConst::StreamPath;
    ResUpdate::UpdateConfigs::PersistentDataPath = AppConst::PersistentDataPath;
    ResUpdate::UpdateConfigs::GameVersionUrl = AppConst::GameVersionUrl();
    CreateUpdatePanel();
}

void UpdateManager::CreateUpdatePanel() {
    if (!AppConst::bundleMode) return;
    // Before the bundle is read: its template names the screen's component types.
    RegisterScreenComponents();
    const std::string path = UpdatePanelBundlePath();
    // A bundle still held from an earlier call is used again, so a repeated call does not load it
    // twice.
    if (!bundle) bundle = engine::AssetBundle::LoadFromFile(path, 0, AppConst::EncyptBytesLength);
    if (!bundle) {
        LogMissing(path);
        return;
    }
    // The language table goes in before the template is instantiated, since the screen's parts
    // look up their texts as they awake. A bundle without the table is accepted and the screen is
    // still created.
    if (auto language = bundle->LoadAsset<engine::TextAsset>(LANGUAGE_ASSET))
        SLanguageMoreLanguageMgr::Instance()->InitLanguagedictionary(language->text());
    auto prefab = bundle->LoadAsset<engine::Prefab>(UPDATE_PANEL_ASSET);
    if (!prefab) {
        LogMissing(path + ":" + UPDATE_PANEL_ASSET);
        return;
    }
    auto screen = engine::GameObject::Instantiate(*prefab);
    // The template is content made of plain widgets; the screen's behaviour joins it here.
    if (screen && !screen->GetComponent<UpdatePanel>()) screen->AddComponent<UpdatePanel>();
}

void UpdateManager::UpdateResources(ResUpdate::ResourcesUpdateManager::UpdateAction listener) {
    resourceUpdateStarter(VersionManager::Instance()->GetLocalVersion(), std::move(listener));
}

void UpdateManager::UnLoadUpdateAsset() {
    if (!bundle) return;
    // The screen must already be destroyed when this runs, because its template came from the
    // bundle; UpdatePanel::UpdateFinish keeps that order. Clearing the pointer makes a second call
    // do nothing and lets CreateUpdatePanel load again.
    bundle->Unload(true);
    bundle.reset();
}

std::string UpdateManager::PostServerInfo() {
    // The body comes in two forms: json goes to the caller for sending, while the log gets
    // loggedJson and a masked sign.
    SignedBody body = RequestSigner::ScreenConfigBody(RequestSigner::NowSeconds());
    engine::Debug::Log(std::string("sign===") + RequestSigner::MASKED_SIGN);
    engine::Debug::Log("url===" + body.loggedJson);
    // A member of a local is not moved implicitly on return, so without std::move the string would
    // be copied.
    return std::move(body.json);
}

}  // namespace GameLogic
