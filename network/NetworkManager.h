#pragma once
// Owner of the game-server connections and the framework's HTTP requests.
// Placeholder: the socket layer is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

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
