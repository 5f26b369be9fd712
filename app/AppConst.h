/*
 * Holds process-wide settings as inline static members, so C++ code and scripts work on the same
 * storage without needing an object. Values arrive from the initialisers below, from
 * ResetToStartValues for those built on engine paths, and from DeploymentSettings, which as a
 * friend can fill the private members. Accessors hand the private strings out as const references,
 * and Describe tells a binding which names scripts see and whether they can be written. Order
 * matters: a reset clears the deployment values, so they have to be applied after it, and the
 * log-server port must be in place before SetLogServerHost builds the endpoints.
 */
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

// A new field needs more than its declaration: ResetToStartValues must restore it too, or a second
// run in the same process keeps the old value, and it needs an entry in Describe before scripts
// can see it. The compiler reports neither omission.
class AppConst {
public:
    // The folder name is spelled out again in GameResPath and GameLuaSearchPath rather than
    // derived from this constant, so a rename has to change each of them.
    static constexpr const char* GameResName = "ManagedResources";
    static inline std::string GameResPath = "Assets/ManagedResources";
    static inline std::string GameResRealPath;  // engine data path + "/ManagedResources"
    // A composite pattern, not a usable path until {0} is filled: "battle" gives
    // "ManagedResources/battle/Lua".
    static inline std::string GameLuaSearchPath = "ManagedResources/{0}/Lua";

    // Build switches; the settings behaviour copies them from the settings file every frame.
    static inline bool bundleMode = false;
    // These switches are plain bools, not atomics like BaseLogger::isDebug, so a worker thread
    // must not read them while the main thread rewrites them; pass such a thread a copy instead.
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
    // Independent of bundleMode: setting one leaves the other as it was, so scripts and resources
    // can come from different sources.
    static inline bool luaBundleMode = false;
    static inline bool IsLocalServer = true;
    static inline bool ShowDebug = true;
    // A whole number of seconds; the integer type cannot hold a step such as 0.5.
    static inline int32_t TimerInterval = 1;
    static inline int32_t GameFrameRate = 30;
    static inline int32_t Channel_ID = 0;
    // An integer, so dividing integer pixels by it truncates: 250 / 100 is 2, while 250.0f / 100
    // gives the 2.5 world units.
    static inline int32_t PIXELTOWORLD = 100;
    // Leading bytes of every bundle file skipped when it is opened.
    static inline uint64_t EncyptBytesLength = 128;

    // {2} and {3} stand next to each other with no separator, so any separator must be part of an
    // argument: "root", "a", "b", "c" give "root/Android/a/bc/". CompositeFormat returns nullopt
    // if fewer than four arguments are supplied.
    static constexpr const char* DOWNLOAD_URL_FORMAT = "{0}/Android/{1}/{2}{3}/";
    static inline std::string Platform = "ANDROID";
    // The closing slash is part of the value because users append a bare file name. With
    // "/data/app" as the engine path, ConfigManager's file is "/data/app/Android/config.txt";
    // without the slash it would be "/data/app/Androidconfig.txt". Before ResetToStartValues has
    // run there is no folder at all, and the same join yields just "config.txt".
    static inline std::string PersistentDataPath;  // engine persistent-data path + "/Android/"
    static inline std::string StreamPath;          // engine streaming path + "/Android/"
    static inline std::string AppName = "Marlin";
    // Written out separately, so assigning AppName changes FrameworkRoot but leaves this prefix
    // alone.
    static inline std::string AppPrefix = "Marlin_";
    // Includes the dot, so it is appended directly to a bundle's base name.
    static inline std::string ExtName = ".bundle";
    static inline std::string ResourcePath = "Resources/";
    static inline std::string AssetDir = "StreamingAssets/Android/";
    static inline std::string LuaTempDir = "Android/Lua/";
    // The same folder as AssetDir without the closing slash; code joining a file name to this one
    // has to add the slash itself.
    static inline std::string AssetRoot = "StreamingAssets/Android";
    static inline std::string PlatformPath = "Android";

    // Unset reaches scripts as nil here, whereas the plain strings below start as "". Lua treats
    // "" as true, so a script must compare those with "" instead of testing them as a condition.
    static inline std::optional<std::string> GameConfig_Url;
    static inline bool IsMaintenance = false;
    static inline std::string Download_apk_Url;
    static inline std::string Download_ipa_Url;
    static inline std::string JoinRoom_Url;
    static inline std::string LoginRoot_Url;
    static inline std::string Download_Resource_Root_Url;
    static inline std::string Download_Resouces_Url;
    static inline std::string LaQi_JoinRoom_Url;

    // These are C string pointers: == between two of them compares addresses, so compare the text
    // through std::string or std::string_view.
    static constexpr const char* LoadingMD5Flie = "files.txt";
    static constexpr const char* GameVersionFile = "version.txt";
    static constexpr const char* GuildFile = "guild.txt";

    // The numeric login values have no unset state apart from their start value 0, and Lua counts
    // 0 as true, so scripts have to compare explicitly. ResetToStartValues discards these along
    // with everything else, so calling it during a session loses the login.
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
    // Takes the "/log" endpoint while LogToServerAddr takes "/err". Setting both through
    // SetLogServerHost keeps them on the same host and port.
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
    // No session is -1, not 0, so a test against zero gives the wrong answer here.
    static inline int32_t SessionPlatform = -1;
    static inline std::string Session;
    static inline std::string Code;
    static inline std::string Bugly_IosAppId;
    static inline std::string Bugly_AndroidAppId;
    static inline float ConnectTimeout = 3.0f;
    static inline float HttpTimeout = 3.0f;
    // Only the beginning of the answer: the closing Error tag is absent, so a response must be
    // matched by prefix, not by equality. The adjacent literals join into one string whose line
    // breaks and two-space indents count in the match.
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

    // As a template on the describer's type, this needs no Lua header and is compiled where a
    // binding uses it, as BindDescribed<AppConst> does in AppConstLua.cpp. The quoted names are
    // what scripts use, so renaming a C++ member is harmless to them while its string stays
    // unchanged, odd spellings included.
    static void Describe(auto& d) {
        using A = AppConst;
        d.Class("GameLogic.AppConst",
                "Paths, build switches, endpoints and per-login values shared with the scripts");
        // The address of a static member is an ordinary pointer, so a script's assignment lands
        // directly in the variable C++ reads. No setter runs, so nothing checks the value or
        // updates related fields.
        d.StaticField("GameResPath", "project path of the managed resources", &A::GameResPath);
        d.StaticField("GameResRealPath", "data path of the managed resources", &A::GameResRealPath);
        d.StaticField("GameLuaSearchPath", "script search path pattern below the managed resources",
                      &A::GameLuaSearchPath);
        // A script's assignment to a build switch lasts only until the settings behaviour next
        // copies the settings file's value over it; a lasting change belongs in that file.
        d.StaticField("bundleMode", "resources come from bundles rather than loose files", &A::bundleMode);
        d.StaticField("isUpdate", "the hot update runs at start-up", &A::isUpdate);
        d.StaticField("isGuide", "the beginner guide is on", &A::isGuide);
        d.StaticField("isOpenGM", "the game-master tools are open", &A::isOpenGM);
        d.StaticField("isSDK", "the platform SDK is used", &A::isSDK);
        d.StaticField("isSDKLogin", "login goes through the platform SDK", &A::isSDKLogin);
        d.StaticField("isOpenTLog", "the tracking log is on", &A::isOpenTLog);
        d.StaticField("isOpenBLog", "the behaviour log is on", &A::isOpenBLog);
        d.StaticField("originLan", "the language the build starts in", &A::originLan);
        d.StaticField("isRecordGuild", "guide steps are recorded", &A::isRecordGuild);
        d.StaticField("ChannelType", "the distribution channel's type, nil when unset", &A::ChannelType);
        d.StaticField("DebugMode", "debug build behaviour", &A::DebugMode);
        d.StaticField("ExampleMode", "runs the example content", &A::ExampleMode);
        d.StaticField("LuaByteMode", "scripts are loaded as byte code", &A::LuaByteMode);
        d.StaticField("luaBundleMode", "scripts come from bundles", &A::luaBundleMode);
        d.StaticField("IsLocalServer", "talks to a local server", &A::IsLocalServer);
        d.StaticField("ShowDebug", "shows the debug overlay", &A::ShowDebug);
        d.StaticField("TimerInterval", "timer step in seconds", &A::TimerInterval);
        d.StaticField("GameFrameRate", "target frame rate", &A::GameFrameRate);
        d.StaticField("Channel_ID", "the distribution channel's number", &A::Channel_ID);
        d.StaticField("PIXELTOWORLD", "pixels per world unit", &A::PIXELTOWORLD);
        // The number has to agree with how the bundle files were written. At 128, a file of 1128
        // bytes has 1000 bytes of content starting at offset 128.
        d.StaticField("EncyptBytesLength", "leading bytes of every bundle file skipped when it is opened",
                      &A::EncyptBytesLength);
        d.StaticField("Platform", "platform name used in paths and requests", &A::Platform);
        d.StaticField("PersistentDataPath", "platform folder below the persistent-data path",
                      &A::PersistentDataPath);
        d.StaticField("StreamPath", "platform folder below the streaming path", &A::StreamPath);
        d.StaticField("AppName", "the application's name, also its data folder", &A::AppName);
        d.StaticField("AppPrefix", "prefix of the application's stored names", &A::AppPrefix);
        d.StaticField("ExtName", "file extension of bundles", &A::ExtName);
        d.StaticField("ResourcePath", "folder of the built-in resources", &A::ResourcePath);
        d.StaticField("AssetDir", "folder of the packaged assets", &A::AssetDir);
        d.StaticField("LuaTempDir", "folder of the extracted scripts", &A::LuaTempDir);
        d.StaticField("AssetRoot", "root of the packaged assets", &A::AssetRoot);
        d.StaticField("PlatformPath", "platform folder name", &A::PlatformPath);
        d.StaticField("GameConfig_Url", "address of the game configuration, nil until known",
                      &A::GameConfig_Url);
        d.StaticField("IsMaintenance", "the servers are under maintenance", &A::IsMaintenance);
        d.StaticField("Download_apk_Url", "where a new Android package is downloaded", &A::Download_apk_Url);
        d.StaticField("Download_ipa_Url", "where a new iOS package is downloaded", &A::Download_ipa_Url);
        d.StaticField("JoinRoom_Url", "address for joining a room", &A::JoinRoom_Url);
        d.StaticField("LoginRoot_Url", "root address of the login service", &A::LoginRoot_Url);
        d.StaticField("Download_Resource_Root_Url", "root address of the hot-update files",
                      &A::Download_Resource_Root_Url);
        d.StaticField("Download_Resouces_Url", "address of this version's hot-update files",
                      &A::Download_Resouces_Url);
        d.StaticField("LaQi_JoinRoom_Url", "address for joining a room by invitation", &A::LaQi_JoinRoom_Url);
        d.StaticField("UserId", "the logged-in user's number", &A::UserId);
        d.StaticField("Token", "the login token's number", &A::Token);
        d.StaticField("SdkId", "the SDK's user id, nil before login", &A::SdkId);
        d.StaticField("OpenId", "the platform's open id, nil before login", &A::OpenId);
        d.StaticField("TokenStr", "the login token text, nil before login", &A::TokenStr);
        d.StaticField("MiTokenStr", "the channel's login token text, nil before login", &A::MiTokenStr);
        d.StaticField("SdkChannel", "the SDK's channel name, nil when unknown", &A::SdkChannel);
        d.StaticField("SdkPackageName", "the SDK's package name, nil when unknown", &A::SdkPackageName);
        d.StaticField("Url_JoinRoomID", "the room a start address asks to join", &A::Url_JoinRoomID);
        d.StaticField("LogToServerAddr", "log server endpoint for errors", &A::LogToServerAddr);
        d.StaticField("ToServerAddr", "log server endpoint for logs", &A::ToServerAddr);
        d.StaticField("AppID", "the application's id at the platform, nil when unset", &A::AppID);
        d.StaticField("LoginUrl", "login endpoint", &A::LoginUrl);
        d.StaticField("LogoutUrl", "logout endpoint", &A::LogoutUrl);
        d.StaticField("SDKLoginUrl", "SDK login endpoint", &A::SDKLoginUrl);
        d.StaticField("SessionPlatform", "platform of the current session, -1 for none", &A::SessionPlatform);
        d.StaticField("Session", "the current session text", &A::Session);
        d.StaticField("Code", "the login code", &A::Code);
        d.StaticField("Bugly_IosAppId", "crash reporting id on iOS", &A::Bugly_IosAppId);
        d.StaticField("Bugly_AndroidAppId", "crash reporting id on Android", &A::Bugly_AndroidAppId);
        d.StaticField("ConnectTimeout", "connect time-out in seconds", &A::ConnectTimeout);
        d.StaticField("HttpTimeout", "HTTP request time-out in seconds", &A::HttpTimeout);
        d.StaticField("AliyResourceErrorStr", "start of the storage service's missing-file answer",
                      &A::AliyResourceErrorStr);
        // Wrapping the pointer in std::string hands the describer the text by value.
        d.Constant("GameResName", "folder name of the managed resources", std::string(A::GameResName));
        d.Constant("DOWNLOAD_URL_FORMAT", "pattern of the hot-update download address",
                   std::string(A::DOWNLOAD_URL_FORMAT));
        d.Constant("LoadingMD5Flie", "name of the file list", std::string(A::LoadingMD5Flie));
        d.Constant("GameVersionFile", "name of the version file", std::string(A::GameVersionFile));
        d.Constant("GuildFile", "name of the background download list", std::string(A::GuildFile));
        d.Constant("LOG_SERVER_PORT", "log server port when the deployment names none", A::LOG_SERVER_PORT);
        // The deployment secrets: read-only values, filled by the deployment settings.
        d.StaticReadOnly("AppKey", "the deployment's application key", [] { return AppConst::AppKey(); });
        // The lambda's deduced return type drops the reference, so the describer receives a copy
        // of the string and no pointer to the private member.
        d.StaticReadOnly("PrivateKey", "the deployment's private key", [] { return AppConst::PrivateKey(); });
        // Passed as a function, not a stored string, so a call uses the AppName of that moment.
        // The stored engine paths do not follow later changes until the next reset.
        d.StaticReadOnly("FrameworkRoot", "engine data path joined with AppName", &A::FrameworkRoot);
        // The preference works in reverse: 0 or no stored value means true, 1 means false, and any
        // other number, such as 2, means true again.
        d.StaticReadOnly("GuildUpdate", "background download is on (the stored preference is not 1)",
                         &A::GuildUpdate);
        // Uses the port in force at the call: host "h" on 9091 gives endpoints at h:9091/err and
        // h:9091/log. A later port change does not rewrite the stored strings, so the host has to
        // be set again.
        d.StaticFunction("SetLogServerHost", "sets both log server endpoints for a host; empty clears them",
                         &A::SetLogServerHost);
    }

private:
    // The unqualified name means GameLogic::DeploymentSettings; a class of that name in another
    // namespace would get no access.
    friend class DeploymentSettings;
    // Kept apart from LOG_SERVER_PORT so that the constant stays available as the fallback when a
    // deployment's own port is cleared.
    static inline int32_t logServerPort_ = LOG_SERVER_PORT;
    static inline std::string appKey_;
    static inline std::string privateKey_;
    // This and gameVersionUrl_ have C++ accessors but no entry in Describe, unlike the two keys
    // above; adding one would expose the value to scripts.
    static inline std::string signingSalt_;
    static inline std::string gameVersionUrl_;
};

}  // namespace GameLogic
