/*
 * Holds the cache folder's path for the whole process and empties that folder on request, refusing
 * while a loaded bundle's file lies inside it.
 */
#include "platform/engine/Caching.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace {
std::string& CachePathStorage() {
    static std::string path;
    return path;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& dir) {
    auto f = file.lexically_normal().string();
    // Joining with an empty name leaves a trailing separator, so the folder /cache does not match
    // /cache2/a.
    auto d = (dir.lexically_normal() / "").string();
    return f.compare(0, d.size(), d) == 0;
}
}  // namespace

void Caching::SetCachePath(std::string directory) { CachePathStorage() = std::move(directory); }

const std::string& Caching::cachePath() { return CachePathStorage(); }

bool Caching::ClearCache() {
    const auto& dir = CachePathStorage();
    if (dir.empty()) return true;
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(dir, ec);
    if (ec || !std::filesystem::exists(root, ec)) return true;
    // Every loaded bundle is checked before the first deletion, so a refusal leaves the folder
    // untouched.
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (!bundle->path().empty() &&
            IsInside(std::filesystem::weakly_canonical(bundle->path(), ec), root)) {
            Debug::LogError("Cannot clear the AssetBundle cache: " + bundle->path() + " is in use");
            return false;
        }
    }
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        // A separate error code for each entry lets the loop go on past one that cannot be
        // removed; ec keeps the result of opening the folder.
        std::error_code removeError;
        std::filesystem::remove_all(entry.path(), removeError);
        if (removeError) {
            Debug::LogError("Cannot clear the AssetBundle cache: " + entry.path().string() + ": " +
                            removeError.message());
            ok = false;
        }
    }
    return ok && !ec;
}

}  // namespace engine
