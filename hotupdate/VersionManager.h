#pragma once
// Owner of the version records (local and packaged).
// Placeholder: reading the packaged "Resources/version.txt" is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <optional>
#include <string>

#include "app/Singleton.h"

namespace ResUpdate {
class VersionPar;
}

namespace GameLogic {

class VersionManager : public GameCore::Singleton<VersionManager> {
public:
    void Initialize();
    // Temporary declarations, replaced by the flow work: no record is read, so there is no
    // local version, and saving only notes the call in the log.
    std::optional<std::string> GetLocalVersion() const { return std::nullopt; }
    void SaveVersion(const ResUpdate::VersionPar& vp);
};

}  // namespace GameLogic
