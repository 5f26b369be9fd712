/*
 * Picks the folder a bundle is read from, after refusing names that would leave it.
 */
#include "resources/PathHelper.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Debug.h"
#include "resources/ResConfig.h"
#include "resources/ResourcePathConfig.h"

namespace ResMgr {

std::string PathHelper::stringBuilder;

namespace {

bool IsFile(const std::string& path) {
    // With the error code, a path that cannot be examined counts as no file and does not throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string PathHelper::GetFullPath(const std::string& keyPath) {
    // Bundle names come from downloaded content; one that climbs out of the folders is refused.
    if (!keyPath.empty() && !ResourcePathConfig::IsSafeRelativeName(keyPath)) {
        engine::Debug::LogError("PathHelper: bundle name leaves the bundle folders: " + keyPath);
        return {};
    }
    stringBuilder.clear();
    stringBuilder.append(ResConfig::PersistentDataPath).append(keyPath);
    // Returned as a copy, so the next call's clear does not alter paths already handed out.
    if (IsFile(stringBuilder)) return stringBuilder;
    stringBuilder.clear();
    stringBuilder.append(ResConfig::StreamPath).append(keyPath);
    return stringBuilder;
}

}  // namespace ResMgr
