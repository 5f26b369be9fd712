#include "client/GameStart.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppConst.h"
#include "app/FileUtils.h"
#include "app/Util.h"
#include "app/XDebug.h"
#include "client/App.h"
#include "diagnostics/SendLogToServer.h"
#include "hotupdate/UpdateManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Shader.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkCustomEvent.h"

using GameLogic::AppConst;

void GameStart::Start() {
    engine::Shader::SetGlobalFloat("SceneScale", 1.5f);
    engine::Debug::Log("### GameStart");
    RemoveStaleTemporaries();
    if (engine::Application::isEditor()) {
        WarnIfEditorHasNoPlatformContent();
        MarkSdkReady();
        InitializeAndShowUpdateScreen();
    } else if (AppConst::bundleMode) {
        StartOnDevice();
    }
    SDK::SdkCustomEvent::CustomEvent("游戏激活");
}

// Writes cut short by a crash or a kill leave their temporary files; nothing writes into the
// data folders yet, so they are removed here, once per process.
void GameStart::RemoveStaleTemporaries() {
    namespace fs = std::filesystem;
    const fs::path persistent = fs::path(engine::Application::persistentDataPath()).lexically_normal();
    const fs::path data = fs::path(GameLogic::Util::DataPath()).lexically_normal();
    int removed = GameCore::FileUtils::RemoveStaleTemporariesBelow(persistent.string());
    const auto differ = std::mismatch(persistent.begin(), persistent.end(), data.begin(), data.end());
    const bool dataInsidePersistent = !persistent.empty() && differ.first == persistent.end();
    if (!dataInsidePersistent) removed += GameCore::FileUtils::RemoveStaleTemporariesBelow(data.string());
    if (removed > 0) engine::Debug::Log("[GameStart] removed " + std::to_string(removed) + " stale temporary files");
}

void GameStart::WarnIfEditorHasNoPlatformContent() {
    if (!AppConst::bundleMode || !AppConst::isUpdate) return;
    std::error_code ec;
    if (std::filesystem::is_directory(AppConst::PersistentDataPath, ec)) return;
    XDebug::Log::error(engine::ValueArray{engine::Value("还未打包平台资源，移放到StreamAssets目录" + AppConst::PersistentDataPath)});
}

void GameStart::StartOnDevice() {
    // The SDK manager comes into being only on the SDK-login path that uses it.
    auto sdk = AppConst::isSDKLogin ? App::SDKMgr() : nullptr;
    if (!AppConst::isSDKLogin || (sdk && sdk->IsInit())) {
        MarkSdkReady();
    } else if (sdk) {
        SendLogToServer::SetAnalytics("2");
        sdk->Initialize();
        // The answer's text does not matter: its arrival means the SDK is ready.
        sdk->onInitLaunchCallback.push_back(engine::MakeCallable([](const engine::ValueArray&) {
            MarkSdkReady();
            return engine::Value();
        }));
    }
    InitializeAndShowUpdateScreen();
}

void GameStart::InitializeAndShowUpdateScreen() {
    if (auto app = App::Instance()) app->Initialize();
    App::UpdateMgr()->StartUp();
}

void GameStart::MarkSdkReady() { engine::PlayerPrefs::SetInt(GAME_START_KEY, SDK_READY); }
