#include "network/NetworkManager.h"

#include "platform/engine/Debug.h"

namespace GameLogic {

void NetworkManager::OnInit() {
    engine::Debug::Log("[NetworkManager] OnInit (stand-in)");
}

void NetworkManager::Reset() {
    engine::Debug::Log("[NetworkManager] Reset (stand-in)");
}

void NetworkManager::Unload() {
    engine::Debug::Log("[NetworkManager] Unload (stand-in)");
}

}  // namespace GameLogic
