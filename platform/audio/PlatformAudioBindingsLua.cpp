// The engine's sound bindings in one call.
#include "platform/audio/PlatformAudioBindingsLua.h"

namespace engine {

void RegisterPlatformAudioLibrary(lua::State& state) {
    RegisterAudioMixerBindings(state);
    RegisterAudioSourceBindings(state);
    RegisterAudioListenerBindings(state);
}

}  // namespace engine
