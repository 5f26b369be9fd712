#pragma once
// Turns a bundle file name into a full path: the data directory's copy wins over the package's.
// Main thread only: every call reuses one shared string builder.

#include <string>

namespace ResMgr {

class PathHelper {
public:
    // `keyPath` is a bundle file name relative to the bundle folders. Returns the data-directory
    // path when a file exists there, else the package path (unchecked: package files cannot be
    // tested). Returns "" (and logs an error) for a name that would leave the bundle folders,
    // which the bundle manager records as a failed bundle.
    static std::string GetFullPath(const std::string& keyPath);

    // Reused by every GetFullPath call.
    static std::string stringBuilder;
};

}  // namespace ResMgr
