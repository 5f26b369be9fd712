// Util: packaged text read at once or over frames through the engine's web request, and the
// packaged version text.

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/GameManager.h"
#include "app/SafePath.h"
#include "app/Util.h"
#include "app/XDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Coroutine.h"  // complete for co_await on a started routine (clang checks the constraint)
#include "platform/engine/Debug.h"
#include "platform/engine/TextUtil.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/WebRequestAsyncOperation.h"

namespace GameLogic {
namespace {

// Reads text shipped with the game, either blocking or as a coroutine, and keeps the packaged
// version text in packGameVersion. Short paths from callers are first checked by SafePath, then
// joined to the streaming assets folder, turned into a URL and fetched by a web request. The text
// is copied out of the request before it is disposed. Failure travels as nullopt, so an empty file
// stays distinct from an unread one.
constexpr const char* PLATFORM_FOLDER = "Android";
constexpr std::string_view FILE_SCHEME = "file://";

// An empty left side returns the right side alone; adding the slash anyway would turn a relative
// path into one from the root. "a" and "a/" joined with "b" both give "a/b".
std::string Join(std::string left, std::string_view right) {
    if (left.empty()) return std::string(right);
    if (left.back() != '/') left += '/';
    return left + std::string(right);
}

// Uses the error_code overload, so a failed lookup hands back the path as given instead of
// throwing.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// Packaged paths are plain paths off Android and may be relative; the web request wants URLs
// with absolute paths.
std::string ToRequestUrl(const std::string& url) {
    if (url.starts_with(FILE_SCHEME)) {
        std::string_view rest = std::string_view(url).substr(FILE_SCHEME.size());
        if (!rest.empty() && rest.front() != '/') return std::string(FILE_SCHEME) + Absolute(std::string(rest));
        return url;
    }
    if (url.find("://") != std::string::npos || url.starts_with("jar:")) return url;
    return std::string(FILE_SCHEME) + Absolute(url);
}

std::optional<std::string> SuccessText(engine::WebRequest& request) {
    if (request.result() != engine::WebRequest::Result::Success) return std::nullopt;
    return std::string(engine::TrimSpace(request.downloadHandler().text()));
}

// A packaged short path from a caller: refused when absolute or escaping the package folder.
std::optional<std::string> CheckedShortPath(std::string_view shortPath) {
    std::string error;
    auto cleaned = GameCore::SafePath::CleanRelative(shortPath, &error);
    if (!cleaned) engine::Debug::LogError("LoadStreamingText: " + error);
    return cleaned;
}

std::optional<std::string> StreamingUrl(std::string_view shortPath, bool isPlatformPath) {
    // The check runs on the short path alone, before any folder is joined to it, so a refused path
    // never becomes a URL.
    auto cleaned = CheckedShortPath(shortPath);
    if (!cleaned) return std::nullopt;
    return isPlatformPath ? Util::CombineWithPlatform(*cleaned)
                          : Join(engine::Application::streamingAssetsPath(), *cleaned);
}

std::optional<std::string> FirstLineTrimmed(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    // A UTF-8 byte order mark is not white space to the eye but would become part of the version;
    // the binary read also leaves the '\r' of a CRLF line. With both removed, BOM + "1.2\r" gives
    // "1.2".
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    return std::string(engine::TrimSpace(line));
}

}  // namespace

std::string Util::CombineWithPlatform(std::string_view shortPath) {
    return Join(Join(engine::Application::streamingAssetsPath(), PLATFORM_FOLDER), shortPath);
}

std::optional<std::string> Util::LoadStreamingText(std::string_view shortPath, bool isPlatformPath) {
    auto url = StreamingUrl(shortPath, isPlatformPath);
    if (!url) return std::nullopt;
    return LoadPackageSync(*url);
}

// A successful read is routine and goes to the information log; only a failed one warns.
static void LogPackageRead(const char* what, const std::string& url, const std::optional<std::string>& text) {
    if (text)
        engine::Debug::Log(std::string(what) + url);
    else
        engine::Debug::LogWarning(std::string(what) + url + " (not read)");
}

std::optional<std::string> Util::LoadPackageSync(const std::string& url) {
    auto request = engine::WebRequest::Get(ToRequestUrl(url));
    if (!request->SendWebRequest()) {
        LogPackageRead("LoadPackageSync: ", url, std::nullopt);
        return std::nullopt;
    }
    // Blocks the calling thread in slices of up to 100 ms until the request reports it is
    // finished.
    while (!request->Wait(std::chrono::milliseconds(100))) {
    }
    auto text = SuccessText(*request);
    request->Dispose();
    LogPackageRead("LoadPackageSync: ", url, text);
    return text;
}

// The parameters are taken by value because the coroutine can outlive the caller's strings. The
// callback, if set, runs once after the request is disposed, with nullopt on failure.
engine::Routine Util::LoadPackageAsync(std::string url, TextCallback onFinish) {
    auto request = engine::WebRequest::Get(ToRequestUrl(url));
    if (auto operation = request->SendWebRequest()) co_await operation;
    auto text = SuccessText(*request);
    request->Dispose();
    LogPackageRead("LoadPackageAsync: ", url, text);
    if (onFinish) onFinish(text);
}

engine::Routine Util::LoadStreamingTextAsync(std::string shortPath, bool isPlatformPath, TextCallback onFinish) {
    auto url = StreamingUrl(shortPath, isPlatformPath);
    if (!url) {
        // A refused path still reports to the callback, so a waiting caller is not left without an
        // answer.
        if (onFinish) onFinish(std::nullopt);
        co_return;
    }
    co_await LoadPackageAsync(*url, std::move(onFinish));
}

// Does not wait for the read it starts: the result is whatever packGameVersion holds at the
// return, and a read that finishes later shows only in a later call.
std::string Util::GetPlatformVersion() {
    if (auto manager = GameManager::Instance()) manager->StartCoroutine(GetPlatformText("Platform/version.txt"));
    return packGameVersion;
}

// A file under DataPath() wins over the packaged one. From it only the first line is taken, and an
// unreadable or empty first line leaves the previous version in place.
engine::Routine Util::GetPlatformText(std::string filePath) {
    std::string error;
    auto local = GameCore::SafePath::ResolveInside(DataPath(), filePath, &error);
    if (!local) {
        engine::Debug::LogError("GetPlatformText: " + error);
        co_return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(*local, ec)) {
        if (auto first = FirstLineTrimmed(*local)) packGameVersion = *first;
        co_await engine::NextFrame{};
        co_return;
    }
    auto manager = GameManager::Instance();
    if (!manager) co_return;
    if (auto running = manager->StartCoroutine(GetPackageText(filePath))) co_await running;
}

engine::Routine Util::GetPackageText(std::string fileName) {
    std::string error;
    auto cleaned = GameCore::SafePath::CleanRelative(fileName, &error);
    if (!cleaned) {
        engine::Debug::LogError("GetPackageText: " + error);
        co_return;
    }
    // No separator is added here, so GetOriginalPath() has to end with one.
    const std::string fullPath = GetOriginalPath() + *cleaned;
    auto request = engine::WebRequest::Get(ToRequestUrl(fullPath));
    if (auto operation = request->SendWebRequest()) co_await operation;
    // Tests whether a text was read, not whether it has content: an empty file sets the version to
    // an empty string.
    if (auto text = SuccessText(*request)) {
        packGameVersion = *text;
    } else {
        XDebug::Log::error(engine::ValueArray{engine::Value("File " + fileName + " no exist in " + fullPath +
                                                            ", Please check it. Error:" + request->error())});
    }
    // Disposal comes last because the failure branch still reads request->error().
    request->Dispose();
}

void Util::StartOnGameManager(engine::Routine routine) {
    if (auto manager = GameManager::Instance()) manager->StartCoroutine(std::move(routine));
}

// A null script function gives an empty callback, which the loaders skip.
Util::TextCallback Util::TextToScript(engine::CallablePtr onFinish) {
    if (!onFinish) return nullptr;
    return [onFinish = std::move(onFinish)](const std::optional<std::string>& text) {
        // Validity is checked at call time, since the load may finish frames after the callback
        // was made.
        if (!onFinish->IsValid()) return;
        onFinish->Call(engine::ValueArray{text ? engine::Value(*text) : engine::Value()});
    };
}

}  // namespace GameLogic
