#pragma once
// The voice-chat service's manager.
// Placeholder: the voice-chat service is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class SpeakManager : public GameCore::BehaviourSingleton<SpeakManager> {
public:
    const char* TypeName() const override { return "SpeakManager"; }
};

}  // namespace GameLogic
