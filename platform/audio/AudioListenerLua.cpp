// Lua binding of AudioListener: the component and the master volume and pause.
#include "platform/audio/AudioListener.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/engine/Behaviour.h"
#include "platform/lua/Binder.h"

namespace engine {

void RegisterAudioListenerBindings(lua::State& state) {
    lua::Binder(state)
        .BeginNamespace("engine")
        .BeginClass<AudioListener, Behaviour>("AudioListener")
        .AddStaticProperty("volume", &AudioListener::volume, &AudioListener::set_volume)
        .AddStaticProperty("pause", &AudioListener::pause, &AudioListener::set_pause)
        .EndClass()
        .EndNamespace();
}

}  // namespace engine
