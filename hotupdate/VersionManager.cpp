#include "hotupdate/VersionManager.h"

#include "hotupdate/VersionPar.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

void VersionManager::Initialize() {
    engine::Debug::Log("[VersionManager] Initialize: packaged version record not read (stand-in)");
}

void VersionManager::SaveVersion(const ResUpdate::VersionPar& vp) {
    engine::Debug::Log("[VersionManager] SaveVersion " + vp.version + " (stand-in)");
}

}  // namespace GameLogic
