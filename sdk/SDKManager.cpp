#include "sdk/SDKManager.h"

#include "platform/engine/Debug.h"

namespace SDK {

void SDKManager::Initialize() {
    engine::Debug::Log("[SDKManager] Initialize (stand-in)");
    isInit_ = true;
}

}  // namespace SDK
