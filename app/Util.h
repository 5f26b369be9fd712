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
};

}  // namespace GameLogic
