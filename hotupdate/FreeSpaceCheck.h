#pragma once
// Whether the data directory's file system has room for the files an update is about to fetch:
// the bytes still missing from each file (its size less what its partial ".tmp" file already
// holds), each rounded up to whole 4,096-byte blocks, plus a fixed margin of 4 MiB for the
// records written after the downloads (version record, preferences) and the file system's
// own bookkeeping. The free figure is what statvfs offers an unprivileged writer (f_bavail).
// Main thread only (the figure's seam, like every seam).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/Seam.h"
#include "hotupdate/ResourceFile.h"

namespace ResUpdate {

class FreeSpaceCheck {
public:
    static constexpr int64_t BLOCK_BYTES = 4096;
    static constexpr int64_t MARGIN_BYTES = 4 * 1024 * 1024;

    struct Verdict {
        bool enough = true;
        int64_t neededBytes = 0;     // bytes to fetch plus the margin
        int64_t availableBytes = -1;  // -1 when the file system could not be asked
    };

    // Bytes still to fetch into `dataDirectory` (ending in "/") for the files, in whole blocks.
    static int64_t BytesToFetch(const std::map<std::string, ResourceFile>& files, const std::string& dataDirectory);
    // The verdict for fetching the files. A file system that cannot be asked counts as having
    // room (with a warning): the downloads then find out for themselves.
    static Verdict Check(const std::map<std::string, ResourceFile>& files, const std::string& dataDirectory);
    // Free bytes of the file system holding `directory` (the nearest existing ancestor when it
    // does not exist yet); nullopt when statvfs fails.
    static std::optional<int64_t> StatvfsAvailableBytes(const std::string& directory);

    // The free-space figure Check uses: statvfs unless a test installs another.
    static GameCore::Seam<std::optional<int64_t>(const std::string& directory)> availableBytes;
};

}  // namespace ResUpdate
