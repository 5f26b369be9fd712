#include "hotupdate/VersionManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

void VersionManager::Initialize() {
    engine::Debug::Log("[VersionManager] Initialize: packaged version record not read (stand-in)");
}

}  // namespace GameLogic
