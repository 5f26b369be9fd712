#pragma once
// Registers the sound manager's behaviours as component types, so scripts and prefabs can add
// them by name ("AudioPlayHelper", "ExtAudioSource", "SoundManager"). Idempotent; main thread.

namespace GameLogic {

void RegisterAudioComponentTypes();

}  // namespace GameLogic
