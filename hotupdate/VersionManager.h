#pragma once
// Owner of the version records (local and packaged).
// Placeholder: reading the packaged "Resources/version.txt" is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/Singleton.h"

namespace GameLogic {

class VersionManager : public GameCore::Singleton<VersionManager> {
public:
    void Initialize();
};

}  // namespace GameLogic
