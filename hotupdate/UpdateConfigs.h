#pragma once
// The hot update's paths and endpoints.
// Temporary declaration, replaced by the flow work (version and file lists).

#include <string>

namespace ResUpdate {

class UpdateConfigs {
public:
    static constexpr const char* TMP_SUFFIX = ".tmp";
    static inline std::string StreamPath;
    static inline std::string PersistentDataPath;
    static inline std::string GameVersionUrl;
};

}  // namespace ResUpdate
