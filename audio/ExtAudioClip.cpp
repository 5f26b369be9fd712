/*
 * Gives the clip's load back by name; audioClip stays set afterwards.
 */
#include "audio/ExtAudioClip.h"

#include "resources/ResourcesManager.h"

namespace GameLogic {

void ExtAudioClip::UnLoad() {
    if (!audioClip) return;
    ResourcesManager::Instance()->UnLoadAsset(audioClip->name());
}

}  // namespace GameLogic
