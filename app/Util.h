#pragma once
// The static utility class the scripts and the framework share. Each section's functions live
// in their own Util*.cpp file. Unless a section says otherwise, functions may be called from any
// thread. Functions documented as throwing raise std::runtime_error with the message the
// scripts see (the Lua binder turns it into a Lua error); nothing else throws.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/LuaArgs.h"
#include "app/Seam.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace engine {
class AudioSource;
}

namespace GameLogic {

class Util {
public:
    // ---- Logging shortcuts (UtilLog.cpp) ---------------------------------------------------
    // Log: a time-stamped history line through XDebug (main thread). LogWarning / LogError:
    // the text plus " , " to the engine's warning / error log while the level allows it.
    static void Log(const engine::ValueArray& pars);
    static void LogWarning(std::string_view str);
    static void LogError(std::string_view str);
    // Stores the value as BaseLogger::level (0 All ... 6 Off).
    static void SetLogLevel(int32_t level);

    // ---- Conversions, random numbers, time, versions (UtilConvert.cpp) -----------------------
    // Standard conversions: numbers (doubles round half to even), numeric text, booleans, null
    // (0). Throw on text that does not parse, on out-of-range values and on other kinds.
    static int32_t Int(const engine::Value& o);
    static int64_t Long(const engine::Value& o);
    // The value as a float, rounded to 2 decimals (half to even).
    static float Float(const engine::Value& o);
    // min <= r < max (min when max <= min).
    static int32_t Random(int32_t min, int32_t max);
    // min <= r <= max.
    static float Random(float min, float max);
    // The text after the last "_", or the whole text.
    static std::string Uid(std::string_view uid);
    // Whole milliseconds since 1970-01-01 00:00 UTC.
    static int64_t GetTime();
    // The local time in the default culture format ("M/d/yyyy h:mm:ss tt").
    static std::string GetDateTime();
    // 1, 0 or -1 comparing the first three "."-separated numbers (missing or unparsable = 0);
    // an empty version sorts first.
    static int32_t CompareGameVersion(std::string_view version1, std::string_view version2);

    // ---- Digests (UtilDigest.cpp) -------------------------------------------------------------
    // Lowercase hexadecimal MD5.
    static std::string md5(std::string_view source);
    static std::string MD5Encrypt(std::string_view source);
    // Throws "md5file() fail, error:" + cause when the file cannot be read.
    static std::string md5file(const std::string& file);
    // Throws "md5bytes() fail, error:" + cause when the digest cannot be computed.
    static std::string md5bytes(std::string_view bytes);
    // The program's 64-bit digest (XXHash64, seed 0) as 16 upper-case hex digits.
    static std::string hash64(std::string_view text);
    static std::string hash64bytes(std::string_view bytes);
    // The file digest: "-" for an empty path or a missing file, else the 65,536-byte-block
    // chained digest. Throws std::system_error when an existing file cannot be read.
    static std::string hash64file(const std::string& path);
    // Standard Base64 of the bytes; the input unchanged if encoding fails.
    static std::string Base64Encode(std::string_view source);
    // ---- Script calls by name (UtilCallMethod.cpp) ---------------------------------------------
    // Seam: calls a script function by its dotted name ("Game.Initialize"). The Lua manager
    // lives above app/, so the composition root installs it; every by-name script call of the
    // framework goes through it, and while it is empty they do nothing. Main thread.
    static GameCore::Seam<void(const std::string& name, const engine::ValueArray& args)> scriptCaller;
    // Calls the script function module + "." + func with the arguments.
    static void CallMethod(std::string_view module, std::string_view func, const engine::ValueArray& args = {});

    // ---- Paths, packaged text, data-directory files (UtilPaths.cpp, UtilPackage.cpp) ----------
    // Main thread. Directory paths end in "/". Names given to the data-directory calls stay
    // inside DataPath(): absolute paths and ".." components are refused with an error log.
    static inline std::string packGameVersion;  // the version text GetPlatformText last read
    static inline std::string updateGameVersion;
    static inline std::string netGameVersion;

    static std::string DataPath();
    static std::string GetRelativePath();
    static std::string GetRelativePath_File();
    static std::string GetAvaliableRelativePath();
    static std::string GetAvaliableRelativePath_File();
    static std::string GetOriginalPath();
    static std::string GetOriginalPath_File();
    static std::string AppRootPath();
    static std::string AppContentPath();

    // The packaged path joined with the platform folder and shortPath.
    static std::string CombineWithPlatform(std::string_view shortPath);
    // Packaged text (trimmed), or nullopt when missing; blocks until read. shortPath must stay
    // inside the package folder.
    static std::optional<std::string> LoadStreamingText(std::string_view shortPath, bool isPlatformPath);
    static std::optional<std::string> LoadPackageSync(const std::string& url);
    using TextCallback = std::function<void(const std::optional<std::string>& text)>;
    // Routines (start them on a behaviour): read over frames, then call onFinish.
    static engine::Routine LoadStreamingTextAsync(std::string shortPath, bool isPlatformPath, TextCallback onFinish);
    static engine::Routine LoadPackageAsync(std::string url, TextCallback onFinish);
    // Routines that store the packaged version text in packGameVersion.
    static engine::Routine GetPlatformText(std::string filePath);
    static engine::Routine GetPackageText(std::string fileName);
    // Starts GetPlatformText("Platform/version.txt") on the game manager and returns the value
    // read so far (an earlier run's, or empty).
    static std::string GetPlatformVersion();

    // Atomic replace (temporary file + rename); false (logged) on a refused name or a failure.
    static bool WriteFileToDataPath(std::string_view name, std::string_view content);
    static std::optional<std::string> ReadFileFromDataPath(std::string_view name);
    // The whole text of any file. A missing or unreadable file throws std::runtime_error
    // "Could not find file '<path>'." (the file-not-found error scripts see as a Lua error).
    static std::string GetFileText(const std::string& path);
    static bool IsFileExist(std::string_view fileName);
    static bool IsExracted();
    static bool NeedExtractResource() { return false; }
    static std::string GetDownloadPackageUrl();
    static bool NetAvailable();
    static bool IsWifi();
    static bool CheckEnvironment() { return true; }
    // 0 outside the editor; in the editor -1 without packaged content, -2 without generated
    // bindings, else 0.
    static int CheckRuntimeFile();
    // Seam: the Lua state's full collection, installed by the composition root.
    static GameCore::Seam<void()> scriptCollector;
    static void ClearMemory();
    static void OpenUrl(std::string_view url);
    static void OpenBrowser(std::string_view url);
    static void OpenAndroidBrowser(std::string_view url);

    // ---- Sound routing (UtilAudio.cpp) ----------------------------------------------------------
    // Seam: routes a source to a group of the mixer asset "GameAudioMixer". The resources and
    // the sound subsystem live above app/, so the composition root installs it; while it is
    // empty routing does nothing. Main thread.
    static GameCore::Seam<void(const std::string& resName, const std::shared_ptr<engine::AudioSource>& audioSource)>
        audioMixerRouter;
    // Sets the source's output group to the first group of "GameAudioMixer" matching resName;
    // leaves it unchanged when there is no such mixer or group.
    static void SetAudioMixer(const std::string& resName, const std::shared_ptr<engine::AudioSource>& audioSource);

    static void Describe(auto& d) {
        using U = Util;
        using V = engine::Value;
        d.Class("GameLogic.Util", "Logging, conversions, digests, paths and packaged files for scripts");
        d.StaticFunction("Log", "a time-stamped history line of up to eight values (or one sequence table)",
                         [](V a, V b, V c, V e, V f, V g, V h, V i) {
                             Util::Log(SpreadArgs({a, b, c, e, f, g, h, i}));
                         });
        d.StaticFunction("LogWarning", "the text to the warning log while the level allows it",
                         [](std::string_view s) { Util::LogWarning(s); });
        d.StaticFunction("LogError", "the text to the error log while the level allows it",
                         [](std::string_view s) { Util::LogError(s); });
        d.StaticFunction("SetLogLevel", "sets the log level (0 all ... 6 off)", &U::SetLogLevel);
        d.StaticFunction("Int", "a value as an int; raises on text that does not parse", &U::Int);
        d.StaticFunction("Long", "a value as a long; raises on text that does not parse", &U::Long);
        d.StaticFunction("Float", "a value as a float rounded to 2 decimals", &U::Float);
        d.StaticFunction("Random", "whole bounds: min <= r < max; otherwise min <= r <= max",
                         [](double min, double max) -> double {
                             bool whole =
                                 min == static_cast<int32_t>(min) && max == static_cast<int32_t>(max);
                             if (whole)
                                 return Util::Random(static_cast<int32_t>(min), static_cast<int32_t>(max));
                             return Util::Random(static_cast<float>(min), static_cast<float>(max));
                         });
        d.StaticFunction("Uid", "the text after the last underscore", &U::Uid);
        d.StaticFunction("GetTime", "milliseconds since 1970 UTC", &U::GetTime);
        d.StaticFunction("GetDateTime", "the local time as text", &U::GetDateTime);
        d.StaticFunction("CompareGameVersion", "1, 0 or -1 comparing two dotted versions",
                         &U::CompareGameVersion);
        d.StaticFunction("md5", "lower-case hex MD5 of a text", &U::md5);
        d.StaticFunction("MD5Encrypt", "lower-case hex MD5 of a text", &U::MD5Encrypt);
        d.StaticFunction("md5file", "lower-case hex MD5 of a file; raises when it cannot be read",
                         &U::md5file);
        d.StaticFunction("md5bytes", "lower-case hex MD5 of bytes",
                         [](const engine::Bytes& b) { return Util::md5bytes(b.data); });
        d.StaticFunction("hash64", "the 64-bit digest of a text as 16 hex digits", &U::hash64);
        d.StaticFunction("hash64bytes", "the 64-bit digest of bytes as 16 hex digits",
                         [](const engine::Bytes& b) { return Util::hash64bytes(b.data); });
        d.StaticFunction("hash64file", "the block-chained digest of a file, - when missing", &U::hash64file);
        d.StaticFunction("Base64Encode", "standard Base64 of bytes",
                         [](const engine::Bytes& b) { return Util::Base64Encode(b.data); });
        d.StaticFunction(
            "CallMethod",
            "calls the script function module.func with up to six values (or one sequence table)",
            [](std::string_view module, std::string_view func, V a, V b, V c, V e, V f, V g) {
                Util::CallMethod(module, func, SpreadArgs({a, b, c, e, f, g}));
            });
        d.StaticReadOnly("DataPath", "the data directory, ending in /", &U::DataPath);
        d.StaticReadOnly("NetAvailable", "the network is reachable", &U::NetAvailable);
        d.StaticReadOnly("IsWifi", "the network is reached over a local network", &U::IsWifi);
        d.StaticField("packGameVersion", "the packaged version text last read", &U::packGameVersion);
        d.StaticField("updateGameVersion", "the version the hot update reached", &U::updateGameVersion);
        d.StaticField("netGameVersion", "the version the server offers", &U::netGameVersion);
        d.StaticFunction("GetRelativePath", "address of the data directory for loaders", &U::GetRelativePath);
        d.StaticFunction("GetRelativePath_File", "file path of the data directory", &U::GetRelativePath_File);
        d.StaticFunction("GetAvaliableRelativePath", "address of the folder files are read from now",
                         &U::GetAvaliableRelativePath);
        d.StaticFunction("GetAvaliableRelativePath_File", "file path of the folder files are read from now",
                         &U::GetAvaliableRelativePath_File);
        d.StaticFunction("GetOriginalPath", "address of the packaged content", &U::GetOriginalPath);
        d.StaticFunction("GetOriginalPath_File", "file path of the packaged content",
                         &U::GetOriginalPath_File);
        d.StaticFunction("AppRootPath", "the application's root folder", &U::AppRootPath);
        d.StaticFunction("AppContentPath", "the packaged content's folder", &U::AppContentPath);
        d.StaticFunction("CombineWithPlatform",
                         "the packaged path joined with the platform folder and a short path",
                         &U::CombineWithPlatform);
        d.StaticFunction("LoadStreamingText", "packaged text, nil when missing", &U::LoadStreamingText);
        d.StaticFunction("LoadPackageSync", "text at a packaged address, nil when missing",
                         &U::LoadPackageSync);
        // The waiting routines: from scripts they start on the game manager, their host, and
        // the script function (when given) receives the text or nil.
        d.StaticFunction("LoadStreamingTextAsync",
                         "reads packaged text over frames, then calls back with it or nil",
                         [](std::string shortPath, bool isPlatformPath, engine::CallablePtr onFinish) {
                             StartOnGameManager(Util::LoadStreamingTextAsync(
                                 std::move(shortPath), isPlatformPath, TextToScript(std::move(onFinish))));
                         });
        d.StaticFunction(
            "LoadPackageAsync", "reads text at a packaged address over frames, then calls back",
            [](std::string url, engine::CallablePtr onFinish) {
                StartOnGameManager(Util::LoadPackageAsync(std::move(url), TextToScript(std::move(onFinish))));
            });
        d.StaticFunction(
            "GetPlatformText", "reads a packaged version text into packGameVersion",
            [](std::string filePath) { StartOnGameManager(Util::GetPlatformText(std::move(filePath))); });
        d.StaticFunction(
            "GetPackageText", "reads a packaged file's version text into packGameVersion",
            [](std::string fileName) { StartOnGameManager(Util::GetPackageText(std::move(fileName))); });
        d.StaticFunction("GetPlatformVersion",
                         "starts reading the packaged version; returns the one read so far",
                         &U::GetPlatformVersion);
        d.StaticFunction("WriteFileToDataPath", "replaces a data-directory file atomically",
                         &U::WriteFileToDataPath);
        d.StaticFunction("ReadFileFromDataPath", "a data-directory file's text, nil when missing",
                         &U::ReadFileFromDataPath);
        d.StaticFunction("GetFileText", "a file's whole text; raises when it cannot be read",
                         &U::GetFileText);
        d.StaticFunction("IsFileExist", "a data-directory file exists", &U::IsFileExist);
        d.StaticFunction("IsExracted", "the packaged content has been extracted", &U::IsExracted);
        d.StaticFunction("NeedExtractResource", "the packaged content must be extracted first",
                         &U::NeedExtractResource);
        d.StaticFunction("GetDownloadPackageUrl", "where a new package is downloaded",
                         &U::GetDownloadPackageUrl);
        d.StaticFunction("CheckEnvironment", "the environment can run the game", &U::CheckEnvironment);
        d.StaticFunction("CheckRuntimeFile", "0 when the runtime files are present, else a negative cause",
                         &U::CheckRuntimeFile);
        d.StaticFunction("ClearMemory", "frees unused memory and collects the script state", &U::ClearMemory);
        d.StaticFunction("OpenUrl", "opens an address", &U::OpenUrl);
        d.StaticFunction("OpenBrowser", "opens an address in the browser", &U::OpenBrowser);
        d.StaticFunction("OpenAndroidBrowser", "opens an address in the Android browser",
                         &U::OpenAndroidBrowser);
        d.StaticFunction("SetAudioMixer", "routes a sound source to the mixer group matching a name",
                         [](const std::string& resName, std::shared_ptr<engine::AudioSource> audioSource) {
                             Util::SetAudioMixer(resName, audioSource);
                         });
    }

private:
    // Scripts' waiting routines run on the game manager, their host; nothing when it is absent.
    static void StartOnGameManager(engine::Routine routine);
    // A script function as a text callback: the text, or nil when it could not be read.
    static TextCallback TextToScript(engine::CallablePtr onFinish);
};

}  // namespace GameLogic
