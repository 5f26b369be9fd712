// Util: the paths of the packaged and the data directory per platform, data-directory files and
// environment queries.

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/AppConst.h"
#include "app/FileUtils.h"
#include "app/SafePath.h"
#include "app/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace GameLogic {
namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Platform;

constexpr const char* PLATFORM_FOLDER = "Android";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The path layouts the functions below distinguish, which are coarser than the engine's platform
// list.
enum class PathKind { Android, IOS, Editor, Desktop };

// The two mobile platforms are matched first, so isEditor() decides only among the remaining
// platforms.
PathKind CurrentKind() {
    switch (Application::platform()) {
        case Platform::Android: return PathKind::Android;
        case Platform::IOS: return PathKind::IOS;
        default: return Application::isEditor() ? PathKind::Editor : PathKind::Desktop;
    }
}

std::string LowerAppName() {
    std::string name = AppConst::AppName;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Ends with a slash, as do the other directory paths here; callers append file names without
// adding one.
std::string PackagedPlatformFolder() { return Application::streamingAssetsPath() + "/" + PLATFORM_FOLDER + "/"; }

std::string DesktopDataPath() {
    if (Application::platform() == Platform::MacEditor) {
        const std::string& data = Application::dataPath();
        const size_t slash = data.rfind('/');
        // Keeps the slash, so a data path of /work/game/Assets and the app name Demo lead to
        // /work/game/demo/Android/. A data path without a slash leaves the parent empty and the
        // result relative.
        const std::string parent = slash == std::string::npos ? std::string() : data.substr(0, slash + 1);
        return parent + LowerAppName() + "/" + PLATFORM_FOLDER + "/";
    }
    return "c:/" + LowerAppName() + "/" + PLATFORM_FOLDER + "/";
}

// Errors go into ec, so a missing or unreadable path simply gives false instead of an exception.
// IsFile works the same way.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsEmptyDirectory(const std::string& path) {
    std::error_code ec;
    // An error counts as empty, so a folder that cannot be listed is treated like one with no
    // content. The left side runs first and sets ec before it is tested.
    return fs::is_empty(path, ec) || ec;
}

// Binary mode keeps line endings as they are in the file; only a leading byte order mark is
// dropped. An empty file gives "", and nullopt means it could not be opened.
std::optional<std::string> ReadWholeText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
    return text;
}

// A data-directory name from a caller (often a script): refused when absolute or escaping.
std::optional<std::string> InsideDataPath(std::string_view name, const char* operation) {
    std::string error;
    // The one gate for the data-directory functions that take a name. The operation text only
    // tells the log which of them was refused.
    auto resolved = GameCore::SafePath::ResolveInside(Util::DataPath(), name, &error);
    if (!resolved) engine::Debug::LogError(std::string(operation) + ": " + error);
    return resolved;
}

}  // namespace

// The writable root that the name-based file functions resolve against. On a phone with persistent
// path /p and app name Demo it is /p/demo/Android/, on iOS too, because the platform folder is a
// constant. In the editor, DebugMode switches to the project's own asset directory.
std::string Util::DataPath() {
    switch (CurrentKind()) {
        case PathKind::Android:
        case PathKind::IOS:
            return Application::persistentDataPath() + "/" + LowerAppName() + "/" + PLATFORM_FOLDER + "/";
        case PathKind::Editor:
            if (AppConst::DebugMode) return Application::dataPath() + "/" + AppConst::AssetDir + "/";
            return DesktopDataPath();
        case PathKind::Desktop: return DesktopDataPath();
    }
    // The switch covers every PathKind, but an enum can hold other values as far as the language
    // goes, so the function still needs a return here.
    return DesktopDataPath();
}

// Desktop players read straight from the packaged folder; the other kinds read from the data
// directory. GetRelativePath_File makes the same choice without the scheme, so a change to one
// belongs in both.
std::string Util::GetRelativePath() {
    if (CurrentKind() == PathKind::Desktop) return "file://" + PackagedPlatformFolder();
    return "file:///" + DataPath();
}

std::string Util::GetRelativePath_File() {
    if (CurrentKind() == PathKind::Desktop) return PackagedPlatformFolder();
    return DataPath();
}

std::string Util::GetAvaliableRelativePath() { return GetRelativePath(); }
std::string Util::GetAvaliableRelativePath_File() { return GetRelativePath_File(); }

// Where the packaged files lie, whatever the data directory holds. On Android they are entries
// inside the application archive, hence the jar URL with "!/assets/", which a web request can read
// but an ordinary file stream cannot.
std::string Util::GetOriginalPath() {
    const std::string& data = Application::dataPath();
    switch (CurrentKind()) {
        case PathKind::Android: return "jar:file://" + data + "!/assets/" + PLATFORM_FOLDER + "/";
        case PathKind::IOS: return "file:///" + data + "/Raw/" + PLATFORM_FOLDER + "/";
        case PathKind::Editor: return "file:///" + data + "/" + AppConst::AssetRoot + "/";
        case PathKind::Desktop: return "file://" + PackagedPlatformFolder();
    }
    return "file://" + PackagedPlatformFolder();
}

std::string Util::GetOriginalPath_File() {
    const std::string& data = Application::dataPath();
    switch (CurrentKind()) {
        case PathKind::IOS: return data + "/Raw/" + PLATFORM_FOLDER + "/";
        case PathKind::Editor: return data + "/" + AppConst::AssetRoot + "/";
        default: return GetOriginalPath();
    }
}

std::string Util::AppRootPath() {
    const std::string& data = Application::dataPath();
    switch (CurrentKind()) {
        // There is no plain directory to name for files inside the archive, so Android returns the
        // jar URL here.
        case PathKind::Android: return GetOriginalPath();
        case PathKind::IOS: return data + "/Raw/" + PLATFORM_FOLDER + "/";
        default: return data + "/" + AppConst::AssetRoot + "/";
    }
}

std::string Util::AppContentPath() { return PackagedPlatformFolder(); }

bool Util::WriteFileToDataPath(std::string_view name, std::string_view content) {
    auto path = InsideDataPath(name, "WriteFileToDataPath");
    if (!path) return false;
    // Exceptions from the write stop here and become a log entry and false, so script callers need
    // to check only the result.
    try {
        GameCore::FileUtils::WriteAllText(*path, content);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("WriteFileToDataPath: ") + e.what());
        return false;
    }
}

std::optional<std::string> Util::ReadFileFromDataPath(std::string_view name) {
    auto path = InsideDataPath(name, "ReadFileFromDataPath");
    // A refused name, a missing file and one that cannot be opened all give nullopt; only the
    // refused name is logged.
    if (!path || !IsFile(*path)) return std::nullopt;
    return ReadWholeText(*path);
}

// Takes the path as given, not relative to DataPath, and throws where ReadFileFromDataPath returns
// nullopt. The message is the same for a missing file and one that cannot be opened.
std::string Util::GetFileText(const std::string& path) {
    auto text = IsFile(path) ? ReadWholeText(path) : std::nullopt;
    if (!text) throw std::runtime_error("Could not find file '" + path + "'.");
    // The explicit move avoids a copy: *text is not a local variable's name, so the return would
    // not move it by itself.
    return std::move(*text);
}

// A refused name gives false like a missing file, but also leaves an error in the log.
bool Util::IsFileExist(std::string_view fileName) {
    auto path = InsideDataPath(fileName, "IsFileExist");
    return path && IsFile(*path);
}

bool Util::IsExracted() {
    const std::string data = DataPath();
    // All three must exist; a data directory with the lua folder but no files.txt still counts as
    // not extracted.
    return IsDirectory(data) && IsDirectory(data + "lua/") && IsFile(data + "files.txt");
}

std::string Util::GetDownloadPackageUrl() { return AppConst::Download_apk_Url; }

bool Util::NetAvailable() {
    return Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
    return Application::internetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Returns 0 when all is present or outside the editor, -1 when the asset folder is missing, empty
// or lacks files.txt, and -2 when the generated sources are missing or empty. The first failure
// wins, so -1 says nothing about the generated sources.
int Util::CheckRuntimeFile() {
    if (!Application::isEditor()) return 0;
    const std::string streamDir = Application::dataPath() + "/" + AppConst::AssetRoot + "/";
    if (!IsDirectory(streamDir) || IsEmptyDirectory(streamDir) || !IsFile(streamDir + "files.txt")) return -1;
    const std::string generated = AppConst::FrameworkRoot() + "/Source/Generate/";
    if (!IsDirectory(generated) || IsEmptyDirectory(generated)) return -2;
    return 0;
}

GameCore::Seam<void()> Util::scriptCollector{"Util.scriptCollector"};

void Util::ClearMemory() {
    // Calling this seam is the whole effect of ClearMemory at present.
    scriptCollector();
    // Placeholder: unloading engine assets nobody references is not offered by the headless
    // engine yet, and native code has no managed heap to collect.
}

void Util::OpenUrl(std::string_view url) { Application::OpenURL(url); }

void Util::OpenBrowser(std::string_view url) { OpenAndroidBrowser(url); }

void Util::OpenAndroidBrowser(std::string_view url) {
    // Placeholder: the Android bridge's VIEW-intent launch is not available yet, so this takes
    // the fallback path of the engine's open-URL.
    Application::OpenURL(url);
}

}  // namespace GameLogic
