/*
 * Fills in the parts of the shared static table that need work at run time: engine paths,
 * log-server endpoints and a stored preference. ResetToStartValues copies the engine's paths into
 * strings, so those paths must be set before it runs and later changes to them are not followed.
 * It clears the deployment values too, so their loader has to run after a reset, not before.
 */
#include "app/AppConst.h"

#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"

namespace GameLogic {
const std::string& AppConst::AppKey() { return appKey_; }
const std::string& AppConst::PrivateKey() { return privateKey_; }
const std::string& AppConst::SigningSalt() { return signingSalt_; }
const std::string& AppConst::GameVersionUrl() { return gameVersionUrl_; }

// Joined afresh on each call, so a changed AppName shows here at once.
std::string AppConst::FrameworkRoot() { return engine::Application::dataPath() + "/" + AppName; }

// A preference that was never stored reads as 0 and so gives true.
bool AppConst::GuildUpdate() { return engine::PlayerPrefs::GetInt("GuildUpdate", 0) != 1; }

int32_t AppConst::LogServerPort() { return logServerPort_; }

void AppConst::SetLogServerHost(const std::string& host) {
    if (host.empty()) {
        LogToServerAddr.clear();
        ToServerAddr.clear();
        return;
    }
    // The port is copied into the text here, so it must be set before the host; port 9091 gives
    // endpoints ending in :9091/err and :9091/log.
    const std::string base = "http://" + host + ":" + std::to_string(logServerPort_);
    LogToServerAddr = base + "/err";
    ToServerAddr = base + "/log";
}

void AppConst::ResetToStartValues() {
    GameResPath = "Assets/ManagedResources";
    GameResRealPath = engine::Application::dataPath() + "/ManagedResources";
    GameLuaSearchPath = "ManagedResources/{0}/Lua";
    bundleMode = isUpdate = isGuide = isOpenGM = isSDK = isSDKLogin = false;
    isOpenTLog = isOpenBLog = isRecordGuild = false;
    originLan = 0;
    ChannelType.reset();
    DebugMode = ExampleMode = LuaByteMode = luaBundleMode = false;
    IsLocalServer = true;
    ShowDebug = true;
    TimerInterval = 1;
    GameFrameRate = 30;
    Channel_ID = 0;
    PIXELTOWORLD = 100;
    EncyptBytesLength = 128;
    Platform = "ANDROID";
    PersistentDataPath = engine::Application::persistentDataPath() + "/Android/";
    StreamPath = engine::Application::streamingAssetsPath() + "/Android/";
    AppName = "Marlin";
    // Must follow the AppName assignment, from which it gets Marlin_; a later change of AppName
    // does not reach it.
    AppPrefix = AppName + "_";
    ExtName = ".bundle";
    ResourcePath = "Resources/";
    AssetDir = "StreamingAssets/Android/";
    LuaTempDir = "Android/Lua/";
    AssetRoot = "StreamingAssets/Android";
    PlatformPath = "Android";
    GameConfig_Url.reset();
    IsMaintenance = false;
    for (std::string* url : {&Download_apk_Url, &Download_ipa_Url, &JoinRoom_Url, &LoginRoot_Url,
                             &Download_Resource_Root_Url, &Download_Resouces_Url, &LaQi_JoinRoom_Url}) {
        url->clear();
    }
    UserId = 0;
    Token = 0;
    for (auto* value : {&SdkId, &OpenId, &TokenStr, &MiTokenStr, &SdkChannel, &SdkPackageName, &AppID}) {
        value->reset();
    }
    Url_JoinRoomID = 0;
    logServerPort_ = LOG_SERVER_PORT;
    // The empty host clears both endpoints, so neither is usable until a host is set again.
    SetLogServerHost("");
    appKey_.clear();
    privateKey_.clear();
    signingSalt_.clear();
    gameVersionUrl_.clear();
    for (std::string* text : {&LoginUrl, &LogoutUrl, &SDKLoginUrl, &Session, &Code, &Bugly_IosAppId,
                              &Bugly_AndroidAppId}) {
        text->clear();
    }
    SessionPlatform = -1;
    ConnectTimeout = 3.0f;
    HttpTimeout = 3.0f;
}

}  // namespace GameLogic
