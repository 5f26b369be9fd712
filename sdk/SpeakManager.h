#pragma once
// The voice-chat service's names: the event names scripts listen for, and the service's
// identity. The identity (32 lowercase hexadecimal digits) is a deployment setting, read from
// the packaged "Resources/deploy.json" key "speakAppId"; it stays empty when absent or of the
// wrong shape. No behaviour of its own. Main thread only.

#include <cstdint>
#include <string>

#include "app/BehaviourSingleton.h"
#include "platform/engine/DescribeTags.h"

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

    static void Describe(auto& d) {
        using S = SpeakManager;
        d.Class("GameLogic.SpeakManager", "The voice chat service's event names and identity",
                engine::BaseClass<engine::Behaviour>);
        d.StaticReadOnly("Instance", "the one speak manager (made on first use)", [] { return S::Instance(); });
        d.Constant("Speaker_OnSelfSpeakVolume", "event name: the player's own speaking volume",
                   std::string(Speaker_OnSelfSpeakVolume));
        d.Constant("Speaker_OnPlayerStartSpeak", "event name: a player starts speaking", std::string(Speaker_OnPlayerStartSpeak));
        d.Constant("Speaker_OnPlayerEndSpeak", "event name: a player stops speaking", std::string(Speaker_OnPlayerEndSpeak));
        d.StaticField("appId", "the voice service's application id", &S::appId);
        d.StaticField("selfID", "the player's id at the voice service", &S::selfID);
    }
};

}  // namespace GameLogic
