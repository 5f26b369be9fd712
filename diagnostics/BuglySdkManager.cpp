#include "diagnostics/BuglySdkManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

void BuglySdkManager::registerErroFun() {
    engine::Debug::Log("[BuglySdkManager] registerErroFun (stand-in)");
}

}  // namespace GameLogic
