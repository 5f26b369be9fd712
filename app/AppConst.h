#pragma once
// The one static table of paths, build switches, endpoints and per-login values shared by the
// framework and the scripts. Fields whose start value depends on the engine's paths get it from
// ResetToStartValues, which start-up runs once the engine's paths are set (BuildStartScene);
// the deployment values come from DeploymentSettings. Fields that start out null are optionals.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace GameLogic {

class AppConst {
public:
    static constexpr const char* GameResName = "ManagedResources";
    static inline std::string GameResPath = "Assets/ManagedResources";
    static inline std::string GameResRealPath;  // engine data path + "/ManagedResources"
    static inline std::string GameLuaSearchPath = "ManagedResources/{0}/Lua";

    // Build switches; the settings behaviour copies them from the settings file every frame.
    static inline bool bundleMode = false;
    static inline bool isUpdate = false;
    static inline bool isGuide = false;
    static inline bool isOpenGM = false;
    static inline bool isSDK = false;
    static inline bool isSDKLogin = false;
    static inline bool isOpenTLog = false;
    static inline bool isOpenBLog = false;
    static inline int32_t originLan = 0;
    static inline bool isRecordGuild = false;
    static inline std::optional<std::string> ChannelType;

    static inline bool DebugMode = false;
    static inline bool ExampleMode = false;
    static inline bool LuaByteMode = false;
    static inline bool luaBundleMode = false;
    static inline bool IsLocalServer = true;
    static inline bool ShowDebug = true;
    static inline int32_t TimerInterval = 1;
    static inline int32_t GameFrameRate = 30;
    static inline int32_t Channel_ID = 0;
    static inline int32_t PIXELTOWORLD = 100;
    // Leading bytes of every bundle file skipped when it is opened.
    static inline uint64_t EncyptBytesLength = 128;

    static constexpr const char* DOWNLOAD_URL_FORMAT = "{0}/Android/{1}/{2}{3}/";
    static inline std::string Platform = "ANDROID";
    static inline std::string PersistentDataPath;  // engine persistent-data path + "/Android/"
    static inline std::string StreamPath;          // engine streaming path + "/Android/"
    static inline std::string AppName = "Marlin";
    static inline std::string AppPrefix = "Marlin_";
    static inline std::string ExtName = ".bundle";
    static inline std::string ResourcePath = "Resources/";
    static inline std::string AssetDir = "StreamingAssets/Android/";
    static inline std::string LuaTempDir = "Android/Lua/";
    static inline std::string AssetRoot = "StreamingAssets/Android";
    static inline std::string PlatformPath = "Android";

    static inline std::optional<std::string> GameConfig_Url;
    static inline bool IsMaintenance = false;
    static inline std::string Download_apk_Url;
    static inline std::string Download_ipa_Url;
    static inline std::string JoinRoom_Url;
    static inline std::string LoginRoot_Url;
    static inline std::string Download_Resource_Root_Url;
    static inline std::string Download_Resouces_Url;
    static inline std::string LaQi_JoinRoom_Url;

    static constexpr const char* LoadingMD5Flie = "files.txt";
    static constexpr const char* GameVersionFile = "version.txt";
    static constexpr const char* GuildFile = "guild.txt";

    static inline int32_t UserId = 0;
    static inline int32_t Token = 0;
    static inline std::optional<std::string> SdkId;
    static inline std::optional<std::string> OpenId;
    static inline std::optional<std::string> TokenStr;
    static inline std::optional<std::string> MiTokenStr;
    static inline std::optional<std::string> SdkChannel;
    static inline std::optional<std::string> SdkPackageName;
    static inline int32_t Url_JoinRoomID = 0;

    // Log-server endpoints ("http://<host>:<port>/err" and ".../log", port 9091 unless the
    // deployment names another); host and port come from the deployment settings, empty until
    // they are read.
    static inline std::string LogToServerAddr;
    static inline std::string ToServerAddr;
    static inline std::optional<std::string> AppID;
    // Deployment secrets: read-only to everyone but the deployment settings loader; never logged.
    static const std::string& AppKey();
    static const std::string& PrivateKey();
    // The salt that ends the signed text of the configuration requests (23 printable ASCII
    // characters, shared with the configuration service): a deployment secret, never logged.
    static const std::string& SigningSalt();
    // Endpoint of the package check (the update configuration's GameVersionUrl): a deployment value.
    static const std::string& GameVersionUrl();

    static inline std::string LoginUrl;
    static inline std::string LogoutUrl;
    static inline std::string SDKLoginUrl;
    static inline int32_t SessionPlatform = -1;
    static inline std::string Session;
    static inline std::string Code;
    static inline std::string Bugly_IosAppId;
    static inline std::string Bugly_AndroidAppId;
    static inline float ConnectTimeout = 3.0f;
    static inline float HttpTimeout = 3.0f;
    static inline std::string AliyResourceErrorStr =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Error>\n"
        "  <Code>NoSuchKey</Code>\n"
        "  <Message>The specified key does not exist.</Message>";

    // The log server's port when the deployment names none.
    static constexpr int LOG_SERVER_PORT = 9091;

    // engine data path + "/" + AppName.
    static std::string FrameworkRoot();
    // True unless the stored preference "GuildUpdate" (default 0) is 1.
    static bool GuildUpdate();

    // Every field back to its start value, the engine-derived ones from the engine's current
    // paths; the deployment values are cleared (DeploymentSettings fills them).
    static void ResetToStartValues();
    // The deployment's log-server port: LOG_SERVER_PORT unless the deployment names another.
    static int32_t LogServerPort();
    // The two log-server endpoints for a host on LogServerPort() ("" clears them).
    static void SetLogServerHost(const std::string& host);

private:
    friend class DeploymentSettings;
    static inline int32_t logServerPort_ = LOG_SERVER_PORT;
    static inline std::string appKey_;
    static inline std::string privateKey_;
    static inline std::string signingSalt_;
    static inline std::string gameVersionUrl_;
};

}  // namespace GameLogic
