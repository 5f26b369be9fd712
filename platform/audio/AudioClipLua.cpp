// Lua binding of AudioClip: its shape, read-only.
#include "platform/audio/AudioClip.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterAudioClipBindings(lua::State& state) {
    // Each property gets a getter and no setter, which is what keeps scripts from changing the
    // clip. The length goes through a lambda that casts it to float before it is handed to Lua.
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AudioClip, Object>("AudioClip")
        .AddProperty("channels", &AudioClip::channels)
        .AddProperty("frequency", &AudioClip::frequency)
        .AddProperty("samples", &AudioClip::samples)
        .AddProperty("length", [](const AudioClip& c) { return static_cast<float>(c.length()); })
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
