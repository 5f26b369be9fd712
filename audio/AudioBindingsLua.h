#pragma once
// The Lua bindings of the sound classes, each beside its class in <Class>Lua.cpp and built
// into audio_lua (with the engine's sound classes they use), so audio itself never needs Lua.
// Main thread only.

namespace lua {
class State;
}

namespace GameLogic {

void RegisterExtAudioClipBindings(lua::State& state);
void RegisterExtAudioSourceBindings(lua::State& state);
void RegisterSoundManagerBindings(lua::State& state);
void RegisterAudioPlayHelperBindings(lua::State& state);

// The engine's sound classes, then all of the above.
void RegisterAudioLibrary(lua::State& state);

}  // namespace GameLogic
