#include "network/NetworkManager.h"

#include "app/Util.h"
#include "platform/engine/Debug.h"

namespace GameLogic {

void NetworkManager::OnInit() {
    // The scripts' socket layer starts here; the native socket clients are not built yet.
    GameLogic::Util::CallMethod("SocketManager", "Start");
}

void NetworkManager::Reset() {
    engine::Debug::Log("[NetworkManager] Reset (stand-in)");
}

void NetworkManager::Unload() {
    GameLogic::Util::CallMethod("SocketManager", "Unload");
}

}  // namespace GameLogic
