#pragma once
// Placeholder, replaced by the flow work: only the two roots the download manager reads, set by
// the update screen's start. Main thread.

#include <string>

namespace ResUpdate {

class UpdateConfigs {
public:
    static inline const std::string TMP_SUFFIX = ".tmp";
    static inline std::string StreamPath;
    static inline std::string PersistentDataPath;
};

}  // namespace ResUpdate
