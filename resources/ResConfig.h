#pragma once
// Static settings of the resource subsystem: the bundle file extension and the two bundle
// folders (writable data directory, read-only package). The folders are set by the resources
// manager when it initialises; main thread only.

#include <cstdint>
#include <string>

namespace ResMgr {

class ResConfig {
public:
    // Appended to every bundle name; the same value as AppConst::ExtName.
    static const std::string ABExtName;
    // Bytes before the archive in every bundle file; their content is ignored when reading.
    // The same value as AppConst::EncyptBytesLength.
    static constexpr uint64_t BUNDLE_PREFIX_LENGTH = 128;
    // Both end with "/".
    static std::string PersistentDataPath;
    static std::string StreamPath;
};

}  // namespace ResMgr
