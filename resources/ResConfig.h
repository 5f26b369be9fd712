#pragma once
// Static settings of the resource subsystem: the bundle file extension and the two bundle
// folders (writable data directory, read-only package). The folders are set by the resources
// manager when it initialises; main thread only.

#include <cstdint>
#include <string>

namespace ResMgr {

class ResConfig {
public:
    // Appended to every bundle name; taken from AppConst::ExtName when the program starts.
    static const std::string ABExtName;
    // Length of the prefix the bundle container carries before its archive (the writer's side;
    // readers open at AppConst::EncyptBytesLength, which starts at this value).
    static constexpr uint64_t BUNDLE_PREFIX_LENGTH = 128;
    // Both end with "/".
    static std::string PersistentDataPath;
    static std::string StreamPath;
};

}  // namespace ResMgr
