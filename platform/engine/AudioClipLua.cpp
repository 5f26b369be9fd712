// Lua binding of AudioClip: what a decoded clip is (length, channels, rate, sample frames).
#include "platform/engine/AudioClip.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterAudioClipBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<engine::AudioClip, engine::Object>("AudioClip")
        .AddProperty("length", [](const engine::AudioClip& c) { return static_cast<double>(c.length()); })
        .AddProperty("channels", &engine::AudioClip::channels)
        .AddProperty("frequency", &engine::AudioClip::frequency)
        .AddProperty("samples", &engine::AudioClip::samples)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
