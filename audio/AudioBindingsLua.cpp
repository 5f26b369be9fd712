// The sound bindings in one call: the engine's sound classes first (the players wrap them).
#include "audio/AudioBindingsLua.h"

#include "platform/audio/PlatformAudioBindingsLua.h"

namespace GameLogic {

void RegisterAudioLibrary(lua::State& state) {
    engine::RegisterPlatformAudioLibrary(state);
    RegisterExtAudioClipBindings(state);
    RegisterExtAudioSourceBindings(state);
    RegisterSoundManagerBindings(state);
    RegisterAudioPlayHelperBindings(state);
}

}  // namespace GameLogic
