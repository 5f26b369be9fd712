// Lua binding of AudioSource.
#include "platform/audio/AudioSource.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/engine/Behaviour.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

// Leaves the whole binding to the BindDescribed template, so no member of the class is named here.
void RegisterAudioSourceBindings(lua::State& state) {
    lua::BindDescribed<AudioSource>(state);
}

}  // namespace engine
