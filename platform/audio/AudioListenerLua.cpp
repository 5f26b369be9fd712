// Lua binding of AudioListener: the component and the master volume and pause.
#include "platform/audio/AudioListener.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/engine/Behaviour.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAudioListenerBindings(lua::State& state) {
    lua::BindDescribed<AudioListener>(state);
}

}  // namespace engine
