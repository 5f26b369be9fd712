#pragma once
// The voice-chat service's names: the event names scripts listen for, and the service's
// identity. The identity (32 lowercase hexadecimal digits) is a deployment setting, read from
// the packaged "Resources/deploy.json" key "speakAppId"; it stays empty when absent or of the
// wrong shape. No behaviour of its own. Main thread only.

#include <cstdint>
#include <string>

#include "app/BehaviourSingleton.h"

namespace GameLogic {

class SpeakManager : public GameCore::BehaviourSingleton<SpeakManager> {
public:
    static constexpr const char* Speaker_OnSelfSpeakVolume = "Speaker_OnSelfSpeakVolume";
    static constexpr const char* Speaker_OnPlayerStartSpeak = "Speaker_OnPlayerStartSpeak";
    static constexpr const char* Speaker_OnPlayerEndSpeak = "Speaker_OnPlayerEndSpeak";
    static constexpr const char* DEPLOY_KEY = "speakAppId";

    static inline std::string appId;
    static inline uint32_t selfID = 0;

    // Reads the identity from the packaged deployment file; false (a warning naming the key,
    // never the value) when it is missing or malformed.
    static bool LoadAppId();

    const char* TypeName() const override { return "SpeakManager"; }
};

}  // namespace GameLogic
