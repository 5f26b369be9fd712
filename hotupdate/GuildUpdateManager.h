#pragma once
// The background download of the bundles a new player did not need to enter the game.
// Placeholder: the background download is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class GuildUpdateManager : public GameCore::BehaviourSingleton<GuildUpdateManager> {
public:
    const char* TypeName() const override { return "GuildUpdateManager"; }
};

}  // namespace GameLogic
