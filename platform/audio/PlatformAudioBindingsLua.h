#pragma once
// The Lua bindings of the engine's sound classes, each beside its class in <Class>Lua.cpp and
// built into platform_audio_lua, under the "engine" namespace table. Bound after the engine's
// own classes (sources are behaviours; clips are the engine's). Main thread only.

namespace lua {
class State;
}

namespace engine {

void RegisterAudioMixerBindings(lua::State& state);
void RegisterAudioSourceBindings(lua::State& state);
void RegisterAudioListenerBindings(lua::State& state);

// All of the above, base classes first.
void RegisterPlatformAudioLibrary(lua::State& state);

}  // namespace engine
