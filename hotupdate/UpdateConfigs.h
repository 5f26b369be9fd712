#pragma once
// The hot update's shared names and roots: the file-list bundle's name, the suffix of partial
// downloads, and the two roots copied from AppConst when the update screen starts.
// Main thread only (downloader threads read the roots, which do not change during a download).

#include <string>

namespace ResUpdate {

class UpdateConfigs {
public:
    // "files" + the bundle extension: the file list on the server, in the package and in the
    // data directory.
    static std::string FILES();
    static constexpr const char* TMP_SUFFIX = ".tmp";

    static inline std::string StreamPath;
    static inline std::string PersistentDataPath;
    // The package check's endpoint; a deployment setting, empty until one is given.
    static inline std::string GameVersionUrl;
};

}  // namespace ResUpdate
