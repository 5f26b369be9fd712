// Lua bindings of AudioMixer and AudioMixerGroup: group lookup by path and group volumes.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/PlatformAudioBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAudioMixerBindings(lua::State& state) {
    lua::BindDescribed<AudioMixerGroup>(state);
    lua::BindDescribed<AudioMixer>(state);
}

}  // namespace engine
