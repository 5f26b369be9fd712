// Lua bindings of SpeakManager: the event names (constants) and the service identity.
#include "platform/lua/Binder.h"
#include "sdk/SdkBindingsLua.h"
#include "sdk/SpeakManager.h"

namespace SDK {

// The event names are constants for scripts, while appId and selfID are bound to the class's
// static variables, so scripts and C++ share one value of each and no instance is needed to reach
// them.
void RegisterSpeakManagerBindings(lua::State& state) {
    using S = GameLogic::SpeakManager;
    // The names are wrapped in std::string, so the binder receives text and not a bare character
    // pointer.
    lua::Binder(state)
        .BeginNamespace("GameLogic")
        .BeginClass<S, engine::Behaviour>("SpeakManager")
        .AddStaticProperty("Instance", [] { return S::Instance(); })
        .AddConstant("Speaker_OnSelfSpeakVolume", std::string(S::Speaker_OnSelfSpeakVolume))
        .AddConstant("Speaker_OnPlayerStartSpeak", std::string(S::Speaker_OnPlayerStartSpeak))
        .AddConstant("Speaker_OnPlayerEndSpeak", std::string(S::Speaker_OnPlayerEndSpeak))
        .AddStaticField("appId", &S::appId)
        .AddStaticField("selfID", &S::selfID)
        .EndClass()
        .EndNamespace();
}

}  // namespace SDK
