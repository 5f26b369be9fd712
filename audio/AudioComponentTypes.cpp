/*
 * Hands the three sound behaviours to the engine's component registry in one call; another
 * behaviour would need its own line.
 */
#include "audio/AudioComponentTypes.h"

#include "audio/AudioPlayHelper.h"
#include "audio/ExtAudioSource.h"
#include "audio/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace GameLogic {

void RegisterAudioComponentTypes() {
    engine::ComponentRegistry::Register<AudioPlayHelper>();
    engine::ComponentRegistry::Register<ExtAudioSource>();
    engine::ComponentRegistry::Register<SoundManager>();
}

}  // namespace GameLogic
