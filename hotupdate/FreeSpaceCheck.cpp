/*
 * Adds up what the downloads still have to write and compares it with what the file system offers.
 * Check takes the sum from BytesToFetch, adds the margin and asks the availableBytes seam, which
 * leads to StatvfsAvailableBytes by default.
 */
#include "hotupdate/FreeSpaceCheck.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "app/BaseLogger.h"
#include "hotupdate/UpdateConfigs.h"

namespace fs = std::filesystem;

namespace ResUpdate {

namespace {

// Rounds up: 1 becomes 4,096, 4,096 stays, 4,097 becomes 8,192.
int64_t WholeBlocks(int64_t bytes) {
    if (bytes <= 0) return 0;
    return (bytes + FreeSpaceCheck::BLOCK_BYTES - 1) / FreeSpaceCheck::BLOCK_BYTES * FreeSpaceCheck::BLOCK_BYTES;
}

// A partial file that is absent or cannot be examined counts as 0 bytes, so the full size is then
// needed.
int64_t PartialLength(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace

GameCore::Seam<std::optional<int64_t>(const std::string&)> FreeSpaceCheck::availableBytes{
    "FreeSpaceCheck.availableBytes", [](const std::string& directory) { return StatvfsAvailableBytes(directory); }};

int64_t FreeSpaceCheck::BytesToFetch(const std::map<std::string, ResourceFile>& files,
                                     const std::string& dataDirectory) {
    int64_t total = 0;
    for (const auto& [name, file] : files) {
        const int64_t partial = PartialLength(dataDirectory + name + UpdateConfigs::TMP_SUFFIX);
        // A partial file as long as the whole or longer is started over by the downloader.
        const int64_t missing = partial < file.size ? file.size - partial : file.size;
        total += WholeBlocks(missing);
    }
    return total;
}

FreeSpaceCheck::Verdict FreeSpaceCheck::Check(const std::map<std::string, ResourceFile>& files,
                                              const std::string& dataDirectory) {
    Verdict verdict;
    verdict.neededBytes = BytesToFetch(files, dataDirectory) + MARGIN_BYTES;
    const std::optional<int64_t> available = availableBytes(dataDirectory);
    if (!available) {
        GameCore::BaseLogger::LogWarning("[FreeSpaceCheck] the free space of " + dataDirectory +
                                         " cannot be read; the downloads go ahead");
        // The verdict keeps its defaults here: enough is true and availableBytes is -1.
        return verdict;
    }
    verdict.availableBytes = *available;
    verdict.enough = *available >= verdict.neededBytes;
    return verdict;
}

std::optional<int64_t> FreeSpaceCheck::StatvfsAvailableBytes(const std::string& directory) {
    fs::path probe = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code ec;
    // statvfs needs a path that exists, so this climbs until one does. It stops at the root, which
    // is its own parent, or at a relative path with no parent left.
    while (!fs::exists(probe, ec) && probe.has_parent_path() && probe != probe.parent_path())
        probe = probe.parent_path();
    struct statvfs figures {};
    if (::statvfs(probe.c_str(), &figures) != 0) return std::nullopt;
    // f_bavail counts units of f_frsize bytes; both are widened first so that the product is taken
    // in 64 bits.
    return static_cast<int64_t>(figures.f_bavail) * static_cast<int64_t>(figures.f_frsize);
}

}  // namespace ResUpdate
