#pragma once
// Owner of the game-server connections and the framework's HTTP requests.
// Placeholder: the socket clients are not built yet. OnInit and Unload call the scripts'
// SocketManager.Start and SocketManager.Unload; Reset only notes the call. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class NetworkManager : public GameCore::BehaviourSingleton<NetworkManager> {
public:
    void OnInit();
    void Reset();
    void Unload();
    const char* TypeName() const override { return "NetworkManager"; }
};

}  // namespace GameLogic
