// Lua binding of AudioClip: what a decoded clip is (length, channels, rate, sample frames).
#include "platform/engine/AudioClip.h"

#include "platform/engine/PlatformEngineBindingsLua.h"
#include "platform/lua/LuaDescriber.h"

namespace engine {

void RegisterAudioClipBindings(lua::State& state) {
    lua::BindDescribed<engine::AudioClip>(state);
}

}  // namespace engine
